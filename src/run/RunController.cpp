/*
 * Drives one run of an instrument as a state machine: buttons and four timers (poll, sample, save,
 * step) become events, runTransition picks the next state and an action, and perform carries the
 * action out. Setup happens in order: prepare stores the program as written, open fills the idle
 * view from the settings, and start checks its preconditions before raising Start. Measurements
 * land in m_readings (current, voltage, power), and the driver also writes power text straight
 * into the third slot. From there the readings flow into the view, the monitor file, the graph and
 * the soft-limit checks. Every end path stops the timers, closes the link, shows an end state and,
 * when a file is kept, leaves saving to the save timer.
 */
#include "run/RunController.h"

#include "document/StepColumn.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/SoundPlayer.h"
#include "platform/StringTable.h"
#include "platform/Timers.h"
#include "run/LimitWindow.h"
#include "run/MonitorColumns.h"
#include "run/MonitorFileName.h"
#include "run/PhaseReadings.h"

#include <algorithm>

namespace ivra {

namespace {

// Played at the run's start (beginRun) and at a user stop, through play, which also needs the
// series to have sounds and the monitor's bSound set.
constexpr const char* kStartSound = "Clk3Sec1.wav";
constexpr const char* kStopSound = "bubu.wav";

// Texts of the run's own messages.
enum Text {
    TextIdle = 205,
    TextRunning = 206,
    TextSaving = 208,
    TextError = 209,
    TextDay = 217,
    TextAlarm = 216,
    TextPaused = 176,
    TextCaptionFile = 240,
    TextCaptionMonitor = 241,
    TextCaptionRun = 242,
    TextNoFolder = 258,
    TextClearAlarm = 298,
    TextFileNotMade = 318,
    TextNoData = 342,
    TextGroup = 389,
    TextSaveFailed = 641,
    TextSavedElsewhere = 642,
    TextKeptAt = 643,
    TextWriteFailed = 644,
    TextFirstWriteFailed = 645,
    TextRestEnd = 3000,
    TextResting = 3001,
};

// The Duv4w's questionable-status bit of its under-voltage protection: a
// battery at its end voltage.
constexpr int kUnderVoltageBit = 0x0200;
// Used when the series does not take its window from the program; it equals what
// PreparedRun::limitWindowSeconds gives a program without steps.
constexpr double kNoWindowSeconds = 60000000.0;

// An empty reason gives the bare text; otherwise the reason follows on a new line.
QString withReason(int text, const QString& reason)
{
    return reason.isEmpty() ? str(text) : str(text) + u'\n' + reason;
}

// Hours are not wrapped here, unlike poll's elapsed display: 90061 s with "%d:%02d:%02d" gives
// 25:01:01.
QString hms(std::int64_t seconds, const char* format)
{
    return num::sprintf(format, static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                        static_cast<long long>(seconds % 60));
}

} // namespace

// The run driver is handed a pointer to the third reading, so its power text lands in the
// controller's own slot. The destructor withdraws that pointer again.
RunController::RunController(RunDevice device, ConfigSettings& config, Timers& timers, RunListener& listener,
                             RunSeries series)
    : m_device(std::move(device)), m_config(config), m_timers(timers), m_listener(listener), m_series(std::move(series))
{
    m_timers.setHandler([this](int id) { onTimer(id); });
    if (m_device.run != nullptr) {
        m_device.run->setPowerText(&m_readings[2]);
    }
    m_readings.fill(QStringLiteral("--"));
}

// The handler, which captures this, is cleared first, so timer ids no longer reach onTimer while
// the timers are stopped.
RunController::~RunController()
{
    m_timers.setHandler({});
    for (int id : {PollTimer, SampleTimer, SaveTimer, StepTimer}) {
        m_timers.stop(id);
    }
    if (m_device.run != nullptr) {
        m_device.run->setPowerText(nullptr);
    }
}

// A null argument points the flag at the controller's own int, so the frame may share either flag
// or neither. Code below writes through both pointers unconditionally.
void RunController::setFrameFlags(int* outputOn, int* selfTestAlarm)
{
    m_outputOn = outputOn ? outputOn : &m_ownOutputOn;
    m_selfTest = selfTestAlarm ? selfTestAlarm : &m_ownSelfTest;
}

void RunController::changed()
{
    m_listener.viewChanged(m_view);
}

void RunController::play(const char* sound) const
{
    // The sound needs all three: a series with sounds, a non-null name and the monitor's bSound
    // set to 1.
    if (m_series.sounds && sound != nullptr && m_config.monitor.bSound == 1) {
        SoundPlayer::instance().play(QString::fromLatin1(sound));
    }
}

bool RunController::monitoringOn() const
{
    // The Mox measures no power: its run watches current and voltage.
    const MonitorSettings& m = m_config.monitor;
    // Any single monitored quantity is enough to turn monitoring on.
    return m.Curr == 1 || m.Volt == 1 || (!m_series.moxEndStates && m.Power == 1);
}

int RunController::selfTestAlarm() const
{
    // A device callback takes precedence over the frame's flag.
    return m_device.selfTestAlarm ? m_device.selfTestAlarm() : *m_selfTest;
}

std::int64_t RunController::elapsedMs() const
{
    // Counts from beginRun's start time, including any time spent paused.
    return Clock::instance().monotonicMs() - m_startMs;
}

// ---------------------------------------------------------------- preparing

void RunController::prepare(const PreparedRun& prepared)
{
    // Only stores and resets. Nothing goes to the instrument until start, and the trace clear lets
    // the listener drop the previous run's curves.
    m_prepared = prepared;
    m_view.loopTotal = prepared.loopTotal;
    m_view.stepTotal = prepared.stepTotal;
    m_view.status = str(TextIdle);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kGrey;
    for (QString* t : {&m_view.loop, &m_view.program, &m_view.step, &m_view.curr, &m_view.split, &m_view.volt}) {
        *t = QStringLiteral("--");
    }
    if (m_series.pcStepped) {
        m_view.elapsed = QStringLiteral("--");
    }
    m_listener.tracesCleared();
    changed();
}

QString RunController::idleCaption() const
{
    // The caption depends on m_monitoring, so open and beginStart refresh monitoringOn before
    // calling this. Example: file on with MonitorTime 500 gives the file caption followed by
    // ":500[ms]".
    if (!m_monitoring) {
        return str(TextCaptionRun);
    }
    if (m_config.monitor.File == 1) {
        return num::sprintf("%s:%d[ms]", str(TextCaptionFile), m_config.monitor.MonitorTime);
    }
    return str(TextCaptionMonitor);
}

void RunController::open()
{
    const MonitorSettings& m = m_config.monitor;
    const ProtectionSettings& p = m_config.protection;
    m_view.status = str(TextIdle);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kGrey;
    // Recomputed at each open so a change to the monitor settings between runs is picked up.
    m_monitoring = monitoringOn();
    m_view.group = group();
    if (m_view.group) {
        m_view.program = str(TextGroup);
    }
    m_view.outputOffEnabled = m_config.run.OutOff != 1;
    m_view.outOffVisible = m_series.outputOffVisible;
    m_view.currEnabled = m.Curr == 1;
    m_view.voltEnabled = m.Volt == 1;
    m_view.powerEnabled = m.Power == 1;
    m_baseCaption = idleCaption();
    m_view.caption = m_baseCaption;

    QStringList plus;
    QStringList minus;
    // A limit is listed only when it is switched on and its quantity is monitored; the same pairs
    // gate limitCode.
    if (p.OvpOnSoft == 1 && m.Volt == 1) {
        plus << m_series.limitPrefix[0] + num::sprintf(":%.3f[V]", p.OvpSoft);
    }
    if (p.OcpOnSoft == 1 && m.Curr == 1) {
        plus << m_series.limitPrefix[1] + num::sprintf(":%.3f[A]", p.OcpSoft);
    }
    if (p.UvpOn == 1 && m.Volt == 1) {
        minus << m_series.limitPrefix[2] + num::sprintf(":%.3f[V]", p.Uvp);
    }
    if (p.UcpOn == 1 && m.Curr == 1) {
        minus << m_series.limitPrefix[3] + num::sprintf(":%.3f[A]", p.Ucp);
    }
    const QString plusLine = plus.join(u',');
    const QString minusLine = minus.join(u',');
    m_view.limitLine1 = minusLine.isEmpty() ? plusLine : minusLine;
    m_view.limitLine2 = minusLine.isEmpty() ? QString() : plusLine;
    m_view.days = u'(' + QStringLiteral("0") + str(TextDay) + u')';

    if (m_series.pollChecksShutdown) {
        // The Zok shows the program it will start.
        m_view.program = num::sprintf("%d", m_config.run.RunProgNo);
    }
    if (m_series.phaseReadings) {
        m_view.range = QStringLiteral("--");
        m_view.outputMode = QStringLiteral("--");
    }
    // Battery mode needs a series with a rest period, the UVP flag m_bUvpOn and the cutoff flag.
    m_batteryMode = m_series.restPeriod && p.m_bUvpOn == 1 && p.m_bCutoff == 1;
    m_view.restVisible = m_batteryMode;
    if (m_batteryMode) {
        // Example: 1 h 30 min gives 5400 s, which restTick compares against the rest time.
        m_cutoffSeconds = p.m_nCutoffMin * 60 + p.m_nCutoffHour * 3600;
        m_view.rest = QStringLiteral("--");
        m_view.restEnd =
            num::sprintf(str(TextRestEnd).toUtf8().constData(), p.m_dUvpHard, p.m_nCutoffHour, p.m_nCutoffMin);
    }
    changed();
}

// ------------------------------------------------------------------ events

void RunController::raise(RunEvent event)
{
    // An event the current state does not accept yields None and is dropped with the state
    // unchanged. The state is stored before perform, so an event raised from inside the action
    // sees the new state.
    const RunStep step = runTransition(m_state, event);
    if (step.action == RunAction::None) {
        return;
    }
    m_state = step.next;
    m_lastAction = step.action;
    perform(step.action);
}

void RunController::perform(RunAction action)
{
    switch (action) {
    case RunAction::None:
        break;
    case RunAction::BeginStart:
        beginStart();
        break;
    case RunAction::ShowStartError:
        m_file.finish(); // a direct file keeps its header, a buffered one goes
        showError();
        break;
    case RunAction::BeginRun:
        beginRun();
        break;
    case RunAction::Poll:
        poll();
        break;
    case RunAction::ShowRunning:
        showRunning();
        break;
    case RunAction::ShowPaused:
        showPaused();
        break;
    case RunAction::CountPollFailure:
        // Consecutive failures only: poll resets the count on any other answer, and beginStart
        // resets it at each start.
        if (++m_failedPolls >= m_series.failedPollsToEnd) {
            raise(RunEvent::LinkLost);
        }
        break;
    case RunAction::FinishProgram:
        finishProgram();
        break;
    case RunAction::EndCommError:
        endCommError();
        break;
    case RunAction::TakeSample:
        takeSample();
        break;
    case RunAction::EndOnLimit:
        endOnLimit();
        break;
    case RunAction::StopByUser:
        stopByUser();
        break;
    case RunAction::SendContinue:
        sendContinue();
        break;
    case RunAction::SaveFile:
        saveFile();
        break;
    case RunAction::ShowEndAgain:
        // Repeats the end display with the end code already stored, not a new one.
        showEnd(m_endCode);
        break;
    case RunAction::StepTick:
        stepTick();
        break;
    case RunAction::FinishSteps:
        finishSteps();
        break;
    case RunAction::BeginRest:
        beginRest();
        break;
    case RunAction::RestTick:
        restTick();
        break;
    }
}

void RunController::onTimer(int id)
{
    // Ids other than the four run timers are ignored.
    switch (id) {
    case PollTimer:
        raise(RunEvent::PollDue);
        break;
    case SampleTimer:
        raise(RunEvent::SampleDue);
        break;
    case SaveTimer:
        raise(RunEvent::SaveDue);
        break;
    case StepTimer:
        raise(RunEvent::StepDue);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------- start

void RunController::start()
{
    // Asks the state machine without changing state, so the checks below run only when a start is
    // possible. Each failed check returns with the state untouched.
    if (runTransition(m_state, RunEvent::Start).action != RunAction::BeginStart) {
        return;
    }
    const MonitorSettings& m = m_config.monitor;
    m_monitoring = monitoringOn();
    // The folder is checked here, before anything is sent, so a missing folder stops the run
    // before the instrument starts.
    if (fileOn() && !Folders::exists(m.Folder)) {
        Notifier::instance().information(str(TextNoFolder));
        return;
    }
    if (m_series.pcStepped) {
        // Every step is checked before the first line goes out.
        const ConfigSettings c = runConfig();
        QString error;
        // A PC-stepped run needs at least one prepared step.
        if (m_prepared.programSteps < 1) {
            Notifier::instance().information(str(TextNoData));
            return;
        }
        // The stepper validates every step up front, so a bad step is reported before the first
        // line goes out.
        if (!m_stepper.begin(m_prepared.steps, {c.mode.Mode, c.mode.Unit, c.mode.Repeat, c.initial.InitPower}, error)) {
            Notifier::instance().warning(error);
            return;
        }
    }
    raise(RunEvent::Start);
}

void RunController::beginStart()
{
    const MonitorSettings& m = m_config.monitor;
    *m_selfTest = 0;
    if (m_device.clearSelfTestAlarm) {
        m_device.clearSelfTestAlarm();
    }
    // Set only when a file is kept and a sample is taken at the start; graph passes it on with
    // every sample.
    m_startSampleFlag = m.File == 1 && m.MonStart == 1 ? 1 : 0;
    m_endCode = EndRunning;
    m_sampleCount = 0;
    m_softLimit = false;
    m_failedPolls = 0;
    // What the last run left latched: a series that clears it at its start
    // is told.
    const int previousBits = m_alarmBits;
    // The latched bits are captured in previousBits just above, before being cleared, so
    // startInstrument can still pass them on.
    m_alarmBits = 0;
    m_outputState = 0;
    m_loopCount = 1;
    m_afterFirstLoop = false;
    m_pausedMs = 0;
    m_pausedSince = -1;
    m_fileBroken = false;
    m_baseCaption = idleCaption();
    m_view.caption = m_baseCaption;
    m_view.status = str(TextRunning);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kGreen;
    m_view.lamp = 0;
    // Phase readings start empty: readingsChanged skips empty readings, so the view keeps "--"
    // until the first value arrives.
    m_readings.fill(m_series.phaseReadings ? QString() : QStringLiteral("--"));
    m_view.curr = QStringLiteral("--");
    m_view.volt = QStringLiteral("--");
    m_view.split = QStringLiteral("--");
    m_view.elapsed = QStringLiteral("00:00:00");
    m_view.protectionClearVisible = false;
    m_view.protectionClearText = 0;
    m_view.outOffVisible = m_series.outputOffVisible;
    m_view.restVisible = m_batteryMode;
    m_view.rest = QStringLiteral("--");
    m_view.runEnabled = false;
    m_view.closeEnabled = false;
    m_view.outputOffEnabled = false;
    m_view.stopEnabled = true;
    m_view.continueVisible = false;
    m_view.focus = RunView::Focus::Stop;
    m_view.running = true;
    m_view.waitCursor = true;
    m_startStamp = Clock::instance().now();
    m_loopSeen = QStringLiteral("1");
    m_previousStep = QStringLiteral("1");
    if (m_series.pcStepped) {
        m_view.step = QStringLiteral("1");
        m_view.loop = QStringLiteral("1");
    }
    if (m_series.pollQueriesStep) {
        // A short program (in seconds, under 4 s in all) is not asked for its
        // step: it would be over before the answer meant anything.
        const ConfigSettings c = runConfig();
        // Example: unit 1 with a 1.5 s pass and Repeat 2 gives 3 s, under 4 s, so polls skip the
        // step query. A Repeat of 0 counts as 1. Any other unit, or an unknown pass time, counts
        // as long.
        m_longRun = c.mode.Unit != 1 || m_prepared.passSeconds <= 0.0 ||
                    m_prepared.passSeconds * std::max(1, c.mode.Repeat) >= 4.0;
    }
    m_listener.tracesCleared();
    changed();

    // The Narla's phase layout is known once the start has asked for the
    // instrument's identity: its file is opened after the start.
    const bool fileFirst = !m_series.phaseReadings;
    // A file that cannot be opened before the start fails the run without starting the instrument.
    if (fileOn() && fileFirst && !openFile()) {
        m_view.waitCursor = false;
        raise(RunEvent::StartFailed);
        return;
    }
    m_monFirst = m_config.protection.MonFirst == 1;
    *m_outputOn = 0;
    if (m_series.pcStepped && m_device.setSteps) {
        m_device.setSteps(m_prepared.steps);
    }
    const bool ran = startInstrument(previousBits) != 0;
    if (ran) {
        readingsChanged();
        if (m_device.modeWord) {
            const int word = m_device.modeWord();
            // Bit 4 chooses the 200 range. For the output mode, bit 8 is tested before 2 and 2
            // before 1, so a word with bits 8 and 1 shows AC-S.
            m_view.range = (word & 4) ? QStringLiteral("200") : QStringLiteral("100");
            m_view.outputMode = (word & 8)   ? QStringLiteral("AC-S")
                                : (word & 2) ? QStringLiteral("AC+DC")
                                : (word & 1) ? QStringLiteral("DC")
                                             : QStringLiteral("AC");
        }
    }
    // Evaluated left to right: the late Narla file is opened only when the instrument ran, and
    // every other series counts as open here.
    const bool fileOpen = !ran || !fileOn() || fileFirst || openFile();
    // The start sample is taken only when the start and the file both succeeded; one failure is
    // enough for StartFailed.
    const bool started = ran && fileOpen && takeStartSample();
    m_view.waitCursor = false;
    if (ran && !started) {
        // The first record could not be written: the program is not left
        // running unwatched.
        stopInstrument();
        closeLink(true);
    }
    // One event carries the outcome; on StartFailed the instrument has already been stopped and
    // the link closed above.
    raise(started ? RunEvent::Started : RunEvent::StartFailed);
    changed();
}

int RunController::startInstrument(int previousBits)
{
    const ConfigSettings c = runConfig();
    if (m_device.series != nullptr) {
        // The previous run's latched bits go only to series that clear them at the start; others
        // get 0.
        return m_device.series->Run(m_readings[0], m_readings[1], m_readings[2],
                                    m_series.clearsLatchedProtection ? previousBits : 0, c);
    }
    const MoxModeSettings& w = m_prepared.settings;
    return m_device.run->Run(m_readings[0], m_readings[1], w.bGroup == 1 ? 1 : 0, w.SeqMode2, w.m_nVoltResponce,
                             w.m_nCurrResponce, w.Mode, c);
}

ConfigSettings RunController::runConfig() const
{
    // The program runs as it was written: polarity, mode and the group
    // script follow the settings written, whatever the mode dialog holds now.
    return m_prepared.runConfig(m_config);
}

bool RunController::openFile()
{
    const MonitorSettings& m = m_config.monitor;
    const ConfigSettings c = runConfig();
    MonitorFileWriter::Options o;
    switch (m_series.columns) {
    case RunSeries::Columns::Codes: {
        // Only the first codeCount of the four configured column codes are used.
        const QList<int> codes = QList<int>{m.m_nCol1, m.m_nCol2, m.m_nCol3, m.m_nCol4}.mid(0, m_series.codeCount);
        m_columns = MonitorColumns(codes, m_series.offered, m.PassTime);
        o.header = m_columns.titles();
        break;
    }
    case RunSeries::Columns::Fixed:
        m_columns = MonitorColumns(m_series.fixedColumns, m_series.fixedColumns, m.PassTime);
        o.header = m_columns.titles();
        break;
    case RunSeries::Columns::Phases:
        // Asked after the start, which is when the Narla's layout is known; without a callback the
        // file is single-phase.
        m_phases = m_device.phases ? m_device.phases() : 1;
        o.header = phaseTitles(m_phases, m.PassTime);
        break;
    }
    o.folder = m.Folder;
    o.name = monitorFileName(m_series.modePrefix(c) + m_series.polarityPrefix(c), m_startStamp, m.Ext);
    // A nonzero Txt selects commas; otherwise tabs.
    o.separator = m.Txt != 0 ? QStringLiteral(",") : QStringLiteral("\t");
    o.mode = m.FileMem == 1 ? MonitorFileWriter::Mode::Direct : MonitorFileWriter::Mode::Buffered;
    // Passed to the writer with the other options. saveFile's retry loop relies on the writer
    // keeping unsaved records for a later finish.
    o.holdingFolder = m_holdingFolder;
    if (!m_file.open(o)) {
        Notifier::instance().error(withReason(TextFileNotMade, m_file.errorString()));
        return false;
    }
    // The file name is appended only after a successful open; a failed open leaves the caption as
    // it was.
    m_view.caption = m_baseCaption + u' ' + m_file.fileName();
    m_view.focus = RunView::Focus::OutOffCheck;
    changed();
    return true;
}

QStringList RunController::recordFields(std::int64_t elapsed) const
{
    const QString time = monitorTimeText(elapsed, m_config.monitor.PassTime);
    if (m_series.columns != RunSeries::Columns::Phases) {
        // The non-phase readings are handed over in the order time, voltage, current, power.
        return m_columns.fields({time, m_readings[1], m_readings[0], m_readings[2]});
    }
    QStringList fields{time};
    for (int q = 0; q < 3; ++q) {
        // Each quantity is split with the instrument's phase count, so every quantity fills at
        // least its phase columns even when it was not read.
        fields << splitPhaseReading(m_readings[static_cast<std::size_t>(q)], q, m_phases).fields;
    }
    return fields;
}

bool RunController::takeStartSample()
{
    if (!fileOn() || m_config.monitor.MonStart != 1) {
        return true;
    }
    // The start sample is stamped 0 ms; beginRun sets the start time only after Started, so later
    // records count from there.
    if (!m_file.append(recordFields(0))) {
        Notifier::instance().error(withReason(TextFirstWriteFailed, m_file.errorString()));
        return false;
    }
    graph(0, true);
    return true;
}

void RunController::beginRun()
{
    // Elapsed time and the first loop both count from here, after a successful start.
    m_startMs = Clock::instance().monotonicMs();
    m_loopStartMs = m_startMs;
    m_alarmBits = 0;
    if (m_series.pcStepped) {
        // The sample timer runs only while something is monitored; the poll timer always runs.
        m_timers.start(StepTimer, m_stepper.tickMs());
    }
    if (m_monitoring) {
        m_timers.start(SampleTimer, m_config.monitor.MonitorTime);
    }
    m_timers.start(PollTimer, kPollMs);
    play(kStartSound);
    if (runLine()) {
        m_listener.runLine(RunLineEvent::Start, 0.0);
    }
}

// -------------------------------------------------------------------- poll

int RunController::pollInstrument()
{
    const RunSettings& run = m_config.run;
    if (m_device.series != nullptr) {
        SeriesPoll p;
        p.checkShutdown = m_series.pollChecksShutdown && m_config.protection.ProtectStop != 0;
        p.queryStep = m_series.pollQueriesStep && m_longRun;
        p.loop = m_view.loop;
        p.step = m_view.step;
        p.sequence = m_view.program;
        const int result = m_device.series->PollStatus(p, run);
        if (m_series.pollGivesCounters) {
            m_view.loop = p.loop;
            m_view.step = p.step;
            if (m_series.pollGivesProgram) {
                m_view.program = p.sequence;
            }
        }
        m_alarmBits = p.alarmBits;
        m_outputState = p.outputState;
        return result;
    }
    // In a Mox group run the view's step and loop go in the second and third places; the value
    // filled into the first is discarded.
    if (m_series.moxEndStates && group()) {
        QString spare;
        return m_device.run->PollStatus(spare, m_view.step, m_view.loop, m_alarmBits, run);
    }
    // Counters the series does not report are polled into copies, so the view keeps its own
    // values.
    QString spareLoop = m_view.loop;
    QString spareStep = m_view.step;
    QString spareProgram = m_view.program;
    QString& loop = m_series.pollGivesCounters ? m_view.loop : spareLoop;
    QString& step = m_series.pollGivesCounters ? m_view.step : spareStep;
    QString& program = m_series.pollGivesProgram ? m_view.program : spareProgram;
    if (!m_series.pollGivesLamp) {
        return m_device.run->PollStatus(loop, step, program, m_alarmBits, run);
    }
    // These series report a lamp instead of alarm bits; a failed poll leaves the lamp as it was.
    int lamp = 0;
    const int result = m_device.run->PollStatus(loop, step, program, lamp, run);
    if (result != RunRole::RunStateFailed) {
        m_view.lamp = lamp;
    }
    return result;
}

void RunController::poll()
{
    // Hours wrap at 24 and whole days go to a separate field: 90061 s shows "01:01:01" and a day
    // count of 1.
    const std::int64_t seconds = elapsedMs() / 1000;
    m_view.elapsed = num::sprintf("%02d:%02d:%02d", static_cast<long long>(seconds / 3600 % 24),
                                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    m_view.days = u'(' + num::sprintf("%d", static_cast<long long>(seconds / 86400)) + str(TextDay) + u')';
    if (m_series.pollSavesCounters) {
        // Taken before the poll that may end the run; the rest and a freezing end restore these
        // values.
        m_savedCounters = {m_view.loop, m_view.step, m_view.program};
    }
    const int result = pollInstrument();
    // A status alarm the driver found ends the run as that alarm, whatever
    // number the series gives it; without one, the series' table says
    // whether the code is a pause, the end or an alarm.
    const int alarm = m_device.run != nullptr && result != RunRole::RunStateFailed ? m_device.run->PollAlarm() : 0;
    const RunSeries::PollCode meaning =
        alarm != 0 ? RunSeries::PollCode{result, PollMeaning::Ended, RunSeries::statusAlarmEndCode(alarm)}
                   : m_series.meaningOf(result);
    // Any answer other than Failed breaks the run of failed polls.
    if (meaning.meaning != PollMeaning::Failed) {
        m_failedPolls = 0;
    }
    if (m_series.loops == RunSeries::Loops::PassTime || m_series.loops == RunSeries::Loops::PassOrStep) {
        m_view.loop = num::sprintf("%d", m_loopCount);
    }
    // With SeqMode 1 the fast Duv4w's step is not followed: loops are counted by elapsed pass time
    // and the step shows "--".
    if (m_series.fastLoopsByTime && m_config.series.SeqMode == 1) {
        if (passOver()) {
            ++m_loopCount;
        }
        m_view.step = QStringLiteral("--");
        m_view.loop = num::sprintf("%d", m_loopCount);
    }
    switch (meaning.meaning) {
    case PollMeaning::Paused:
        raise(RunEvent::PollPaused);
        break;
    case PollMeaning::Ended:
        m_pollEnd = meaning.endCode;
        // A battery at its end voltage starts the rest instead of ending the run. Finished is
        // stored only when no end code was set earlier.
        if (m_batteryMode && (m_alarmBits & kUnderVoltageBit) != 0) {
            if (m_endCode == EndRunning) {
                m_endCode = EndFinished;
            }
            raise(RunEvent::RestDue);
        } else {
            raise(RunEvent::PollEnded);
        }
        break;
    case PollMeaning::Running:
        raise(RunEvent::PollRunning);
        break;
    case PollMeaning::Failed:
        raise(RunEvent::PollFailed);
        break;
    }
    // Checked after the event, so a poll that ended the run counts no further loop.
    if (m_state == RunState::Running || m_state == RunState::Paused) {
        countLoops();
    }
    changed();
}

bool RunController::passOver() const
{
    // Uses whole seconds since the loop started, paused time included. With a 2.5 s pass, 2 s is
    // not over and 3 s is. A zero pass is never over.
    const double pass = m_series.pcStepped ? m_stepper.passSeconds() : m_prepared.passSeconds;
    const std::int64_t counter = (Clock::instance().monotonicMs() - m_loopStartMs) / 1000;
    return pass > 0.0 && static_cast<double>(counter) >= pass;
}

void RunController::newLoop()
{
    // Restarts the pass clock that passOver measures against.
    m_loopStartMs = Clock::instance().monotonicMs();
    m_afterFirstLoop = true;
    if (runLine()) {
        m_listener.runLine(RunLineEvent::NewLoop, 0.0);
    }
}

void RunController::countLoops()
{
    switch (m_series.loops) {
    case RunSeries::Loops::Instrument:
        if (m_series.fastLoopsByTime && m_view.loop != m_loopSeen) {
            // The fast Duv4w: the count raised above starts the pass.
            m_loopSeen = m_view.loop;
            newLoop();
        }
        break;
    case RunSeries::Loops::PassTime:
        if (passOver()) {
            ++m_loopCount;
            m_view.loop = num::sprintf("%d", m_loopCount);
            newLoop();
        }
        break;
    case RunSeries::Loops::PassOrStep:
        // A falling step number also starts a loop: a step going from 3 to 1 counts even before
        // the pass time is up. The previous step is updated on every poll.
        if (passOver() || num::toInt(m_view.step) < num::toInt(m_previousStep)) {
            ++m_loopCount;
            m_view.loop = num::sprintf("%d", m_loopCount);
            newLoop();
        }
        m_previousStep = m_view.step;
        break;
    case RunSeries::Loops::Stepped:
        break; // the stepping counts its passes
    }
}

void RunController::showRunning()
{
    const std::int64_t now = Clock::instance().monotonicMs();
    // Closes an open pause interval so the limit window leaves it out.
    if (m_pausedSince >= 0) {
        m_pausedMs += now - m_pausedSince;
        m_pausedSince = -1;
    }
    m_view.status = str(TextRunning);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kGreen;
    m_view.continueVisible = false;
    if (!runLine()) {
        return;
    }
    m_listener.runLine(RunLineEvent::Resume, 0.0);
    // Slower instrument-counted series start a new pass on the run line when a resume shows a
    // changed loop count.
    if (m_series.loops == RunSeries::Loops::Instrument && !m_series.fastLoopsByTime && m_view.loop != m_loopSeen) {
        m_loopSeen = m_view.loop;
        newLoop();
    }
}

void RunController::showPaused()
{
    // Only the first pause notice starts the interval; repeated paused polls keep the original
    // time.
    if (m_pausedSince < 0) {
        m_pausedSince = Clock::instance().monotonicMs();
    }
    m_view.status = str(TextPaused);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kCyan;
    m_view.continueVisible = m_series.canContinue;
    const int n = num::toInt(m_view.step);
    if (!runLine() || n < 1) {
        return;
    }
    // Adds up the intervals of the steps before the current one: at step 3 with intervals 10 and
    // 20, the marker sits at 30 units, converted to seconds.
    double before = 0.0;
    for (int i = 0; i < n - 1 && i < m_prepared.programSteps; ++i) {
        before += m_prepared.steps.number(i, StepColumn::Interval);
    }
    m_listener.runLine(RunLineEvent::PauseAt, before * PreparedRun::secondsPerUnit(m_prepared.settings.Unit));
}

// ----------------------------------------------------------------- samples

bool RunController::measure()
{
    const MonitorSettings& m = m_config.monitor;
    const int ok = m_device.series != nullptr ? m_device.series->Measure(m_readings[0], m_readings[1], m_readings[2], m)
                                              : m_device.run->Measure(m_readings[0], m_readings[1], m.nMeasMode, 0, m);
    // A zero result leaves the readings and view as they were.
    if (ok == 0) {
        return false;
    }
    readingsChanged();
    return true;
}

void RunController::readingsChanged()
{
    // The power reading is shown in the view's split field.
    QString* shown[3] = {&m_view.curr, &m_view.volt, &m_view.split};
    for (int q = 0; q < 3; ++q) {
        const QString& reading = m_readings[static_cast<std::size_t>(q)];
        // Without phases the reading is copied as it is. With phases the first value is shown, and
        // an empty reading keeps the previous display.
        if (!m_series.phaseReadings) {
            *shown[q] = reading;
        } else if (!reading.isEmpty()) {
            *shown[q] = splitPhaseReading(reading, q, m_phases).shown;
        }
    }
}

bool RunController::sampleNow(bool checkLimits)
{
    // The time is taken before measuring, so the record carries the moment the sample was asked
    // for.
    const std::int64_t t = elapsedMs();
    if (!measure()) {
        return false; // a failed measurement adds no record and no point
    }
    record(t);
    graph(t, false);
    // The sample is recorded and graphed before the check, so the value that breaks a limit is
    // kept.
    if (checkLimits && limitsApply(t)) {
        const int code = limitCode();
        if (code != EndRunning) {
            m_endCode = code;
            raise(RunEvent::LimitHit);
        }
    }
    return true;
}

void RunController::takeSample()
{
    if (!sampleNow(true)) {
        raise(RunEvent::SampleFailed);
    }
    changed();
}

void RunController::record(std::int64_t elapsed)
{
    // After a failed write, m_fileBroken keeps later samples from trying again.
    if (!fileOn() || m_fileBroken || !m_file.isOpen()) {
        return;
    }
    if (!m_file.append(recordFields(elapsed))) {
        // Reported once; the run goes on, watched and limited, without a file.
        m_fileBroken = true;
        Notifier::instance().error(withReason(TextWriteFailed, m_file.errorString()));
    }
}

void RunController::graph(std::int64_t elapsed, bool atStart)
{
    if (!m_monitoring || m_config.monitor.MonitorGraph != 1) {
        return;
    }
    RunSample s;
    // The index advances only for graphed samples.
    s.index = m_sampleCount++;
    // The values come from the view's text, so a phase series graphs its first phase.
    s.values = {num::toDouble(m_view.curr), num::toDouble(m_view.volt), num::toDouble(m_view.split)};
    s.elapsedMs = elapsed;
    s.graphTime = static_cast<double>(elapsed) / 1000.0;
    s.startFlag = m_startSampleFlag;
    s.atStart = atStart;
    m_listener.sampleTaken(s);
}

double RunController::limitWindowSeconds() const
{
    return m_series.limitWindowFromProgram ? runLimitWindowSeconds(m_prepared) : kNoWindowSeconds;
}

bool RunController::limitsApply(std::int64_t elapsed)
{
    // Only sampleNow(true) calls this, so end samples do not use up the exemption.
    if (m_monFirst) {
        m_monFirst = false; // the first sample of the run is exempt
        return false;
    }
    // Once an end code is set, no further limit can replace it.
    if (m_endCode != EndRunning || !m_series.softLimits) {
        return false;
    }
    const double window = limitWindowSeconds();
    if (window < 0.0) {
        return true; // a program without end is protected for the whole run
    }
    // The window counts the program's own time: time spent paused does not.
    std::int64_t paused = m_pausedMs;
    if (m_pausedSince >= 0) {
        paused += Clock::instance().monotonicMs() - m_pausedSince;
    }
    // Example: a 60 s window at 70 s elapsed with 15 s paused gives 55000 ≤ 60000 ms, so the
    // limits apply.
    return static_cast<double>(elapsed - paused) <= window * 1000.0;
}

int RunController::limitCode() const
{
    const ProtectionSettings& p = m_config.protection;
    const MonitorSettings& m = m_config.monitor;
    // Each phase of a polyphase source is held to the limits.
    const auto values = [this](int quantity) {
        QList<double> out;
        const QString& text = quantity == 0 ? m_view.curr : m_view.volt;
        if (!m_series.phaseReadings) {
            out << num::toDouble(text);
            return out;
        }
        // Splitting with one phase keeps every value in the reading; blank fields are skipped so
        // they are not read as a value.
        for (const QString& f : splitPhaseReading(m_readings[static_cast<std::size_t>(quantity)], quantity, 1).fields) {
            if (!f.trimmed().isEmpty()) {
                out << num::toDouble(f);
            }
        }
        return out;
    };
    const QList<double> volts = values(1);
    const QList<double> currs = values(0);
    const auto any = [](const QList<double>& list, auto&& test) { return std::any_of(list.begin(), list.end(), test); };
    // Checked in this order and inclusive, so the first limit reached decides. A phase at exactly
    // OvpSoft ends the run as OVP, even when another phase is also below Uvp.
    if (p.OvpOnSoft == 1 && m.Volt == 1 && any(volts, [&](double v) { return v >= p.OvpSoft; })) {
        return EndOvp;
    }
    if (p.OcpOnSoft == 1 && m.Curr == 1 && any(currs, [&](double v) { return v >= p.OcpSoft; })) {
        return EndOcp;
    }
    if (p.UvpOn == 1 && m.Volt == 1 && any(volts, [&](double v) { return v <= p.Uvp; })) {
        return EndMinusOvp;
    }
    if (p.UcpOn == 1 && m.Curr == 1 && any(currs, [&](double v) { return v <= p.Ucp; })) {
        return EndMinusOcp;
    }
    return EndRunning;
}

// --------------------------------------------------------- the PC's steps

void RunController::stepTick()
{
    // Without a sendLine callback every send counts as failed.
    const auto send = [this](const QString& line) { return m_device.sendLine && m_device.sendLine(line); };
    // The stepper's clock is the run's elapsed time, paused time included.
    switch (m_stepper.tick(static_cast<double>(elapsedMs()) / 1000.0, send)) {
    case PcStepper::Tick::Failed:
        // Reported once: the stepping and the run end here.
        if (m_device.reportLinkError) {
            m_device.reportLinkError();
        }
        raise(RunEvent::StepFailed);
        return;
    case PcStepper::Tick::Complete:
        raise(RunEvent::StepsDone);
        return;
    case PcStepper::Tick::NewPass:
        m_view.loop = num::sprintf("%d", m_stepper.loop());
        newLoop();
        break;
    case PcStepper::Tick::Continue:
        break;
    }
    // The stepper's index is 0-based; the view shows it 1-based.
    m_view.step = num::sprintf("%d", m_stepper.stepIndex() + 1);
    changed();
}

void RunController::finishSteps()
{
    for (int id : {StepTimer, SampleTimer, PollTimer}) {
        m_timers.stop(id);
    }
    if (runLine()) {
        m_listener.runLine(RunLineEvent::Stop, 0.0);
    }
    // A stop the instrument did not confirm ends the run as a link error, but the samples taken
    // are still saved.
    if (stopInstrument() == 0) {
        closeLink(false);
        m_endCode = EndCommError;
        // The samples taken are saved all the same.
        if (fileOn()) {
            m_timers.start(SaveTimer, kSaveDelayMs, true);
        }
        showError();
        return;
    }
    if (fileOn() && m_config.monitor.MonEnd == 1) {
        // Waits after the stop before taking the final sample.
        Clock::instance().sleepMs(kStopSampleDelayMs);
        sampleNow(false);
    }
    closeLink(false);
    if (fileOn()) {
        m_timers.start(SaveTimer, kSaveDelayMs, true);
    }
    m_endCode = EndFinished;
    showEnd(EndFinished);
}

// -------------------------------------------------------------------- rest

void RunController::beginRest()
{
    const auto send = [this](const char* line) {
        return m_device.sendLine && m_device.sendLine(QString::fromLatin1(line));
    };
    // If the protection clear is refused, the rest cannot start and the run ends as a link error.
    if (!send("OUTP:PROT:CLE")) {
        m_endCode = EndCommError;
        raise(RunEvent::RestRefused);
        return;
    }
    Clock::instance().sleepMs(kRestStopDelayMs);
    if (!send("PROG:STAT STOP")) {
        m_endCode = EndCommError; // the rest runs, and ends with the error display
    }
    m_restStartMs = Clock::instance().monotonicMs();
    m_alarmBits = 0;
    m_view.status = str(TextResting);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kCyan;
    m_view.rest = QStringLiteral("0:00:00");
    // The view returns to the counters saved before the poll that saw the end voltage.
    m_view.loop = m_savedCounters[0];
    m_view.step = m_savedCounters[1];
    m_view.program = m_savedCounters[2];
    m_listener.runLine(RunLineEvent::Stop, 0.0);
    changed();
}

void RunController::restTick()
{
    const std::int64_t seconds = elapsedMs() / 1000;
    m_view.elapsed = num::sprintf("%02d:%02d:%02d", static_cast<long long>(seconds / 3600 % 24),
                                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    m_view.days = u'(' + num::sprintf("%d", static_cast<long long>(seconds / 86400)) + str(TextDay) + u')';
    // Once the rest reaches the cutoff (5400 s for 1 h 30 min), RestOver is raised.
    const std::int64_t rest = (Clock::instance().monotonicMs() - m_restStartMs) / 1000;
    m_view.rest = hms(rest, "%d:%02d:%02d");
    changed();
    if (rest >= m_cutoffSeconds) {
        raise(RunEvent::RestOver);
    }
}

// -------------------------------------------------------------------- ends

int RunController::stopInstrument()
{
    // Hands the driver m_alarmBits by reference along with the run settings, so what it returns
    // there is read afterwards: finishSteps and endOnLimit go on to use it.
    return m_device.series != nullptr ? m_device.series->Stop(m_alarmBits, m_config.run)
                                      : m_device.run->Stop(m_alarmBits, m_config.run);
}

void RunController::closeLink(bool leaveProgram)
{
    // Only a series device is told to end its program, and only when asked.
    if (leaveProgram && m_device.series != nullptr) {
        m_device.series->EndRun();
    }
    m_device.closeLink();
}

// Only the save is scheduled here; the file is written later, when SaveTimer raises SaveDue.
void RunController::endTimers()
{
    m_timers.stop(StepTimer);
    m_timers.stop(SampleTimer);
    m_timers.stop(PollTimer);
    if (fileOn()) {
        m_timers.start(SaveTimer, kSaveDelayMs, true);
    }
    if (runLine()) {
        m_listener.runLine(RunLineEvent::Stop, 0.0);
    }
}

void RunController::offerProtectionClear()
{
    m_view.restVisible = false;
    m_view.outOffVisible = false;
    // Also marks the output as on, so confirmClose asks before the dialog closes.
    m_view.protectionClearVisible = true;
    *m_outputOn = 1;
}

void RunController::finishProgram()
{
    // An end code set earlier, by a limit or the battery end, is kept over the poll's.
    if (m_endCode == EndRunning) {
        m_endCode = m_pollEnd;
    }
    // The series can replace the end code based on the latched alarm bits.
    m_endCode = m_series.endCodeOfAlarmBits(m_alarmBits, m_endCode);
    if (fileOn() && m_config.monitor.MonEnd == 1) {
        sampleNow(false);
    }
    endTimers();
    closeLink(true);
    showEnd(m_endCode);
    if (m_series.clearAfterStatusEnds && (m_endCode == EndOcp || m_endCode == EndOvp || m_endCode == EndLimit)) {
        m_view.outOffVisible = false;
        m_view.protectionClearVisible = true;
        m_view.protectionClearText = TextClearAlarm;
    }
    // Latched alarm bits, or an output still on for series that ask about it, bring up the
    // protection clear.
    if (m_alarmBits != 0 || (m_series.asksOutputAfterStop && m_outputState != 0)) {
        offerProtectionClear();
    }
    changed();
}

void RunController::endCommError()
{
    m_endCode = EndCommError;
    endTimers();
    // Whether the series' program is ended on a failure is up to the series.
    closeLink(m_series.endRunAfterFailure);
    showEnd(EndCommError);
}

bool RunController::queryOutputAfterStop()
{
    // The load tells whether its input is still on; the query opens and
    // closes the link itself.
    Clock::instance().sleepMs(kOutputQueryDelayMs);
    QString reply;
    if (m_device.command->SendCommand(QStringLiteral("OUTP?"), reply, 0, 0) != CommandRole::Success) {
        return false;
    }
    // The reply is read as an integer. Callers compare it with 1 (stopByUser) or with nonzero
    // (endOnLimit).
    m_outputState = num::toInt(reply);
    return true;
}

void RunController::endOnLimit()
{
    // Marks the end as a soft limit; showEnd picks its background from this flag.
    m_softLimit = true;
    endTimers();
    const bool stopped = stopInstrument() != 0;
    // The link goes whether or not the stop was heard, as at every end.
    m_device.closeLink();
    if (stopped && m_series.asksOutputAfterStop) {
        if (!queryOutputAfterStop()) {
            showError();
            return;
        }
        if (m_alarmBits != 0 || m_outputState != 0) {
            offerProtectionClear();
        }
    }
    // A failed stop shows the error; the end code stays the limit's, which
    // the display after saving the file shows.
    showEnd(stopped ? m_endCode : EndCommError);
}

void RunController::stopByUser()
{
    // The end state is shown before the stop is sent so the display reacts at once; a failed stop
    // then replaces it with the error.
    m_endCode = EndStopped;
    m_timers.stop(StepTimer);
    m_timers.stop(SampleTimer);
    m_timers.stop(PollTimer);
    if (runLine()) {
        m_listener.runLine(RunLineEvent::Stop, 0.0);
    }
    showEnd(EndStopped);
    const bool stopped = stopInstrument() != 0;
    if (!stopped) {
        showError();
    }
    // The PC-stepped run has nothing more to measure once its stop failed.
    if ((stopped || !m_series.pcStepped) && fileOn() && m_config.monitor.MonEnd == 1) {
        Clock::instance().sleepMs(kStopSampleDelayMs);
        sampleNow(false);
    }
    m_device.closeLink();
    // Only a reply of exactly 1 brings up the protection clear here.
    if (m_series.asksOutputAfterStop && queryOutputAfterStop() && m_outputState == 1) {
        offerProtectionClear();
    }
    if (fileOn()) {
        m_timers.start(SaveTimer, kSaveDelayMs, true);
    }
    play(kStopSound);
    changed();
}

void RunController::stop()
{
    raise(RunEvent::Stop);
}

void RunController::continueProgram()
{
    raise(RunEvent::Continue);
}

void RunController::sendContinue()
{
    // Only a run device can continue; with a series device the continue counts as not sent.
    const bool sent = m_device.run != nullptr && m_device.run->Continue() != 0;
    m_view.continueVisible = false;
    if (!sent) {
        // The run goes on: the next polls tell whether the link still answers.
        const RunEndState& e = runEndState(EndCommError);
        m_view.status = e.text();
        m_view.statusText = e.textColor;
        m_view.statusBack = e.background;
        play(e.sound);
    }
    changed();
}

void RunController::showError()
{
    showEnd(EndCommError);
}

void RunController::showEnd(int code, bool playSound)
{
    // The Mox uses the run's own end states; other series use their series table.
    const RunEndState& e = m_series.moxEndStates ? runEndState(code) : seriesEndState(code);
    m_view.status = e.text();
    m_view.statusText = e.textColor;
    m_view.statusBack = e.backgroundFor(m_softLimit);
    // A freezing end with alarm bits shows the counters from before the last poll.
    if (e.freeze && m_alarmBits != 0) {
        m_view.loop = m_savedCounters[0];
        m_view.step = m_savedCounters[1];
        m_view.program = m_savedCounters[2];
    }
    if (code == EndFinished) {
        // A pending self-test alarm replaces the finished display.
        if (selfTestAlarm() != 0) {
            m_view.status = str(TextAlarm);
            m_view.statusText = runcolor::kBlack;
            m_view.statusBack = runcolor::kOrange;
        }
        if (group()) {
            m_view.loop = QStringLiteral("--");
            m_view.step = QStringLiteral("--");
        } else {
            // The counters show what was asked for, not the last poll: the
            // repeat count (the Mox's as written, the other series' as set)
            // and the open document's steps, whatever a ramp split made of
            // them in the instrument.
            const int steps = m_documentSteps ? m_documentSteps() : -1;
            const int repeat = m_series.moxEndStates ? m_prepared.repeat : m_config.mode.Repeat;
            m_view.loop = num::sprintf("%d", repeat);
            m_view.step = steps >= 0 ? num::sprintf("%d", steps) : QStringLiteral("--");
            m_view.program = m_savedCounters[2];
        }
    }
    m_view.continueVisible = false;
    m_view.runEnabled = true;
    m_view.closeEnabled = true;
    m_view.outOffCheckEnabled = true;
    m_view.stopEnabled = false;
    m_view.outputOffEnabled = m_config.run.OutOff != 1;
    m_view.lamp = 0;
    m_view.running = false;
    m_view.focus = RunView::Focus::OutOffCheck;
    changed();
    if (playSound) {
        play(e.sound);
    }
}

// -------------------------------------------------------------------- save

void RunController::saveFile()
{
    // The timer is stopped first so a single save runs even if SaveDue comes again.
    m_timers.stop(SaveTimer);
    const bool nothing = m_file.mode() == MonitorFileWriter::Mode::Buffered && m_file.records() == 0;
    // With nothing buffered, or no file open or waiting, finish closes up quietly and the save
    // ends at once.
    if (nothing || (!m_file.isOpen() && !m_file.isWaiting())) {
        m_file.finish();
        raise(RunEvent::Saved);
        return;
    }
    m_view.status = str(TextSaving);
    m_view.runEnabled = false;
    m_view.stopEnabled = false;
    m_view.closeEnabled = false;
    m_view.outOffCheckEnabled = false;
    m_view.outputOffEnabled = false;
    m_view.waitCursor = true;
    changed();

    bool saved = m_file.finish();
    if (!saved) {
        // The records wait in the holding folder: the user saves them
        // elsewhere, tries again, or leaves them where they are.
        QString folder = m_config.monitor.Folder;
        Notifier& n = Notifier::instance();
        // Yes asks for a folder (an empty choice asks again), No retries the same folder, and any
        // other answer stops. The records then stay where the writer keeps them.
        while (!saved) {
            const MessageAnswer a =
                n.show(num::sprintf(str(TextSaveFailed).toUtf8().constData(), folder, m_file.errorString()),
                       MessageIcon::Warning, MessageButtons::YesNoCancel, MessageAnswer::Yes);
            if (a == MessageAnswer::Yes) {
                const QString chosen = m_listener.chooseFolder(folder);
                if (chosen.isEmpty()) {
                    continue;
                }
                folder = chosen;
            } else if (a != MessageAnswer::No) {
                break;
            }
            saved = m_file.finish(folder);
        }
        const int text = saved ? TextSavedElsewhere : TextKeptAt;
        const QString message = num::sprintf(str(text).toUtf8().constData(), m_file.filePath());
        saved ? n.information(message) : n.warning(message);
    }
    m_view.waitCursor = false;
    raise(RunEvent::Saved);
}

// ----------------------------------------------------------------- buttons

void RunController::clearProtection()
{
    // Commands are sent in order and the first failure stops the clear. The last command may fail
    // when the series allows it, and an instrument error shows the instrument's reply.
    const QStringList& commands = m_series.protectionClear;
    for (int i = 0; i < commands.size(); ++i) {
        QString reply;
        const int r = m_device.command->SendCommand(commands[i], reply, 0, 0);
        if (r == CommandRole::Success || (m_series.clearLastMayFail && i == commands.size() - 1)) {
            continue;
        }
        if (r == CommandRole::InstrumentError) {
            Notifier::instance().error(reply);
        }
        return; // the alarm stays as it was
    }
    // With no commands there is nothing to clear, and the alarm and view stay as they were.
    if (commands.isEmpty()) {
        return;
    }
    if (m_series.clearResetsOutput) {
        m_alarmBits = 0;
        *m_outputOn = 0;
    }
    if (m_series.clearHidesButton) {
        m_view.outOffVisible = m_series.outputOffVisible;
        m_view.protectionClearVisible = false;
        m_view.protectionClearText = 0;
    }
    changed();
}

void RunController::outputOff()
{
    QString reply;
    // A device callback takes precedence, then the series' command; without either, the button
    // does nothing.
    int r = CommandRole::LinkFailure;
    if (m_device.outputOff) {
        r = m_device.outputOff(reply);
    } else if (!m_series.outputOffCommand.isEmpty()) {
        r = m_device.command->SendCommand(m_series.outputOffCommand, reply, 0, 0);
    } else {
        return;
    }
    if (r == CommandRole::Success) {
        *m_outputOn = 0;
    } else if (r == CommandRole::InstrumentError) {
        // Unlike the instrument error above, a link failure goes unreported, and the flag stays
        // set in that case too.
        Notifier::instance().error(reply); // the output may still be on: the flag stays
    }
}

void RunController::setOutOff(int outOff)
{
    m_config.run.OutOff = outOff;
    // While running, the button stays off; the new setting takes effect at showEnd.
    if (!m_view.running) {
        m_view.outputOffEnabled = outOff != 1;
        changed();
    }
}

bool RunController::confirmClose()
{
    // A running, saving or resting run cannot be closed.
    if (m_view.running || m_state == RunState::Saving || m_state == RunState::Resting) {
        return false;
    }
    // Series that close after a protection end skip the question for any end code above
    // EndCommError.
    if (m_series.closesAfterProtectionEnd && m_endCode > EndCommError) {
        return true;
    }
    if (*m_outputOn != 1) {
        return true;
    }
    // The question defaults to No, so only an explicit Yes closes while the output may be on.
    return Notifier::instance().show(str(m_series.closeQuestion), MessageIcon::Warning, MessageButtons::YesNo,
                                     MessageAnswer::No) == MessageAnswer::Yes;
}

} // namespace ivra
