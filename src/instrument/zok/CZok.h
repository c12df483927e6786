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
#include "instrument/exchange/ScpiExchange.h"
#include "instrument/link/DriverLink.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/ProgramRole.h"
#include "instrument/roles/SeriesRunRole.h"

#include <memory>

namespace ivra {

class CInterface;

class CZok final : public CommandRole, public ProgramRole, public SeriesRunRole {
public:
    // The Zok row of the SCPI dialects.
    static ScpiDialect Dialect();

    explicit CZok(DriverLink& link);
    // The driver of the program's link.
    explicit CZok(CInterface& link);
    ~CZok() override;
    CZok(const CZok&) = delete;
    CZok& operator=(const CZok&) = delete;

    DriverLink& link() { return m_exchange.link(); }
    // The frame's settings the program writer uses beyond the mode and the
    // transfer: the power limit of every step (LimitPower). The frame binds
    // its own once; null (the default) uses the defaults.
    void setFrameSettings(const ConfigSettings* settings) { m_frame = settings; }

    // ---- Command role.
    // One command, and for a query its reply line; then "SYST:ERR?". An
    // instrument error gives -1 with the message in the reply and closes the
    // link.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override;
    // With the link open: "*IDN?" (beginning "TORV" or "Zada", case
    // ignored), then "OUTP:PROT:CLE" (a latched protection is cleared) and
    // "*CLS". 1, 9 another instrument (message shown), 0 link failure.
    int CheckIdentity() override { return m_exchange.CheckIdentity(); }
    void ResetIdentity() override { m_exchange.ResetIdentity(); }
    int CheckError() { return m_exchange.CheckError(); }

    // ---- Program role: program transfer.WriteProgNo (1 to 16).
    int WriteProgram(const StepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                     TransferProgress* progress) override;
    // result gets the mode's cells, the repeat count, the unit that fits the
    // step times and the power limit of the first step.
    int ReadProgram(int program, const MoxModeSettings& current, ProgramReadBack& result) override;

    // ---- Series run role. The start opens the link in its second form;
    // clearProtection is not used (the identity check clears a latched
    // protection at every start).
    int Run(QString& current, QString& voltage, QString& power, int clearProtection,
            const ConfigSettings& config) override;
    // The loop text is left to the caller; poll.checkShutdown asks for the
    // shutdown protection (PollShutdown), poll.queryStep for the running step.
    int PollStatus(SeriesPoll& poll, const RunSettings& run) override;
    int Stop(int& alarmBits, const RunSettings& run) override;
    int Measure(QString& current, QString& voltage, QString& power, const MonitorSettings& monitor) override;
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
    const ConfigSettings& frame() const { return m_frame ? *m_frame : m_defaults; }

    std::unique_ptr<DriverLink> m_ownLink;
    ScpiExchange m_exchange;
    const ConfigSettings* m_frame = nullptr;
    ConfigSettings m_defaults;
};

} // namespace ivra
