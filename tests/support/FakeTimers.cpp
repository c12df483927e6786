#include "support/FakeTimers.h"

#include <algorithm>
#include <limits>

namespace ivra::test {

class FakeTimers::Fake final : public Timer {
public:
    Fake(FakeTimers& owner, std::function<void()> callback) : m_owner(owner), m_callback(std::move(callback))
    {
        m_owner.m_timers.append(this);
    }
    ~Fake() override { m_owner.m_timers.removeAll(this); }

    void start(int intervalMs) override
    {
        m_interval = std::max(1, intervalMs);
        m_due = m_owner.m_clock.monotonicMs() + m_interval;
        m_order = ++m_owner.m_order;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    FakeTimers& m_owner;
    std::function<void()> m_callback;
    int m_interval = 1;
    std::int64_t m_due = 0;
    std::int64_t m_order = 0;
    bool m_active = false;
};

FakeTimers::FakeTimers(FakeClock& clock) : m_clock(clock)
{
    TimerSource::setInstance(this);
}

FakeTimers::~FakeTimers()
{
    TimerSource::setInstance(nullptr);
}

std::unique_ptr<Timer> FakeTimers::createTimer(std::function<void()> callback)
{
    return std::make_unique<Fake>(*this, std::move(callback));
}

void FakeTimers::advanceMs(std::int64_t ms)
{
    const std::int64_t target = m_clock.monotonicMs() + ms;
    for (;;) {
        Fake* next = nullptr;
        for (Fake* t : m_timers) {
            if (t->m_active && t->m_due <= target &&
                (!next || t->m_due < next->m_due || (t->m_due == next->m_due && t->m_order < next->m_order))) {
                next = t;
            }
        }
        if (!next) {
            break;
        }
        const std::int64_t now = m_clock.monotonicMs();
        if (next->m_due > now) {
            m_clock.advanceMs(next->m_due - now);
        }
        // Ticks passed by other clock moves are not made up: the next one
        // counts from now.
        next->m_due = m_clock.monotonicMs() + next->m_interval;
        next->m_callback(); // may stop, start or delete any timer
    }
    const std::int64_t now = m_clock.monotonicMs();
    if (target > now) {
        m_clock.advanceMs(target - now);
    }
}

int FakeTimers::activeCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const Fake* t) { return t->m_active; }));
}

} // namespace ivra::test
