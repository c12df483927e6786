/*
 * Gives the process one replaceable clock: instance returns an installed override, else a static
 * SystemClock over Qt's wall clock, elapsed timer and thread sleep.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace ivra {
namespace {
Clock* g_override = nullptr;
}

Clock& Clock::instance()
{
    static SystemClock system;
    return g_override ? *g_override : system;
}

void Clock::setInstance(Clock* clock)
{
    g_override = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::int64_t SystemClock::monotonicMs() const
{
    // The timer starts at the first call, so readings count from there.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void SystemClock::sleepMs(int ms)
{
    if (ms > 0) {
        QThread::msleep(static_cast<unsigned long>(ms));
    }
}

} // namespace ivra
