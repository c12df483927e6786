#pragma once
// Driver of the Zok DC supplies: the Zok row of the SCPI dialects, its
// command tables (ZokCommands) and its jobs over the shared SCPI exchange
// helper. Programs are numbered lists of steps that carry voltage, current,
// power limit, OVP and time; a repeat count of 9999 or more repeats without
// end. It plays the command, program and series-run roles and reads and
// writes the hard protection and the fold-back. It takes no lock. Results: 1
// success, 0 failure (shown, link closed), -1 instrument error (SendCommand:
// the reply holds the message).
//
// The jobs live in their own files: CZokProgram.cpp and CZokRun.cpp.

#include "config/ConfigSettings.h"
#include "instrument/exchange/ScpiDriver.h"
#include "instrument/link/DriverLink.h"

namespace ivra {

class CZok final : public ScpiSeriesDriver {
public:
    // The Zok row of the SCPI dialects: "*IDN?" at every check (the reply
    // begins "TORV" or "Zada", case ignored; another instrument gives 9),
    // then "OUTP:PROT:CLE" (a latched protection is cleared) and "*CLS".
    static ScpiDialect Dialect();

    explicit CZok(DriverLink& link);
    explicit CZok(CInterface& link);

    // ---- Program role: program config.transfer.WriteProgNo (1 to 16).
    // Every step carries the power limit of config (LimitPower).
    int WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress) override;
    // Program config.transfer.ReadProgNo; result gets the mode's cells, the
    // repeat count, the unit that fits the step times and the power limit of
    // the first step.
    int ReadProgram(const ConfigSettings& config, ProgramReadBack& result) override;

    // ---- Series run role (the start and the measurement are the shared
    // ones). The start opens the link in its second form and switches the
    // output on 100 ms before the program runs; clearProtection is not used
    // (the identity check clears a latched protection at every start).
    // The loop text is left to the caller; poll.checkShutdown asks for the
    // shutdown protection (PollShutdown), poll.queryStep for the running step.
    int PollStatus(SeriesPoll& poll, const RunSettings& run) override;
    int Stop(int& alarmBits, const RunSettings& run) override;
    // Leaves program editing ("PROG:EXIT").
    int EndRun() override { return ExitProgram(); }

    // With the link open: "PROG:EXIT". 1, or 0 (reported, link closed).
    int ExitProgram();
    // With the link open: "OUTP OFF". 1, or 0 (reported, link closed).
    int OutputOff();

    // ---- Hard protection and fold-back (open and close the link). Values
    // are written only when the whole read succeeded.
    int ReadProtection(double& ovp, double& ocp, double& opp);
    int WriteProtection(double ovp, double ocp, double opp);
    // Mode 0 none, 1 CC, 2 CV, 3 CP; the delay in seconds.
    int ReadFoldback(int& mode, double& delay);
    int WriteFoldback(int mode, double delay);

private:
    bool openForRun() override;
    bool beforeProgramRun() override;
};

} // namespace ivra
