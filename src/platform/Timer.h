#pragma once
// Repeating timers as the program sees them. Production code gets QTimer-based
// timers on the calling thread's event loop; tests install a source whose
// timers fire when a fake clock is moved (tests/support/FakeTimers), so a
// countdown or a poll is driven without waiting.

#include <functional>
#include <memory>

namespace ivra {

class Timer {
public:
    virtual ~Timer() = default;
    // Starts, or restarts from now: the callback runs every intervalMs until stop().
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    // A stopped timer that runs callback at each tick.
    virtual std::unique_ptr<Timer> createTimer(std::function<void()> callback) = 0;

    // The process-wide source (QTimer-based unless a test installs another).
    static TimerSource& instance();
    static void setInstance(TimerSource* source); // nullptr restores the QTimer source
};

} // namespace ivra
