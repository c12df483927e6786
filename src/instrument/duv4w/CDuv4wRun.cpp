// Run control and status of the Duv4w driver.
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/duv4w/Duv4wCommands.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace ivra {

bool CDuv4w::prepareRun(int clearProtection, const ConfigSettings& config)
{
    ScpiExchange& x = m_exchange;
    // Clearing a latched protection comes first, then a 100 ms pause, then stopping any program.
    // With clearProtection 0 neither command is sent.
    if (clearProtection) {
        if (!x.send(QString::fromLatin1(duv4wcmd::kClearProtection))) {
            return false;
        }
        Clock::instance().sleepMs(100);
        if (!x.send(QString::fromLatin1(duv4wcmd::kProgramStop))) {
            return false;
        }
    }
    // Initial values are sent whether or not protection was cleared. initialValues gives no lines
    // when no initial value is enabled.
    if (!x.sendAll(duv4wcmd::initialValues(config.initial))) {
        return false;
    }
    // Values the load refuses: text 243 with the load's error.
    if (!x.CheckError(false, str(243) + u'\n')) {
        x.close();
        return false;
    }
    return true;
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
    // The state must be one or more letters A to Z; a word with lower-case letters or digits fails
    // the poll.
    if (state.isEmpty() || std::any_of(state.begin(), state.end(), [](QChar c) { return c < u'A' || c > u'Z'; })) {
        return PollFailed;
    }
    // The counters are copied before the state is judged, so they are filled for running, paused
    // and idle alike.
    poll.loop = fields[2];
    poll.step = fields[3];
    poll.sequence = fields[4];
    if (state == QLatin1String("RUN")) {
        return PollRunning;
    }
    if (state == QLatin1String("PAUS")) {
        return PollPaused;
    }
    // Only a program that is neither running nor paused asks for the questionable register and the
    // input state, and both must read for PollIdle.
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
    // Any identity result other than 1 closes the link and returns 0 before the stop command is
    // sent.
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
    // alarmBits keeps its earlier value unless the register was read.
    alarmBits = int(questionable);
    return 1;
}

} // namespace ivra
