#pragma once
// The run of a program stored in the instrument, without widgets: starts it,
// polls it every 2 s (timer 1), samples the monitored values at the monitor
// interval (timer 2) into the monitor file and to the graph, stops it at the
// PC-side limits, ends it when the instrument, the user or a lost link says
// so, saves the monitor file (timer 3) and keeps the RunView that the dialog
// shows. It reaches the instrument only through the run role (and the
// command role for the two output buttons); time and timers are injected.
//
// Flow: events from buttons and timers go through runTransition
// (RunMachine.h); the actions send to the instrument, write the record,
// hand each sample to the listener (the graph) and update the view.

#include "config/ConfigSettings.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/RunRole.h"
#include "run/MonitorColumns.h"
#include "run/MonitorFileWriter.h"
#include "run/RunMachine.h"
#include "run/RunView.h"
#include "settings/PreparedRun.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace ivra {

class Timers;

// The instrument as the run reaches it.
struct RunDevice {
    RunRole& run;
    CommandRole& command;
    std::function<void()> closeLink; // closes the link the start left open
};

// What differs between series: the commands of the output buttons, the file
// name's prefixes and the columns the monitor file offers.
struct RunSeries {
    QString outputOffCommand;
    QString protectionClearCommand;
    QList<int> fileColumns;
    QString modePrefix(int mode) const;
    QString polarityPrefix(int seqMode2) const;

    static RunSeries mox();
};

// One sample for the monitor graph.
struct RunSample {
    int index = 0;                  // the run's sample counter before this sample
    std::array<double, 3> values{}; // current, voltage, power
    double graphTime = 0.0;         // whole milliseconds / 1000
    std::int64_t elapsedMs = 0;
    int startFlag = 0;    // the run records a start sample (File and MonStart)
    bool atStart = false; // the start sample: the time axis is left alone
};

enum class RunLineEvent {
    Start,
    Stop,
    PauseAt, // held at a step's start (seconds from the program's start)
    Resume,
    NewLoop, // the program began its next pass
};

class RunListener {
public:
    virtual ~RunListener() = default;
    virtual void viewChanged(const RunView& view) { (void)view; }
    // A run starts: the traces are emptied and the time axis starts again.
    virtual void tracesCleared() {}
    virtual void sampleTaken(const RunSample& sample) { (void)sample; }
    // The setting graph's run line (not for a group script).
    virtual void runLine(RunLineEvent event, double seconds) { (void)event, (void)seconds; }
    // A buffered monitor file could not be saved in its folder and the user
    // wants another: the folder chosen, empty when none.
    virtual QString chooseFolder(const QString& start)
    {
        (void)start;
        return QString();
    }
};

class RunController {
public:
    enum TimerId { PollTimer = 1, SampleTimer = 2, SaveTimer = 3 };
    static constexpr int kPollMs = 2000;
    static constexpr int kSaveDelayMs = 50;
    static constexpr int kStopSampleDelayMs = 500;
    static constexpr int kFailedPollsToEnd = 3;

    RunController(RunDevice device, ConfigSettings& config, Timers& timers, RunListener& listener,
                  RunSeries series = RunSeries::mox());
    ~RunController();
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // The frame's output state (1 on) and the Narla self-test flag; null:
    // the controller's own.
    void setFrameFlags(int* outputOn, int* selfTestAlarm);

    // Where a buffered monitor file grows (empty: Folders::monitorHoldingFolder).
    void setHoldingFolder(const QString& folder) { m_holdingFolder = folder; }

    // A successful write (or read) of a program: its totals, an idle
    // display, the counters and the graph's traces cleared.
    void prepare(const PreparedRun& prepared);
    // The dialog opens: idle display, caption, the limit lines, which
    // values are monitored.
    void open();

    // The buttons.
    void start();
    void stop();
    void continueProgram();
    void clearProtection();
    void outputOff();
    void setOutOff(int outOff);
    // Whether the dialog may close now (asks when the output may be on).
    bool confirmClose();

    void onTimer(int id);

    RunState state() const { return m_state; }
    int endCode() const { return m_endCode; }
    const RunView& view() const { return m_view; }
    const PreparedRun& prepared() const { return m_prepared; }
    bool monitoring() const { return m_monitoring; }
    bool afterFirstLoop() const { return m_afterFirstLoop; }
    int sampleCount() const { return m_sampleCount; }
    int alarmBits() const { return m_alarmBits; }
    bool softLimit() const { return m_softLimit; }
    const MonitorFileWriter& file() const { return m_file; }
    // What the action of the last event was (for tests and traces).
    RunAction lastAction() const { return m_lastAction; }

private:
    void raise(RunEvent event);
    void perform(RunAction action);

    // Actions.
    void beginStart();
    void beginRun();
    void poll();
    void showRunning();
    void showPaused();
    void finishProgram();
    void endCommError();
    void takeSample();
    void endOnLimit();
    void stopByUser();
    void sendContinue();
    void saveFile();

    // Parts.
    bool openFile();
    bool takeStartSample();
    bool sampleNow(bool checkLimits);
    int limitCode(double volt, double curr) const;
    bool limitsApply(std::int64_t elapsedMs);
    void record(std::int64_t elapsedMs);
    void graph(std::int64_t elapsedMs, bool atStart);
    void endTimers();
    void showEnd(int code, bool playSound = true);
    void showError();
    void play(const char* sound) const;
    void changed();
    std::int64_t elapsedMs() const;
    QString idleCaption() const;
    ConfigSettings runConfig() const;
    bool fileOn() const { return m_monitoring && m_config.monitor.File == 1; }
    bool group() const { return m_prepared.group() == 1; }

    RunDevice m_device;
    ConfigSettings& m_config;
    Timers& m_timers;
    RunListener& m_listener;
    RunSeries m_series;
    int m_ownOutputOn = 0;
    int m_ownSelfTest = 0;
    int* m_outputOn = &m_ownOutputOn;
    int* m_selfTest = &m_ownSelfTest;

    RunState m_state = RunState::Idle;
    RunAction m_lastAction = RunAction::None;
    RunView m_view;
    PreparedRun m_prepared;
    MonitorFileWriter m_file;
    MonitorColumns m_columns{{}, {}, 0}; // of the file of the present run

    int m_endCode = EndFinished;
    bool m_monitoring = false;
    bool m_softLimit = false;
    bool m_monFirst = false;
    int m_startSampleFlag = 0;
    int m_alarmBits = 0;
    int m_sampleCount = 0;
    int m_failedPolls = 0;
    bool m_afterFirstLoop = false;
    QString m_loopSeen;
    std::array<QString, 3> m_savedCounters; // loop, step, program
    std::int64_t m_startMs = 0;
    std::int64_t m_pausedMs = 0; // time spent paused before the present pause
    std::int64_t m_pausedSince = -1;
    QString m_baseCaption;
    QString m_holdingFolder;
    bool m_fileBroken = false;
};

} // namespace ivra
