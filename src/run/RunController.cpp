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

namespace ivra {

namespace {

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
    TextFileNotMade = 318,
    TextGroup = 389,
    TextOutputOn = 614,
    TextSaveFailed = 641,
    TextSavedElsewhere = 642,
    TextKeptAt = 643,
    TextWriteFailed = 644,
    TextFirstWriteFailed = 645,
};

QString withReason(int text, const QString& reason)
{
    return reason.isEmpty() ? str(text) : str(text) + u'\n' + reason;
}

} // namespace

QString RunSeries::modePrefix(int mode) const
{
    static const char* const kPrefixes[] = {"CV_", "CC_", "CP_", "CR_"};
    return mode >= 0 && mode < 4 ? QString::fromLatin1(kPrefixes[mode]) : QString();
}

QString RunSeries::polarityPrefix(int seqMode2) const
{
    return seqMode2 != 0 ? QStringLiteral("U_") : QStringLiteral("B_");
}

RunSeries RunSeries::mox()
{
    return RunSeries{QStringLiteral("OUTP 0"), QStringLiteral("OUTP:PROT:CLE"), {MC_TIME, MC_VOLT, MC_CURR}};
}

RunController::RunController(RunDevice device, ConfigSettings& config, Timers& timers, RunListener& listener,
                             RunSeries series)
    : m_device(std::move(device)), m_config(config), m_timers(timers), m_listener(listener), m_series(std::move(series))
{
    m_timers.setHandler([this](int id) { onTimer(id); });
}

RunController::~RunController()
{
    m_timers.setHandler({});
    for (int id : {PollTimer, SampleTimer, SaveTimer}) {
        m_timers.stop(id);
    }
}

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
    if (sound != nullptr && m_config.monitor.bSound == 1) {
        SoundPlayer::instance().play(QString::fromLatin1(sound));
    }
}

std::int64_t RunController::elapsedMs() const
{
    return Clock::instance().monotonicMs() - m_startMs;
}

// ---------------------------------------------------------------- preparing

void RunController::prepare(const PreparedRun& prepared)
{
    m_prepared = prepared;
    m_view.loopTotal = prepared.loopTotal;
    m_view.stepTotal = prepared.stepTotal;
    m_view.status = str(TextIdle);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kGrey;
    for (QString* t : {&m_view.loop, &m_view.program, &m_view.step, &m_view.curr, &m_view.split, &m_view.volt}) {
        *t = QStringLiteral("--");
    }
    m_listener.tracesCleared();
    changed();
}

QString RunController::idleCaption() const
{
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
    m_monitoring = m.Curr == 1 || m.Volt == 1;
    m_view.group = group();
    if (m_view.group) {
        m_view.program = str(TextGroup);
    }
    m_view.outputOffEnabled = m_config.run.OutOff != 1;
    m_view.currEnabled = m.Curr == 1;
    m_view.voltEnabled = m.Volt == 1;
    m_baseCaption = idleCaption();
    m_view.caption = m_baseCaption;

    QStringList plus;
    QStringList minus;
    if (p.OvpOnSoft == 1 && m.Volt == 1) {
        plus << num::sprintf("+OVP:%.3f[V]", p.OvpSoft);
    }
    if (p.OcpOnSoft == 1 && m.Curr == 1) {
        plus << num::sprintf("+OCP:%.3f[A]", p.OcpSoft);
    }
    if (p.UvpOn == 1 && m.Volt == 1) {
        minus << num::sprintf("-OVP:%.3f[V]", p.Uvp);
    }
    if (p.UcpOn == 1 && m.Curr == 1) {
        minus << num::sprintf("-OCP:%.3f[A]", p.Ucp);
    }
    const QString plusLine = plus.join(u',');
    const QString minusLine = minus.join(u',');
    m_view.limitLine1 = minusLine.isEmpty() ? plusLine : minusLine;
    m_view.limitLine2 = minusLine.isEmpty() ? QString() : plusLine;
    m_view.days = u'(' + QStringLiteral("0") + str(TextDay) + u')';
    changed();
}

// ------------------------------------------------------------------ events

void RunController::raise(RunEvent event)
{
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
        if (++m_failedPolls >= kFailedPollsToEnd) {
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
        showEnd(m_endCode);
        break;
    }
}

void RunController::onTimer(int id)
{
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
    default:
        break;
    }
}

// ------------------------------------------------------------------- start

void RunController::start()
{
    if (runTransition(m_state, RunEvent::Start).action != RunAction::BeginStart) {
        return;
    }
    m_monitoring = m_config.monitor.Curr == 1 || m_config.monitor.Volt == 1;
    if (fileOn() && !Folders::exists(m_config.monitor.Folder)) {
        Notifier::instance().information(str(TextNoFolder));
        return;
    }
    raise(RunEvent::Start);
}

void RunController::beginStart()
{
    const MonitorSettings& m = m_config.monitor;
    *m_selfTest = 0;
    m_startSampleFlag = m.File == 1 && m.MonStart == 1 ? 1 : 0;
    m_endCode = EndRunning;
    m_sampleCount = 0;
    m_softLimit = false;
    m_failedPolls = 0;
    m_alarmBits = 0;
    m_afterFirstLoop = false;
    m_pausedMs = 0;
    m_pausedSince = -1;
    m_fileBroken = false;
    m_baseCaption = idleCaption();
    m_view.caption = m_baseCaption;
    m_view.status = str(TextRunning);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kGreen;
    m_view.curr = QStringLiteral("--");
    m_view.volt = QStringLiteral("--");
    m_view.elapsed = QStringLiteral("00:00:00");
    m_view.protectionClearVisible = false;
    m_view.outOffVisible = true;
    m_view.runEnabled = false;
    m_view.closeEnabled = false;
    m_view.outputOffEnabled = false;
    m_view.stopEnabled = true;
    m_view.continueVisible = false;
    m_view.focus = RunView::Focus::Stop;
    m_view.running = true;
    m_view.waitCursor = true;
    m_loopSeen = QStringLiteral("1");
    m_listener.tracesCleared();
    changed();

    if (fileOn()) {
        if (!openFile()) {
            m_view.waitCursor = false;
            raise(RunEvent::StartFailed);
            return;
        }
        m_view.caption = m_baseCaption + u' ' + m_file.fileName();
        m_view.focus = RunView::Focus::OutOffCheck;
        changed();
    }
    m_monFirst = m_config.protection.MonFirst == 1;
    *m_outputOn = 0;
    const MoxModeSettings& w = m_prepared.settings;
    const bool ran = m_device.run.Run(m_view.curr, m_view.volt, w.bGroup == 1 ? 1 : 0, w.SeqMode2, w.m_nVoltResponce,
                                      w.m_nCurrResponce, w.Mode, runConfig()) != 0;
    const bool started = ran && takeStartSample();
    m_view.waitCursor = false;
    if (ran && !started) {
        // The first record could not be written: the program is not left
        // running unwatched.
        int bits = 0;
        m_device.run.Stop(bits, m_config.run);
        m_device.closeLink();
    }
    raise(started ? RunEvent::Started : RunEvent::StartFailed);
    changed();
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
    m_columns = MonitorColumns({m.m_nCol1, m.m_nCol2, m.m_nCol3}, m_series.fileColumns, m.PassTime);
    MonitorFileWriter::Options o;
    o.folder = m.Folder;
    const QString prefix =
        m_series.modePrefix(m_prepared.settings.Mode) + m_series.polarityPrefix(m_prepared.settings.SeqMode2);
    o.name = monitorFileName(prefix, Clock::instance().now(), m.Ext);
    o.separator = m.Txt != 0 ? QStringLiteral(",") : QStringLiteral("\t");
    o.header = m_columns.titles();
    o.mode = m.FileMem == 1 ? MonitorFileWriter::Mode::Direct : MonitorFileWriter::Mode::Buffered;
    o.holdingFolder = m_holdingFolder;
    if (!m_file.open(o)) {
        Notifier::instance().error(withReason(TextFileNotMade, m_file.errorString()));
        return false;
    }
    return true;
}

bool RunController::takeStartSample()
{
    if (!fileOn() || m_config.monitor.MonStart != 1) {
        return true;
    }
    if (!m_file.append(m_columns,
                       {monitorTimeText(0, m_config.monitor.PassTime), m_view.volt, m_view.curr, m_view.split})) {
        Notifier::instance().error(withReason(TextFirstWriteFailed, m_file.errorString()));
        return false;
    }
    graph(0, true);
    return true;
}

void RunController::beginRun()
{
    m_startMs = Clock::instance().monotonicMs();
    m_alarmBits = 0;
    if (m_monitoring) {
        m_timers.start(SampleTimer, m_config.monitor.MonitorTime);
    }
    m_timers.start(PollTimer, kPollMs);
    play(kStartSound);
    if (!group()) {
        m_listener.runLine(RunLineEvent::Start, 0.0);
    }
}

// -------------------------------------------------------------------- poll

void RunController::poll()
{
    const std::int64_t seconds = elapsedMs() / 1000;
    m_view.elapsed = num::sprintf("%02d:%02d:%02d", static_cast<long long>(seconds / 3600 % 24),
                                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    m_view.days = u'(' + num::sprintf("%d", static_cast<long long>(seconds / 86400)) + str(TextDay) + u')';
    m_savedCounters = {m_view.loop, m_view.step, m_view.program};
    int result = RunRole::RunStateFailed;
    if (group()) {
        QString spare;
        result = m_device.run.PollStatus(spare, m_view.step, m_view.loop, m_alarmBits, m_config.run);
    } else {
        result = m_device.run.PollStatus(m_view.loop, m_view.step, m_view.program, m_alarmBits, m_config.run);
    }
    if (result != RunRole::RunStateFailed) {
        m_failedPolls = 0;
    }
    switch (result) {
    case RunRole::RunStatePaused:
        raise(RunEvent::PollPaused);
        break;
    case RunRole::RunStateIdle:
        raise(RunEvent::PollEnded);
        break;
    case RunRole::RunStateRunning:
        raise(RunEvent::PollRunning);
        break;
    default:
        raise(RunEvent::PollFailed);
        break;
    }
    changed();
}

void RunController::showRunning()
{
    const std::int64_t now = Clock::instance().monotonicMs();
    if (m_pausedSince >= 0) {
        m_pausedMs += now - m_pausedSince;
        m_pausedSince = -1;
    }
    m_view.status = str(TextRunning);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kGreen;
    m_view.continueVisible = false;
    if (group()) {
        return;
    }
    m_listener.runLine(RunLineEvent::Resume, 0.0);
    if (m_view.loop != m_loopSeen) {
        m_loopSeen = m_view.loop;
        m_afterFirstLoop = true;
        m_listener.runLine(RunLineEvent::NewLoop, 0.0);
    }
}

void RunController::showPaused()
{
    if (m_pausedSince < 0) {
        m_pausedSince = Clock::instance().monotonicMs();
    }
    m_view.status = str(TextPaused);
    m_view.statusText = runcolor::kBlack;
    m_view.statusBack = runcolor::kCyan;
    m_view.continueVisible = true;
    const int n = num::toInt(m_view.step);
    if (group() || n < 1) {
        return;
    }
    double before = 0.0;
    for (int i = 0; i < n - 1 && i < m_prepared.programSteps; ++i) {
        before += m_prepared.steps.number(i, StepColumn::Interval);
    }
    m_listener.runLine(RunLineEvent::PauseAt, before * PreparedRun::secondsPerUnit(m_prepared.settings.Unit));
}

// ----------------------------------------------------------------- samples

bool RunController::sampleNow(bool checkLimits)
{
    const std::int64_t t = elapsedMs();
    if (m_device.run.Measure(m_view.curr, m_view.volt, m_config.monitor.nMeasMode, 0, m_config.monitor) == 0) {
        return false; // a failed measurement adds no record and no point
    }
    record(t);
    graph(t, false);
    if (checkLimits && limitsApply(t)) {
        const int code = limitCode(num::toDouble(m_view.volt), num::toDouble(m_view.curr));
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
    if (!fileOn() || m_fileBroken || !m_file.isOpen()) {
        return;
    }
    if (!m_file.append(m_columns,
                       {monitorTimeText(elapsed, m_config.monitor.PassTime), m_view.volt, m_view.curr, m_view.split})) {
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
    s.index = m_sampleCount++;
    s.values = {num::toDouble(m_view.curr), num::toDouble(m_view.volt), num::toDouble(m_view.split)};
    s.elapsedMs = elapsed;
    s.graphTime = static_cast<double>(elapsed) / 1000.0;
    s.startFlag = m_startSampleFlag;
    s.atStart = atStart;
    m_listener.sampleTaken(s);
}

bool RunController::limitsApply(std::int64_t elapsed)
{
    if (m_monFirst) {
        m_monFirst = false; // the first sample of the run is exempt
        return false;
    }
    if (m_endCode != EndRunning) {
        return false;
    }
    const double window = runLimitWindowSeconds(m_prepared);
    if (window < 0.0) {
        return true; // a program without end is protected for the whole run
    }
    // The window counts the program's own time: time spent paused does not.
    std::int64_t paused = m_pausedMs;
    if (m_pausedSince >= 0) {
        paused += Clock::instance().monotonicMs() - m_pausedSince;
    }
    return static_cast<double>(elapsed - paused) <= window * 1000.0;
}

int RunController::limitCode(double volt, double curr) const
{
    const ProtectionSettings& p = m_config.protection;
    const MonitorSettings& m = m_config.monitor;
    if (p.OvpOnSoft == 1 && m.Volt == 1 && volt >= p.OvpSoft) {
        return EndOvp;
    }
    if (p.OcpOnSoft == 1 && m.Curr == 1 && curr >= p.OcpSoft) {
        return EndOcp;
    }
    if (p.UvpOn == 1 && m.Volt == 1 && volt <= p.Uvp) {
        return EndMinusOvp;
    }
    if (p.UcpOn == 1 && m.Curr == 1 && curr <= p.Ucp) {
        return EndMinusOcp;
    }
    return EndRunning;
}

// -------------------------------------------------------------------- ends

void RunController::endTimers()
{
    m_timers.stop(SampleTimer);
    m_timers.stop(PollTimer);
    if (fileOn()) {
        m_timers.start(SaveTimer, kSaveDelayMs, true);
    }
    if (!group()) {
        m_listener.runLine(RunLineEvent::Stop, 0.0);
    }
}

void RunController::finishProgram()
{
    if (m_endCode == EndRunning) {
        m_endCode = EndFinished;
    }
    if (m_alarmBits != 0) {
        m_endCode = runEndCodeOfAlarm(m_alarmBits);
    }
    if (fileOn() && m_config.monitor.MonEnd == 1) {
        sampleNow(false);
    }
    endTimers();
    m_device.closeLink();
    showEnd(m_endCode);
    if (m_alarmBits != 0) {
        m_view.outOffVisible = false;
        m_view.protectionClearVisible = true;
        *m_outputOn = 1;
        changed();
    }
}

void RunController::endCommError()
{
    m_endCode = EndCommError;
    endTimers();
    m_device.closeLink();
    showEnd(EndCommError);
}

void RunController::endOnLimit()
{
    m_softLimit = true;
    endTimers();
    const bool stopped = m_device.run.Stop(m_alarmBits, m_config.run) != 0;
    m_device.closeLink();
    // A failed stop shows the error; the end code stays the limit's, which
    // the display after saving the file shows.
    showEnd(stopped ? m_endCode : EndCommError);
}

void RunController::stopByUser()
{
    m_endCode = EndStopped;
    m_timers.stop(SampleTimer);
    m_timers.stop(PollTimer);
    if (!group()) {
        m_listener.runLine(RunLineEvent::Stop, 0.0);
    }
    showEnd(EndStopped);
    if (m_device.run.Stop(m_alarmBits, m_config.run) == 0) {
        showError();
    }
    if (fileOn() && m_config.monitor.MonEnd == 1) {
        Clock::instance().sleepMs(kStopSampleDelayMs);
        sampleNow(false);
    }
    m_device.closeLink();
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
    const bool sent = m_device.run.Continue() != 0;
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
    const RunEndState& e = runEndState(code);
    m_view.status = e.text();
    m_view.statusText = e.textColor;
    m_view.statusBack = e.backgroundFor(m_softLimit);
    if (e.freeze && m_alarmBits != 0) {
        m_view.loop = m_savedCounters[0];
        m_view.step = m_savedCounters[1];
        m_view.program = m_savedCounters[2];
    }
    if (code == EndFinished) {
        if (*m_selfTest != 0) {
            m_view.status = str(TextAlarm);
            m_view.statusText = runcolor::kBlack;
            m_view.statusBack = runcolor::kOrange;
        }
        if (group()) {
            m_view.loop = QStringLiteral("--");
            m_view.step = QStringLiteral("--");
        } else {
            m_view.loop = num::sprintf("%d", m_prepared.repeat);
            m_view.step = num::sprintf("%d", m_prepared.programSteps);
            m_view.program = m_savedCounters[2];
        }
    }
    m_view.continueVisible = false;
    m_view.runEnabled = true;
    m_view.closeEnabled = true;
    m_view.outOffCheckEnabled = true;
    m_view.stopEnabled = false;
    m_view.outputOffEnabled = m_config.run.OutOff != 1;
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
    m_timers.stop(SaveTimer);
    const bool nothing = m_file.mode() == MonitorFileWriter::Mode::Buffered && m_file.records() == 0;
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
    QString reply;
    const int r = m_device.command.SendCommand(m_series.protectionClearCommand, reply, 0, 0);
    if (r == CommandRole::Success) {
        m_alarmBits = 0;
        *m_outputOn = 0;
        m_view.outOffVisible = true;
        m_view.protectionClearVisible = false;
        changed();
    } else if (r == CommandRole::InstrumentError) {
        Notifier::instance().error(reply);
    }
}

void RunController::outputOff()
{
    QString reply;
    const int r = m_device.command.SendCommand(m_series.outputOffCommand, reply, 0, 0);
    if (r == CommandRole::Success) {
        *m_outputOn = 0;
    } else if (r == CommandRole::InstrumentError) {
        Notifier::instance().error(reply); // the output may still be on: the flag stays
    }
}

void RunController::setOutOff(int outOff)
{
    m_config.run.OutOff = outOff;
    if (!m_view.running) {
        m_view.outputOffEnabled = outOff != 1;
        changed();
    }
}

bool RunController::confirmClose()
{
    if (m_view.running || m_state == RunState::Saving) {
        return false;
    }
    if (m_endCode > EndCommError || *m_outputOn != 1) {
        return true;
    }
    return Notifier::instance().show(str(TextOutputOn), MessageIcon::Warning, MessageButtons::YesNo,
                                     MessageAnswer::No) == MessageAnswer::Yes;
}

} // namespace ivra
