/*
 * Supplies the process-wide timer factory: instance() returns the source setInstance installed,
 * else a function-local QtTimerSource whose timers each wrap one QTimer and run their callback on
 * its timeout.
 */
#include "platform/Timer.h"

#include <QTimer>

namespace ivra {
namespace {

class QtTimer final : public Timer {
public:
    explicit QtTimer(std::function<void()> callback)
    {
        // The QTimer is the context object, so the connection ends when the timer is destroyed
        // with its QtTimer.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(callback));
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class QtTimerSource final : public TimerSource {
public:
    std::unique_ptr<Timer> createTimer(std::function<void()> callback) override
    {
        return std::make_unique<QtTimer>(std::move(callback));
    }
};

TimerSource* g_override = nullptr;

} // namespace

TimerSource& TimerSource::instance()
{
    static QtTimerSource qt;
    return g_override ? *g_override : qt;
}

void TimerSource::setInstance(TimerSource* source)
{
    g_override = source;
}

} // namespace ivra
