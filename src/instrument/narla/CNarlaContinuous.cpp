// The operations a continuous runner calls from its worker thread, on a link
// it keeps open across the run. Every exchange holds the Narla lock; a failed
// one is reported and closes the link within the same hold; no message is
// shown while the lock is held.
#include "instrument/narla/CNarla.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"

namespace ivra {
int CNarla::WriteSequenceOnce(const ContinuousRun& run)
{
    narlacmd::LineSettings s;
    s.form = narlacmd::LineForm::Runner;
    s.mode = run.mode;
    s.unit = run.unit;
    s.freq = run.freq;
    QList<QStringList> lines;
    if (!m_jobs.stepLines(run.steps, s, true, lines)) {
        return 0;
    }
    if (!m_jobs.send(narlacmd::line(narlacmd::kClearMemory))) {
        return 0;
    }
    Clock::instance().sleepMs(100);
    bool off = false;
    if (!m_jobs.readOutput(off)) {
        return 0;
    }
    if (off) {
        if (m_polyphase && run.mode != 0) {
            m_jobs.refuse(str(narlatext::kAcOnly));
            return 0;
        }
        if (!m_polyphase) {
            Clock::instance().sleepMs(100);
            if (!m_jobs.send(narlacmd::modeCommand(run.mode, run.acs, narlacmd::LineForm::Runner))) {
                return 0;
            }
        }
    }
    Clock::instance().sleepMs(100);
    NarlaJobs::StepPacing pacing;
    pacing.progress = run.progress;
    pacing.pump = false;
    pacing.beforeStepMs = 0;
    pacing.afterStepMs = 100;
    pacing.runFlag = run.runFlag;
    // One pass of the sequence: the runner repeats it.
    switch (m_jobs.writeSequence(lines, 1, pacing)) {
    case NarlaJobs::WriteEnd::Stopped:
        return 1;
    case NarlaJobs::WriteEnd::Failed:
        return 0;
    case NarlaJobs::WriteEnd::Written:
        break;
    }
    Clock::instance().sleepMs(500);
    return 1;
}

int CNarla::StartRun(const ContinuousRun& run)
{
    if (run.monitor.File == 1 && run.monitor.MonStart == 1 && !MeasureChecked(run)) {
        m_jobs.reportAndClose();
        return 0;
    }
    Clock::instance().sleepMs(100);
    return m_jobs.runSequence() ? 1 : 0;
}

int CNarla::MeasureChecked(const ContinuousRun& run)
{
    const bool wanted[3] = {run.monitor.Curr == 1, run.monitor.Volt == 1, run.monitor.Power == 1};
    return m_jobs.measure(wanted, true, [&run](int which, const QString& reply) {
        if (run.values) {
            run.values->set(which, reply);
        }
    });
}

int CNarla::PollRunning()
{
    QString reply;
    if (!m_jobs.exchange(narlacmd::line(narlacmd::kRunning), &reply)) {
        return 0;
    }
    int state = 0;
    if (reply.trimmed().isEmpty()) {
        // Read as a number it would end the sequence as if it had finished.
        m_jobs.close();
        Notifier::instance().warning(narlatext::runningError());
        return 0;
    }
    if (!narlacmd::readInteger(reply, state)) {
        m_jobs.refuseReply(narlacmd::line(narlacmd::kRunning), reply);
        return 0;
    }
    // A state the source has none of is a sequence that ended, as 0 is.
    if (state < 0 || state > 2) {
        state = 0;
    }
    if (state == 0 && !OutputOffLocked()) {
        return 0;
    }
    Clock::instance().sleepMs(100);
    const int test = SelfTestClear();
    if (test != 1) {
        return test;
    }
    return m_selfTestAlarm ? 1 : state + 1;
}

int CNarla::SelfTestClear()
{
    QString reply;
    if (!m_jobs.exchange(narlacmd::line(narlacmd::kSelfTest), &reply)) {
        return 0;
    }
    if (reply.contains(QStringLiteral("OK"))) {
        return 1;
    }
    m_selfTestAlarm = 1;
    Clock::instance().sleepMs(200);
    return m_jobs.send(narlacmd::line(narlacmd::kAlarmClear)) ? 1 : 0;
}

int CNarla::StopOutputOff()
{
    return m_jobs.send(narlacmd::line(narlacmd::kSeqStop)) && m_jobs.send(narlacmd::line(narlacmd::kOutputOff)) ? 1 : 0;
}

int CNarla::OutputOffLocked()
{
    return m_jobs.send(narlacmd::line(narlacmd::kOutputOff)) ? 1 : 0;
}

int CNarla::CloseLink()
{
    return m_jobs.close() ? 1 : 0;
}

} // namespace ivra
