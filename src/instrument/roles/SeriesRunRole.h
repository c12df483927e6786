#pragma once
// The run role of the series other than the Mox, as their run dialog reaches
// them: the start measures current, voltage and power; the poll gives loop,
// step and sequence texts and the alarm bits a load reports; there is no
// pause. The Mox run dialog uses RunRole, whose contract (pause and continue,
// timed measurement, groups) these series do not have.
//
// Run opens the link and leaves it open; the poll, the measurement and the
// stop use it, and the run dialog closes it when the run ends. Polls and
// measurements are silent (a failure gives 0 and leaves the link); the other
// operations show their failure and close the link.

#include "config/ConfigSettings.h"

#include <QString>

namespace ivra {

// What one poll asks and what it found. The options are the dialog's, the
// rest the driver's answer.
struct SeriesPoll {
    // Options of the series that have them (Zok): ask whether a shutdown
    // protection stopped the run, and ask for the running step.
    bool checkShutdown = false;
    bool queryStep = false;
    // The counters as the instrument reports them; a series without one
    // leaves its text as it was.
    QString loop, step, sequence;
    // Once the program ended: the questionable-status bits of a series that
    // reports them (Duv4w), and the input or output state (1 on).
    int alarmBits = 0;
    int outputState = 0;
};

class SeriesRunRole {
public:
    virtual ~SeriesRunRole() = default;

    // Poll results beyond ProgramRunState's: the shutdown protection (Zok).
    enum PollResult { PollFailed = 0, PollIdle = 1, PollRunning = 2, PollPaused = 3, PollShutdown = 9 };

    // Starts program config.run.RunProgNo and leaves the link open. When the
    // monitor file asks for a first sample (File and MonStart), current,
    // voltage and power get it as Measure does. clearProtection: the alarm
    // bits the previous run ended with; a series that clears a latched
    // protection at the start does so when they are not 0. 1 started, 0
    // failed (shown, link closed).
    virtual int Run(QString& current, QString& voltage, QString& power, int clearProtection,
                    const ConfigSettings& config) = 0;
    // One poll of the running program (see SeriesPoll and PollResult); once
    // the program ended the output is switched off where run.OutOff asks and
    // the series does so itself.
    virtual int PollStatus(SeriesPoll& poll, const RunSettings& run) = 0;
    // Stops the program; alarmBits gets the questionable-status bits where
    // the series reports them (else 0). The link stays open. 1 stopped, 0
    // failed.
    virtual int Stop(int& alarmBits, const RunSettings& run) = 0;
    // One sample on the open link: each quantity whose monitor flag (Curr,
    // Volt, Power) is 1, as the instrument sent it (a number). 0 when an
    // exchange failed or a reply is no number; the texts of a failed sample
    // are not touched.
    virtual int Measure(QString& current, QString& voltage, QString& power, const MonitorSettings& monitor) = 0;
    // What the series does on the open link when a run ends or is left
    // (the Zok leaves program editing). 1, or 0 (shown, link closed).
    virtual int EndRun() { return 1; }
};

} // namespace ivra
