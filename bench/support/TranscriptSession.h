#pragma once
// A simulator's transcript as the sessions the bare socket replays: what the
// instrument received, each message marked as a query when a reply followed
// it, one session per connection the driver opened.

#include "instrument-sim/Transcript.h"
#include "support/Figures.h"
#include "support/LinkSupport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

// Prints "<what>: <lines> lines, <expected> by the algorithm" and adds their
// difference as the figure.
inline void reportLines(const char* what, int lines, int expected, const std::string& figure)
{
    std::fprintf(stderr, "%s: %d lines, %d by the algorithm\n", what, lines, expected);
    addValue(figure, double(lines - expected));
}

// A transfer measured against the bare replay of its transcript.
struct Contender {
    std::string figure; // e.g. "mox_write_read_1024_vs_bare_replay"
    std::function<bool()> transfer;
};

// Measures each contender against the sessions replayed on a bare socket to
// the simulator on the port, interleaved so that a change of the machine's
// load cannot make the ratio: in each round, for each contender in turn, one
// bare replay, then one transfer, all with the processors' wake-up latency
// held (WakeLatencyHold). The figure is the ratio of the fastest transfer to
// the fastest replay; each run's times go to stderr. False when a transfer or
// a replay failed (the figure then says "missing").
inline bool measureInterleaved(quint16 port, const QList<ReplaySession>& sessions,
                               const std::vector<Contender>& contenders, int rounds = 15)
{
    const WakeLatencyHold awake;
    bool ok = true;
    for (const Contender& c : contenders) {
        std::vector<double> floor;
        std::vector<double> program;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            const bool replayed = replayOnce(port, sessions);
            floor.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            const bool transferred = c.transfer();
            program.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!replayed || !transferred) {
                std::fprintf(stderr, "%s: %s failed\n", c.figure.c_str(), replayed ? "the transfer" : "the replay");
                std::printf("IVRA_FIGURE %s: missing\n", c.figure.c_str());
                ok = false;
                break;
            }
        }
        if (floor.size() < size_t(rounds)) {
            continue;
        }
        const auto [floorMin, floorMax] = std::minmax_element(floor.begin(), floor.end());
        const auto [programMin, programMax] = std::minmax_element(program.begin(), program.end());
        std::fprintf(stderr, "%s: %d rounds, transfer %.1f to %.1f ms, bare replay %.1f to %.1f ms\n", c.figure.c_str(),
                     rounds, *programMin, *programMax, *floorMin, *floorMax);
        for (int round = 0; round < rounds; ++round) {
            std::fprintf(stderr, "  round %d: bare replay %.1f ms, transfer %.1f ms\n", round + 1, floor[size_t(round)],
                         program[size_t(round)]);
        }
        addValue(c.figure, *programMin / *floorMin);
    }
    return ok;
}

} // namespace ivra::bench
