// Sheet fill and cell commit of a full sequence (a commit also rebuilds the
// graph and the step diagram), in milliseconds each.
#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "support/Figures.h"
#include "views/CDiagramCtl.h"
#include "views/DiagramFeed.h"
#include "views/GraphEditor.h"
#include "views/SheetEditor.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ivra;
using namespace ivra::views;

namespace {

// Host callbacks for both editors, all no-ops except imageDiagram. It hands out the one diagram
// control owned here, so that control's waveform cache lives for the whole benchmark.
struct Hosts final : SheetHost, GraphHost {
    CDiagramCtl diagram;
    void showCurrentCell(int, int, int, int) override {}
    void setTitle(const QString&) override {}
    void invalidate() override {}
    CDiagramCtl* imageDiagram() override { return &diagram; }
};

// A document of AC steps with the sheet and graph editors attached. Members are destroyed in
// reverse order, so the editors, declared last, go before the document, model and hosts they refer
// to.
struct Sequence {
    QTemporaryDir dir;
    ConfigSettings settings = ConfigSettings::defaults(MachineKind::Mox, QStringLiteral("/tmp/"));
    WaveMismatchList mismatches;
    std::unique_ptr<CMainDoc> doc;
    SheetModel model;
    Hosts hosts;
    std::unique_ptr<SheetEditor> sheet;
    std::unique_ptr<GraphEditor> graph;

    explicit Sequence(int steps, int userWaveSteps)
    {
        // The document reads the mode through ctx.settings, which points at this member, so the AC
        // column is in use from the start.
        settings.mode.bAc = 1;
        DocumentContext ctx;
        ctx.settings = &settings;
        ctx.mismatches = &mismatches;
        doc = std::make_unique<CMainDoc>(ctx);
        StepTable& t = doc->cells();
        for (int r = 0; r < steps; ++r) {
            // Column 1 cycles through 0.000, 1.500 … 9.000 every 7 rows. Column 3 alternates 0 and
            // 1.
            t.setCell(r, 1, num::sprintf("%.3f", (r % 7) * 1.5));
            t.setCell(r, 2, QStringLiteral("1.0000"));
            t.setCell(r, 3, r % 2 ? QStringLiteral("1") : QStringLiteral("0"));
            t.setCell(r, 6, QStringLiteral("0"));
            t.setCell(r, 7, QStringLiteral("1"));
            t.setCell(r, 8, QStringLiteral("0.000"));
            t.setCell(r, 12, QStringLiteral("0"));
            t.setCell(r, 13, QStringLiteral("1"));
            // The first userWaveSteps rows get 3 + r % 16 in column 10; with 16 such rows that is
            // 3 to 18. The other rows get 0.
            t.setCell(r, 10, r < userWaveSteps ? num::sprintf("%d", 3 + r % 16) : QStringLiteral("0"));
            t.setCell(r, 18, QStringLiteral("1"));
        }
        doc->setStepCount(steps);
        // Runs after setStepCount, so the cumulative times cover every row just filled.
        doc->UpdateCumulativeTimes(0);
        // A header line, then 1024 samples from -16384 (k = 0) up to 16352 (k = 1023) in steps of
        // 32. The same content is written to each of Slot1.mox to Slot16.mox.
        QStringList wave{QStringLiteral("0\tw")};
        for (int k = 0; k < 1024; ++k)
            wave << num::sprintf("%d", k * 32 - 16384);
        for (int slot = 1; slot <= 16; ++slot)
            text::writeLines(dir.filePath(num::sprintf("Slot%d.mox", slot)), wave);
        // The diagram finds the waveform of slot n as "Slotn" in the temporary directory.
        hosts.diagram.setUserWaveSource(dir.path(), [](int slot) { return num::sprintf("Slot%d", slot); });
        const ViewSettingsSource source = documentSettingsSource(*doc);
        sheet = std::make_unique<SheetEditor>(*doc, model, source, hosts);
        graph = std::make_unique<GraphEditor>(*doc, source, hosts, nullptr);
        // Attaching the editors lets document changes reach them, which is how a commit also
        // rebuilds the graph.
        doc->attachGridView(sheet.get());
        doc->attachGraphView(graph.get());
        // An 800 x 400 client rectangle gives the graph a laid-out plot before the benchmark
        // measures anything.
        graph->setClientRect(QRect(0, 0, 800, 400));
    }
};

void BM_FillSheet(benchmark::State& state)
{
    // With no rows using column 10 waveforms, this measures only the sheet fill.
    Sequence seq(static_cast<int>(state.range(0)), 0);
    for (auto _ : state)
        seq.sheet->FillSheet(0);
}
BENCHMARK(BM_FillSheet)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_CommitCell(benchmark::State& state)
{
    // Sixteen rows that use waveform files, so each rebuild after a commit has files it could
    // read.
    Sequence seq(static_cast<int>(state.range(0)), 16);
    seq.sheet->FillSheet(0);
    seq.graph->RefreshSequence(0);
    // Taken after the first fill and refresh, so the file_reads counter covers only reads caused
    // by the commits.
    const int readsBefore = seq.hosts.diagram.cache().readCount();
    int i = 0;
    for (auto _ : state) {
        seq.sheet->gridCellChanged(500, 2, 500, 2);
        seq.sheet->OpenCellEditor();
        // i starts at 1, so the commits alternate "5", "6", "5" …; every commit changes the cell,
        // and none is a no-op.
        seq.sheet->CommitEdit(++i % 2 ? QStringLiteral("5") : QStringLiteral("6"));
    }
    // Unchanged waveform files are not read again by the rebuilds of the commits.
    state.counters["file_reads"] = seq.hosts.diagram.cache().readCount() - readsBefore;
}
BENCHMARK(BM_CommitCell)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The Qt application object must exist before the editors and documents the benchmarks create.
    QCoreApplication app(argc, argv);
    return ivra::bench::runAndReport(
        argc, argv, {},
        {{"views_fill_sheet_1024_ms", "BM_FillSheet/1024"}, {"views_commit_cell_1024_ms", "BM_CommitCell/1024"}});
}
namespace {
// Feeds the diagram straight from the cells, leaving out the sheet and the rest of a commit.
void BM_FeedDiagram(benchmark::State& state)
{
    Sequence seq(1024, 16);
    const ViewSettings s = seq.sheet->settings();
    for (auto _ : state)
        feedDiagram(seq.hosts.diagram, seq.doc->cells(), s, DiagramVariant::Graph);
}
BENCHMARK(BM_FeedDiagram)->Unit(benchmark::kMicrosecond);
void BM_RebuildChart(benchmark::State& state)
{
    // Rebuilds the whole chart from the document on each iteration.
    Sequence seq(1024, 16);
    for (auto _ : state)
        seq.graph->RebuildChart(0, false);
}
BENCHMARK(BM_RebuildChart)->Unit(benchmark::kMicrosecond);
void BM_Layout(benchmark::State& state)
{
    Sequence seq(1024, 16);
    // One rebuild first, so every iteration measures only the relayout for the same size.
    seq.graph->RebuildChart(0, false);
    for (auto _ : state)
        seq.graph->setClientRect(QRect(0, 0, 800, 400));
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);
} // namespace
