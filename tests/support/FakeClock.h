#pragma once
#include "platform/Clock.h"

namespace ivra::test {

// A clock that moves only when the test says so; sleepMs advances it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0, 0)));
    QDateTime now() const override;
    std::int64_t monotonicMs() const override;
    void sleepMs(int ms) override;
    void advanceMs(std::int64_t ms);
    std::int64_t sleptMs() const { return m_slept; }

private:
    QDateTime m_start;
    std::int64_t m_ms = 0;
    std::int64_t m_slept = 0;
};

// Installs a clock as the process clock for the life of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock* clock) { Clock::setInstance(clock); }
    ~ScopedClock() { Clock::setInstance(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace ivra::test
