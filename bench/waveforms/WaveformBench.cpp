// A parameter change in the waveform editor: the 1024 points made anew, handed
// to the point table and the graph, and the graph painted, against painting
// the same staircase polyline alone with the chart's own polyline routine.
#include "charts/ChartEnvironment.h"
#include "charts/ColumnPolyline.h"
#include "charts/SeqGraph.h"
#include "support/Figures.h"
#include "waveforms/PointTableModel.h"
#include "waveforms/WaveGenerator.h"
#include "waveforms/gui/WaveGraphFeed.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

using namespace ivra;

namespace {

// The editor's graph at a usual size.
const WinRect kClient{0, 0, 600, 420};

void BM_ParameterChange(benchmark::State& state)
{
    SeqGraph graph(SeqGraph::Variant::Waveform);
    graph.compact = 1;
    graph.SetupChart(kClient);
    PointTableModel table;
    QImage image(kClient.width(), kClient.height(), QImage::Format_RGB32);
    ArbWaveRecord record;
    record.kind = ArbWaveKind::Triangle;
    int k = 0;
    for (auto _ : state) {
        // Every iteration a new duty, so nothing drawn before can be reused.
        record.triangleDuty = 10 + (k++ % 80);
        const WaveGenerator::Result made = WaveGenerator::generate(record);
        table.setPoints(made.points);
        loadWaveGraph(graph, made.points, kClient);
        QPainter painter(&image);
        graph.Paint(painter, kClient, QColor(212, 208, 200));
    }
}
BENCHMARK(BM_ParameterChange)->Unit(benchmark::kMicrosecond);

// The staircase the chart draws for a triangle: each step's start and end,
// the vertical joins between them included.
std::vector<QPoint> staircase(SeqGraph& graph)
{
    graph.compact = 1;
    graph.SetupChart(kClient);
    ArbWaveRecord record;
    record.kind = ArbWaveKind::Triangle;
    record.triangleDuty = 50;
    loadWaveGraph(graph, WaveGenerator::generate(record).points, kClient);
    std::vector<QPoint> points;
    for (const auto& step : graph.layer(0).steps) {
        points.push_back(step->Start());
        points.push_back(step->End());
    }
    return points;
}

// The same staircase drawn alone with the painter's polyline, in the chart's
// pen, on a picture of the same size.
void BM_PolylineAlone(benchmark::State& state)
{
    SeqGraph graph(SeqGraph::Variant::Waveform);
    const std::vector<QPoint> points = staircase(graph);
    QImage image(kClient.width(), kClient.height(), QImage::Format_RGB32);
    QPen pen(graph.settings.colorLineRun, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(pen);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
}
BENCHMARK(BM_PolylineAlone)->Unit(benchmark::kMicrosecond);

// The same with the chart's own column-by-column polyline, the fastest way the
// chart knows to draw it: reported beside the figure, for comparison.
void BM_ColumnPolylineAlone(benchmark::State& state)
{
    SeqGraph graph(SeqGraph::Variant::Waveform);
    const std::vector<QPoint> points = staircase(graph);
    QImage image(kClient.width(), kClient.height(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        drawColumnPolyline(painter, points.data(), static_cast<int>(points.size()), graph.settings.colorLineRun);
    }
}
BENCHMARK(BM_ColumnPolylineAlone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    ChartEnvironment::setCurrent(ChartEnvironment{});
    return ivra::bench::runAndReport(
        argc, argv,
        {{"waveform_parameter_change_vs_polyline", "BM_ParameterChange", "BM_PolylineAlone"},
         {"waveform_parameter_change_vs_column_polyline", "BM_ParameterChange", "BM_ColumnPolylineAlone"}});
}
