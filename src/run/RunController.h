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
#include "instrument/roles/SeriesRunRole.h"
#include "run/MonitorColumns.h"
#include "run/MonitorFileWriter.h"
#include "run/PcStepper.h"
#include "run/RunMachine.h"
#include "run/RunSeries.h"
#include "run/RunView.h"
#include "settings/PreparedRun.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace ivra {

class Timers;

// The instrument as the run reaches it: the run role of the Mox and the
// legacy series, or the series-run role of the Narla, Duv4w and Zok, the
// command role for the buttons and questions, and the few things a series
// does beyond its role (each may be left empty where the series has none).
struct RunDevice {
    RunDevice(RunRole& runRole, CommandRole& commandRole, std::function<void()> close)
        : run(&runRole), command(&commandRole), closeLink(std::move(close))
    {
    }
    RunDevice(SeriesRunRole& seriesRole, CommandRole& commandRole, std::function<void()> close)
        : series(&seriesRole), command(&commandRole), closeLink(std::move(close))
    {
    }

    RunRole* run = nullptr;
    SeriesRunRole* series = nullptr;
    CommandRole* command = nullptr;
    std::function<void()> closeLink; // closes the link the start left open

    // One line on the open link, no reply read (the Lom's steps, the Duv4w's
    // rest); and the link's message of its last failure.
    std::function<bool(const QString& line)> sendLine;
    std::function<void()> reportLinkError;
    // The rows a series that the PC steps plays (the Lom driver sets the
    // first step itself), before its start.
    std::function<void(const StepTable& rows)> setSteps;
    // The output-off button's own way (Lom: the node first), as
    // CommandRole::SendCommand answers; empty: the row's command through the
    // command role.
    std::function<int(QString& reply)> outputOff;
    // Narla: the self test's alarm flag (read, cleared at each start), the
    // mode word the start read, the phase layout (1, 2, 3).
    std::function<int()> selfTestAlarm;
    std::function<void()> clearSelfTestAlarm;
    std::function<int()> modeWord;
    std::function<int()> phases;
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
    enum TimerId { PollTimer = 1, SampleTimer = 2, SaveTimer = 3, StepTimer = 4 };
    static constexpr int kPollMs = 2000;
    static constexpr int kSaveDelayMs = 50;
    static constexpr int kStopSampleDelayMs = 500;
    static constexpr int kOutputQueryDelayMs = 200;
    static constexpr int kRestStopDelayMs = 100;

    RunController(RunDevice device, ConfigSettings& config, Timers& timers, RunListener& listener,
                  RunSeries series = RunSeries::mox());
    ~RunController();
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    const RunSeries& series() const { return m_series; }

    // The frame's output state (1 on) and the Narla self-test flag; null:
    // the controller's own.
    void setFrameFlags(int* outputOn, int* selfTestAlarm);

    // Where a buffered monitor file grows (empty: Folders::monitorHoldingFolder).
    void setHoldingFolder(const QString& folder) { m_holdingFolder = folder; }
    // The step count of the open document, -1 when none is open: what the
    // step counter of the other series shows after a normal end.
    void setDocumentSteps(std::function<int()> steps) { m_documentSteps = std::move(steps); }

    // A successful write (or read) of a program: its totals, an idle
    // display, the counters and the graph's traces cleared. A series the PC
    // steps is prepared from the sequence it will play each time the dialog
    // opens.
    void prepare(const PreparedRun& prepared);
    // The dialog opens: idle display, caption, the limit lines, which
    // values are monitored, what the series shows before a run.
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
    int loopCount() const { return m_loopCount; }
    // Duv4w: whether this run rests after its end voltage (m_bUvpOn and
    // m_bCutoff when the dialog opened), and for how long.
    bool batteryMode() const { return m_batteryMode; }
    int cutoffSeconds() const { return m_cutoffSeconds; }
    const PcStepper& stepper() const { return m_stepper; }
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
    void stepTick();
    void finishSteps();
    void beginRest();
    void restTick();

    // Parts.
    int startInstrument(int previousBits);
    int pollInstrument();
    int stopInstrument();
    bool measure();
    void readingsChanged();
    void countLoops();
    bool passOver() const;
    void newLoop();
    bool openFile();
    bool takeStartSample();
    bool sampleNow(bool checkLimits);
    int limitCode() const;
    bool limitsApply(std::int64_t elapsedMs);
    double limitWindowSeconds() const;
    void record(std::int64_t elapsedMs);
    QStringList recordFields(std::int64_t elapsedMs) const;
    void graph(std::int64_t elapsedMs, bool atStart);
    void endTimers();
    void closeLink(bool leaveProgram);
    bool queryOutputAfterStop();
    void offerProtectionClear();
    void showEnd(int code, bool playSound = true);
    void showError();
    void play(const char* sound) const;
    void changed();
    int selfTestAlarm() const;
    bool monitoringOn() const;
    std::int64_t elapsedMs() const;
    QString idleCaption() const;
    ConfigSettings runConfig() const;
    bool fileOn() const { return m_monitoring && m_config.monitor.File == 1; }
    bool group() const { return m_prepared.group() == 1; }
    bool runLine() const { return m_series.runLineAlways || !group(); }
    bool lamps() const { return m_series.pollGivesLamp; }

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
    int m_phases = 1;                    // the Narla's phase layout of the present run
    std::array<QString, 3> m_readings;   // current, voltage, power as the instrument gave them

    int m_endCode = EndFinished;
    int m_pollEnd = EndFinished; // the end code the last poll's result gave
    bool m_monitoring = false;
    bool m_softLimit = false;
    bool m_monFirst = false;
    int m_startSampleFlag = 0;
    int m_alarmBits = 0;
    int m_outputState = 0; // Duv4w: the load's input after the run
    int m_sampleCount = 0;
    int m_failedPolls = 0;
    bool m_afterFirstLoop = false;
    QString m_loopSeen;
    std::array<QString, 3> m_savedCounters; // loop, step, program
    QDateTime m_startStamp;                 // the local time of the start, which the file's name carries
    std::int64_t m_startMs = 0;
    std::int64_t m_loopStartMs = 0; // the run line's pass began
    std::int64_t m_pausedMs = 0;    // time spent paused before the present pause
    std::int64_t m_pausedSince = -1;
    int m_loopCount = 1;
    QString m_previousStep; // Zok: the step of the poll before
    bool m_longRun = true;  // Zok: the poll asks for the running step
    bool m_batteryMode = false;
    int m_cutoffSeconds = 0;
    std::int64_t m_restStartMs = 0;
    PcStepper m_stepper;
    QString m_baseCaption;
    QString m_holdingFolder;
    std::function<int()> m_documentSteps;
    bool m_fileBroken = false;
};

} // namespace ivra
