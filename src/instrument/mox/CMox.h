#pragma once
// Driver of the Mox bipolar supplies: turns the program's requests into the
// instrument's SCPI lines and exchanges them over the instrument link.
// Results follow one convention: 1 success, 0 link failure (shown, link
// closed), -1 instrument error (the reply holds the message).

#include "config/ConfigSettings.h"
#include "document/ProgramSplitTable.h"
#include "document/StepTable.h"
#include "instrument/mox/MoxLink.h"
#include "instrument/mox/MoxProgress.h"
#include "instrument/mox/MoxReadBack.h"
#include "instrument/mox/MoxStepSource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace ivra {

class CInterface;
class InterfaceMoxLink;

class CMox {
public:
    enum SendCommandResult { Success = 1, LinkFailure = 0, InstrumentError = -1 };

    explicit CMox(MoxLink& link);
    // The driver of the program's link.
    explicit CMox(CInterface& link);
    ~CMox();
    CMox(const CMox&) = delete;
    CMox& operator=(const CMox&) = delete;

    MoxLink& link() { return m_link; }

    // One command, and for a query (a '?' outside quoted text) its reply
    // line; then the instrument's error queue unless skipErrorCheck. With
    // keepOpen 0 the link is opened, the identity checked and the link
    // closed again; an instrument error closes it in any case. While a
    // transfer of this driver is in progress it fails with a message.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck);

    // With the link open: "*IDN?" until it once succeeded, then "*CLS".
    int CheckIdentity();
    // Asks "*IDN?" again at the next check; a change of the link's settings
    // does the same.
    void ResetIdentity() { m_identityPending = 1; }
    static int ParseIdentity(const QString& reply, int& firmwareFlag);
    // With the link open: "SYST:ERR?"; an error is shown and gives 0.
    int CheckError();
    // The field that starts at position; position moves onto the comma
    // after it. The field numbered lastField takes the rest of the reply.
    static QString GetReplyField(int& position, int fieldIndex, int lastField, const QString& reply);
    // Firmware 2.2 or later; checks the identity first when still pending.
    int IsNewFirmware(int& firmwareFlag);

    // True when the command asks for a reply.
    static bool IsQuery(const QString& command);

    // Writes the rows of steps into program transfer.WriteProgNo. Every
    // cell is checked before the link opens; the free step count is checked
    // before the first step. 1 written, 0 failed (shown, link closed).
    int WriteProgram(const MoxStepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                     MoxProgress* progress);
    // Writes a sequence split into programs (the table's entries, in sheet order) and the
    // script of the group entries. A write the free step count cannot hold
    // is refused before any program is deleted.
    int WriteGroup(const MoxStepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                   const ProgramSplitTable& table, MoxProgress* progress);

    // Reads program `program` into result (which starts from current). The
    // document and the settings are not touched: the caller commits the
    // result when the read gives 1. 0: failed (shown, link closed).
    int ReadProgram(int program, const MoxModeSettings& current, MoxReadBack& result);

    // ---- Run control: the link stays open from a successful Run until the
    // run dialog closes it.
    enum ProgramRunState { RunStateFailed = 0, RunStateIdle = 1, RunStateRunning = 2, RunStatePaused = 3 };

    // Starts program config.run.RunProgNo (or the group script with group 1)
    // and leaves the link open; a first measurement goes into the texts when
    // the monitor file asks for one. 1 started, 0 failed (shown, closed).
    int Run(QString& current, QString& voltage, int group, int polarity, int voltResponse, int currResponse, int mode,
            const ConfigSettings& config);
    // One poll of the running program: the loop and step fields, the title
    // and, once it ended, the questionable status. A reply that is no
    // program state is a failure (0) like a failed exchange.
    int PollStatus(QString& field1, QString& field2, QString& title, int& questionable, const RunSettings& run);
    int Continue();
    int Stop(int& questionable, const RunSettings& run);
    int OutputOff();
    // Measures on the open link (function 0 DC, 1 AC, 2 DC+AC, 3 peak max,
    // 4 peak min). Silent; 0 when an exchange failed or a reply is no number.
    int Measure(QString& current, QString& voltage, int function, int noRearm, const MonitorSettings& monitor);
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int function, int timed);
    // The alarm of the questionable-status register: -1 failed, 0 none,
    // 1 OVP, 2 OCP, 3 OPP, 4 OHP, 9 other.
    int ReadStatus();
    static int AlarmCode(int questionable);

    // ---- Raw blocks and the user-waveform slots.
    // Sends the query and reads up to length raw bytes into buffer.
    int QueryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen);
    // Writes data as one raw block, then waits 100 ms.
    int WriteBinary(const QByteArray& data, int keepOpen);
    // As WriteBinary with the paced write of the NI-488.2 link.
    int WriteBinaryPaced(const QByteArray& data, int keepOpen);

    // The block form serves GPIB (1) and USB (2); RS-232C (0) and LAN (3)
    // use the per-value form.
    static bool UsesBlockForm(int interfaceChoice) { return interfaceChoice == 1 || interfaceChoice == 2; }
    // Writes 1024 samples and the title into user slot 1..16. 1 written,
    // 0 failed (shown), -1 the instrument refused (its reply shown).
    int WriteUserWave(int slot, const QList<std::int16_t>& samples, const QString& title, bool blockForm,
                      MoxProgress* progress);
    // Reads the samples and the title of user slot 1..16.
    int ReadUserWave(int slot, QList<std::int16_t>& samples, QString& title, bool blockForm, MoxProgress* progress);
    // The titles of the 16 slots; the first failure ends the series.
    int ReadUserWaveTitles(QStringList& titles);

    // The main frame's output state, set from "OUTP?" and cleared by "OUTP 0".
    void setOutputOnFlag(int* flag) { m_outputOn = flag ? flag : &m_ownOutputOn; }
    int OutputOnFlag() const { return *m_outputOn; }

private:
    // The unguarded forms for operations that already hold the driver.
    int sendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck);
    int queryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen);
    int writeBinary(const QByteArray& data, int keepOpen, bool paced);
    // "SYST:ERR?" on the open link, as SendCommand makes it: 1 no error,
    // 0 failed exchange (reported, closed), -1 an error (reply holds it,
    // link closed).
    int queryError(QString& reply);
    // SendCommand that shows an instrument error's reply itself.
    int command(const QString& line, QString& reply, int keepOpen, int skipErrorCheck);
    // One send and, for a query, one read; nothing reported.
    bool transact(const QString& command, QString* reply, bool locked);
    bool measure(QString& current, QString& voltage, bool curr, bool volt, int function, bool timed, bool rearm);
    // "OUTP?" into the output flag; a failure is reported and closes the link.
    bool readOutputState();
    bool send(const QString& command) { return exchange(command, nullptr, false); }
    // A query whose reply must be a number; a garbage reply is shown and
    // closes the link.
    bool queryNumber(const QString& command, double& value);
    // A query whose reply names one of two settings: choice 0 when it holds
    // `first`, else 1 when it holds `second`; anything else shows `refusal`
    // and closes the link.
    bool queryChoice(const QString& command, const QString& first, const QString& second, const QString& refusal,
                     int& choice);
    // A query whose reply is split at commas; at least `fields` tokens must
    // come, and the numeric ones (a mask of token indexes) must be numbers.
    bool queryTokens(const QString& command, QStringList& tokens, int fields, unsigned numeric);
    bool readStep(const QString& quantity, int step, QStringList& cells, QString& time);
    void badReply(const QString& command, const QString& reply);
    bool sendAll(const QStringList& commands);
    // Writes rows [first, first+count) as steps 1..count of the selected
    // program; the progress position counts sheet rows from 1.
    bool writeSteps(const QList<QStringList>& lines, int first, int count, MoxProgress* progress);
    // Refuses (message, link closed) a step count the free count cannot hold.
    bool checkFree(int stepCount, int freeCount);
    // Fails with the message when an operation is already using the link.
    bool enter();
    void leave() { m_busy = false; }

    // One send and, for a query, one read, under the driver lock. A failure
    // is reported and the link closed.
    bool exchange(const QString& command, QString* reply, bool locked);
    // Opens the link and checks the identity; closes it on failure.
    bool openChecked();

    std::unique_ptr<InterfaceMoxLink> m_ownLink;
    MoxLink& m_link;
    std::uint64_t m_linkGeneration = 0;
    int m_identityPending = 1;
    int m_firmwareFlag = 0;
    bool m_busy = false;
    int m_ownOutputOn = 0;
    int* m_outputOn = &m_ownOutputOn;
};

} // namespace ivra
