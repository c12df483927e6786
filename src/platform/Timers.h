#pragma once
// Window timers as the program's dialogs use them: numbered timers that call
// one handler with their number. Logic objects (the run and direct-control
// controllers) take a Timers and never a QTimer, so that tests can drive them
// with a fake clock (tests/support/FakeTimers); the program gives them
// QtTimers.

#include <QObject>

#include <functional>
#include <map>

class QTimer;

namespace ivra {

class Timers {
public:
    using Handler = std::function<void(int id)>;

    virtual ~Timers() = default;
    // Starts timer id, or starts it again: every intervalMs, or once.
    virtual void start(int id, int intervalMs, bool singleShot = false) = 0;
    // Stops timer id; nothing when it does not run.
    virtual void stop(int id) = 0;
    virtual bool isActive(int id) const = 0;

    void setHandler(Handler handler) { m_handler = std::move(handler); }

protected:
    void fire(int id)
    {
        if (m_handler) {
            m_handler(id);
        }
    }

private:
    Handler m_handler;
};

// The program's timers: one QTimer per number, in the thread that made them.
class QtTimers final : public QObject, public Timers {
public:
    explicit QtTimers(QObject* parent = nullptr);
    ~QtTimers() override;
    void start(int id, int intervalMs, bool singleShot = false) override;
    void stop(int id) override;
    bool isActive(int id) const override;

private:
    std::map<int, QTimer*> m_timers;
};

} // namespace ivra
