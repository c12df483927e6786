#pragma once
// The run role: what the run dialog's controller does with the instrument
// while a stored program runs. Run opens the link and leaves it open; the
// poll, measurement, continue, stop and output-off operations use that open
// link, and the run dialog closes it when the run ends (through the link).
// Measurements and polls are silent: a failure gives 0 (the dialog decides);
// the other operations show their failure and close the link.
//
// The legacy series (Sov, Kev, Tiv, Duv3w, Lom) play it with the same
// arguments: Run ignores group, polarity, the responses and mode (their
// settings come from config); PollStatus gives field1 and field2 the
// counters of the status reply ("RUNNING?" fields 4 and 5; Duv3w the other
// way round) and title the step number, and its result may carry the
// series' status codes beyond RunStatePaused (Sov: 3 OCP, 4 OHP, 5 OVP; Lom:
// 3 to 5 alarms, 6 an instrument error); questionable gets the CV/CC lamp
// state of the status word where the series reads one (Sov, Lom: 1 CV, 2 CC,
// 0 neither); they have no Continue (0).

#include "config/ConfigSettings.h"
#include "instrument/roles/OutputFlag.h"

#include <QString>

namespace ivra {

// The run operations keep the frame's output state (see OutputFlag).
class RunRole : public OutputFlag {
public:
    virtual ~RunRole() = default;

    // The result of a status poll.
    enum ProgramRunState { RunStateFailed = 0, RunStateIdle = 1, RunStateRunning = 2, RunStatePaused = 3 };

    // Starts program config.run.RunProgNo, or the group script when group is
    // 1, and leaves the link open. polarity (0 bipolar, 1 unipolar) and mode
    // (0 CV, 1 CC) are set only while the output is off, -1 leaves them;
    // voltResponse and currResponse are the response list indexes; the
    // measurement follows config.monitor. When the monitor file asks for a
    // first sample, current and voltage get it ("%.3f"). 1 started, 0
    // failed (shown, link closed). A series without one of these settings
    // ignores it.
    virtual int Run(QString& current, QString& voltage, int group, int polarity, int voltResponse, int currResponse,
                    int mode, const ConfigSettings& config) = 0;
    // One poll of the running program. field1 and field2 get the loop and
    // step counters, title the program's title; once the program ended,
    // questionable gets the questionable-status word and the output is
    // switched off (run.OutOff 1) or its state read. Only a failed exchange
    // is RunStateFailed: a state the series does not know (an empty field,
    // another word, a reply in another form) is a program that ended.
    virtual int PollStatus(QString& field1, QString& field2, QString& title, int& questionable,
                           const RunSettings& run) = 0;
    // The alarm the last poll found in the series' status word, in the
    // series' numbering (Sov: 3 OCP, 4 OHP, 5 OVP; Lom: the same and 6 an
    // instrument error), or 0: a poll result of 3 without one is a program
    // that pauses or waits, never an alarm.
    virtual int PollAlarm() const { return 0; }
    // Continues a paused program. 1, or 0 when the send failed.
    virtual int Continue() = 0;
    // Stops the program (after an identity check), reads the questionable
    // status word and switches the output off (run.OutOff 1) or reads its
    // state. The link stays open. 1 stopped, 0 failed.
    virtual int Stop(int& questionable, const RunSettings& run) = 0;
    // Switches the output off and clears the output flag. 1, or 0 (shown,
    // link closed).
    virtual int OutputOff() = 0;
    // One sample on the open link: current and voltage as monitor.Curr and
    // monitor.Volt ask ("%.3f"). function: 0 DC, 1 AC, 2 DC+AC, 3 peak max,
    // 4 peak min; with timed measurement on (monitor.bMeasTime) a sample not
    // ready yet leaves the texts and gives 1, and the next one is started
    // unless noRearm. 0 when an exchange failed or a reply is no number.
    virtual int Measure(QString& current, QString& voltage, int function, int noRearm,
                        const MonitorSettings& monitor) = 0;

    // Where a series that measures power puts it ("%.3f") when Run takes the
    // first sample and at each Measure (as monitor.Power asks). Null: nowhere.
    // Series without a power reading ignore it.
    virtual void setPowerText(QString* /*power*/) {}
};

} // namespace ivra
