// Repaint, hover and axis change of the monitor graph with 3 x 1,000,000
// samples against 3 x 1,000, the heap the monitor traces take per sample, and
// repaint of the sequence graph with 1024 steps against 10: the cost must
// follow the plot's size, not the amount of data.
#include "charts/ChartEnvironment.h"
#include "charts/MonGraph.h"
#include "charts/SeqGraph.h"
#include "platform/NumberText.h"
#include "support/Figures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <malloc.h>
#include <map>
#include <memory>

using namespace ivra;

namespace {

const WinRect kClient{0, 0, 800, 400};

// What a run measures: the run dialog samples every 100 ms (give or take a
// few milliseconds of timer jitter), times are whole milliseconds in seconds,
// and the values are read back from the "%.3f" texts of the instrument: a
// sequence of levels and ramps with a little measurement noise.
struct RunSamples {
    std::uint32_t noise = 12345;
    long long ms = 0;
    int count;
    explicit RunSamples(int samples) : count(samples) {}
    static double span(int samples) { return samples * 0.1; }
    // The sample k: time and the values of the three traces.
    double next(int k, std::array<double, kTraceCount>& values)
    {
        const double phase = static_cast<double>(k) / count * 12.0;
        const int stepNo = static_cast<int>(phase);
        const double within = phase - stepNo;
        const double level = (stepNo % 4) * 0.4 - 0.6;
        const double nextLevel = ((stepNo + 1) % 4) * 0.4 - 0.6;
        const double base = stepNo % 3 == 2 ? level + (nextLevel - level) * within : level;
        noise = noise * 1664525u + 1013904223u;
        const double v = base + ((noise >> 8) / 16777216.0 - 0.5) * 0.02;
        auto text = [](double x) { return std::round(x * 1000.0) / 1000.0; };
        values = {text(v), text(v * 0.5 + 0.5), text(v * 1.5)};
        const double t = static_cast<double>(ms) / 1000.0;
        ms += 100 + static_cast<long long>(noise % 5) - 2;
        return t;
    }
};

struct Monitor {
    MonGraph graph;
    QImage image{800, 420, QImage::Format_RGB32};

    explicit Monitor(int samples)
    {
        graph.SetSampledTraces(1, 1, 1);
        graph.LoadSettings(kClient, 0);
        graph.SetMaxCount(2000000);
        graph.layer.SetTimeRange(0.0, RunSamples::span(samples));
        for (int i = 0; i < 3; ++i) {
            graph.layer.SetTraceRange(i, -2.0, 2.0);
        }
        RunSamples run(samples);
        std::array<double, kTraceCount> values{};
        for (int k = 0; k < samples; ++k) {
            const double t = run.next(k, values);
            graph.AddSample(k, values, t, t, 0);
        }
        graph.UpdateMaxCaption();
        paint(); // the first paint builds the column summary
    }
    void paint()
    {
        QPainter painter(&image);
        graph.Paint(painter, kClient, QColor(212, 208, 200));
    }
};

Monitor& monitor(int samples)
{
    static std::map<int, std::unique_ptr<Monitor>> cache;
    auto& m = cache[samples];
    if (!m) {
        m = std::make_unique<Monitor>(samples);
    }
    return *m;
}

void BM_MonitorRepaint(benchmark::State& state)
{
    Monitor& m = monitor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        m.paint();
    }
}
BENCHMARK(BM_MonitorRepaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_MonitorHover(benchmark::State& state)
{
    Monitor& m = monitor(static_cast<int>(state.range(0)));
    int k = 0;
    for (auto _ : state) {
        const int x = 40 + (k * 37) % 710;
        const int y = 40 + (k * 53) % 320;
        benchmark::DoNotOptimize(m.graph.OnMouseMove(x, y));
        ++k;
    }
}
BENCHMARK(BM_MonitorHover)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The part of the hover that looks at the samples: the end hit test of the
// three traces along a path across the plot.
void BM_MonitorHitTest(benchmark::State& state)
{
    Monitor& m = monitor(static_cast<int>(state.range(0)));
    int k = 0;
    for (auto _ : state) {
        const int x = 40 + (k * 37) % 710;
        const int y = 40 + (k * 53) % 320;
        for (int trace = 0; trace < 3; ++trace) {
            benchmark::DoNotOptimize(m.graph.layer.HitTestTraceEnds(x, y, trace));
        }
        ++k;
    }
}
BENCHMARK(BM_MonitorHitTest)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The time axis moves (as the roll mode moves it every 2 s of a run) and the
// graph is painted again: every paint has a time range it never had before,
// so the column summary is made anew each time.
void BM_MonitorAxisChange(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    Monitor& m = monitor(samples);
    const double span = RunSamples::span(samples);
    long long k = 0;
    for (auto _ : state) {
        ++k;
        const double shift = span * static_cast<double>(k % 4096) / 8192.0 + span * 1e-9 * static_cast<double>(k);
        m.graph.layer.SetTimeRange(shift, shift + span);
        m.graph.FormatTimeMinText();
        m.graph.FormatTimeMaxText();
        for (int i = 0; i < kTraceCount; ++i) {
            m.graph.layer.LayoutTrace(0.0, i, 0);
        }
        m.paint();
    }
    m.graph.layer.SetTimeRange(0.0, span);
}
BENCHMARK(BM_MonitorAxisChange)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Heap bytes in use: the small blocks of the main arena and the mapped ones.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

// Heap taken by three traces of a long run that has reached its maximum
// sample count (the oldest samples are being dropped), summary included.
double traceBytesPerSample()
{
    const int maximum = 1000000;
    const double before = heapInUse();
    double bytes = 0.0;
    {
        auto layer = std::make_unique<CLinesCtl>();
        layer->SetPlotRect(kClient, 0.0, TraceCurrent, 0);
        layer->maxSampleCount = maximum;
        const int samples = maximum + maximum / 4;
        layer->SetTimeRange(0.0, RunSamples::span(samples));
        RunSamples run(samples);
        std::array<double, kTraceCount> values{};
        for (int k = 0; k < samples; ++k) {
            const double t = run.next(k, values);
            for (int i = 0; i < kTraceCount; ++i) {
                MonitorSample s;
                s.endTime = t;
                s.value = values[i];
                s.duration = t;
                layer->AddPoint(s, i);
            }
        }
        QImage image(800, 420, QImage::Format_RGB32);
        QPainter painter(&image);
        layer->DrawTraces(painter, {Qt::red, Qt::green, Qt::blue}, {1, 1, 1});
        painter.end();
        bytes = heapInUse() - before;
    }
    return bytes / (3.0 * maximum);
}

struct Sequence {
    SeqGraph graph;
    QImage image{800, 420, QImage::Format_RGB32};

    explicit Sequence(int steps)
    {
        graph.SetupChart(kClient);
        for (int i = 0; i < steps; ++i) {
            GraphStepRow& r = graph.table.row(0, i);
            r.value = num::fixed(5.0 + 4.0 * std::sin(i * 0.1), 3);
            r.stepTime = QStringLiteral("1.0");
            r.transition = i % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        }
        graph.table.stepCount[0] = steps;
        graph.LoadSlot(1, 0, 0);
        graph.StartRunLine();
        graph.MoveRunLine(steps / 2.0);
    }
    void paint()
    {
        QPainter painter(&image);
        graph.Paint(painter, kClient, QColor(212, 208, 200));
    }
};

void BM_SequenceRepaint(benchmark::State& state)
{
    Sequence s(static_cast<int>(state.range(0)));
    s.paint();
    for (auto _ : state) {
        s.paint();
    }
}
BENCHMARK(BM_SequenceRepaint)->Arg(10)->Arg(1024)->Unit(benchmark::kMicrosecond);

// A repaint after the chart changed (the kept picture is drawn anew).
void BM_SequenceRedraw(benchmark::State& state)
{
    Sequence s(static_cast<int>(state.range(0)));
    int k = 0;
    for (auto _ : state) {
        s.graph.layer(0).texts.extra = (++k % 2) != 0 ? QStringLiteral("a") : QStringLiteral("b");
        s.paint();
    }
}
BENCHMARK(BM_SequenceRedraw)->Arg(10)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    ChartEnvironment::setCurrent(ChartEnvironment{});
    ivra::bench::addValue("monitor_trace_bytes_per_sample", traceBytesPerSample());
    return ivra::bench::runAndReport(
        argc, argv,
        {{"monitor_repaint_3x1000000_vs_3x1000", "BM_MonitorRepaint/1000000", "BM_MonitorRepaint/1000"},
         {"monitor_hover_3x1000000_vs_3x1000", "BM_MonitorHover/1000000", "BM_MonitorHover/1000"},
         {"monitor_hit_test_3x1000000_vs_3x1000", "BM_MonitorHitTest/1000000", "BM_MonitorHitTest/1000"},
         {"monitor_axis_change_3x1000000_vs_3x1000", "BM_MonitorAxisChange/1000000", "BM_MonitorAxisChange/1000"},
         {"sequence_repaint_1024_vs_10", "BM_SequenceRepaint/1024", "BM_SequenceRepaint/10"},
         {"sequence_redraw_after_change_1024_vs_10", "BM_SequenceRedraw/1024", "BM_SequenceRedraw/10"}});
}
