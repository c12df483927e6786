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
#include "instrument/exchange/ScpiDriver.h"
#include "instrument/roles/OutputFlag.h"
#include "instrument/roles/StepSource.h"

namespace ivra {

class CNarm final : public ScpiDriver, public OutputFlag {
public:
    // The Narm row of the SCPI dialects (the continuous-measurement check
    // after the identity is the driver's own).
    static ScpiDialect Dialect();

    // The frame's settings (setFrameSettings) that the start and the routines
    // without callers read: Mode, Unit, OutOff, the monitor flags.
    explicit CNarm(DriverLink& link);
    explicit CNarm(CInterface& link);

    // ---- Command role: "SYST:ERR?" after every command. The identity check
    // (link open): "*IDN?" holding "NAR", "*CLS", then "INIT:CONT:SEQ3?" and,
    // when it is off, "INIT:CONT:SEQ3 ON". 1, or 0 for another instrument
    // (message shown), a failed exchange (reported) or an answer that is
    // neither 0 nor 1 (shown, link closed).
    using ScpiDriver::SendCommand;
    int SendCommand(const QString& command, QString& reply, int keepOpen)
    {
        return SendCommand(command, reply, keepOpen, 0);
    }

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
    // A failed mode query is reported and gives 0 at once, with modeWord 0
    // and modeRead (when given) false: the caller goes on polling. -1 when
    // the status query failed or a reply is no number.
    int ReadStatusNarw(int& modeWord, bool* modeRead = nullptr);

    // ---- Routines the dialogs do not call.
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
    static ScpiDialect withContinuousCheck(CNarm* driver);
    bool checkContinuous();
    int measure(QString& current, QString& voltage, QString& power, const bool wanted[3], bool dc, bool locked);
    int runFirstStep(const StepSource& steps, bool legacy, QString& current, QString& voltage, QString& power,
                     int& modeWord);
};

} // namespace ivra
