// Writing a 1024-step AC program and reading it back over raw TCP to the
// simulated instrument, against as many bare request/reply round trips on a
// plain socket to the same simulator.

#include "instrument-sim/Simulator.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "instrument/mox/CMox.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "support/Figures.h"
#include "support/LinkSupport.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace ivra;

// Every step AC with swept amplitude and frequency; every third a ramp,
// every nineteenth a square wave.
StepTable acProgram()
{
    StepTable t;
    for (int r = 0; r < 1024; ++r) {
        t.setCell(r, 1, num::fixed((r % 40) * 0.25, 3));
        t.setCell(r, 2, num::fixed(0.1 * (1 + r % 20), 4));
        t.setCell(r, 3, r % 3 == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        t.setCell(r, 4, QStringLiteral("50.00"));
        t.setCell(r, 5, QStringLiteral("0"));
        t.setCell(r, 6, QStringLiteral("0"));
        t.setCell(r, 7, QStringLiteral("1"));
        t.setCell(r, 8, QStringLiteral("0.000"));
        t.setCell(r, 10, num::format("%d", {r % 19}));
        t.setCell(r, 12, QStringLiteral("0"));
        t.setCell(r, 13, QStringLiteral("1"));
        t.setCell(r, 14, QStringLiteral("0.10"));
        t.setCell(r, 15, QStringLiteral("0.50"));
        t.setCell(r, 16, QStringLiteral("0"));
        t.setCell(r, 17, QStringLiteral("50.0"));
        t.setCell(r, 19, QStringLiteral("60.00"));
    }
    t.setStepCount(1024);
    return t;
}

MoxModeSettings everyColumn()
{
    MoxModeSettings m;
    m.bRamp = m.bOut = m.bTrig = m.bPause = m.bAc = m.bAmp = m.bFreq = m.bPhase = m.bDuty = 1;
    return m;
}

// The number of lines the write and the read-back send, counted from the
// sequence by the writer's and the reader's algorithms.
int expectedLines(const StepTable& t, bool identityPending)
{
    int lines = (identityPending ? 1 : 0) + 2; // "*IDN?" (the first check only), "*CLS" for the write and the read
    lines += 2 + 2 + 1 + 4;                    // responses, select and delete, free count, polarity/mode/title/loop
    lines += 5;                                // read: select, polarity, mode, loop, count
    for (int r = 0; r < t.stepCount(); ++r) {
        const bool ramp = t.integer(r, 3) == 1;
        const bool square = t.integer(r, 10) == 2;
        lines += 6 + (ramp ? 1 : 0) + 6 + (square ? 1 : 0) + 1; // write: step, AC lines, error query
        lines += 13;                                            // read: both sweeps asked
    }
    return lines;
}

struct Bench {
    Bench()
    {
        Notifier::setInstance(&notifier);
        sim::SimulatorOptions options;
        options.tcpPort = 0;
        simulator = std::make_unique<sim::Simulator>(options);
        simulator->start();
        visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(simulator->tcpPort())));
    }
    ivra::bench::CountingNotifier notifier;
    std::unique_ptr<sim::Simulator> simulator;
    CVisaUsb visa;
    TransportDriverLink link{visa};
    CMox mox{link};
    StepTable table = acProgram();
    int lines = 0;
    qint64 wireBytes = 0;
};

Bench* g_bench = nullptr;

void BM_MoxWriteRead1024(benchmark::State& state)
{
    Bench& b = *g_bench;
    TransferSettings transfer;
    transfer.AllDel = 0;
    for (auto _ : state) {
        b.simulator->transcript().clear();
        ProgramReadBack read;
        if (!b.mox.WriteProgram(stepsOf(b.table), everyColumn(), transfer, nullptr) ||
            !b.mox.ReadProgram(1, everyColumn(), read) || read.stepCount != 1024) {
            state.SkipWithError("transfer failed");
            return;
        }
    }
    b.lines = b.simulator->transcript().received().size();
}

// The bytes of the transcript as a serial link carries them: each reply
// ends with CR LF instead of LF.
qint64 serialBytes(const sim::Transcript& transcript)
{
    qint64 bytes = 0;
    for (const sim::TranscriptEntry& e : transcript.entries()) {
        if (e.direction == sim::TranscriptEntry::Direction::Received) {
            bytes += e.bytes.size();
        } else if (e.direction == sim::TranscriptEntry::Direction::Sent) {
            bytes += e.bytes.size() + 1;
        }
    }
    return bytes;
}

void BM_BareRoundTrips(benchmark::State& state)
{
    ivra::bench::bareRoundTrips(state, g_bench->simulator->tcpPort(), "SYST:ERR?\n", int(state.range(0)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench bench;
    g_bench = &bench;
    // One transfer first: the identity check, and the line count to compare.
    bench.simulator->transcript().clear();
    {
        TransferSettings transfer;
        transfer.AllDel = 0;
        ProgramReadBack read;
        bench.mox.WriteProgram(stepsOf(bench.table), everyColumn(), transfer, nullptr);
        bench.mox.ReadProgram(1, everyColumn(), read);
    }
    const int firstLines = bench.simulator->transcript().received().size();
    bench.wireBytes = serialBytes(bench.simulator->transcript());
    const int lines = expectedLines(bench.table, false);
    std::fprintf(stderr, "first transfer: %d lines, %d by the algorithm\n", firstLines,
                 expectedLines(bench.table, true));

    benchmark::RegisterBenchmark("BM_MoxWriteRead1024", BM_MoxWriteRead1024)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_BareRoundTrips", BM_BareRoundTrips)
        ->Arg(lines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    const std::string bare = "BM_BareRoundTrips/" + std::to_string(lines) + "/iterations:3";
    ivra::bench::addValue("mox_write_read_1024_line_difference", double(firstLines - expectedLines(bench.table, true)));
    // 8N1: ten bits a byte.
    ivra::bench::addValue("mox_write_read_1024_wire_seconds_19200", double(bench.wireBytes) * 10.0 / 19200.0);
    const int result = ivra::bench::runAndReport(
        argc, argv, {{"mox_write_read_1024_vs_bare_round_trips", "BM_MoxWriteRead1024/iterations:3", bare}});
    std::fprintf(stderr, "lines in a timed transfer: %d (algorithm %d); serial bytes %lld; messages %d\n", bench.lines,
                 lines, static_cast<long long>(bench.wireBytes), bench.notifier.count);
    bench.simulator->stop();
    return result;
}
