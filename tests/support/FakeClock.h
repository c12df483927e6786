#pragma once
#include "platform/Clock.h"

#include <atomic>

namespace ivra::test {

// A clock that moves only when the test says so; sleepMs advances it, so no
// wait of the code under test takes real time and no state passes unseen
// however slowly the test runs. Safe across threads: a simulator's thread
// may read it while the test's thread moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0, 0)));
    QDateTime now() const override;
    std::int64_t monotonicMs() const override;
    void sleepMs(int ms) override;
    void advanceMs(std::int64_t ms);
    // The milliseconds slept through sleepMs (advanceMs not counted).
    std::int64_t sleptMs() const { return m_slept.load(); }

private:
    const QDateTime m_start;
    std::atomic<std::int64_t> m_ms{0};
    std::atomic<std::int64_t> m_slept{0};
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
