// The converter graph: markers at a third and two thirds, read-outs, dragging
// and double-clicks with the converter as host.
#include "charts/ChartEnvironment.h"
#include "charts/gui/CPicCtl2.h"
#include "charts/gui/ChartMenu.h"
#include "config/CommandIds.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ivra {
namespace {

// DataValue answers 0.0 for any position outside data; start and end stay at -1 until the graph
// moves them, and every move is recorded with its colour.
class Converter : public ConverterGraphHost {
public:
    std::vector<double> data;
    int start = -1;
    int end = -1;
    QList<QPair<int, QColor>> startMoves;
    QList<QPair<int, QColor>> endMoves;
    QList<int> rows;
    QColor startLamp;

    double DataValue(int position) const override
    {
        return position >= 0 && position < static_cast<int>(data.size()) ? data[static_cast<std::size_t>(position)]
                                                                         : 0.0;
    }
    int StartPosition() const override { return start; }
    int EndPosition() const override { return end; }
    void MoveStartPosition(int p, const QColor& c) override
    {
        start = p;
        startMoves << qMakePair(p, c);
    }
    void MoveEndPosition(int p, const QColor& c) override
    {
        end = p;
        endMoves << qMakePair(p, c);
    }
    void SetStartLampColor(const QColor& c) override { startLamp = c; }
    void SetEndLampColor(const QColor&) override {}
    void SelectGridRow(int n) override { rows << n; }
};

// pointReadout is set before SetupChart, so the chart is built in point read-out mode.
struct ConvFixture : ::testing::Test {
    ConfigSettings config;
    std::unique_ptr<ScopedChartEnvironment> scope;
    Converter converter;
    std::unique_ptr<CPicCtl2> graph;

    void SetUp() override
    {
        ChartEnvironment env;
        env.settings = &config;
        scope = std::make_unique<ScopedChartEnvironment>(env);
        graph = std::make_unique<CPicCtl2>();
        graph->resize(600, 400);
        graph->setHost(&converter);
        graph->pointReadout = 1;
        graph->SetupChart();
    }

    // Loads points as the converter does: "%.3f" values, step time "1", kind "0".
    void load(int count)
    {
        // The values cycle through (i % 7) - 2, i.e. -2 to 4, so nine points are -2, -1, 0, 1, 2,
        // 3, 4, -2, -1. lo and hi start at 0, so the value range always includes 0.
        converter.data.clear();
        double lo = 0.0;
        double hi = 0.0;
        for (int i = 0; i < count; ++i) {
            const double v = (i % 7) - 2.0;
            converter.data.push_back(v);
            graph->point(i).value = num::fixed(v, 3);
            graph->point(i).stepTime = QStringLiteral("1");
            graph->point(i).kind = QStringLiteral("0");
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        graph->pointCount = count;
        graph->layer.range = {static_cast<double>(count), 0.0, hi, lo};
        graph->LoadData(0, 0, 0);
        // The plot rectangle is set after LoadData, and only this layout gives the markers and
        // steps their pixel positions.
        graph->layer.SetPlotRect(graph->ClientRect(), 0.0);
    }
};

TEST_F(ConvFixture, MarkersStandAtAThirdAndTwoThirds)
{
    const struct {
        int count;
        int markers;
        double startTime;
        double endTime;
    } cases[] = {{9, 2, 4.0, 7.0}, {10, 2, 4.0, 7.0}, {2, 1, 1.0, 1.0}};
    for (const auto& c : cases) {
        load(c.count);
        ASSERT_EQ(graph->layer.GetMarkerCount(), c.markers) << c.count;
        EXPECT_DOUBLE_EQ(graph->layer.FirstMarker()->endTime, c.startTime) << c.count;
        EXPECT_DOUBLE_EQ(graph->layer.LastMarker()->endTime, c.endTime) << c.count;
        // After a layout a marker stands at the x of its end time.
        EXPECT_EQ(graph->layer.FirstMarker()->Start().x(), graph->layer.TimeToX(c.startTime));
    }
    // Every point lasts 1, so end times accumulate and point 8 ends at 9.
    EXPECT_EQ(graph->point(8).endTime, "9.0");
}

TEST_F(ConvFixture, ReadoutsAndDoubleClicks)
{
    load(9);
    // The line's index, 4, is what a double-click hands to SelectGridRow, while the start and end
    // positions use the plain point number, 3 here.
    const CLine& third = *graph->layer.steps[3]; // point 3, index 4
    EXPECT_EQ(third.index, 4);
    EXPECT_EQ(graph->FormatStepReadoutWithCaption(third), "[No.3] 1.000");
    EXPECT_EQ(graph->FormatMarkerReadout(1, 4.0), "[開始位置]  No.4 2.000");
    EXPECT_EQ(graph->FormatMarkerReadout(2, 7.9), "[終了位置]  No.8 -2.000");
    EXPECT_EQ(graph->FormatAxisReadout(true, 3.0, 0.0), "[X軸] No.3");

    // The middle of the line's x span at its y lies on the line, away from its neighbours' ends.
    const QPoint onThird((third.Start().x() + third.End().x()) / 2, third.End().y());
    graph->OnLButtonDblClk(onThird.x(), onThird.y(), ConvGraph::ClickKeys::None);
    EXPECT_EQ(converter.rows, QList<int>{4});
    // Pressing both keys still selects a row, so the second click adds a second entry.
    graph->OnLButtonDblClk(onThird.x(), onThird.y(), ConvGraph::ClickKeys::Both);
    EXPECT_EQ(converter.rows.size(), 2);

    // Shift on the first point makes 0 the start position.
    const CLine& first = *graph->layer.steps[0];
    // One pixel left of the first line's end stays on point 0; Shift turns the double-click into a
    // start move, reported in the start colour (255, 23, 255) and followed by the first marker
    // itself.
    graph->OnLButtonDblClk(first.End().x() - 1, first.End().y(), ConvGraph::ClickKeys::Shift);
    ASSERT_EQ(converter.startMoves.size(), 1);
    EXPECT_EQ(converter.startMoves[0].first, 0);
    EXPECT_EQ(converter.startMoves[0].second, QColor(255, 23, 255));
    EXPECT_DOUBLE_EQ(graph->layer.FirstMarker()->endTime, 0.0);
    // Ctrl on point 3 makes 3 the end position.
    graph->OnLButtonDblClk(onThird.x(), onThird.y(), ConvGraph::ClickKeys::Control);
    ASSERT_EQ(converter.endMoves.size(), 1);
    EXPECT_EQ(converter.endMoves[0].first, 3);
}

TEST_F(ConvFixture, DraggingAMarker)
{
    load(9);
    CLine* end = graph->layer.LastMarker();
    const int x = end->Start().x();
    // A press on the end marker's x starts a drag and returns true; a second press while dragging
    // starts nothing.
    ASSERT_TRUE(graph->OnLButtonDown(x, 200));
    EXPECT_FALSE(graph->OnLButtonDown(x, 200)); // a second press starts nothing
    // Move to the x of time 5.4 and release: position 5.
    const int to = graph->layer.TimeToX(5.4);
    EXPECT_TRUE(graph->OnMouseMove(to, 200));
    EXPECT_TRUE(graph->tipText.startsWith(QStringLiteral("[終了位置]")));
    ASSERT_TRUE(graph->OnLButtonUp(to, 200));
    ASSERT_EQ(converter.endMoves.size(), 1);
    EXPECT_EQ(converter.endMoves[0].first, 5);
    EXPECT_DOUBLE_EQ(end->endTime, 5.0);
    EXPECT_EQ(end->Start().x(), to);
    EXPECT_TRUE(graph->dragLine.points.isEmpty());
    EXPECT_EQ(graph->draggedMarker, nullptr);

    // Released left of 0: nothing changes.
    CLine* start = graph->layer.FirstMarker();
    const int before = start->Start().x();
    ASSERT_TRUE(graph->OnLButtonDown(before, 200));
    // Released 60 pixels left of the plot, the drop is ignored: no start move reaches the host and
    // the marker keeps its x.
    graph->OnLButtonUp(graph->layer.plotRect.left - 60, 200);
    EXPECT_TRUE(converter.startMoves.isEmpty());
    EXPECT_EQ(start->Start().x(), before);
}

TEST_F(ConvFixture, ATipNearTheCornerStaysInside)
{
    load(9);
    // ShowValueTip keeps the tip within drawingRect, so it is set first; from (595, 395) the box
    // is pushed back to end 1 pixel inside on the right and at the bottom.
    graph->drawingRect = graph->DrawingRect(graph->ClientRect());
    graph->ShowValueTip(QStringLiteral("[終了位置]  No.8 -2.000"), QPoint(595, 395));
    EXPECT_EQ(graph->tipBox.right, graph->drawingRect.right - 1);
    EXPECT_EQ(graph->tipBox.bottom, graph->drawingRect.bottom - 1);
}

TEST_F(ConvFixture, MenusAndMarkerColours)
{
    // A fresh profile file is layered over the fixture's environment, copied from the current one,
    // so the colour written here can be read back by a second graph.
    QTemporaryDir dir;
    Profile profile(dir.filePath("p.ini"));
    ChartEnvironment env = ChartEnvironment::current();
    env.profile = &profile;
    ScopedChartEnvironment scoped(env);
    CPicCtl2 g;
    g.setHost(&converter);
    g.pointReadout = 1;
    auto menu = g.BuildContextMenu();
    EXPECT_NE(menu->action(cmd::ConvStartColor), nullptr);
    EXPECT_EQ(menu->action(cmd::GridCount), nullptr);
    g.SetStartMarkerColor(QColor(1, 2, 3));
    EXPECT_EQ(converter.startLamp, QColor(1, 2, 3));
    // The colour is stored as a decimal number with red in the lowest byte: 1 + 2·256 + 3·65536 =
    // 197121.
    EXPECT_EQ(profile.getString("Graph4", "colorLineY1", ""), "197121");
    CPicCtl2 again;
    again.resize(600, 400);
    again.SetupChart();
    EXPECT_EQ(again.colorLineY1, QColor(1, 2, 3));
}

} // namespace
} // namespace ivra
