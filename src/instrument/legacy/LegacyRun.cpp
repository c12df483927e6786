// Run control, status and measurement of the legacy memory series.
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/legacy/LegacyDriver.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

namespace ivra {

// Checks in order: the link must be idle, it must open, and the initial lines must be accepted.
// Only then does it send the start lines, so a refused step never starts a run. Returns 1 only
// when the start lines are also accepted, else 0. The group, polarity, response and mode arguments
// are not read.
int LegacyDriver::Run(QString& current, QString& voltage, int /*group*/, int /*polarity*/, int /*voltResponse*/,
                      int /*currResponse*/, int /*mode*/, const ConfigSettings& config)
{
    LegacyExchange& x = m_exchange;
    // A busy link gets a warning and 0 before anything is opened or sent.
    if (x.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    if (!x.openChecked()) {
        return 0;
    }
    // The initial lines depend on m_series.initial (Both, ByMode or Load) as well as on the
    // config.
    if (!x.sendAll(legacycmd::initialLines(config, m_series.initial))) {
        return 0;
    }
    // A refused initial setting closes the link before the warning, so the run gives up with the
    // link shut.
    if (!x.CheckError()) {
        x.close();
        Notifier::instance().warning(str(m_series.initialErrorText));
        return 0;
    }
    const MonitorSettings& monitor = config.monitor;
    // A monitor that logs to file from the start takes one sample before the run starts. A link
    // failure is reported and closes the link, and a bad reply goes to badReply with its query and
    // reply. Either one cancels the run; any other sample lets it go on.
    if (monitor.File == 1 && monitor.MonStart == 1) {
        QString query;
        QString reply;
        const Sample sample = measure(current, voltage, m_power, monitor.Curr == 1, monitor.Volt == 1,
                                      monitor.Power == 1, m_series.measureLocked, query, reply);
        if (sample == Sample::LinkFailure) {
            x.link().ReportError();
            x.close();
            return 0;
        }
        if (sample == Sample::BadReply) {
            x.badReply(query, reply);
            return 0;
        }
    }
    // The start lines depend on the sequence speed. A fast run with outputBeforeExecute sends
    // outputOn, kRunState, then the run line. A fast run without it sends kRunState, outputOn,
    // then the run line. A normal run sends kRunState and the run line only.
    const bool fast = config.series.SeqMode == 1;
    QStringList start;
    if (fast && m_series.outputBeforeExecute) {
        start << m_series.outputOn;
    }
    start << QString::fromLatin1(legacycmd::kRunState);
    if (fast && !m_series.outputBeforeExecute) {
        start << m_series.outputOn;
    }
    start << legacycmd::runLine(config.run.RunProgNo);
    if (!x.sendAll(start)) {
        return 0;
    }
    if (!x.CheckError()) {
        x.close();
        if (m_series.runErrorText) {
            Notifier::instance().warning(str(m_series.initialErrorText));
        }
        return 0;
    }
    return 1;
}

// Clears m_pollAlarm, then asks for the running state and copies its counters and step title out.
// When the unit is idle it also handles the output. For a series with pollStatus, a status-word
// result other than 2 is stored in m_pollAlarm and returned in place of the run state.
int LegacyDriver::PollStatus(QString& field1, QString& field2, QString& title, int& questionable,
                             const RunSettings& run)
{
    QString reply;
    legacycmd::RunningReply state;
    m_pollAlarm = 0;
    if (!m_exchange.transact(QString::fromLatin1(legacycmd::kRunning), &reply, false) ||
        !legacycmd::parseRunning(reply, m_series.swapCounters, state)) {
        return RunStateFailed;
    }
    field1 = state.first;
    field2 = state.second;
    title = state.step;
    if (state.state == RunStateIdle) {
        // An idle unit either has its output switched off (OutOff 1) or, on a series that keeps
        // the output flag, has the flag read back. A failure of either makes the whole poll fail.
        if (run.OutOff == 1) {
            if (!OutputOff()) {
                return RunStateFailed;
            }
        } else if (m_series.keepsOutputFlag && !readOutputState()) {
            return RunStateFailed;
        }
    }
    if (m_series.pollStatus) {
        int word = 0;
        if (!readStatusWord(word, false)) {
            return RunStateFailed;
        }
        const int alarm = legacycmd::statusResult(*m_series.pollStatus, word, questionable);
        if (alarm != 2) {
            m_pollAlarm = alarm;
            return alarm;
        }
    }
    return state.state;
}

// Sends kStop and then kEditState, then handles the output the same way as an idle poll. With
// OutOff 1 the result is OutputOff's own.
int LegacyDriver::Stop(int& /*questionable*/, const RunSettings& run)
{
    LegacyExchange& x = m_exchange;
    // On series that check identity first, any answer other than 1 closes the link and stops
    // nothing.
    if (m_series.stopChecksIdentity && x.CheckIdentity() != 1) {
        x.close();
        return 0;
    }
    if (!x.send(QString::fromLatin1(legacycmd::kStop)) || !x.send(QString::fromLatin1(legacycmd::kEditState))) {
        return 0;
    }
    if (run.OutOff == 1) {
        return OutputOff();
    }
    if (m_series.keepsOutputFlag) {
        return readOutputState() ? 1 : 0;
    }
    return 1;
}

// Returns 1 only for Sample::Taken; the query and reply kept for error reports are thrown away
// here.
int LegacyDriver::Measure(QString& current, QString& voltage, int /*function*/, int /*noRearm*/,
                          const MonitorSettings& monitor)
{
    QString query;
    QString reply;
    return measure(current, voltage, m_power, monitor.Curr == 1, monitor.Volt == 1, monitor.Power == 1,
                   m_series.measureLocked, query, reply) == Sample::Taken
               ? 1
               : 0;
}

} // namespace ivra
