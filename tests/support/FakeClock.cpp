/*
 * Wall and monotonic time both derive from one atomic millisecond count that only sleepMs and
 * advanceMs move.
 */
#include "support/FakeClock.h"

namespace ivra::test {

FakeClock::FakeClock(QDateTime start) : m_start(std::move(start))
{
}

QDateTime FakeClock::now() const
{
    return m_start.addMSecs(m_ms.load());
}

std::int64_t FakeClock::monotonicMs() const
{
    return m_ms.load();
}

void FakeClock::sleepMs(int ms)
{
    // Non-positive sleeps change nothing.
    if (ms > 0) {
        m_ms += ms;
        m_slept += ms;
    }
}

void FakeClock::advanceMs(std::int64_t ms)
{
    m_ms += ms;
}

} // namespace ivra::test
