#pragma once
// Time as the program sees it. Production code uses SystemClock; tests pass a
// FakeClock (tests/support) that they advance by hand.

#include <QDateTime>

#include <cstdint>

namespace ivra {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;            // local wall-clock time
    virtual std::int64_t monotonicMs() const = 0; // never goes back
    virtual void sleepMs(int ms) = 0;

    // The process-wide clock (a SystemClock unless a test installs another).
    static Clock& instance();
    static void setInstance(Clock* clock); // nullptr restores the system clock
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::int64_t monotonicMs() const override;
    void sleepMs(int ms) override;
};

} // namespace ivra
