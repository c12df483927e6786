/*
 * Computes a step program's position from elapsed run time instead of from timers. start turns the
 * step lengths into cumulative end times in microseconds. elapsedUs scales wall milliseconds by
 * the speed and adds m_baseUs, the time that built up before the last resume. position updates
 * m_last and moves the state to Stopped once the last loop is over, which is why stop, pause and
 * resume call it before changing anything.
 */
#include "StepRunner.h"

#include <algorithm>
#include <cmath>

namespace ivra::sim {

// A zero or negative speed falls back to 1.
StepRunner::StepRunner(TimeSource now, double speed) : m_now(std::move(now)), m_speed(speed > 0 ? speed : 1.0)
{
}

bool StepRunner::start(const QList<double>& stepSeconds, int loops)
{
    if (stepSeconds.isEmpty()) {
        return false;
    }
    m_ends.clear();
    std::int64_t end = 0;
    for (const double s : stepSeconds) {
        // Steps {0.5, 0.0002, 2} s give ends {500000, 501000, 2501000} us: 200 us is raised to the
        // 1000 us minimum, and the 1e9 s cap keeps the sum within int64.
        end += std::max<std::int64_t>(1000, std::llround(std::min(s, 1e9) * 1e6));
        m_ends << end;
    }
    // A negative count becomes 0, which means no end.
    m_loops = std::max(0, loops);
    m_state = State::Running;
    m_startMs = m_now();
    m_baseUs = 0;
    m_last = Position{State::Running, 1, 1, 0.0, false};
    return true;
}

void StepRunner::stop()
{
    // Updates m_last first, so a stopped runner reports where it stopped.
    position();
    m_state = State::Stopped;
    m_last.state = State::Stopped;
}

bool StepRunner::pause()
{
    if (position().state != State::Running) {
        return false;
    }
    // Taken while still Running, so it includes the time since the last resume.
    m_baseUs = elapsedUs();
    m_state = State::Paused;
    m_last.state = State::Paused;
    return true;
}

bool StepRunner::resume()
{
    if (position().state != State::Paused) {
        return false;
    }
    // m_baseUs keeps the earlier run time, and only the new interval is measured from here.
    m_startMs = m_now();
    m_state = State::Running;
    m_last.state = State::Running;
    return true;
}

std::int64_t StepRunner::elapsedUs() const
{
    if (m_state != State::Running) {
        return m_baseUs;
    }
    // At speed 2, 1500 ms of clock time gives 3000000 us.
    const double us = double(m_now() - m_startMs) * 1000.0 * m_speed;
    return m_baseUs + std::int64_t(std::min(us, 9.0e18));
}

StepRunner::Position StepRunner::position()
{
    if (m_state == State::Stopped || m_ends.isEmpty()) {
        return m_last;
    }
    const std::int64_t loopUs = m_ends.last();
    std::int64_t e = elapsedUs();
    // With 2 loops of 2501000 us, e = 5002000 ends the run as finished on the last step.
    if (m_loops > 0 && e >= loopUs * std::int64_t(m_loops)) {
        // Ended on the last step of the last loop.
        m_state = State::Stopped;
        m_last = Position{State::Stopped, m_loops, int(m_ends.size()), 1.0, true};
        return m_last;
    }
    // e = 3000000 gives loop 1 with 499000 us into it, which is step 1 at fraction 0.998.
    const std::int64_t loop = e / loopUs;
    e -= loop * loopUs;
    // upper_bound puts a time exactly on an end into the next step: 500000 is step 2 at fraction
    // 0.
    const auto it = std::upper_bound(m_ends.begin(), m_ends.end(), e);
    const int step = int(it - m_ends.begin());
    const std::int64_t begin = step == 0 ? 0 : m_ends[step - 1];
    // The loop number is capped at 2^30 so it fits in an int on endless runs.
    m_last = Position{m_state, int(std::min<std::int64_t>(loop + 1, 1 << 30)), step + 1,
                      double(e - begin) / double(m_ends[step] - begin), false};
    return m_last;
}

} // namespace ivra::sim
