#pragma once
#include "platform/Timer.h"
#include "support/FakeClock.h"

#include <QList>

#include <cstdint>

namespace ivra::test {

// Timers that tick on a FakeClock: advanceMs moves the clock to each tick in
// turn and runs it, so a 2000 ms timer fires exactly at 2000, 4000 ... ms
// whatever the test's own speed. Installs itself as the process timer source
// while alive. A timer whose ticks were passed by clock moves of its own
// (FakeClock::sleepMs, as a blocked event loop would) fires once when the
// timers next run, and goes on from then, as QTimer does. Single-threaded.
class FakeTimers final : public TimerSource {
public:
    explicit FakeTimers(FakeClock& clock);
    ~FakeTimers() override;
    FakeTimers(const FakeTimers&) = delete;
    FakeTimers& operator=(const FakeTimers&) = delete;

    std::unique_ptr<Timer> createTimer(std::function<void()> callback) override;

    // Moves the clock by ms, running every tick that falls due on the way
    // (ties in the order the timers were started).
    void advanceMs(std::int64_t ms);
    // How many timers are running now.
    int activeCount() const;

private:
    class Fake;
    friend class Fake;
    FakeClock& m_clock;
    QList<Fake*> m_timers;
    std::int64_t m_order = 0;
};

} // namespace ivra::test
