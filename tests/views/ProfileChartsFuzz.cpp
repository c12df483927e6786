// libFuzzer target: any bytes as the program's profile, read as the charts
// read it and then built and painted. The first byte picks the machine kind
// (low four bits, modulo 9) and the chart (high four bits, modulo 6: the run
// dialog's sequence graph, the waveform view's graph ("Graph1"), the waveform
// editor's ("Graph2"), the monitor graph, the converter graph, the graph
// view); the rest is the INI file. The frame's settings come from it as the start reads them;
// the chart is built from its section over a few steps or samples, laid out
// and, but for the graph view, on one input in four (whose length is a
// multiple of four) painted into a small image. Every grid count a
// chart takes must lie in the tick-count dialog's range. Nothing may crash,
// hang, leak or trip a sanitizer.

#include "charts/ChartEnvironment.h"
#include "charts/ChartFrame.h"
#include "charts/ConvGraph.h"
#include "charts/MonGraph.h"
#include "charts/SeqGraph.h"
#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "platform/Profile.h"
#include "support/FuzzSupport.h"
#include "views/GraphEditor.h"
#include "views/ViewSettings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kKinds = 9;
constexpr int kCharts = 6;
const ivra::WinRect kClient{0, 0, 240, 160};

struct Workspace {
    Workspace()
        : dir(ivra::test::fuzzFolderTemplate()), in(dir.filePath(QStringLiteral("in.ini"))),
          dataFolder(dir.path() + QStringLiteral("/")), image(kClient.width(), kClient.height(), QImage::Format_RGB32)
    {
    }
    QTemporaryDir dir;
    QString in, dataFolder;
    QImage image;
};

// Painting text needs the fonts of a GUI application: an offscreen one.
QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_profile_charts";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

Workspace& workspace()
{
    static Workspace w;
    return w;
}

bool countHeld(int count)
{
    return count >= ivra::kGridCountMin && count <= ivra::kGridCountMax;
}

bool gridsHeld(const ivra::ChartFrame& layer)
{
    return layer.gridLinesH.size() <= static_cast<std::size_t>(ivra::kGridCountMax) &&
           layer.gridLinesV.size() <= static_cast<std::size_t>(ivra::kGridCountMax);
}

// Three steps of a sequence: a step, a ramp, a step.
void fillSteps(ivra::SeqGraph& g)
{
    const char* const values[] = {"5.000", "-2.500", "10.000"};
    const char* const times[] = {"1.0000", "2.0000", "0.5000"};
    for (int i = 0; i < 3; ++i) {
        ivra::GraphStepRow& r = g.table.row(0, i);
        r.value = QLatin1String(values[i]);
        r.stepTime = QLatin1String(times[i]);
        r.transition = i == 1 ? QStringLiteral("1") : QStringLiteral("0");
        r.waveNumber = QStringLiteral("0");
        r.startValue = QStringLiteral("0.000");
        r.column6 = QStringLiteral("0");
    }
    g.table.stepCount[0] = 3;
}

void sequenceGraph(QPainter* painter)
{
    ivra::SeqGraph g;
    ivra::test::require(countHeld(g.settings.GridX2) && countHeld(g.settings.GridY2));
    fillSteps(g);
    g.LoadValueRange(1);
    g.SetupChart(kClient);
    g.LoadSlot(1, 0, 0);
    ivra::test::require(gridsHeld(g.layer(0)));
    if (painter != nullptr) {
        g.Paint(*painter, kClient, Qt::white);
    }
}

void waveformGraph(QPainter* painter, const ivra::Profile& profile, const char* section)
{
    int samples[32];
    for (int i = 0; i < 32; ++i) {
        samples[i] = (i * 2063) % 65536 - 32768;
    }
    ivra::SeqGraph g(ivra::SeqGraph::Variant::Waveform);
    g.settings.load(profile, QLatin1String(section));
    ivra::test::require(countHeld(g.settings.GridX2) && countHeld(g.settings.GridY2));
    g.SetupChart(kClient);
    g.LoadUnitSteps(0, samples, 32);
    ivra::test::require(gridsHeld(g.layer(0)));
    if (painter != nullptr) {
        g.Paint(*painter, kClient, Qt::white);
    }
}

void monitorGraph(QPainter* painter)
{
    ivra::MonGraph g;
    ivra::test::require(countHeld(g.settings.GridX3) && countHeld(g.settings.GridY3));
    g.SetSampledTraces(1, 1, 1);
    g.LoadSettings(kClient, 0);
    for (int i = 0; i < 4; ++i) {
        g.AddSample(i > 0 ? 1 : 0, {1.0 * i, 2.5 - i, 100.0 * i}, 0.5 * i, 0.5 * i, 0);
    }
    ivra::test::require(gridsHeld(g.layer));
    if (painter != nullptr) {
        g.Paint(*painter, kClient, Qt::white);
    }
}

void converterGraph(QPainter* painter)
{
    ivra::ConvGraph g;
    g.SetupChart(kClient);
    ivra::test::require(countHeld(g.GridX) && countHeld(g.GridY));
    const char* const values[] = {"0.0", "1.5", "-0.5", "2.0", "1.0", "0.0"};
    for (int i = 0; i < 6; ++i) {
        ivra::ConvPointRow& r = g.point(i);
        r.value = QLatin1String(values[i]);
        r.stepTime = QStringLiteral("0.1");
        r.kind = QStringLiteral("1");
    }
    g.pointCount = 6;
    g.LoadData(0, 0, 0);
    ivra::test::require(gridsHeld(g.layer));
    if (painter != nullptr) {
        g.Paint(*painter, kClient, Qt::white);
    }
}

class QuietGraphHost : public ivra::views::GraphHost {
public:
    void invalidate() override {}
};

void graphView(ivra::Profile& profile, ivra::ConfigSettings& config, int kind, const QString& folder)
{
    ivra::WaveMismatchList mismatches;
    ivra::DocumentContext context;
    context.machineKind = kind;
    context.settings = &config;
    context.mismatches = &mismatches;
    context.userWaveFolder = folder;
    ivra::CMainDoc doc(context);
    for (int r = 0; r < 3; ++r) {
        doc.cells().setCell(r, 1, r == 1 ? QStringLiteral("-3.000") : QStringLiteral("4.000"));
        doc.cells().setCell(r, 2, QStringLiteral("1.0000"));
        doc.cells().setCell(r, 3, r == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    doc.setStepCount(3);
    doc.UpdateCumulativeTimes(0);
    QuietGraphHost host;
    ivra::views::GraphEditor editor(doc, ivra::views::documentSettingsSource(doc), host, &profile);
    ivra::test::require(countHeld(editor.display().GridX) && countHeld(editor.display().GridY));
    editor.initialUpdate(QRect(0, 0, kClient.width(), kClient.height()));
    editor.RefreshSequence(0);
    editor.scrollTimeMax(-1);
    editor.scrollTimeMin(1);
    ivra::test::require(gridsHeld(editor.layer()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    application();
    Workspace& w = workspace();
    const int kind = (data[0] & 0x0F) % kKinds;
    ivra::test::writeInput(w.in, data + 1, size - 1);
    {
        ivra::Profile profile(w.in);
        profile.setReadOnly(true); // the charts save on closing: the input stays as it is
        ivra::ConfigSettings config;
        config.load(profile, kind, w.dataFolder);
        ivra::ChartEnvironment env;
        env.machineKind = kind;
        env.settings = &config;
        env.profile = &profile;
        const ivra::ScopedChartEnvironment scope(env);
        // Painting costs most: one input in four paints what it built.
        QPainter painter(&w.image);
        QPainter* paint = size % 4 == 0 ? &painter : nullptr;
        switch ((data[0] >> 4) % kCharts) {
        case 0:
            sequenceGraph(paint);
            break;
        case 1:
            waveformGraph(paint, profile, "Graph1");
            break;
        case 2:
            waveformGraph(paint, profile, "Graph2");
            break;
        case 3:
            monitorGraph(paint);
            break;
        case 4:
            converterGraph(paint);
            break;
        default:
            graphView(profile, config, kind, w.dataFolder);
            break;
        }
    }
    ivra::test::forgetProfile(w.in);
    return 0;
}
