#pragma once
// The simulated instrument's SCPI engine: it takes complete program messages,
// runs their commands through the dialect's table and the common one (unless
// the dialect has its own forms of them),
// keeps the error queue, applies the fault plan and gives the reply. It is
// shared by every transport and safe to call from several threads.

#include "CommandTable.h"
#include "Dialect.h"
#include "ErrorQueue.h"
#include "FaultPlan.h"
#include "Transcript.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

namespace ivra {
class Clock;
}

namespace ivra::sim {

struct Identity {
    QString maker = QStringLiteral("TORVANE");
    QString model = QStringLiteral("MOX40-10");
    QString serial = QStringLiteral("SIM00001");
    QString firmware = QStringLiteral("2.20");

    QByteArray reply() const; // "TORVANE,<model>,<serial>,<firmware>"
};

class Instrument {
public:
    struct Response {
        bool hasReply = false;
        QByteArray reply;  // without terminator
        bool drop = false; // the transport closes the connection (after sending any reply)
    };

    // clock null: the process clock (ivra::Clock::instance()) at each use.
    explicit Instrument(Identity identity = {}, Clock* clock = nullptr);
    ~Instrument();
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    void setDialect(std::unique_ptr<Dialect> dialect);

    Response handle(const QByteArray& message);
    // A message the transport could not take (too long): recorded as an error.
    void reportOverflow();
    // Whether a CR alone ends a message for the dialect in use.
    bool crEndsMessage() const;

    Transcript& transcript() { return m_transcript; }

    FaultPlan faults() const;
    void setFaults(const FaultPlan& faults);
    // Raises questionable-status bits now, as an alarm of the fault plan does.
    void raiseAlarm(int bits);

    // Runs f with the engine locked, for tests that look into the model.
    template <typename F> auto locked(F&& f)
    {
        std::lock_guard lock(m_mutex);
        return f(*this);
    }
    Dialect* dialect() { return m_dialect.get(); }
    ErrorQueue& errorQueue() { return m_errors; }
    const Identity& identity() const { return m_identity; }

    // Milliseconds of the simulator's clock since the instrument was made.
    std::int64_t elapsedMs() const;
    std::int64_t nowMs() const;
    QDateTime wallTime() const;
    Dialect::TimeSource timeSource() const;
    std::int64_t messageCount() const;

private:
    void addCommonCommands();
    void fireAlarms();

    mutable std::mutex m_mutex;
    Identity m_identity;
    Clock* m_clock;
    std::int64_t m_epochMs;
    std::unique_ptr<Dialect> m_dialect;
    CommandTable m_table;
    ErrorQueue m_errors;
    FaultPlan m_faults;
    Transcript m_transcript;
    std::int64_t m_messages = 0;
    std::int64_t m_faultBase = 0; // message count when the fault plan was set
    int m_esr = 0;
};

} // namespace ivra::sim
