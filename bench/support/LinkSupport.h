#pragma once
// What the benchmarks that talk to the simulated instrument share: a notifier
// that counts the messages a run shows (a run that shows one has failed) and
// the bare request/reply round trip on a plain socket that driver exchanges
// are measured against.

#include "platform/Notifier.h"

#include <QByteArray>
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

} // namespace ivra::bench
