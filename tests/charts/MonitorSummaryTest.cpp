// The monitor trace's pixel columns, made from the min/max runs of its
// samples, against columns made from every point one by one.
#include "charts/CLinesCtl.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace ivra {
namespace {

// Room for the plot and a little more.
QImage blankImage(const WinRect& plot)
{
    QImage image(std::max(plot.right, 0) + 8, std::max(plot.bottom, 0) + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The picture by the columns of every point: in each pixel column a span from
// its lowest to its highest row, between columns the polyline's segments, and
// the whole polyline line by line when its x ever turns back.
QImage bruteForcePicture(const MonitorTraceData& data, const TraceScale& scale)
{
    QImage image = blankImage(scale.plot);
    QPainter painter(&image);
    painter.setClipRect(scale.plot.adjusted(0, 0, 0, 1).toQRect());
    QPen pen(Qt::red, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    std::vector<QPoint> points{data.headPoint(scale)};
    for (int i = 0; i < data.size(); ++i) {
        points.push_back(data.endPoint(i, scale));
    }
    QVector<QLine> lines;
    if (!std::is_sorted(points.begin(), points.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); })) {
        for (std::size_t k = 1; k < points.size(); ++k) {
            lines.append(QLine(points[k - 1], points[k]));
        }
        painter.drawLines(lines);
        return image;
    }
    struct Column {
        bool used = false;
        int first = 0, last = 0, low = 0, high = 0;
    };
    const WinRect& plot = scale.plot;
    std::vector<Column> columns(static_cast<std::size_t>(plot.width() + 1));
    std::optional<QPoint> before;
    std::optional<QPoint> after;
    for (const QPoint p : points) {
        if (p.x() < plot.left) {
            before = p;
        } else if (p.x() > plot.right) {
            after = after ? after : p;
        } else {
            Column& c = columns[static_cast<std::size_t>(p.x() - plot.left)];
            c.first = c.used ? c.first : p.y();
            c.low = c.used ? std::min(c.low, p.y()) : p.y();
            c.high = c.used ? std::max(c.high, p.y()) : p.y();
            c.last = p.y();
            c.used = true;
        }
    }
    std::optional<QPoint> previous = before;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const Column& c = columns[k];
        if (!c.used) {
            continue;
        }
        const int x = plot.left + static_cast<int>(k);
        if (previous) {
            lines.append(QLine(*previous, QPoint(x, c.first)));
        }
        lines.append(QLine(x, c.low, x, c.high + 1));
        previous = QPoint(x, c.last);
    }
    if (after && previous) {
        lines.append(QLine(*previous, *after));
    }
    painter.drawLines(lines);
    return image;
}

QImage summaryPicture(const MonitorTraceData& data, const TraceScale& scale)
{
    QImage image = blankImage(scale.plot);
    QPainter painter(&image);
    painter.setClipRect(scale.plot.adjusted(0, 0, 0, 1).toQRect());
    data.draw(painter, scale, Qt::red);
    return image;
}

// The same picture, and hit tests (right after the columns were made) that
// answer as a search of every sample does.
void expectMatchesEveryPoint(const MonitorTraceData& data, const TraceScale& scale, const std::string& what,
                             std::mt19937& random, int hitTests)
{
    const QImage summary = summaryPicture(data, scale);
    const QImage brute = bruteForcePicture(data, scale);
    if (summary != brute) {
        int differ = 0;
        for (int y = 0; y < brute.height(); ++y) {
            for (int x = 0; x < brute.width(); ++x) {
                differ += summary.pixel(x, y) != brute.pixel(x, y) ? 1 : 0;
            }
        }
        ADD_FAILURE() << what << ": " << differ << " pixels differ";
    }
    const WinRect& plot = scale.plot;
    for (int k = 0; k < hitTests && !data.empty(); ++k) {
        int x = plot.left + static_cast<int>(random() % static_cast<unsigned>(plot.width() + 1));
        int y = plot.top + static_cast<int>(random() % static_cast<unsigned>(std::max(plot.height(), 0) + 1));
        if (k % 2 == 0) {
            const QPoint e = data.endPoint(static_cast<int>(random() % static_cast<unsigned>(data.size())), scale);
            x = e.x() + static_cast<int>(random() % 5) - 2;
            y = e.y() + static_cast<int>(random() % 5) - 2;
        }
        int expected = -1;
        for (int i = 0; i < data.size() && expected < 0; ++i) {
            const QPoint e = data.endPoint(i, scale);
            expected = WinRect{e.x() - 2, e.y() - 2, e.x() + 2, e.y() + 2}.contains(x, y) ? i : -1;
        }
        EXPECT_EQ(data.hitTestEnd(x, y, scale), expected) << what << " at " << x << ", " << y;
    }
}

// Samples as a run takes them: about every 100 ms in whole milliseconds
// (now and then two at the same time), values read from "%.3f" texts that
// wander with noise and jump now and then.
struct RunSamples {
    std::mt19937 random{2024};
    long long ms = 0;
    double level = 0.0;
    MonitorSample next(int k)
    {
        ms += k % 50 == 7 ? 0 : 95 + static_cast<long long>(random() % 11);
        level = level * 0.999 + std::normal_distribution<double>(0.0, 0.05)(random);
        if (random() % 500 == 0) {
            level += random() % 2 == 0 ? 2.0 : -2.0;
        }
        MonitorSample s;
        s.endTime = static_cast<double>(ms) / 1000.0;
        s.value = std::round(level * 1000.0) / 1000.0;
        s.duration = s.endTime;
        return s;
    }
};

TEST(MonitorSummary, ColumnsMatchEveryPointAtManyWidthsAndRanges)
{
    // Enough samples for every length of min/max run, up to 65536.
    MonitorTraceData data;
    data.setHeadOrigin(0.0, 0.0);
    RunSamples run;
    for (int k = 0; k < 70000; ++k) {
        data.append(run.next(k));
    }
    const double span = data.newest().endTime;
    const struct {
        const char* name;
        WinRect plot;
        double timeMin, timeMax, valueMin, valueMax;
    } cases[] = {
        {"the whole run", {40, 40, 680, 280}, 0.0, span, -4.0, 4.0},
        {"upside down", {40, 40, 680, 280}, 0.0, span, 4.0, -4.0},
        {"a window inside the run", {40, 40, 680, 280}, span * 0.25, span * 0.3, -1.5, 1.5},
        {"fewer samples than columns", {40, 40, 680, 280}, span * 0.5, span * 0.5 + 30.0, -4.0, 4.0},
        {"the run right of the plot", {40, 40, 680, 280}, -span, -span / 2, -4.0, 4.0},
        {"the run left of the plot", {40, 40, 680, 280}, span * 2, span * 3, -4.0, 4.0},
        {"an empty value range", {40, 40, 680, 280}, 0.0, span, 0.5, 0.5},
        {"most values beyond the plot", {40, 40, 680, 280}, 0.0, span, 0.2, 0.25},
        {"one column wide", {100, 30, 101, 300}, 0.0, span, -4.0, 4.0},
        {"five columns", {100, 30, 105, 300}, span * 0.1, span * 0.9, -4.0, 4.0},
        {"no width", {100, 30, 100, 300}, 0.0, span, -4.0, 4.0},
        {"one row high", {40, 150, 680, 151}, 0.0, span, -4.0, 4.0},
        {"a window of 10 ms", {40, 40, 680, 280}, span * 0.7, span * 0.7 + 0.01, -4.0, 4.0},
    };
    std::mt19937 random(3);
    for (const auto& c : cases) {
        const TraceScale scale{c.plot, c.timeMin, c.timeMax, c.valueMin, c.valueMax};
        expectMatchesEveryPoint(data, scale, c.name, random, 4);
    }
    const TraceScale whole{cases[0].plot, 0.0, span, -4.0, 4.0};
    data.setHeadDot();
    expectMatchesEveryPoint(data, whole, "a trace that starts with a dot", random, 4);
    data.setHeadOrigin(span / 2, 1.0); // right of the first sample: drawn line by line
    expectMatchesEveryPoint(data, whole, "a head right of the first sample", random, 2);
}

// A run's traces as the run dialog feeds them: the current from the origin,
// the voltage with a dot; the time axis moves on by 2 s whenever a sample
// passes its end, and now and then the window changes its width.
struct Rolling {
    const char* name;
    WinRect client;
    unsigned int maximum;
    int samples;
    double spans[3];
    int checkRolls;   // compare before and after every so many moves
    int checkSamples; // and after every so many samples
};

TEST(MonitorSummary, RollingAxisWhileTheOldestSamplesAreDropped)
{
    const Rolling cases[] = {
        {"a long run", {0, 0, 700, 300}, 9000, 24000, {600.0, 150.0, 1200.0}, 75, 9999},
        {"a short one, compared at every sample", {0, 0, 200, 120}, 200, 1500, {30.0, 8.0, 50.0}, 1, 1},
    };
    for (const Rolling& c : cases) {
        CLinesCtl layer;
        layer.maxSampleCount = c.maximum;
        layer.SetTimeRange(0.0, c.spans[0]);
        layer.SetTraceRange(TraceCurrent, -3.0, 3.0);
        layer.SetTraceRange(TraceVoltage, 0.0, 5.0);
        layer.SetPlotRect(c.client, 0.0, TraceCurrent, 0);
        RunSamples run;
        std::mt19937 random(9);
        int rolls = 0;
        auto check = [&](const char* when) {
            for (int trace : {TraceCurrent, TraceVoltage}) {
                const std::string what = std::string(c.name) + ", " + when + " roll " + std::to_string(rolls) +
                                         ", trace " + std::to_string(trace);
                expectMatchesEveryPoint(layer.traces[trace], layer.Scale(trace), what, random, 4);
            }
        };
        for (int k = 0; k < c.samples && !HasFailure(); ++k) {
            MonitorSample s = run.next(k);
            if (k == c.samples / 8) {
                s.value = std::numeric_limits<double>::quiet_NaN(); // dropped again later
            }
            layer.AddPoint(s, TraceCurrent);
            s.value = std::isnan(s.value) ? 2.5 : 2.5 + s.value / 2;
            layer.AddPoint(s, TraceVoltage);
            if (k == 0) {
                layer.LayoutTrace(0.0, TraceCurrent, 0);
                layer.LayoutTrace(0.0, TraceVoltage, 1);
            }
            if (s.endTime > layer.timeMax) {
                // Before the move: the columns as kept up to date since the
                // last one; after it: the columns made anew.
                const bool compare = rolls % c.checkRolls == 0;
                if (compare) {
                    check("before");
                }
                ++rolls;
                const double width = c.spans[(rolls / 40) % 3];
                layer.SetTimeRange(layer.timeMin + 2.0, layer.timeMin + 2.0 + width);
                layer.LayoutTrace(0.0, TraceCurrent, 0);
                layer.LayoutTrace(0.0, TraceVoltage, 1);
                if (compare) {
                    check("after");
                } else {
                    for (int trace : {TraceCurrent, TraceVoltage}) {
                        (void)layer.HitTestTraceEnds(100, 100, trace); // makes the columns for the new axis
                    }
                }
            } else if (k % c.checkSamples == 0) {
                check("since");
            }
        }
        EXPECT_GT(rolls, c.samples / 50) << c.name;
        EXPECT_EQ(layer.traces[TraceCurrent].size(), static_cast<int>(c.maximum)) << c.name;
        EXPECT_EQ(layer.traces[TraceCurrent].oldest().index, c.samples - static_cast<int>(c.maximum) + 1) << c.name;
    }
}

} // namespace
} // namespace ivra
