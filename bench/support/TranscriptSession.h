#pragma once
// A simulator's transcript as the sessions the bare socket replays: what the
// instrument received, each message marked as a query when a reply followed
// it, one session per connection the driver opened.

#include "instrument-sim/Transcript.h"
#include "support/LinkSupport.h"

namespace ivra::bench {

// The sessions since the transcript was last cleared; the transcript is
// cleared for the next ones.
inline QList<ReplaySession> takeSessions(sim::Transcript& transcript)
{
    QList<ReplaySession> sessions;
    for (const sim::TranscriptEntry& e : transcript.entries()) {
        if (e.direction == sim::TranscriptEntry::Direction::Event && e.bytes.startsWith("connected")) {
            sessions << ReplaySession();
        } else if (e.direction == sim::TranscriptEntry::Direction::Received) {
            if (sessions.isEmpty()) {
                sessions << ReplaySession();
            }
            sessions.last() << ReplayLine{e.text(), false};
        } else if (e.direction == sim::TranscriptEntry::Direction::Sent && !sessions.isEmpty() &&
                   !sessions.last().isEmpty()) {
            sessions.last().last().query = true;
        }
    }
    transcript.clear();
    return sessions;
}

// The lines of all sessions.
inline int lineCount(const QList<ReplaySession>& sessions)
{
    int lines = 0;
    for (const ReplaySession& session : sessions) {
        lines += int(session.size());
    }
    return lines;
}

} // namespace ivra::bench
