#pragma once
// Driver of the Mox bipolar supplies: the Mox dialect's row and command
// tables and its jobs (program write and read, run control, user waveforms)
// over the shared SCPI exchange helper. It plays the command, program, run
// and direct-control roles; the dialogs reach it through them. Results
// follow one convention: 1 success, 0 link failure (shown, link closed), -1
// instrument error (the reply holds the message).
//
// The jobs live in their own files: CMoxWriter.cpp, CMoxReader.cpp,
// CMoxRun.cpp and CMoxUserWave.cpp.

#include "config/ConfigSettings.h"
#include "document/ProgramSplitTable.h"
#include "instrument/exchange/ScpiDriver.h"
#include "instrument/exchange/ScpiExchange.h"
#include "instrument/link/DriverLink.h"
#include "instrument/roles/DirectRole.h"
#include "instrument/roles/GroupRole.h"
#include "instrument/roles/ProgramRole.h"
#include "instrument/roles/RunRole.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ivra {

class CInterface;

class CMox final : public ScpiDriver, public ProgramRole, public GroupRole, public RunRole, public DirectRole {
public:
    // The Mox row of the SCPI dialects: "*IDN?" until it once succeeded (and
    // again after the link's settings changed), then "*CLS"; an instrument
    // error closes even a link the caller keeps open.
    static ScpiDialect Dialect();

    explicit CMox(DriverLink& link);
    // The driver of the program's link.
    explicit CMox(CInterface& link);

    // Maker "TORVANE", model, serial number and firmware; firmwareFlag 1 for
    // firmware 2.2 or later.
    static int ParseIdentity(const QString& reply, int& firmwareFlag);
    static QString GetReplyField(int& position, int fieldIndex, int lastField, const QString& reply)
    {
        return DriverExchange::GetReplyField(position, fieldIndex, lastField, reply);
    }
    // Firmware 2.2 or later; checks the identity first when still pending.
    int IsNewFirmware(int& firmwareFlag);
    static bool IsQuery(const QString& command) { return ScpiExchange::IsQuery(command); }

    // ---- Program role: the mode group and the transfer settings of config.
    int WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress) override
    {
        return WriteProgram(steps, config.mode, config.transfer, progress);
    }
    int ReadProgram(const ConfigSettings& config, ProgramReadBack& result) override
    {
        return ReadProgram(config.transfer.ReadProgNo, config.mode, result);
    }
    // Writes the rows into program transfer.WriteProgNo; see ProgramRole.
    int WriteProgram(const StepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                     TransferProgress* progress);
    // Writes a sequence split into programs (the table's entries, in sheet
    // order) and the script of the group entries. A write the free step
    // count cannot hold is refused before any program is deleted.
    int WriteGroup(const StepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                   const ProgramSplitTable& table, TransferProgress* progress) override;
    // Reads program 1..16 into result, which starts from current.
    int ReadProgram(int program, const MoxModeSettings& current, ProgramReadBack& result);

    // ---- Run role: the link stays open from a successful Run until the
    // run dialog closes it.
    int Run(QString& current, QString& voltage, int group, int polarity, int voltResponse, int currResponse, int mode,
            const ConfigSettings& config) override;
    int PollStatus(QString& field1, QString& field2, QString& title, int& questionable,
                   const RunSettings& run) override;
    int Continue() override;
    int Stop(int& questionable, const RunSettings& run) override;
    int OutputOff() override;
    int Measure(QString& current, QString& voltage, int function, int noRearm, const MonitorSettings& monitor) override;

    // ---- Direct-control role.
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int function, int timed) override;
    // -1 failed, 0 none, 1 OVP, 2 OCP, 3 OPP, 4 OHP, 9 other (AlarmCode).
    int ReadStatus() override;
    static int AlarmCode(int questionable);

    // ---- Raw blocks and the user-waveform slots.
    // Sends the query and reads up to length raw bytes into buffer.
    int QueryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen)
    {
        return m_exchange.QueryBinary(query, buffer, length, keepOpen);
    }
    // Writes data as one raw block, then waits 100 ms.
    int WriteBinary(const QByteArray& data, int keepOpen) { return m_exchange.WriteBinary(data, keepOpen); }
    // As WriteBinary with the paced write of the NI-488.2 link.
    int WriteBinaryPaced(const QByteArray& data, int keepOpen) { return m_exchange.WriteBinary(data, keepOpen, true); }

    // The block form serves GPIB (1) and USB (2); RS-232C (0) and LAN (3)
    // use the per-value form.
    static bool UsesBlockForm(int interfaceChoice) { return interfaceChoice == 1 || interfaceChoice == 2; }
    // Writes 1024 samples and the title into user slot 1..16. 1 written,
    // 0 failed (shown), -1 the instrument refused (its reply shown). The
    // block form sets the byte order first; the per-value form does too when
    // byteOrderFirst is set (the editor's write; the instrument keeps the
    // order for whoever reads next).
    int WriteUserWave(int slot, const QList<std::int16_t>& samples, const QString& title, bool blockForm,
                      bool byteOrderFirst, TransferProgress* progress);
    // Reads the samples and the title of user slot 1..16.
    int ReadUserWave(int slot, QList<std::int16_t>& samples, QString& title, bool blockForm,
                     TransferProgress* progress);
    // The titles of the 16 slots; the first failure ends the series.
    int ReadUserWaveTitles(QStringList& titles);

private:
    // "OUTP?" into the output flag; a failure is reported and closes the link.
    bool readOutputState();
    bool measure(QString& current, QString& voltage, bool curr, bool volt, int function, bool timed, bool rearm);
};

} // namespace ivra
