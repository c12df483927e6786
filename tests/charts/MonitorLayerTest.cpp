/*
 * Checks the CLinesCtl monitor layer and the MonitorTraceData it keeps per trace: trimming to the
 * sample maximum, per-trace numbering, pixel layout of sample lines, hit tests on trace ends and
 * the reverse mapping from pixels to a sample. It also checks that the column summary draws the
 * same picture as a plain polyline and hit-tests like a search of every sample. Samples are built
 * by sampleAt; the layer numbers them itself as AddPoint takes them.
 */
#include "charts/CLinesCtl.h"
#include "charts/PictureCompare.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace ivra {
namespace {

// Sets only end time, value and elapsed time; index and traceCount keep MonitorSample's defaults
// until the layer assigns them.
MonitorSample sampleAt(double t, double v, double elapsed = 0.0)
{
    MonitorSample s;
    s.endTime = t;
    s.value = v;
    s.duration = elapsed;
    return s;
}

TEST(MonitorLayer, TrimsToTheMaximumOneSampleAtATime)
{
    CLinesCtl layer;
    layer.maxSampleCount = 3;
    for (int i = 1; i <= 5; ++i) {
        layer.AddPoint(sampleAt(i, i), TraceCurrent);
    }
    const MonitorTraceData& t = layer.traces[TraceCurrent];
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0).index, 3);
    EXPECT_EQ(t.at(2).index, 5);
    // The newest sample carries a trace count of 4 while the trace's counter has seen all five
    // appends, two of them since dropped.
    EXPECT_EQ(t.newest().traceCount, 4);
    EXPECT_EQ(layer.sampleCounters[TraceCurrent], 5);

    // Lowering the maximum keeps the current length: one in, one out.
    CLinesCtl lowered;
    lowered.maxSampleCount = 5;
    for (int i = 1; i <= 5; ++i) {
        lowered.AddPoint(sampleAt(i, i), TraceVoltage);
    }
    // With five held and the maximum now 3, each append removes exactly one oldest sample, so
    // three appends leave five samples and drop indexes 1 to 3.
    lowered.maxSampleCount = 3;
    for (int i = 6; i <= 8; ++i) {
        lowered.AddPoint(sampleAt(i, i), TraceVoltage);
    }
    EXPECT_EQ(lowered.traces[TraceVoltage].size(), 5);
    EXPECT_EQ(lowered.traces[TraceVoltage].oldest().index, 4);

    // Clearing restarts the numbering; other traces are untouched.
    lowered.AddPoint(sampleAt(1, 1), TraceCurrent);
    // Clearing one trace must leave the current trace's single sample in place and restart voltage
    // numbering at 1.
    lowered.ClearTrace(TraceVoltage);
    EXPECT_EQ(lowered.GetLastSample(TraceVoltage), nullptr);
    lowered.AddPoint(sampleAt(9, 9), TraceVoltage);
    EXPECT_EQ(lowered.GetLastSample(TraceVoltage)->index, 1);
    EXPECT_EQ(lowered.traces[TraceCurrent].size(), 1);
}

TEST(MonitorLayer, TraceLayoutStartsAtTheOriginOrWithADot)
{
    CLinesCtl layer;
    layer.SetTimeRange(0.0, 10.0);
    layer.SetTraceRange(TraceCurrent, 0.0, 8.0);
    // The expectations place the plot area at x 40..550 and y 40..360. So t = 5 gives x = 40 +
    // 5/10·510 = 295, and v = 4 gives y = 360 − 4/8·320 = 200.
    layer.SetPlotRect({0, 0, 600, 400}, 0.0, TraceCurrent, 0);
    layer.AddPoint(sampleAt(5.0, 4.0), TraceCurrent);
    layer.AddPoint(sampleAt(10.0, 8.0), TraceCurrent);
    // The head value 2.0 maps to row 360 − 2/8·320 = 280 at the left edge. The last argument 0
    // draws a ramp from there, and 1 makes the first line a dot.
    layer.LayoutTrace(2.0, TraceCurrent, 0);
    CLine first = layer.SampleLine(TraceCurrent, 0);
    EXPECT_EQ(first.Start(), QPoint(40, 280));
    EXPECT_EQ(first.End(), QPoint(295, 200));
    EXPECT_EQ(first.kind, LineKind::Ramp);
    EXPECT_EQ(layer.SampleLine(TraceCurrent, 1).Start(), QPoint(295, 200));
    layer.LayoutTrace(2.0, TraceCurrent, 1);
    first = layer.SampleLine(TraceCurrent, 0);
    EXPECT_EQ(first.Start(), first.End());

    // Each trace follows its own range; an empty range puts it on the bottom edge.
    layer.SetTraceRange(TraceVoltage, 3.0, 3.0);
    layer.AddPoint(sampleAt(5.0, 7.0), TraceVoltage);
    EXPECT_EQ(layer.SampleLine(TraceVoltage, 0).End(), QPoint(295, 360));

    layer.UpdateEndLine(TraceCurrent);
    // The end line is vertical at the right edge, x = 550, and spans the plot's full height.
    EXPECT_EQ(layer.endArea, (WinRect{550, 40, 550, 360}));
}

TEST(MonitorLayer, HitTestFindsTheOldestEndWithinTwoPixels)
{
    CLinesCtl layer;
    layer.SetTimeRange(0.0, 10.0);
    layer.SetTraceRange(TraceCurrent, 0.0, 8.0);
    layer.SetPlotRect({0, 0, 600, 400}, 0.0, TraceCurrent, 0);
    layer.AddPoint(sampleAt(5.0, 4.0), TraceCurrent); // end (295, 200)
    // Two ends at the same pixel: the hit test must return the older one, index 1.
    layer.AddPoint(sampleAt(5.0, 4.0), TraceCurrent); // same place, newer
    layer.AddPoint(sampleAt(6.0, 6.0), TraceCurrent); // end (346, 120)
    const struct {
        int x, y;
        int expectedIndex; // 0: none
    } cases[] = {
        {295, 200, 1}, {293, 198, 1}, {296, 201, 1}, {297, 200, 0},
        {295, 202, 0}, {292, 200, 0}, {346, 120, 3}, {300, 160, 0},
    };
    for (const auto& c : cases) {
        const MonitorSample* hit = layer.HitTestTraceEnds(c.x, c.y, TraceCurrent);
        EXPECT_EQ(hit != nullptr ? hit->index : 0, c.expectedIndex) << c.x << ", " << c.y;
    }
    // A trace with no samples yields nullptr.
    EXPECT_EQ(layer.HitTestTraceEnds(295, 200, TracePower), nullptr);
}

TEST(MonitorLayer, PixelToValueFollowsTheYAxisTrace)
{
    CLinesCtl layer;
    layer.SetTimeRange(0.0, 10.0);
    layer.SetTraceRange(TraceCurrent, 0.0, 8.0);
    layer.SetTraceRange(TraceVoltage, 0.0, 80.0);
    layer.SetPlotRect({0, 0, 600, 400}, 0.0, TraceCurrent, 0);
    // The y axis follows the voltage trace, so row 200 reads as 40 on its 0..80 range, not 4 on
    // the current's 0..8.
    layer.yAxisTrace = TraceVoltage;
    CLine axis = layer.xAxis;
    axis.points.last() = QPoint(295, 200);
    layer.UpdateSampleFromPoints(axis, TraceCurrent);
    EXPECT_DOUBLE_EQ(axis.endTime, 5.0);
    EXPECT_DOUBLE_EQ(axis.value, 40.0);
    EXPECT_DOUBLE_EQ(axis.duration, 5.0);
}

// The summary drawing must give exactly the picture of the plain polyline.
QImage drawTrace(const MonitorTraceData& data, const TraceScale& scale, bool plain)
{
    QImage image(420, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(scale.plot.toQRect());
    if (plain) {
        // A one-pixel cosmetic pen with flat caps, the same pen used for both pictures, so any
        // pixel difference comes from the drawing path alone.
        QPen pen(Qt::red, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        QVector<QLine> lines;
        // The polyline begins at the head point, and each end then joins the previous one.
        QPoint previous = data.headPoint(scale);
        for (int i = 0; i < data.size(); ++i) {
            const QPoint p = data.endPoint(i, scale);
            lines.append(QLine(previous, p));
            previous = p;
        }
        painter.drawLines(lines);
    } else {
        data.draw(painter, scale, Qt::red);
    }
    return image;
}

TEST(MonitorLayer, ColumnSummaryDrawsWhatThePolylineDraws)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    // Plot from (20, 20) to (400, 280), times 0..100, values −2..2.
    const TraceScale scale{{20, 20, 400, 280}, 0.0, 100.0, -2.0, 2.0};
    MonitorTraceData data;
    // Samples run from t = −2.97 to about 117, so they start left of the plot and end past its
    // right edge.
    data.setHeadOrigin(-5.0, 0.0); // starts left of the plot
    double t = -3.0;
    for (int i = 0; i < 4000; ++i) {
        t += 0.03;
        data.append(sampleAt(t, std::sin(t / 3.0) * 1.5 + noise(random) * 0.3));
    }
    expectSamePicture(qRgb(255, 0, 0), drawTrace(data, scale, false), drawTrace(data, scale, true));

    // Kept up to date while samples arrive and the oldest are dropped.
    MonitorTraceData rolling;
    rolling.setHeadDot();
    (void)drawTrace(rolling, scale, false);
    for (int i = 0; i < 6000; ++i) {
        rolling.append(sampleAt(i * 0.02, std::sin(i * 0.01) + noise(random)));
        // Caps the trace at 2500 samples, so the oldest are dropped from then on.
        if (rolling.size() > 2500) {
            rolling.removeOldest();
        }
        if (i % 997 == 0) {
            (void)drawTrace(rolling, scale, false); // uses the summary from here on
        }
    }
    expectSamePicture(qRgb(255, 0, 0), drawTrace(rolling, scale, false), drawTrace(rolling, scale, true));
    // A hit test answers the same as a search of every sample: at random
    // points and right beside sample ends.
    int hits = 0;
    for (int k = 0; k < 600; ++k) {
        int x = 20 + (k * 37) % 380;
        int y = 20 + (k * 53) % 260;
        // Every other probe lies within −2..+2 in x and −1..+1 in y of a real end, so many probes
        // hit.
        if (k % 2 == 0) {
            const QPoint e = rolling.endPoint((k * 7919) % rolling.size(), scale);
            x = e.x() + (k % 5) - 2;
            y = e.y() + (k % 3) - 1;
        }
        int expected = -1;
        // The reference answer is the lowest index whose box contains the point, the oldest
        // matching end.
        for (int i = 0; i < rolling.size() && expected < 0; ++i) {
            const QPoint e = rolling.endPoint(i, scale);
            if (WinRect{e.x() - 2, e.y() - 2, e.x() + 2, e.y() + 2}.contains(x, y)) {
                expected = i;
            }
        }
        EXPECT_EQ(rolling.hitTestEnd(x, y, scale), expected) << x << ", " << y;
        hits += expected >= 0 ? 1 : 0;
        // Every 50 probes one sample is appended and one dropped, so the hit test must follow a
        // summary that changes between queries.
        if (k % 50 == 0) {
            rolling.append(sampleAt(rolling.newest().endTime + 0.02, noise(random)));
            rolling.removeOldest();
        }
    }
    // Ensures the comparison covered real hits and not only misses.
    EXPECT_GT(hits, 200);
}

} // namespace
} // namespace ivra
