#pragma once
// A simulator's transcript as the sessions the bare socket replays: what the
// instrument received, each message marked as a query when a reply followed
// it, one session per connection the driver opened.

#include "instrument-sim/Transcript.h"
#include "support/Figures.h"
#include "support/LinkSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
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

// Runs one transfer per benchmark iteration; the first that fails ends the
// run with "transfer failed".
inline void measureTransfers(benchmark::State& state, const std::function<bool()>& transfer)
{
    for (auto _ : state) {
        if (!transfer()) {
            state.SkipWithError("transfer failed");
            return;
        }
    }
}

// Prints "<what>: <lines> lines, <expected> by the algorithm" and adds their
// difference as the figure.
inline void reportLines(const char* what, int lines, int expected, const std::string& figure)
{
    std::fprintf(stderr, "%s: %d lines, %d by the algorithm\n", what, lines, expected);
    addValue(figure, double(lines - expected));
}

// A transfer benchmark against BM_BareReplay, the sessions replayed to the
// simulator on the port. Registers BM_BareReplay (three iterations, in
// milliseconds; the transfer benchmarks are registered by the caller), runs
// everything and reports each ratio: its figure and the transfer run's name,
// measured against "BM_BareReplay/iterations:3".
inline int runAgainstBareReplay(int argc, char** argv, quint16 port, const QList<ReplaySession>& sessions,
                                const std::vector<std::pair<std::string, std::string>>& figureAndRun)
{
    benchmark::RegisterBenchmark("BM_BareReplay",
                                 [port, &sessions](benchmark::State& state) { replaySessions(state, port, sessions); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    std::vector<Ratio> ratios;
    for (const auto& [figure, run] : figureAndRun) {
        ratios.push_back({figure, run, "BM_BareReplay/iterations:3"});
    }
    return runAndReport(argc, argv, ratios);
}

} // namespace ivra::bench
