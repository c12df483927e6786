// Run control and status of the Zok driver.
#include "instrument/zok/CZok.h"
#include "instrument/zok/ZokCommands.h"
#include "platform/Clock.h"

namespace ivra {

int CZok::ExitProgram()
{
    return m_exchange.send(QString::fromLatin1(zokcmd::kExitProgram)) ? 1 : 0;
}

int CZok::OutputOff()
{
    return m_exchange.send(QString::fromLatin1(zokcmd::kOutputOff)) ? 1 : 0;
}

bool CZok::openForRun()
{
    ScpiExchange& x = m_exchange;
    // The link is opened in its second form and the identity checked; if either fails, the link is
    // closed and the run does not start.
    if (!x.link().OpenAlternate() || x.CheckIdentity() != 1) {
        x.close();
        return false;
    }
    return true;
}

bool CZok::beforeProgramRun()
{
    if (!m_exchange.send(QString::fromLatin1(zokcmd::kOutputOn))) {
        return false;
    }
    // The 100 ms wait goes through the process clock, so a test clock can skip it.
    Clock::instance().sleepMs(100);
    return true;
}

int CZok::PollStatus(SeriesPoll& poll, const RunSettings& run)
{
    ScpiExchange& x = m_exchange;
    DriverLink& l = x.link();
    QString reply;
    // A reply that names no program state, like a failed exchange, fails
    // the poll: the run must not end as finished when nothing was heard.
    if (!x.transact(QString::fromLatin1(zokcmd::kProgramState), &reply, false)) {
        return PollFailed;
    }
    const QString state = reply.trimmed();
    int result = PollIdle;
    // Only the exact trimmed texts RUN and STOP count as states; STOP gives PollIdle.
    if (state == QLatin1String("RUN")) {
        result = PollRunning;
    } else if (state != QLatin1String("STOP")) {
        return PollFailed;
    }
    if (result == PollRunning && poll.queryStep) {
        QString step;
        if (!l.SendLine(QString::fromLatin1(zokcmd::kRunningStep))) {
            return PollFailed;
        }
        // A step text that is not a number leaves poll.step as it was.
        if (l.ReadLine(step)) {
            double n = 0;
            if (DriverExchange::readNumber(step, n)) {
                poll.step = step.trimmed();
            }
        } else {
            // No step while running: the error queue tells whether the
            // program has ended.
            QString error;
            if (!x.transact(x.errorQuery(), &error, false)) {
                return PollFailed;
            }
            // Any reply other than the no-error text ends the run as idle.
            if (!x.isNoError(error)) {
                result = PollIdle;
            }
        }
    }
    if (result == PollRunning && poll.checkShutdown) {
        double bits = 0;
        if (!x.pollNumber(QString::fromLatin1(zokcmd::kShutdown), bits, false)) {
            return PollFailed;
        }
        if (int(bits) != 0) {
            result = PollShutdown;
        }
    }
    // When run.OutOff is 1, the output is switched off once the program is idle or shut down; a
    // failed switch fails the poll.
    if ((result == PollIdle || result == PollShutdown) && run.OutOff == 1 && !OutputOff()) {
        return PollFailed;
    }
    return result;
}

int CZok::Stop(int& alarmBits, const RunSettings& run)
{
    if (!m_exchange.send(QString::fromLatin1(zokcmd::kProgramStop))) {
        return 0;
    }
    if (run.OutOff == 1 && !OutputOff()) {
        return 0;
    }
    if (!ExitProgram()) {
        return 0;
    }
    // alarmBits is cleared only after the stop, the optional output off and the program exit have
    // all succeeded; an earlier failure leaves it untouched.
    alarmBits = 0;
    return 1;
}

} // namespace ivra
