#pragma once
// A simulator's transcript as a session the bare socket replays: what the
// instrument received, each message marked as a query when a reply followed
// it.

#include "instrument-sim/Transcript.h"
#include "support/LinkSupport.h"

namespace ivra::bench {

// The session since the transcript was last cleared; the transcript is
// cleared for the next one.
inline ReplaySession takeSession(sim::Transcript& transcript)
{
    ReplaySession session;
    for (const sim::TranscriptEntry& e : transcript.entries()) {
        if (e.direction == sim::TranscriptEntry::Direction::Received) {
            session << ReplayLine{e.text(), false};
        } else if (e.direction == sim::TranscriptEntry::Direction::Sent && !session.isEmpty()) {
            session.last().query = true;
        }
    }
    transcript.clear();
    return session;
}

} // namespace ivra::bench
