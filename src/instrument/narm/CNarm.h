#pragma once
// Driver of the Narm and Narw AC sources over the shared SCPI exchange helper:
// an identity check that leaves the instrument measuring continuously, single
// commands with the error query, a coupling-aware measurement and a status
// query per variant, for their direct-control and protection dialogs. It
// writes and runs no sequences; the first-step start and the routines the
// dialogs do not call follow at the end.
//
// Results: 1 success, 0 failure (shown, link closed unless said otherwise),
// -1 an instrument error of SendCommand (the reply holds text 245 and the
// error; a link the caller keeps open stays open).

#include "config/ConfigSettings.h"
#include "instrument/exchange/ScpiExchange.h"
#include "instrument/link/DriverLink.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/StepSource.h"

#include <memory>

namespace ivra {

class CInterface;

class CNarm final : public CommandRole {
public:
    // The Narm row of the SCPI dialects (the continuous-measurement check
    // after the identity is the driver's own).
    static ScpiDialect Dialect();

    explicit CNarm(DriverLink& link);
    explicit CNarm(CInterface& link);
    ~CNarm() override;
    CNarm(const CNarm&) = delete;
    CNarm& operator=(const CNarm&) = delete;

    DriverLink& link() { return m_exchange.link(); }
    // The frame's settings the start and the measurement read (Mode, Unit,
    // OutOff, the monitor flags); null uses the defaults.
    void setFrameSettings(const ConfigSettings* settings) { m_frame = settings; }
    void setOutputOnFlag(int* flag) { m_outputOn = flag ? flag : &m_ownOutputOn; }
    int OutputOnFlag() const { return *m_outputOn; }

    // ---- Command role: "SYST:ERR?" after every command.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override;
    int SendCommand(const QString& command, QString& reply, int keepOpen)
    {
        return SendCommand(command, reply, keepOpen, 0);
    }
    // With the link open: "*IDN?" holding "NAR", "*CLS", then
    // "INIT:CONT:SEQ3?" and, when it is off, "INIT:CONT:SEQ3 ON". 1, or 0 for
    // another instrument (message shown), a failed exchange (reported) or an
    // answer that is neither 0 nor 1 (shown, link closed).
    int CheckIdentity() override { return m_exchange.CheckIdentity(); }
    void ResetIdentity() override {}

    // ---- Direct control, on the open link, each exchange under the lock.
    // coupling gets the "OUTP:COUP?" reply; the quantities asked for are read
    // with the ":DC?" forms for DC coupling, else ":AC?": current "%.2f",
    // voltage and power "%.1f". 0 when an exchange failed or a reply is no
    // number (silent); values read before stay.
    int MeasureDirect(QString& current, QString& voltage, QString& power, QString& coupling, int voltFlag, int currFlag,
                      int powerFlag);
    // NarmAlarmCode of "STAT:QUES:COND?": -1 failed, 0 none, 1 (0x01),
    // 2 (0x02), 3 (0x200), 4 (0x10), 5 (0x08), 9 other.
    int ReadStatus();
    static int AlarmCode(int questionable);
    // modeWord gets "MOD?"; then "STS?": 9 when a bit of 0xF0 is set, else 0.
    // -1 when an exchange failed or a reply is no number (the mode query's
    // failure is reported).
    int ReadStatusNarw(int& modeWord);

    // ---- Routines the dialogs do not call.
    int CheckError() { return m_exchange.CheckError(); }
    // As MeasureDirect on the frame's monitor flags, without the coupling
    // query and the lock; ":DC?" when Mode is 1.
    int Measure(QString& current, QString& voltage, QString& power);
    int OutputOff();
    int Stop();
    // 0 failed; 2 running, 4 (0x10), 5 (0x01), 3 (0x02), 7 (0x200),
    // 8 (0x08), 9 other alarm; 6 when the instrument reported an error (the
    // output then switched off).
    int PollStatus();
    // The first step of steps on the SCPI commands: coupling by Mode,
    // frequency, value (0 for a ramp unless a 0.5 s step in s), the DC part of
    // AC+DC, a first sample (File and MonStart), the output by column 6. The
    // link stays open.
    int Run(const StepSource& steps, QString& current, QString& voltage, QString& power);
    // The same on the older line commands; modeWord gets "MOD?".
    int RunWithLegacyCommands(const StepSource& steps, QString& current, QString& voltage, QString& power,
                              int& modeWord);

private:
    bool checkContinuous();
    int measure(QString* texts[3], const bool wanted[3], bool dc, bool locked);
    int runFirstStep(const StepSource& steps, bool legacy, QString& current, QString& voltage, QString& power,
                     int& modeWord);
    const ConfigSettings& frame() const { return m_frame ? *m_frame : m_defaults; }

    std::unique_ptr<DriverLink> m_ownLink;
    ScpiExchange m_exchange;
    const ConfigSettings* m_frame = nullptr;
    ConfigSettings m_defaults;
    int m_ownOutputOn = 0;
    int* m_outputOn = &m_ownOutputOn;
};

} // namespace ivra
