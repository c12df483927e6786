/*
 * nextDue scans the id-keyed map for the earliest due time, ties going to the lowest start
 * counter; fireNext jumps the clock there, reschedules or drops that timer, then fires it.
 */
#include "support/FakeTimers.h"

#include <algorithm>

namespace ivra::test {

void FakeTimers::start(int id, int intervalMs, bool singleShot)
{
    // Restarting an id replaces it; interval 0 is due at once but repeats every 1 ms, so start(7,
    // 0) fires at t, then t+1.
    m_timers[id] =
        Entry{std::max(intervalMs, 1), singleShot, m_clock.monotonicMs() + std::max(intervalMs, 0), ++m_order};
}

int FakeTimers::interval(int id) const
{
    const auto it = m_timers.find(id);
    return it == m_timers.end() ? -1 : it->second.interval;
}

bool FakeTimers::nextDue(int& id, std::int64_t& due) const
{
    bool found = false;
    std::uint64_t order = 0;
    for (const auto& [timerId, e] : m_timers) {
        if (!found || e.due < due || (e.due == due && e.order < order)) {
            found = true;
            id = timerId;
            due = e.due;
            order = e.order;
        }
    }
    return found;
}

bool FakeTimers::fireNext()
{
    int id = 0;
    std::int64_t due = 0;
    if (!nextDue(id, due)) {
        return false;
    }
    if (due > m_clock.monotonicMs()) {
        m_clock.advanceMs(due - m_clock.monotonicMs());
    }
    Entry& e = m_timers[id];
    if (e.singleShot) {
        m_timers.erase(id);
    } else {
        // A lagging timer resumes from now: due 100, interval 10, clock at 250 gives 250, not 110.
        e.due = std::max(e.due + e.interval, m_clock.monotonicMs());
        e.order = ++m_order;
    }
    // The bookkeeping comes first so the handler may stop or restart this id.
    fire(id);
    return true;
}

void FakeTimers::advanceMs(std::int64_t ms)
{
    const std::int64_t end = m_clock.monotonicMs() + ms;
    int id = 0;
    std::int64_t due = 0;
    // Rechecked on each pass, so timers a handler starts count too.
    while (nextDue(id, due) && due <= end) {
        fireNext();
    }
    if (end > m_clock.monotonicMs()) {
        m_clock.advanceMs(end - m_clock.monotonicMs());
    }
}

bool FakeTimers::runUntil(const std::function<bool()>& done, std::int64_t limitMs)
{
    const std::int64_t end = m_clock.monotonicMs() + limitMs;
    int id = 0;
    std::int64_t due = 0;
    while (!done()) {
        if (!nextDue(id, due) || due > end) {
            return false;
        }
        fireNext();
    }
    return true;
}

} // namespace ivra::test
