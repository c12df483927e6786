// The transfer as F8 runs it: a 1024-step AC sequence written through the
// transfer logic (checks, ramp split, confirmation off, progress and message
// pump) and read back into a new document, over raw TCP to the simulated
// instrument; against the same transcript replayed from a bare socket on the
// same connections, each query waiting for its reply and each command not.

#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "settings/MoxTransfer.h"
#include "support/Figures.h"
#include "support/LinkSupport.h"
#include "support/LoopbackMox.h"
#include "support/MoxBenchProgram.h"
#include "support/TranscriptSession.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

using namespace ivra;

// The dialog's side: the progress is dropped, the pump handles what waits.
class PumpingView final : public TransferView {
public:
    void transferStarted(int) override {}
    void transferEnded() override {}
    void showStatus(int) override {}
    void showStatusText(const QString&) override {}
    void showDetail(const QString&) override {}
    void restartProgress(int) override {}
    void setPosition(int) override {}
    void pump() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
};

struct Bench : ivra::bench::LoopbackMox {
    Bench()
    {
        config.mode = ivra::bench::everyColumn();
        config.environment.bSeqMsg = 0;
        document = makeDocument();
        document->cells() = ivra::bench::acProgram1024();
        host.closeDocuments = [this] {
            readBack.reset();
            return true;
        };
        host.createDocument = [this] {
            readBack = makeDocument();
            return readBack.get();
        };
        host.showDocument = [](CMainDoc&) {};
    }

    std::unique_ptr<CMainDoc> makeDocument()
    {
        DocumentContext context;
        context.settings = &config;
        context.mismatches = &mismatches;
        context.postCommand = [](int) {};
        context.setActiveSeqDoc = [](CMainDoc*) {};
        return std::make_unique<CMainDoc>(context);
    }

    // One write and read-back; false when either failed.
    bool transfer()
    {
        return logic.Write(*document, 1, 0, 1, view) == TransferOutcome::Done &&
               logic.Read(host, 1, view) == TransferOutcome::Done && readBack && readBack->stepCount() == 1024;
    }

    QList<ivra::bench::ReplaySession> takeSessions() { return ivra::bench::takeSessions(simulator->transcript()); }

    ConfigSettings config;
    WaveMismatchList mismatches;
    PreparedRun prepared;
    MoxTransfer logic{config, mox, mox, prepared};
    PumpingView view;
    DocumentHost host;
    std::unique_ptr<CMainDoc> document;
    std::unique_ptr<CMainDoc> readBack;
    QList<ivra::bench::ReplaySession> sessions;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench bench;
    // A first transfer checks the identity; the next one is the transcript.
    if (!bench.transfer()) {
        std::fprintf(stderr, "the first transfer failed\n");
        return 1;
    }
    bench.simulator->transcript().clear();
    if (bench.logic.Write(*bench.document, 1, 0, 1, bench.view) != TransferOutcome::Done) {
        return 1;
    }
    bench.sessions << bench.takeSessions();
    if (bench.logic.Read(bench.host, 1, bench.view) != TransferOutcome::Done) {
        return 1;
    }
    bench.sessions << bench.takeSessions();
    const int lines = ivra::bench::lineCount(bench.sessions);
    const int expected = ivra::bench::expectedLines(bench.document->cells(), false);
    ivra::bench::reportLines("transfer", lines, expected, "settings_transfer_1024_line_difference");

    ivra::bench::measureInterleaved(bench.simulator->tcpPort(), bench.sessions,
                                    {{"settings_transfer_1024_vs_bare_replay", [&bench] { return bench.transfer(); }}});
    const int result = ivra::bench::reportValues();
    std::fprintf(stderr, "messages shown: %d\n", bench.notifier.count);
    return result;
}
