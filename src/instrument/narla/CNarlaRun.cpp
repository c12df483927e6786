// Run control, status and measurement of the Narla driver.
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

namespace ivra {
namespace {

using OnFailure = NarlaJobs::OnFailure;

} // namespace

// Stores the inverse of the "off" reading as the cached output flag (1 on, 0 off) and copies it to
// *state only when state is non-null; a failed read returns false and leaves the cache unchanged.
bool CNarla::readOutputState(int* state)
{
    bool off = false;
    if (!m_jobs.readOutput(off)) {
        return false;
    }
    outputOn() = off ? 0 : 1;
    if (state) {
        *state = outputOn();
    }
    return true;
}

// The cached flag is cleared only after the send succeeds, so a failed send leaves it as it was.
int CNarla::OutputOff()
{
    if (!m_jobs.send(narlacmd::line(narlacmd::kOutputOff))) {
        return 0;
    }
    outputOn() = 0;
    return 1;
}

// The unnamed int argument is ignored.
int CNarla::Run(QString& current, QString& voltage, QString& power, int, const ConfigSettings& config)
{
    return run(RunForm::Full, current, voltage, power, config);
}

int CNarla::RunWithoutMode(QString& current, QString& voltage, QString& power, const ConfigSettings& config)
{
    return run(RunForm::WithoutMode, current, voltage, power, config);
}

int CNarla::RunPlain(const ConfigSettings& config)
{
    QString current, voltage, power;
    return run(RunForm::Plain, current, voltage, power, config);
}

// Shared body of Run, RunWithoutMode and RunPlain. The steps run in this order: refuse while the
// exchange is busy, open the link and send the first special-mode code, then set the mode while
// the output is off. Next come the optional first measurement and the first step's bank (not for
// Plain), then the mode word (Full only), and finally the sequence start.
int CNarla::run(RunForm form, QString& current, QString& voltage, QString& power, const ConfigSettings& f)
{
    if (m_exchange.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    const int mode = f.mode.Mode;
    if (!m_jobs.openChecked() || !m_jobs.send(narlacmd::specialMode(frame().series.NarlaSpecCode1))) {
        return 0;
    }
    bool off = false;
    if (!m_jobs.readOutput(off)) {
        return 0;
    }
    // The mode is sent only while the output is off; with the output on, the instrument keeps its
    // current mode.
    if (off) {
        if (m_polyphase && mode != 0) {
            m_jobs.refuse(str(narlatext::kAcOnly));
            return 0;
        }
        if (!m_jobs.send(narlacmd::modeCommand(mode, f.series.Acs, narlacmd::LineForm::Narla))) {
            return 0;
        }
    }
    // A failed first measurement reports and closes the link, so the sequence is never started
    // without its requested first sample.
    if (form != RunForm::Plain && f.monitor.File == 1 && f.monitor.MonStart == 1 &&
        !Measure(current, voltage, power, f.monitor)) {
        m_jobs.reportAndClose();
        return 0;
    }
    if (form != RunForm::Plain) {
        // The first step's waveform bank, unless the sequence is DC.
        Clock::instance().sleepMs(100);
        const QString query = narlacmd::stepQuery(0);
        QString reply;
        if (!m_jobs.exchange(query, &reply)) {
            return 0;
        }
        // The query is exchanged even for DC (mode 1), but only other modes use the bank. The bank
        // is reply field 7 counted from 0, so a reply of 7 or fewer fields selects no bank. For
        // example, "...,3" at index 7 sends "WAVEBANK 3".
        if (mode != 1) {
            const QStringList fields = reply.split(u',');
            if (fields.size() > 7) {
                int bank = 0;
                if (!narlacmd::readInteger(fields[7], bank) || bank < 0 || bank > narlacmd::kLastBank) {
                    m_jobs.refuseReply(query, reply);
                    return 0;
                }
                if (!m_jobs.send(narlacmd::waveBank(bank))) {
                    return 0;
                }
            }
        }
    }
    if (form == RunForm::Full && !m_jobs.queryInteger(narlacmd::line(narlacmd::kModeQuery), m_modeWord)) {
        return 0;
    }
    if (form == RunForm::Plain) {
        Clock::instance().sleepMs(100);
    }
    return m_jobs.runSequence() ? 1 : 0;
}

// Failures of the running query are silent and return PollFailed. A reply of "0", "00" or "000",
// or any state outside the run states, counts as ended. An ended run then switches the output off
// or re-reads its state, depending on OutOff.
int CNarla::PollStatus(SeriesPoll& poll, const RunSettings& run)
{
    QString reply;
    int state = 0;
    if (!m_jobs.exchange(narlacmd::line(narlacmd::kRunning), &reply, OnFailure::Silent) ||
        !narlacmd::readInteger(reply, state)) {
        return PollFailed;
    }
    // A state the instrument has none of (it knows 0 to 2) is a run that
    // ended, not a failed poll.
    const bool ended = narlacmd::isZero(reply) || !narlacmd::isRunState(state);
    if (ended) {
        if (run.OutOff == 1 ? !OutputOff() : !readOutputState(&poll.outputState)) {
            return PollFailed;
        }
    }
    Clock::instance().sleepMs(100);
    if (!SelfTest()) {
        return PollFailed;
    }
    // SelfTest sets m_selfTestAlarm and never clears it, so after one alarm every later poll
    // returns PollIdle. Otherwise a running state n returns n + 1, for example 2 gives 3.
    return m_selfTestAlarm || ended ? PollIdle : state + 1;
}

// When the identity check fails, the link is closed and 0 is returned with alarmBits still 0;
// "SEQSTOP" is sent only after the identity is confirmed.
int CNarla::Stop(int& alarmBits, const RunSettings& run)
{
    alarmBits = 0;
    if (CheckIdentity() != 1) {
        m_jobs.close();
        return 0;
    }
    if (!m_jobs.send(narlacmd::line(narlacmd::kSeqStop))) {
        return 0;
    }
    if (run.OutOff == 1 ? !OutputOff() : !readOutputState()) {
        return 0;
    }
    Clock::instance().sleepMs(100);
    return 1;
}

// Returns 0 only when the exchange fails, leaving alarm untouched; any reply that contains "OK"
// anywhere means no alarm.
int CNarla::SelfTestLocked(int& alarm)
{
    QString reply;
    if (!m_jobs.exchange(narlacmd::line(narlacmd::kSelfTest), &reply, OnFailure::Silent)) {
        return 0;
    }
    alarm = reply.contains(QStringLiteral("OK")) ? 0 : 1;
    return 1;
}

int CNarla::SelfTest()
{
    int alarm = 0;
    if (!SelfTestLocked(alarm)) {
        return 0;
    }
    if (alarm) {
        m_selfTestAlarm = 1;
        Clock::instance().sleepMs(200);
    }
    return 1;
}

// The flags are passed in MeasureDirect's order, which puts voltage before current.
int CNarla::Measure(QString& current, QString& voltage, QString& power, const MonitorSettings& monitor)
{
    return MeasureDirect(current, voltage, power, monitor.Volt, monitor.Curr, monitor.Power);
}

int CNarla::MeasureDirect(QString& current, QString& voltage, QString& power, int voltFlag, int currFlag, int powerFlag)
{
    QString* texts[3] = {&current, &voltage, &power};
    // The wanted order (current, voltage, power) matches texts, so the callback's which index
    // writes the matching string.
    const bool wanted[3] = {currFlag == 1, voltFlag == 1, powerFlag == 1};
    return m_jobs.measure(wanted, false, [&texts](int which, const QString& reply) { *texts[which] = reply; });
}

// Stricter than SelfTestLocked: here the trimmed self-test reply must be exactly "OK". Otherwise
// status becomes 255 and 0 is returned. A non-integer mode word resets status to 0.
int CNarla::ReadStatus(int& status)
{
    status = 0;
    QString reply;
    if (!m_jobs.exchange(narlacmd::line(narlacmd::kModeQuery), &reply, OnFailure::Report)) {
        return 0;
    }
    if (!narlacmd::readInteger(reply, status)) {
        m_jobs.refuseReply(narlacmd::line(narlacmd::kModeQuery), reply);
        status = 0;
        return 0;
    }
    if (!m_jobs.exchange(narlacmd::line(narlacmd::kSelfTest), &reply, OnFailure::Report)) {
        return 0;
    }
    if (reply.trimmed() != u"OK") {
        status = 255;
        return 0;
    }
    return 1;
}

} // namespace ivra
