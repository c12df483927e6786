/*
 * Counts a soft start or stop down in whole seconds on a repeating timer. Remaining time comes
 * from the monotonic clock rather than from counting ticks, so late ticks do not drift. changed
 * fires on start, on each tick that updates the count, and at the end; ended fires only when the
 * time runs out, not on endNow. start must come before tick and endNow do anything.
 */
#include "direct/SoftCountdown.h"

#include "platform/Clock.h"
#include "platform/Timers.h"

#include <cmath>

namespace ivra {

namespace {

int wholeSeconds(double seconds)
{
    return int(std::trunc(seconds));
}

} // namespace

SoftCountdown::SoftCountdown(Timers& timers, int timerId, std::function<void()> changed, std::function<void()> ended)
    : m_timers(timers), m_timerId(timerId), m_changed(std::move(changed)), m_ended(std::move(ended))
{
}

void SoftCountdown::start(double seconds)
{
    m_seconds = seconds;
    // The display truncates, so 10.7 seconds shows 10.
    m_secondsLeft = wholeSeconds(seconds);
    m_idle = false;
    m_running = true;
    m_startMs = Clock::instance().monotonicMs();
    m_timers.start(m_timerId, kTickMs);
    m_changed();
}

void SoftCountdown::endNow()
{
    // This does nothing unless a countdown is running, and it ends without calling ended.
    if (m_running) {
        m_idle = true;
        end(false);
    }
}

void SoftCountdown::tick()
{
    if (!m_running) {
        return;
    }
    const double elapsed = double(Clock::instance().monotonicMs() - m_startMs) / 1000.0;
    if (elapsed >= m_seconds) {
        m_idle = true;
    } else if (!m_idle) {
        // For example, 10 seconds with 3.4 elapsed leaves trunc(6.6) = 6.
        m_secondsLeft = wholeSeconds(m_seconds - elapsed);
        m_changed();
    }
    if (m_idle) {
        end(true);
    }
}

void SoftCountdown::end(bool notify)
{
    // The timer stops before the callbacks run, so no further tick arrives while they act.
    m_timers.stop(m_timerId);
    m_running = false;
    m_changed();
    if (notify) {
        m_ended();
    }
}

} // namespace ivra
