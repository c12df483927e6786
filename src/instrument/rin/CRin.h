#pragma once
// Driver of the Rin DC supplies: no program memory, the PC sets each step
// (the run dialog's row of the sheet). The Rin row of the SCPI dialects over
// the shared SCPI exchange helper; it plays the command role, and its other
// operations keep their own forms (two measured quantities, the output mode
// beside the alarm code), since no dialog reaches them through a shared role.
// Results: 1 success, 0 failure (shown, link closed), -1 instrument error
// (SendCommand: the reply holds the message).

#include "config/ConfigSettings.h"
#include "instrument/exchange/ScpiDriver.h"
#include "instrument/link/DriverLink.h"
#include "instrument/rin/RinCommands.h"
#include "instrument/roles/OutputFlag.h"
#include "instrument/roles/StepSource.h"

namespace ivra {

class CRin final : public ScpiDriver, public OutputFlag {
public:
    // The Rin row of the SCPI dialects: "*IDN?" at every check (the reply
    // holds "RIN"; another instrument gives 0 after its message), then
    // "*CLS"; the driver's lock around each exchange of the command role
    // and of direct control.
    static ScpiDialect Dialect();

    explicit CRin(DriverLink& link);
    explicit CRin(CInterface& link);

    // ---- The PC-stepped run: the step of sheet row `row`.
    // Opens the link, sets the step's value and the mode's limit, checks them
    // (an instrument error: text 253 with the error), takes the first sample
    // when the monitor file asks for it ("%.2f") and switches the output by
    // the step. 1 with the link left open, else 0 (shown, link closed).
    int Run(QString& current, QString& voltage, const StepSource& steps, int row, const ConfigSettings& config);
    // As Run without the sample.
    int SetStep(const StepSource& steps, int row, const ConfigSettings& config);

    // ---- On the open link.
    // The flagged quantities ("%.2f"); silent, no lock. 1 or 0.
    int Measure(QString& current, QString& voltage, const MonitorSettings& monitor);
    // As Measure with the caller's flags, each exchange under the lock.
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag);
    // "OUTP 0"; clears the output flag. 1, or 0 (reported, link closed).
    int OutputOff();
    // The alarm code (RinCommands), then the output mode (1 CV, 2 CC, else
    // unchanged), each exchange under the lock; 0 when either failed.
    int ReadStatus(int& outputMode);
    // As ReadStatus without the lock, then the error queue: an instrument
    // error switches the output off and gives 6; 0 when an exchange failed.
    int PollStatusMode(int& outputMode);
    // The alarm code, then the error queue as PollStatusMode.
    int PollStatus();
    // run.OutOff 1: the output off; else "OUTP?" into the output flag. 1 or 0.
    int UpdateOutputState(const RunSettings& run);

    // ---- Protection (opens and closes the link). An instrument error shows
    // text 252 (read) or 251 (write) with the error and fails; the values are
    // written only when the whole read succeeded.
    int ReadProtection(double& ovp, double& ocp);
    int WriteProtection(double ovp, double ocp);

private:
    int start(QString* current, QString* voltage, const StepSource& steps, int row, const ConfigSettings& config);
    // The alarm code, and the output mode unless mode is null.
    int status(int* mode, bool locked);
    int errorRule(int code);
};

} // namespace ivra
