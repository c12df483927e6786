#pragma once
// The countdown shown while the instrument ramps its output up (soft start)
// or down (soft stop): started with the ramp time, it ticks every 2000 ms on
// its number of the dialog's timers (the owner passes that number's ticks to
// tick()) and shows the whole seconds left, and ends at the
// first tick at or after the time, or at the next tick after it was told to
// stop (OFF during a soft start); endNow ends it at once without its end
// action (ON during a soft stop: the output is no longer going off).

#include <cstdint>
#include <functional>

namespace ivra {

class Timers;

class SoftCountdown {
public:
    static constexpr int kTickMs = 2000;
    // Times below this are sent with their command but show no countdown.
    static constexpr double kShortest = 2.0;

    // changed: the seconds left or the running state changed; ended: the
    // countdown ended at a tick (its time passed, or after stop()).
    SoftCountdown(Timers& timers, int timerId, std::function<void()> changed, std::function<void()> ended);
    SoftCountdown(const SoftCountdown&) = delete;
    SoftCountdown& operator=(const SoftCountdown&) = delete;

    // No countdown counts: a new ramp time may be sent.
    bool idle() const { return m_idle; }
    // Its timer runs: the indicators are shown, its controls locked.
    bool running() const { return m_running; }
    // The whole seconds left, truncated.
    int secondsLeft() const { return m_secondsLeft; }

    // Starts counting seconds (at least kShortest) from now.
    void start(double seconds);
    // Lets a running countdown end at its next tick.
    void stop() { m_idle = true; }
    // Ends a running countdown now; ended is not called.
    void endNow();
    // One tick of its timer.
    void tick();

private:
    void end(bool notify);

    Timers& m_timers;
    int m_timerId;
    std::function<void()> m_changed;
    std::function<void()> m_ended;
    bool m_idle = true;
    bool m_running = false;
    double m_seconds = 0.0;
    std::int64_t m_startMs = 0;
    int m_secondsLeft = 0;
};

} // namespace ivra
