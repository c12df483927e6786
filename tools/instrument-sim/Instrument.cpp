/*
 * Runs one simulated instrument: a CommandTable filled by the current Dialect and, when wanted,
 * the common star and SYSTem commands, together with an error queue and a FaultPlan. handle takes
 * each message under m_mutex, fires due alarms, parses with the dialect, and runs the commands in
 * order until the first error. It then applies the reply faults and the connection drops. Time
 * comes from the given Clock, or from Clock::instance when none is given, counted from
 * construction.
 */
#include "Instrument.h"

#include "platform/Clock.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace ivra::sim {

QByteArray Identity::reply() const
{
    return (maker + QLatin1Char(',') + model + QLatin1Char(',') + serial + QLatin1Char(',') + firmware).toUtf8();
}

Instrument::Instrument(Identity identity, Clock* clock) : m_identity(std::move(identity)), m_clock(clock), m_epochMs(0)
{
    // The epoch is read in the body because nowMs needs m_clock already set.
    m_epochMs = nowMs();
    // Until setDialect is called, the table holds only the common commands.
    addCommonCommands();
}

Instrument::~Instrument() = default;

std::int64_t Instrument::nowMs() const
{
    return (m_clock ? *m_clock : Clock::instance()).monotonicMs();
}

QDateTime Instrument::wallTime() const
{
    return (m_clock ? *m_clock : Clock::instance()).now();
}

std::int64_t Instrument::elapsedMs() const
{
    return nowMs() - m_epochMs;
}

Dialect::TimeSource Instrument::timeSource() const
{
    // The function captures this, so it must not be used after the instrument is destroyed.
    return [this] { return nowMs(); };
}

std::int64_t Instrument::messageCount() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

void Instrument::setDialect(std::unique_ptr<Dialect> dialect)
{
    std::lock_guard lock(m_mutex);
    // The table is rebuilt, so no command from the previous dialect remains. Dialect commands go
    // in first so that they win over common commands with the same header.
    m_table = CommandTable();
    m_dialect = std::move(dialect);
    // The dialect's commands first: the first match wins.
    if (m_dialect) {
        m_dialect->addCommands(m_table);
    }
    if (!m_dialect || m_dialect->usesCommonCommands()) {
        addCommonCommands();
    }
}

void Instrument::addCommonCommands()
{
    m_table.add("*IDN?", [this](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(m_identity.reply());
        }
    });
    m_table.add("*CLS", [this](Call& c) {
        if (c.expect(0, 0)) {
            m_errors.clear();
            m_esr = 0;
        }
    });
    m_table.add("*RST", [this](Call& c) {
        // *RST resets only the dialect; the error queue and the ESR value stay.
        if (c.expect(0, 0) && m_dialect) {
            m_dialect->reset();
        }
    });
    m_table.add("*OPC", [](Call& c) { c.expect(0, 0); });
    m_table.add("*OPC?", [](Call& c) {
        if (c.expect(0, 0)) {
            c.reply("1");
        }
    });
    m_table.add("*ESR?", [this](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(num::sprintf("%d", m_esr).toLatin1());
            // Reading the event status register clears it.
            m_esr = 0;
        }
    });
    m_table.add("*STB?", [this](Call& c) {
        if (c.expect(0, 0)) {
            // The status byte is 4 while the error queue holds anything, and 0 otherwise.
            c.reply(num::sprintf("%d", m_errors.count() > 0 ? 4 : 0).toLatin1());
        }
    });
    m_table.add("SYSTem:ERRor[:NEXT]?", [this](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(m_errors.pop());
        }
    });
    m_table.add("SYSTem:ERRor:COUNt?", [this](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(num::sprintf("%d", m_errors.count()).toLatin1());
        }
    });
    m_table.add("SYSTem:VERSion?", [](Call& c) {
        if (c.expect(0, 0)) {
            c.reply("1999.0");
        }
    });
}

FaultPlan Instrument::faults() const
{
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void Instrument::setFaults(const FaultPlan& faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = faults;
    // The drop-after count starts from the number of messages seen when the plan is set.
    m_faultBase = m_messages;
}

void Instrument::raiseAlarm(int bits)
{
    std::lock_guard lock(m_mutex);
    if (m_dialect) {
        m_dialect->raiseAlarm(bits);
    }
}

// Called by handle with m_mutex held, so it does not lock. Each alarm fires once, when the time
// since construction reaches atMs, and is marked fired even without a dialect.
void Instrument::fireAlarms()
{
    const std::int64_t elapsed = elapsedMs();
    for (auto& alarm : m_faults.alarms) {
        if (!alarm.fired && elapsed >= alarm.atMs) {
            alarm.fired = true;
            if (m_dialect) {
                m_dialect->raiseAlarm(alarm.bits);
            }
        }
    }
}

bool Instrument::crEndsMessage() const
{
    std::lock_guard lock(m_mutex);
    return m_dialect && m_dialect->crEndsMessage();
}

void Instrument::reportOverflow()
{
    std::lock_guard lock(m_mutex);
    m_errors.push(scpi_error::kTooMuchData);
}

Instrument::Response Instrument::handle(const QByteArray& message)
{
    std::lock_guard lock(m_mutex);
    Response response;
    ++m_messages;
    // Alarms are checked only when a message arrives, so one falling due between messages shows at
    // the next message.
    fireAlarms();

    const QList<ScpiCommand> commands = m_dialect ? m_dialect->parse(message) : ScpiCommand::parseMessage(message);
    // dropOn is tested for every command before any runs, so a match drops the connection without
    // executing the message. The fault is then disabled, so it happens once.
    for (const ScpiCommand& cmd : commands) {
        if (m_faults.matches(m_faults.dropOn, cmd.text)) {
            m_faults.dropOn.enabled = false;
            response.drop = true;
            return response;
        }
    }

    QList<QByteArray> replies;
    bool silent = false;
    bool garbage = false;
    for (const ScpiCommand& cmd : commands) {
        // An empty command is a syntax error, and the rest of the message is skipped.
        if (cmd.nodes.isEmpty()) {
            m_errors.push(scpi_error::kSyntax);
            break;
        }
        bool refused = false;
        int afterwards = 0; // an error queued once the command ran
        // The first matching error entry decides. An answered entry lets the command run and
        // queues its code afterwards; any other entry refuses the command and ends the message.
        for (const auto& e : m_faults.errors) {
            if (FaultPlan::matches(e.pattern, cmd.text)) {
                if (e.answered) {
                    afterwards = e.code;
                } else {
                    m_errors.push(e.code);
                    refused = true;
                }
                break;
            }
        }
        if (refused) {
            break;
        }
        QList<int> suffixes;
        bool known = false;
        const CommandTable::Handler* handler = m_table.find(cmd, &suffixes, &known);
        // An unknown header queues -113 and skips the remaining commands.
        if (!handler) {
            m_errors.push(scpi_error::kUndefinedHeader);
            break;
        }
        Call call(cmd, suffixes);
        (*handler)(call);
        // A handler error ends the message, and an answered fault's code is then not queued.
        if (call.error() != 0) {
            m_errors.push(call.error());
            break;
        }
        if (cmd.query && call.replied()) {
            // Only queries that replied are collected. The first matching Reply entry's bytes
            // replace the real reply.
            const auto forced =
                std::find_if(m_faults.replies.cbegin(), m_faults.replies.cend(),
                             [&cmd](const FaultPlan::Reply& r) { return FaultPlan::matches(r.pattern, cmd.text); });
            replies.append(forced != m_faults.replies.cend() ? forced->bytes : call.replyText());
            // A single noReply match silences the whole message, and a single garbage match
            // replaces the whole joined reply.
            silent = silent || m_faults.matches(m_faults.noReply, cmd.text);
            garbage = garbage || m_faults.matches(m_faults.garbage, cmd.text);
        }
        if (afterwards != 0) {
            m_errors.push(afterwards);
        }
    }
    if (!replies.isEmpty() && !silent) {
        response.hasReply = true;
        // Replies are joined with ';', for example 1;0,"No error".
        response.reply = garbage ? FaultPlan::garbageReply() : replies.join(';');
    }
    // With dropAfterLines at 3 set after message 10, the drop comes with message 13. The count is
    // then zeroed, so the drop happens once, and any reply is still returned with it.
    if (m_faults.dropAfterLines > 0 && m_messages - m_faultBase >= m_faults.dropAfterLines) {
        m_faults.dropAfterLines = 0;
        response.drop = true;
    }
    return response;
}

} // namespace ivra::sim
