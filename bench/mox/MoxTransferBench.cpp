// Writing a 1024-step AC program and reading it back over raw TCP to the
// simulated instrument, against the same transcript replayed from a bare
// socket to the same simulator: every line written as the driver writes it,
// a reply awaited only after a query, one connection for each the driver
// opened. The same transfer again with the window-keeping pump installed,
// as the program's user-interface thread runs it: each read then waits on the
// link's helper thread.

#include "platform/WaitPump.h"
#include "support/Figures.h"
#include "support/LinkSupport.h"
#include "support/LoopbackMox.h"
#include "support/MoxBenchProgram.h"
#include "support/TranscriptSession.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using namespace ivra;

struct Bench : ivra::bench::LoopbackMox {
    StepTable table = ivra::bench::acProgram1024();
    int lines = 0;
    qint64 wireBytes = 0;
    QList<ivra::bench::ReplaySession> sessions;
};

// One timed transfer: the program written and read back; with painting, as
// the user-interface thread runs it, with the window-keeping pump installed.
bool writeRead(Bench& b, bool painting)
{
    if (painting) {
        WaitPump::install(
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers); });
    }
    TransferSettings transfer;
    transfer.AllDel = 0;
    b.simulator->transcript().clear();
    ProgramReadBack read;
    const bool ok = b.mox.WriteProgram(stepsOf(b.table), ivra::bench::everyColumn(), transfer, nullptr) &&
                    b.mox.ReadProgram(1, ivra::bench::everyColumn(), read) && read.stepCount == 1024;
    b.lines = b.simulator->transcript().received().size();
    WaitPump::install({});
    return ok;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench bench;
    // One transfer first: the identity check, and the line count to compare.
    bench.simulator->transcript().clear();
    {
        TransferSettings transfer;
        transfer.AllDel = 0;
        ProgramReadBack read;
        bench.mox.WriteProgram(stepsOf(bench.table), ivra::bench::everyColumn(), transfer, nullptr);
        bench.mox.ReadProgram(1, ivra::bench::everyColumn(), read);
    }
    const int firstLines = bench.simulator->transcript().received().size();
    bench.wireBytes = serialBytes(bench.simulator->transcript());
    const int lines = ivra::bench::expectedLines(bench.table, false);
    ivra::bench::reportLines("first transfer", firstLines, ivra::bench::expectedLines(bench.table, true),
                             "mox_write_read_1024_line_difference");
    // A timed transfer's transcript (the identity already checked) is what
    // the bare socket replays.
    {
        TransferSettings transfer;
        transfer.AllDel = 0;
        ProgramReadBack read;
        bench.simulator->transcript().clear();
        bench.mox.WriteProgram(stepsOf(bench.table), ivra::bench::everyColumn(), transfer, nullptr);
        bench.mox.ReadProgram(1, ivra::bench::everyColumn(), read);
        bench.sessions = ivra::bench::takeSessions(bench.simulator->transcript());
    }
    int queries = 0;
    for (const ivra::bench::ReplaySession& session : bench.sessions) {
        for (const ivra::bench::ReplayLine& line : session) {
            queries += line.query ? 1 : 0;
        }
    }
    std::fprintf(stderr, "replayed: %d lines (%d queries) on %d connections\n", ivra::bench::lineCount(bench.sessions),
                 queries, int(bench.sessions.size()));

    ivra::bench::addValue("mox_write_read_1024_replay_line_difference",
                          double(ivra::bench::lineCount(bench.sessions) - lines));
    // 8N1: ten bits a byte.
    ivra::bench::addValue("mox_write_read_1024_wire_seconds_19200", double(bench.wireBytes) * 10.0 / 19200.0);
    ivra::bench::measureInterleaved(
        bench.simulator->tcpPort(), bench.sessions,
        {{"mox_write_read_1024_vs_bare_replay", [&bench] { return writeRead(bench, false); }},
         {"mox_write_read_1024_painting_vs_bare_replay", [&bench] { return writeRead(bench, true); }}});
    const int result = ivra::bench::reportValues();
    std::fprintf(stderr, "lines in a timed transfer: %d (algorithm %d); serial bytes %lld; messages %d\n", bench.lines,
                 lines, static_cast<long long>(bench.wireBytes), bench.notifier.count);
    return result;
}
