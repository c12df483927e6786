// Writing a full memory of 1024 steps into a simulated Duv3w load and reading
// it back over raw TCP, against the same lines replayed on a plain socket to
// the same simulator (a query waits for its reply, a command does not). The
// 60 ms pauses the instrument needs around each step line are counted, not
// slept: they are the instrument's time, reported as a figure of their own.

#include "instrument-sim/Simulator.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "support/Figures.h"
#include "support/LinkSupport.h"
#include "support/TranscriptSession.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>

namespace {

using namespace ivra;

constexpr int kSteps = 1024;

// The system clock, except that a pause is only counted.
class CountingClock final : public Clock {
public:
    QDateTime now() const override { return m_system.now(); }
    std::int64_t monotonicMs() const override { return m_system.monotonicMs(); }
    void sleepMs(int ms) override { m_paused += ms; }
    std::int64_t pausedMs() const { return m_paused.load(); }

private:
    SystemClock m_system;
    std::atomic<std::int64_t> m_paused{0};
};

// A CC sequence in seconds; every third step a ramp.
StepTable fullMemory()
{
    StepTable t;
    for (int r = 0; r < kSteps; ++r) {
        t.setCell(r, 1, num::fixed((r % 50) * 0.1, 3));
        t.setCell(r, 2, num::fixed(0.5 + (r % 7) * 0.25, 4));
        t.setCell(r, 3, r % 3 == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        t.setCell(r, 6, QStringLiteral("0"));
        t.setCell(r, 7, QStringLiteral("1"));
    }
    t.setStepCount(kSteps);
    return t;
}

ConfigSettings settings()
{
    ConfigSettings c;
    c.mode.Mode = 1;
    c.mode.Unit = 1;
    c.mode.Repeat = 1;
    c.series.SeqMode = 0;
    c.transfer.WriteProgNo = c.transfer.ReadProgNo = 1;
    c.iface.Interface = 2;
    return c;
}

// The lines the writer and the reader send, by their algorithms: the write's
// identity, "NEWSEQ", "SEQUENCE", its error query and "PROGRAM", then a step
// line and an error query per step; the read's identity, mode query, header
// query and "PROGRAM", then one step query per step (a full memory needs no
// query for the end).
int expectedLines()
{
    return 5 + 2 * kSteps + 4 + kSteps;
}

struct Bench {
    Bench()
    {
        Notifier::setInstance(&notifier);
        Clock::setInstance(&clock);
        sim::SimulatorOptions options;
        options.dialect = QStringLiteral("legacy");
        options.identity.model = QStringLiteral("DUV300-3W");
        options.tcpPort = 0;
        simulator = std::make_unique<sim::Simulator>(options);
        simulator->start();
        visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(simulator->tcpPort())));
    }
    ~Bench()
    {
        simulator->stop();
        Clock::setInstance(nullptr);
    }
    ivra::bench::CountingNotifier notifier;
    CountingClock clock;
    std::unique_ptr<sim::Simulator> simulator;
    CVisaUsb visa;
    TransportDriverLink link{visa};
    CDuv duv{link};
    StepTable table = fullMemory();
    ConfigSettings config = settings();
    QList<ivra::bench::ReplaySession> sessions;

    QList<ivra::bench::ReplaySession> takeSessions() { return ivra::bench::takeSessions(simulator->transcript()); }
};

bool write(Bench& b)
{
    return b.duv.WriteProgram(stepsOf(b.table), b.config, nullptr) == 1;
}

bool read(Bench& b)
{
    ProgramReadBack back;
    return b.duv.ReadProgram(b.config, back) == 1 && back.stepCount == kSteps;
}

bool transfer(Bench& b)
{
    return write(b) && read(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench bench;
    // One transfer first: its transcript, a session for each connection the
    // driver opens and closes, is what the bare socket replays.
    bench.simulator->transcript().clear();
    const std::int64_t pausedBefore = bench.clock.pausedMs();
    bool ok = write(bench);
    ok = ok && read(bench);
    bench.sessions = bench.takeSessions();
    const std::int64_t pausedMs = bench.clock.pausedMs() - pausedBefore;
    const int lines = ivra::bench::lineCount(bench.sessions);
    ivra::bench::reportLines(ok ? "first transfer done" : "first transfer FAILED", lines, expectedLines(),
                             "legacy_write_read_1024_line_difference");

    ivra::bench::addValue("legacy_write_read_1024_instrument_pauses_seconds", double(pausedMs) / 1000.0);
    ivra::bench::measureInterleaved(bench.simulator->tcpPort(), bench.sessions,
                                    {{"legacy_write_read_1024_vs_bare_replay", [&bench] { return transfer(bench); }}});
    const int result = ivra::bench::reportValues();
    std::fprintf(stderr, "messages shown: %d\n", bench.notifier.count);
    return result;
}
