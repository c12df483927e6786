#pragma once
// The driver of a series that keeps sequences in its memory and speaks the
// legacy command set (Sov, Kev, Tiv, Duv3w), configured by the series' row
// (LegacySeries): the exchange, the program writer and reader and the run
// control over the shared LegacyExchange. A series class gives its row and
// the few operations of its own. Results follow one convention: 1 success, 0
// failure (shown, link closed, unless an operation says it is silent), -1 an
// instrument error from SendCommand (the reply holds the message).
//
// The jobs live in their own files: LegacyWriter.cpp, LegacyReader.cpp and
// LegacyRun.cpp.

#include "config/ConfigSettings.h"
#include "instrument/exchange/LegacyExchange.h"
#include "instrument/legacy/LegacyCommands.h"
#include "instrument/legacy/LegacySeries.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/ProgramRole.h"
#include "instrument/roles/RunRole.h"

#include <QList>
#include <QString>

#include <memory>

namespace ivra {

class CInterface;

class LegacyDriver : public CommandRole, public ProgramRole, public RunRole {
public:
    ~LegacyDriver() override;
    LegacyDriver(const LegacyDriver&) = delete;
    LegacyDriver& operator=(const LegacyDriver&) = delete;

    DriverLink& link() { return m_exchange.link(); }
    const LegacySeries& series() const { return m_series; }
    // The firmware version of the last identity that carried one (1.0 before).
    double firmware() const { return m_exchange.firmware(); }

    // ---- Command role. One command, and for a query (a '?' in it) its
    // reply line; then "ERR?" unless skipErrorCheck. An instrument error is
    // -1 with text 245 and the code in the reply; it leaves a link the caller
    // keeps open. While a transfer of this driver is in progress it fails
    // with a message.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override;
    // With the link open, every time: "IDN?" and the series word.
    int CheckIdentity() override { return m_exchange.CheckIdentity(); }
    void ResetIdentity() override {}
    // With the link open: "ERR?"; an error is shown and gives 0.
    int CheckError() { return m_exchange.CheckError(); }

    // ---- Program role (config.mode: Mode, Unit, Repeat; config.series:
    // SeqMode, SeqTime, bCv, bCc, Memory; config.transfer; config.iface's
    // Interface for the read-back). A sequence type the series does not keep
    // is refused with a message before anything is sent; each step line is
    // paced 60 ms before and after and followed by the error query.
    int WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress) override;
    // Reads at most 1024 steps (until "EOS"); every reply is checked, and one
    // that is not what it should be ends the read with its message.
    int ReadProgram(const ConfigSettings& config, ProgramReadBack& result) override;

    // ---- Run role (see RunRole for how the legacy series fill it).
    int Run(QString& current, QString& voltage, int group, int polarity, int voltResponse, int currResponse, int mode,
            const ConfigSettings& config) override;
    int PollStatus(QString& field1, QString& field2, QString& title, int& questionable,
                   const RunSettings& run) override;
    int PollAlarm() const override { return m_pollAlarm; }
    int Continue() override { return 0; }
    int Stop(int& questionable, const RunSettings& run) override;
    int OutputOff() override;
    int Measure(QString& current, QString& voltage, int function, int noRearm, const MonitorSettings& monitor) override;
    void setPowerText(QString* power) override { m_power = power; }

protected:
    LegacyDriver(DriverLink& link, LegacySeries series);
    LegacyDriver(CInterface& link, LegacySeries series);

    LegacyExchange& exchange() { return m_exchange; }

    // Writes the sequences as a chain 1..n (at most eight, repeat counts
    // config.series.Repeat[k - 1], the last one continuing with sequence 1
    // when config.series.ChainLoop is 1); the type by speed and mode only.
    // progress (may be null) gets each sequence's rows as they go out.
    int writeChain(const QList<StepSource>& sequences, const ConfigSettings& config,
                   TransferProgress* progress = nullptr);

    // What a measurement found.
    enum class Sample { Taken, LinkFailure, BadReply };
    // Measures the quantities asked for on the open link ("%.3f", or with
    // asReplied the reply as the instrument gave it, blanks trimmed); a reply
    // that is no number is BadReply (query and reply say which). Nothing is
    // shown; texts not measured keep their contents.
    Sample measure(QString& current, QString& voltage, QString* power, bool curr, bool volt, bool pow, bool locked,
                   QString& query, QString& reply, bool asReplied = false);
    // "STS?" on the open link: the status word, or false (silent).
    bool readStatusWord(int& word, bool locked);

    // ---- The direct-control role's operations of the series that have
    // them, on the link the dialog keeps open, each exchange under the lock.
    // IOUT?/VOUT? as the flags ask, each reply kept as the instrument gave
    // it (a reply that is no number fails): 1, or 0 (silent).
    int measureDirect(QString& current, QString& voltage, int voltFlag, int currFlag);
    // "STS?" under the lock: 0 when the exchange failed or the reply was
    // empty or no number, else 2 no alarm or the table's alarm (3 OCP,
    // 4 OHP, 5 OVP); lamp gets 1 CV, 2 CC or 0. A failed exchange is
    // reported and closes the link when report is set, else it is silent and
    // leaves the link to the caller.
    int readDirectStatus(const LegacyStatusWord& table, int& lamp, bool report);

private:
    bool readOutputState();
    bool writeSteps(const QList<legacycmd::LegacyStep>& steps, LegacySequence s, TransferProgress* progress);
    bool readMode(LegacySequence& s);

    std::unique_ptr<DriverLink> m_ownLink;
    LegacySeries m_series;
    LegacyExchange m_exchange;
    QString* m_power = nullptr;
    int m_pollAlarm = 0;
};

} // namespace ivra
