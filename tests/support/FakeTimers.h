#pragma once
#include "platform/Timers.h"
#include "support/FakeClock.h"

#include <cstdint>
#include <functional>
#include <map>

namespace ivra::test {

// Timers on a FakeClock. advanceMs moves the clock to each timer that comes
// due on the way and fires it there, in time order (timers due at the same
// moment in the order they were started); a handler that sleeps moves the
// clock on, and a periodic timer that fell behind fires once and goes on from
// the present, as a window timer does.
class FakeTimers final : public Timers {
public:
    explicit FakeTimers(FakeClock& clock) : m_clock(clock) {}

    void start(int id, int intervalMs, bool singleShot = false) override;
    void stop(int id) override { m_timers.erase(id); }
    bool isActive(int id) const override { return m_timers.count(id) != 0; }
    int interval(int id) const;

    // Runs the clock forward by ms, firing what comes due.
    void advanceMs(std::int64_t ms);
    // Runs the clock forward until done() holds after a firing, or limitMs
    // passed; true when done() held.
    bool runUntil(const std::function<bool()>& done, std::int64_t limitMs);
    // Fires the next timer due, moving the clock to it; false when none runs.
    bool fireNext();

private:
    struct Entry {
        int interval = 0;
        bool singleShot = false;
        std::int64_t due = 0;
        std::uint64_t order = 0;
    };
    bool nextDue(int& id, std::int64_t& due) const;
    FakeClock& m_clock;
    std::map<int, Entry> m_timers;
    std::uint64_t m_order = 0;
};

} // namespace ivra::test
