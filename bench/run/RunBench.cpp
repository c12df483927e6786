// Cost of one monitor sample of a run (the two replies read as the driver
// reads them, the record made and written through to the file, the point
// appended to the monitor graph) against a bare append-and-flush of the same
// line to a file in the same folder; and the monitor graph's repaint inside
// the run dialog with 2 x 1,000,000 points against 2 x 1,000.
#include "charts/ChartEnvironment.h"
#include "charts/MonGraph.h"
#include "charts/gui/CPicMonCtl.h"
#include "config/ConfigSettings.h"
#include "instrument/exchange/DriverExchange.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/RunRole.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "run/MonitorColumns.h"
#include "run/MonitorFileName.h"
#include "run/MonitorFileWriter.h"
#include "run/MonitorGraphFeed.h"
#include "run/gui/CSeqRunDlg1.h"
#include "support/Figures.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

using namespace ivra;

namespace {

// Replies as the instrument sends them, and the values they hold.
struct Replies {
    std::array<QString, 1024> volt;
    std::array<QString, 1024> curr;
    Replies()
    {
        for (int i = 0; i < 1024; ++i) {
            const double v = 10.0 * std::sin(i * 0.01) + i * 1e-4;
            volt[static_cast<std::size_t>(i)] = num::sprintf("%.6E", v);
            curr[static_cast<std::size_t>(i)] = num::sprintf("%.6E", v / 10.0);
        }
    }
};

const Replies& replies()
{
    static const Replies r;
    return r;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// One sample: parse, record, write through, graph.
void BM_Sample(benchmark::State& state)
{
    MonGraph graph;
    graph.SetSampledTraces(1, 1, 0);
    graph.LoadSettings({0, 0, 800, 400}, 0);
    MonitorGraphFeed feed(graph);
    feed.clear();
    MonitorFileWriter writer;
    const MonitorColumns columns({MC_TIME, MC_VOLT, MC_CURR}, {MC_TIME, MC_VOLT, MC_CURR}, 0);
    MonitorFileWriter::Options o;
    o.folder = folder().path();
    o.name = QStringLiteral("CV_B_sample.txt");
    o.separator = QStringLiteral(",");
    o.header = columns.titles();
    if (!writer.open(o)) {
        state.SkipWithError("no file");
        return;
    }
    std::int64_t ms = 0;
    int k = 0;
    QString volt;
    QString curr;
    for (auto _ : state) {
        const std::size_t i = static_cast<std::size_t>(k & 1023);
        double v = 0.0;
        double c = 0.0;
        DriverExchange::readNumber(replies().volt[i], v);
        DriverExchange::readNumber(replies().curr[i], c);
        volt = num::fixed(v, 3);
        curr = num::fixed(c, 3);
        ms += 500;
        writer.append(columns, {monitorTimeText(ms, 0), volt, curr, QString()});
        RunSample s;
        s.index = k++;
        s.values = {num::toDouble(curr), num::toDouble(volt), 0.0};
        s.elapsedMs = ms;
        s.graphTime = static_cast<double>(ms) / 1000.0;
        feed.add(s);
    }
    writer.finish();
}
BENCHMARK(BM_Sample)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: the same line appended to a file and flushed.
void BM_AppendFlush(benchmark::State& state)
{
    QFile file(folder().filePath(QStringLiteral("plain.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        state.SkipWithError("no file");
        return;
    }
    const QByteArray line = *text::encodeCp932(QStringLiteral("1234.500,-9.876,-0.988\r\n"));
    for (auto _ : state) {
        file.write(line);
        file.flush();
    }
}
BENCHMARK(BM_AppendFlush)->Repetitions(5)->ReportAggregatesOnly(true);

// A run role that never runs: the dialog only hosts the graph here.
class Idle final : public RunRole, public CommandRole {
public:
    int Run(QString&, QString&, int, int, int, int, int, const ConfigSettings&) override { return 0; }
    int PollStatus(QString&, QString&, QString&, int&, const RunSettings&) override { return 0; }
    int Continue() override { return 0; }
    int Stop(int&, const RunSettings&) override { return 0; }
    int OutputOff() override { return 0; }
    int Measure(QString&, QString&, int, int, const MonitorSettings&) override { return 0; }
    int SendCommand(const QString&, QString&, int, int) override { return 0; }
    int CheckIdentity() override { return 0; }
    void ResetIdentity() override {}
};

struct HostedGraph {
    ConfigSettings config;
    Idle role;
    CSeqRunDlg1 dialog{RunDevice{role, role, [] {}}, config, nullptr, 0};
    QImage image{800, 420, QImage::Format_RGB32};

    explicit HostedGraph(int samples)
    {
        dialog.resize(1000, 520);
        dialog.m_nRunTab = 1;
        dialog.OnInitDialog();
        CPicMonCtl& g = dialog.monitorGraph();
        g.SetMaxCount(2000000);
        // Normal mode: the time axis stretches from 0, so every point of the
        // run stays on the plot.
        g.settings.RollMode = 1;
        g.settings.Scroll = 0;
        dialog.tracesCleared();
        std::uint32_t noise = 12345;
        for (int k = 0; k < samples; ++k) {
            noise = noise * 1664525u + 1013904223u;
            const double v =
                std::round((std::sin(k * 12.0 / samples * 3.14159) + (noise >> 8) / 1.6e9) * 1000.0) / 1000.0;
            RunSample s;
            s.index = k;
            s.elapsedMs = 100LL * k + (noise % 5);
            s.graphTime = static_cast<double>(s.elapsedMs) / 1000.0;
            s.values = {v * 0.5, v, 0.0};
            dialog.sampleTaken(s);
        }
        paint();
        const CLinesCtl& l = g.layer;
        if (l.timeMin != 0.0 || l.timeMax < static_cast<double>(samples) / 10.0) {
            std::fprintf(stderr, "the time axis does not show the whole run\n");
        }
    }
    void paint()
    {
        QPainter painter(&image);
        dialog.monitorGraph().render(&painter);
    }
};

// The hosted dialogs are made once per size and closed before the application
// object goes away (a dialog outliving it crashes at exit).
std::map<int, std::unique_ptr<HostedGraph>>& hostedGraphs()
{
    static std::map<int, std::unique_ptr<HostedGraph>> cache;
    return cache;
}

HostedGraph& hosted(int samples)
{
    auto& h = hostedGraphs()[samples];
    if (!h) {
        h = std::make_unique<HostedGraph>(samples);
    }
    return *h;
}

void BM_DialogGraphRepaint(benchmark::State& state)
{
    HostedGraph& h = hosted(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        h.paint();
    }
}
BENCHMARK(BM_DialogGraphRepaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ChartEnvironment::setCurrent(ChartEnvironment{});
    const int rc =
        ivra::bench::runAndReport(argc, argv,
                                  {{"run_sample_vs_append_flush", "BM_Sample/repeats:5", "BM_AppendFlush/repeats:5"},
                                   {"run_dialog_monitor_repaint_2x1000000_vs_2x1000", "BM_DialogGraphRepaint/1000000",
                                    "BM_DialogGraphRepaint/1000"}});
    hostedGraphs().clear();
    return rc;
}
