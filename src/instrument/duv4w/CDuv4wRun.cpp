// Run control and status of the Duv4w driver.
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/duv4w/Duv4wCommands.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace ivra {

int CDuv4w::Run(QString& current, QString& voltage, QString& power, int clearProtection, const ConfigSettings& config)
{
    ScpiExchange& x = m_exchange;
    const MonitorSettings& monitor = config.monitor;
    if (config.run.RunProgNo < 1 || config.run.RunProgNo > duv4wcmd::kFastProgram) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    if (x.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    if (!x.openChecked()) {
        return 0;
    }
    if (clearProtection) {
        if (!x.send(QString::fromLatin1(duv4wcmd::kClearProtection))) {
            return 0;
        }
        Clock::instance().sleepMs(100);
        if (!x.send(QString::fromLatin1(duv4wcmd::kProgramStop))) {
            return 0;
        }
    }
    if (!x.sendAll(duv4wcmd::initialValues(config.initial))) {
        return 0;
    }
    // Values the load refuses: text 243 with the load's error.
    if (!x.CheckError(false, str(243) + u'\n')) {
        x.close();
        return 0;
    }
    if (monitor.File == 1 && monitor.MonStart == 1 &&
        !measure(current, voltage, power, monitor.Curr == 1, monitor.Volt == 1, monitor.Power == 1, false, true)) {
        return 0;
    }
    if (!x.send(duv4wcmd::selectProgram(config.run.RunProgNo)) || !x.send(QString::fromLatin1(duv4wcmd::kProgramRun))) {
        return 0;
    }
    if (!x.CheckError()) {
        x.close();
        return 0;
    }
    return 1;
}

int CDuv4w::PollStatus(SeriesPoll& poll, const RunSettings&)
{
    ScpiExchange& x = m_exchange;
    QString reply;
    if (!x.transact(QString::fromLatin1(duv4wcmd::kProgramState), &reply, false)) {
        return PollFailed;
    }
    // State, (unused), then the three counters; the last takes the rest.
    // Anything else is no program state.
    const QStringList fields = DriverExchange::replyFields(reply, 5);
    if (fields.size() < 5) {
        return PollFailed;
    }
    const QString state = fields[0].trimmed();
    if (state.isEmpty() || std::any_of(state.begin(), state.end(), [](QChar c) { return c < u'A' || c > u'Z'; })) {
        return PollFailed;
    }
    poll.loop = fields[2];
    poll.step = fields[3];
    poll.sequence = fields[4];
    if (state == QLatin1String("RUN")) {
        return PollRunning;
    }
    if (state == QLatin1String("PAUS")) {
        return PollPaused;
    }
    double questionable = 0;
    double input = 0;
    if (!x.pollNumber(QString::fromLatin1(duv4wcmd::kQuestionable), questionable, false) ||
        !x.pollNumber(QString::fromLatin1(duv4wcmd::kInputQuery), input, false)) {
        return PollFailed;
    }
    poll.alarmBits = int(questionable);
    poll.outputState = int(input);
    return PollIdle;
}

int CDuv4w::Stop(int& alarmBits, const RunSettings&)
{
    ScpiExchange& x = m_exchange;
    if (x.CheckIdentity() != 1) {
        x.close();
        return 0;
    }
    if (!x.send(QString::fromLatin1(duv4wcmd::kProgramStop))) {
        return 0;
    }
    double questionable = 0;
    if (!x.pollNumber(QString::fromLatin1(duv4wcmd::kQuestionable), questionable, false)) {
        return 0;
    }
    alarmBits = int(questionable);
    return 1;
}

} // namespace ivra
