/*
 * Runs monitoring as a state machine driven by two dialog timers. start opens and holds the link,
 * lets the series prepare, opens the optional file, and takes a first measurement written at
 * elapsed 0 before entering Monitoring. Timer 1 polls status and refreshes the elapsed text; timer
 * 2 measures and appends a line. Both ticks skip while the session is busy, and each exchange runs
 * inside a DirectSession::Exchange scope. Every end goes through release; the ends differ in the
 * state left and the series hook called.
 */
#include "direct/DirectMonitor.h"

#include "direct/DirectSession.h"
#include "direct/DirectTexts.h"
#include "instrument/link/DriverLink.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Timers.h"
#include "run/MonitorColumns.h"
#include "run/MonitorFileName.h"

#include <cmath>

namespace ivra {

namespace {

// Only stop waits, and only while a file is open.
constexpr int kStopWaitMs = 900;

} // namespace

DirectMonitor::DirectMonitor(DirectSession& session, DirectMonitorSeries& series, Timers& timers, QObject* parent)
    : QObject(parent), m_session(session), m_series(series), m_timers(timers)
{
}

void DirectMonitor::timerFired(int id)
{
    if (id == kPollTimer) {
        pollTick();
    } else if (id == kMeasureTimer) {
        measureTick();
    }
}

DirectMonitor::~DirectMonitor()
{
    // Destroying a running monitor still closes the file and the link, but calls no series hook
    // and emits nothing.
    if (monitoring()) {
        release();
    }
}

QString DirectMonitor::stateText() const
{
    switch (m_state) {
    case State::Monitoring:
        // A non-empty notice comes from a Notice poll and replaces the monitoring word.
        return m_notice.isEmpty() ? directtext::monitoringWord() : m_notice;
    case State::Alarm:
        return m_alarmName;
    case State::Error:
        return directtext::errorWord();
    case State::Idle:
        break;
    }
    // Idle falls through to "OFF".
    return QStringLiteral("OFF");
}

QString DirectMonitor::elapsedDisplay(std::int64_t elapsedMs)
{
    // Rounds to whole seconds: 1499 ms gives "0:00:01", and 3725500 ms gives 3726 s, which shows
    // as "1:02:06".
    const long long seconds = std::llround(double(elapsedMs) / 1000.0);
    return num::sprintf("%d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

bool DirectMonitor::start(const DirectMonitorSetup& setup)
{
    if (monitoring()) {
        // A running monitor keeps its setup; the new one is ignored.
        return true;
    }
    m_setup = setup;
    // Readings and notice are reset first, so a refused start shows nothing from an earlier run.
    m_readings = DirectReadings();
    m_notice.clear();
    // The folder is checked before the link is touched, so this refusal needs no cleanup.
    if (setup.fileOn == 1 && !Folders::exists(setup.folder)) {
        Notifier::instance().warning(directtext::monitorFolderMissing());
        return false;
    }
    m_elapsed = elapsedDisplay(0);
    DriverLink& link = m_session.link();
    {
        DirectSession::Exchange exchange(m_session);
        // Close is called even after a failed Open.
        if (!link.Open()) {
            link.Close();
            Q_EMIT changed();
            return false;
        }
        // The link is marked held before the series prepares, and unmarked again if preparation
        // fails.
        m_session.setHoldsLink(true);
        if (!m_series.prepareMonitoring()) {
            m_session.setHoldsLink(false);
            link.Close();
            Q_EMIT changed();
            return false;
        }
    }
    // Elapsed time counts from after preparation; m_startTime also names the file.
    m_startMs = Clock::instance().monotonicMs();
    m_startTime = Clock::instance().now();
    // Ticks that arrive before the state becomes Monitoring return early, and the failure paths
    // below stop these timers again through release.
    m_timers.start(kPollTimer, kPollMs);
    m_timers.start(kMeasureTimer, setup.intervalMs);

    m_fileName.clear();
    if (setup.fileOn == 1) {
        MonitorFileWriter::Options options;
        options.folder = setup.folder;
        options.name = monitorFileName(filePrefix(), m_startTime, setup.extension);
        options.separator = setup.separator;
        options.header = m_series.fileTitles(setup.passTime);
        if (!m_writer.open(options)) {
            release();
            fail(directtext::monitorFileFailed());
            return false;
        }
        m_fileName = m_writer.fileName();
    }
    int measured = 0;
    {
        DirectSession::Exchange exchange(m_session);
        measured = m_series.measure(m_readings);
    }
    // Only a result of exactly 1 counts as a successful measurement.
    if (measured != 1) {
        release();
        fail(directtext::monitorReadFailed());
        return false;
    }
    // The first line uses elapsed 0 and the readings just taken.
    if (setup.fileOn == 1 && !writeLine(0)) {
        // Read before release finishes the writer.
        const QString error = m_writer.errorString();
        release();
        fail(error);
        return false;
    }
    m_state = State::Monitoring;
    updateBars();
    m_series.monitoringStarted();
    Q_EMIT changed();
    return true;
}

void DirectMonitor::stop()
{
    if (!monitoring()) {
        return;
    }
    m_timers.stop(kPollTimer);
    m_timers.stop(kMeasureTimer);
    // Idle is set before updateBars, so all three bars drop to 0.
    m_state = State::Idle;
    updateBars();
    if (m_writer.isOpen()) {
        Clock::instance().sleepMs(kStopWaitMs);
    }
    release();
    m_series.monitoringStopped();
    Q_EMIT changed();
}

void DirectMonitor::release()
{
    m_timers.stop(kPollTimer);
    m_timers.stop(kMeasureTimer);
    if (m_writer.isOpen()) {
        m_writer.finish();
    }
    // The link is unmarked as held before it is closed.
    m_session.setHoldsLink(false);
    m_session.link().Close();
}

void DirectMonitor::fail(const QString& message)
{
    Q_EMIT changed();
    // An empty message, such as an empty writer error, only emits the signal.
    if (!message.isEmpty()) {
        Notifier::instance().warning(message);
    }
}

void DirectMonitor::updateBars()
{
    const bool on = monitoring();
    // A bar shows its reading only while monitoring and when its flag is exactly 1; otherwise it
    // is 0.
    m_voltBar = on && m_setup.voltFlag == 1 ? num::toDouble(m_readings.volt) : 0.0;
    m_currBar = on && m_setup.currFlag == 1 ? num::toDouble(m_readings.curr) : 0.0;
    m_powerBar = on && m_setup.powerFlag == 1 ? num::toDouble(m_readings.power) : 0.0;
}

bool DirectMonitor::writeLine(std::int64_t elapsedMs)
{
    const QString time = monitorTimeText(elapsedMs, m_setup.passTime);
    return m_writer.append(m_series.fileFields(time, m_readings, m_setup.passTime));
}

void DirectMonitor::pollTick()
{
    if (!monitoring() || m_session.busy()) {
        return; // a command holds the link: the next tick polls
    }
    // The elapsed text changes only on poll ticks, so at most every 2000 ms.
    m_elapsed = elapsedDisplay(Clock::instance().monotonicMs() - m_startMs);
    DirectPoll poll;
    {
        DirectSession::Exchange exchange(m_session);
        poll = m_series.poll();
    }
    // Fine clears the notice and Notice sets it to the alarm name; both keep monitoring.
    if (poll.kind == DirectPoll::Fine || poll.kind == DirectPoll::Notice) {
        m_notice = poll.kind == DirectPoll::Notice ? poll.alarmName : QString();
        Q_EMIT changed();
        return;
    }
    // Any other kind ends monitoring: Alarm keeps its name, and everything else becomes Error.
    release();
    m_state = poll.kind == DirectPoll::Alarm ? State::Alarm : State::Error;
    m_alarmName = poll.alarmName;
    updateBars();
    if (m_state == State::Alarm) {
        m_series.monitoringAlarmed();
    } else {
        m_series.monitoringFailed();
    }
    Q_EMIT changed();
}

void DirectMonitor::measureTick()
{
    if (!monitoring() || m_session.busy()) {
        return;
    }
    // Taken before measuring, so the time column gives the tick's time rather than the reply's.
    const std::int64_t elapsedMs = Clock::instance().monotonicMs() - m_startMs;
    int measured = 0;
    {
        DirectSession::Exchange exchange(m_session);
        measured = m_series.measure(m_readings);
    }
    QString message;
    // The file is written only after a good measurement and only when it is open.
    if (measured != 1) {
        message = directtext::monitorReadFailed();
    } else if (m_writer.isOpen() && !writeLine(elapsedMs)) {
        message = m_writer.errorString();
    }
    if (message.isEmpty()) {
        updateBars();
        Q_EMIT changed();
        return;
    }
    // The order is release, then Error and zeroed bars, then the warning, then the series hook and
    // a final changed signal.
    release();
    m_state = State::Error;
    updateBars();
    fail(message);
    m_series.monitoringFailed();
    Q_EMIT changed();
}

} // namespace ivra
