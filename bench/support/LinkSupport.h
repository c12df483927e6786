#pragma once
// What the benchmarks that talk to the simulated instrument share: a notifier
// that counts the messages a run shows (a run that shows one has failed) and
// the bare request/reply round trip on a plain socket that driver exchanges
// are measured against.

#include "platform/Notifier.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace ivra::bench {

// Prints every message to stderr and counts it; answers with the default.
class CountingNotifier final : public Notifier {
public:
    MessageAnswer show(const QString& text, MessageIcon, MessageButtons, MessageAnswer answer) override;
    int count = 0;
};

// Connects to 127.0.0.1:port and, in every benchmark iteration, sends
// `request` (LF-terminated) `perIteration` times, each time reading up to the
// reply's LF. Marks the run as failed when the connection or a reply does not
// come within 3 s.
void bareRoundTrips(benchmark::State& state, quint16 port, const QByteArray& request, int perIteration);

// One message of a recorded exchange: a query waits for its reply line, a
// command does not.
struct ReplayLine {
    QByteArray line; // without terminator
    bool query = false;
};
// A connection's worth of messages, as a driver opens and closes its link.
using ReplaySession = QList<ReplayLine>;

// While it lives, asks the kernel to keep the processors out of their idle
// states (a PM QoS request of 0 µs on /dev/cpu_dma_latency): an idle
// processor that halts takes tens of microseconds to wake for each reply,
// and a machine that is idle one moment and busy the next would otherwise
// time one exchange pattern twice as slow as the same pattern a moment
// later. Says on stderr when the request cannot be made.
class WakeLatencyHold {
public:
    WakeLatencyHold();
    ~WakeLatencyHold();
    WakeLatencyHold(const WakeLatencyHold&) = delete;
    WakeLatencyHold& operator=(const WakeLatencyHold&) = delete;

private:
    int m_fd = -1;
};

// Replays each session on a connection of its own to 127.0.0.1:port, with
// the socket used as the program's raw-socket link uses it (no event loop,
// no delay, closed by abort): every line written on its own (LF-terminated)
// and, for a query, its reply read up to the LF. False when a connection or
// a reply does not come within 3 s.
bool replayOnce(quint16 port, const QList<ReplaySession>& sessions);

} // namespace ivra::bench
