#pragma once
// Faults the simulated instrument can be told to show. A command pattern
// matches a command whose text (upper case, blanks collapsed) equals it or
// begins with it followed by a character that cannot continue a word:
// "OUTP" matches "OUTP 0" and "OUTP?", "PROG:EDIT:STEP:SEL 50" matches that
// step only, not step 500. An empty pattern matches every command.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace ivra::sim {

struct FaultPlan {
    struct Match {
        bool enabled = false;
        QByteArray pattern; // empty: every command
    };
    struct CommandError {
        QByteArray pattern;
        int code = -200;       // "Execution error"
        bool answered = false; // the command still runs (a query answers), then the error is queued
    };
    struct Alarm {
        std::int64_t atMs = 0; // after the simulator started, on its clock
        int bits = 0;          // questionable-status bits to raise
        bool fired = false;
    };

    Match noReply;              // queries that match are answered with nothing
    Match garbage;              // replies to matching queries are replaced by garbage
    Match dropOn;               // the connection drops when a matching command arrives
    int dropAfterLines = 0;     // > 0: the connection drops after this many messages (once)
    QList<CommandError> errors; // matching commands are refused with the code
    struct Reply {
        QByteArray pattern;
        QByteArray bytes; // sent instead of the real reply (terminator added)
    };
    QList<Reply> replies; // matching queries get these bytes: short blocks, odd values ...
    QList<Alarm> alarms;

    static QByteArray normalise(const QByteArray& text);
    static bool matches(const QByteArray& pattern, const QByteArray& commandText);
    bool matches(const Match& m, const QByteArray& commandText) const
    {
        return m.enabled && matches(m.pattern, commandText);
    }

    // The bytes sent in place of a reply by the garbage fault: no number, no
    // SCPI form, and bytes that are not text.
    static QByteArray garbageReply();
};

} // namespace ivra::sim
