/*
 * Tests a chart layer that maps a time range and a value range into a plot rectangle inside its
 * window. It lays out steps, grid lines, Y lines and a zero line there, hit-tests points against
 * them, and turns drawn pixel lines back into times and values. The fixture gives the layer a 600
 * x 400 window. addStep appends steps in time order, each with its own Y line, and moves the
 * append area to follow the last step. Most tests change the range or the steps and then check
 * pixel positions. The last test checks CLineCtl2, whose plot is the whole rectangle.
 */
#include "charts/CLineCtl.h"

#include "charts/CLineCtl2.h"

#include <gtest/gtest.h>

#include <memory>

namespace ivra {
namespace {

// A layer on a 600 x 400 window: plot (40, 40)-(550, 360), 510 x 320 pixels.
struct Layer : ::testing::Test {
    // Default-constructed: the inverse conversions below rely on its default range of 0 to 10 s
    // and 0 to 8 V.
    CLineCtl layer;

    // A 600 x 400 window leaves margins of 40 px on the left, top and bottom and 50 px on the
    // right.
    void SetUp() override { layer.SetPlotRect({0, 0, 600, 400}); }

    // Appends a step the way the owners build them.
    CLine* addStep(double endTime, double value, LineKind kind, double startValue = 0.0)
    {
        auto line = std::make_unique<CLine>();
        // The first step starts at time 0, so its duration equals its end time.
        const double previousEnd = layer.steps.empty() ? 0.0 : layer.steps.back()->endTime;
        line->endTime = endTime;
        line->duration = endTime - previousEnd;
        line->value = value;
        line->kind = kind;
        line->startValue = startValue;
        const QPoint end = layer.ValueToPoint(endTime, value);
        const QPoint start = layer.ValueToPoint(previousEnd, startValue);
        // A Step is flat at its end height from the previous end's x; a Ramp runs from the start
        // value's point.
        line->SetPoints(kind == LineKind::Step ? QPoint(start.x(), end.y()) : start, end);
        // AppendStep takes ownership and returns the stored line, which the Y line and the index
        // checks then use.
        CLine* added = layer.AppendStep(std::move(line));
        layer.AddYLine(*added);
        // The append area is updated last, after the Y line exists, so it starts at this step's
        // end.
        layer.UpdateAppendArea();
        return added;
    }
};

TEST_F(Layer, PlotRectangleAndAxes)
{
    EXPECT_EQ(layer.plotRect, (WinRect{40, 40, 550, 360}));
    EXPECT_EQ(layer.xAxis.Start(), QPoint(40, 360));
    EXPECT_EQ(layer.xAxis.End(), QPoint(550, 360));
    EXPECT_EQ(layer.yAxis.Start(), QPoint(40, 360));
    EXPECT_EQ(layer.yAxis.End(), QPoint(40, 40));
    // With no steps the append area is the whole plot.
    EXPECT_EQ(layer.appendArea, layer.plotRect);
}

TEST_F(Layer, ConstructorTexts)
{
    CLineCtl fresh;
    EXPECT_EQ(fresh.texts.timeMax, "10.0000");
    EXPECT_EQ(fresh.texts.valueMax, "8.000");
    EXPECT_EQ(fresh.texts.timeMin, "0.0000");
    EXPECT_EQ(fresh.texts.timeUnit, "[s]");
    EXPECT_EQ(fresh.texts.valueUnit, "[V]");
    EXPECT_EQ(fresh.texts.extra, QString(16, u' '));
    EXPECT_TRUE(fresh.plotRect.isEmpty());
}

// Each case maps into 510 x 320 pixels, for example t 5 of 0..10 gives x 40 + 255 = 295. Fractions
// are truncated, and an empty range puts the point on the left or bottom edge.
TEST_F(Layer, ValueToPointTable)
{
    const struct {
        double tmin, tmax, vmin, vmax, t, v;
        QPoint expected;
    } cases[] = {
        {0, 10, 0, 8, 0, 0, {40, 360}},
        {0, 10, 0, 8, 10, 8, {550, 40}},
        {0, 10, 0, 8, 3.3, 2.5, {40 + 168, 360 - 100}}, // 510 * 0.33 = 168.3 -> 168
        {0, 10, -8, 8, 5, 0, {295, 200}},
        {0, 3, 0, 6, 2, 5, {40 + 340, 360 - 266}},   // 320 * 5/6 = 266.67 -> 266
        {0, 10, 0, 8, 12, -1, {40 + 612, 360 + 40}}, // outside the range: outside the plot
        {5, 5, 0, 8, 7, 4, {40, 200}},               // empty time range: left edge
        {0, 10, 3, 3, 5, 7, {295, 360}},             // empty value range: bottom edge
    };
    for (const auto& c : cases) {
        // The range fields are in the order timeMax, timeMin, valueMax, valueMin.
        layer.range = {c.tmax, c.tmin, c.vmax, c.vmin};
        EXPECT_EQ(layer.ValueToPoint(c.t, c.v), c.expected) << c.t << ", " << c.v;
    }
}

TEST_F(Layer, InverseConversionsAndEmptyGuards)
{
    EXPECT_DOUBLE_EQ(layer.XToTime(295), 5.0);
    EXPECT_DOUBLE_EQ(layer.YToValue(200), 4.0);
    // With no plot rectangle both conversions return 0, and the line keeps a time and value of 0.
    CLineCtl empty; // no plot rectangle yet
    EXPECT_DOUBLE_EQ(empty.XToTime(100), 0.0);
    EXPECT_DOUBLE_EQ(empty.YToValue(100), 0.0);
    CLine line;
    line.SetPoints({0, 0}, {100, 100});
    empty.UpdateStepFromPoints(line);
    EXPECT_DOUBLE_EQ(line.endTime, 0.0);
    EXPECT_DOUBLE_EQ(line.value, 0.0);
}

TEST_F(Layer, GridRows)
{
    // With 5 rows the spacing is 321 / 5 = 64.2, truncated to 64, 128, 192 and 256; the last row
    // is pinned to the top.
    layer.SetPlotRect({0, 0, 600, 401}); // plot height 321
    layer.BuildGridX(5);
    layer.BuildGridY(4);
    ASSERT_EQ(layer.gridLinesH.size(), 5u);
    const int b = layer.plotRect.bottom;
    const int rows[] = {b - 64, b - 128, b - 192, b - 256, b - 321};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(layer.gridLinesH[i]->Start(), QPoint(40, rows[i]));
        EXPECT_EQ(layer.gridLinesH[i]->End(), QPoint(550, rows[i]));
    }
    EXPECT_EQ(layer.gridLinesH.back()->Start().y(), layer.plotRect.top);
    ASSERT_EQ(layer.gridLinesV.size(), 4u);
    // The spacing is 510 / 4 = 127.5, so x 167, 295 and 422, and the last line is pinned to the
    // right edge 550.
    const int cols[] = {40 + 127, 40 + 255, 40 + 382, 550};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layer.gridLinesV[i]->Start(), QPoint(cols[i], b));
        EXPECT_EQ(layer.gridLinesV[i]->End(), QPoint(cols[i], 40));
    }
    // Pens follow the dotted flags at build time; a count of 0 builds nothing.
    EXPECT_EQ(layer.gridLinesH[0]->pen.style, Qt::SolidLine);
    // The flag is read when the grid is built, so only the rebuild below turns dotted.
    layer.dottedX = 1;
    layer.BuildGridX(2);
    EXPECT_EQ(layer.gridLinesH[0]->pen.style, Qt::DotLine);
    EXPECT_EQ(layer.gridLinesH[0]->pen.color, QColor(240, 240, 240));
    layer.BuildGridX(0);
    EXPECT_TRUE(layer.gridLinesH.empty());
    // A resize moves the existing lines.
    layer.SetPlotRect({0, 0, 300, 200});
    EXPECT_EQ(layer.gridLinesV.back()->Start(), QPoint(250, 160));
}

TEST_F(Layer, StepLayoutPositions)
{
    // In 0..4 s over 510 px, t 1 gives x 167 and t 3 gives x 422; in 0..8 V, 8 V is row 40 and 2 V
    // is row 280.
    layer.range = {4.0, 0.0, 8.0, 0.0};
    addStep(1.0, 4.0, LineKind::Step);
    addStep(3.0, 8.0, LineKind::Ramp, 4.0);
    addStep(4.0, 2.0, LineKind::Step, 8.0);
    // Setting the plot again lays out every step from its times and values, not from the points
    // addStep set.
    layer.SetPlotRect({0, 0, 600, 400});
    const struct {
        QPoint start, end;
        int yLineX;
    } expected[] = {
        {{40, 200}, {167, 200}, 167},
        {{167, 200}, {422, 40}, 422},
        {{422, 280}, {550, 280}, 550},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layer.steps[i]->Start(), expected[i].start) << i;
        EXPECT_EQ(layer.steps[i]->End(), expected[i].end) << i;
        // Step indexes count from 1.
        EXPECT_EQ(layer.steps[i]->index, i + 1);
        EXPECT_EQ(layer.yLines[i]->Start(), QPoint(expected[i].yLineX, 360));
        EXPECT_EQ(layer.yLines[i]->End(), QPoint(expected[i].yLineX, 40));
        EXPECT_EQ(layer.yLines[i]->pen.style, Qt::DotLine);
    }
    // After the last step the append area is the zero-width strip at its end x.
    EXPECT_EQ(layer.appendArea, (WinRect{550, 40, 550, 360}));
}

TEST_F(Layer, ChainedLayoutStartsAtTheInitialValue)
{
    layer.range = {4.0, 0.0, 8.0, 0.0};
    addStep(2.0, 4.0, LineKind::Ramp, 0.0);
    addStep(4.0, 6.0, LineKind::Step, 0.0);
    // With an initial value of 2 V, the first Ramp starts at row 360 - 80 = 280.
    layer.LayoutStepsFrom(2.0);
    EXPECT_EQ(layer.steps[0]->Start(), QPoint(40, 280));
    // The Step starts at its own 6 V (row 360 - 240 = 120) at t 2 of 4 s, x 295, not at the
    // previous end.
    EXPECT_EQ(layer.steps[1]->Start(), QPoint(295, 120)); // a Step takes its own height
}

TEST_F(Layer, ZeroLineFollowsANegativeRange)
{
    layer.range.valueMin = -8.0;
    layer.SetPlotRect({0, 0, 600, 400});
    // In -8..8 V, zero lies halfway up the plot, at row 200.
    EXPECT_EQ(layer.zeroLine.Start(), QPoint(40, 200));
    EXPECT_EQ(layer.zeroLine.End(), QPoint(550, 200));
    layer.range.valueMin = -24.0;
    layer.LayoutZeroLine();
    // In -24..8 V, zero is 24 / 32 of 320 = 240 px above the bottom, at row 120; the caption top
    // is 5 px higher.
    EXPECT_EQ(layer.zeroLine.Start().y(), 120);
    EXPECT_EQ(layer.ZeroCaptionY(), 360 - 5 - 240);
}

TEST_F(Layer, RoundedDrawnSteps)
{
    layer.range = {10.0, 0.0, 8.0, 0.0};
    addStep(1.0, 4.0, LineKind::Step);
    const struct {
        int decimals;
        double duration;
    } cases[] = {{2, 1.23}, {0, 1.0}, {1, 1.2}, {3, 1.235}, {5, 1.23456}, {-1, 1.23456}};
    // A pixel column stands for 10/510 s; x = 154 gives 2.2353 s, duration 1.2353.
    for (const auto& c : cases) {
        CLine drawn;
        drawn.SetPoints({100, 100}, {154, 100});
        layer.UpdateStepFromPointsRounded(drawn, c.decimals);
        // x 154 is 114 px from the left, 114 * 10 / 510 = 2.2353 s; minus the previous end of 1 s
        // this gives 1.2353.
        const double raw = (154 - 40) * 10.0 / 510.0 - 1.0;
        double expected = raw;
        // The duration is rounded to 0 to 3 decimals; the end time is the previous end plus the
        // rounded duration. Cases 5 and -1 keep the raw value.
        switch (c.decimals) {
        case 0:
            expected = 1.0;
            break;
        case 1:
            expected = 1.2;
            break;
        case 2:
            expected = 1.24;
            break;
        case 3:
            expected = 1.235;
            break;
        default:
            break;
        }
        EXPECT_NEAR(drawn.duration, expected, 1e-12) << c.decimals;
        EXPECT_NEAR(drawn.endTime, 1.0 + expected, 1e-12) << c.decimals;
    }
    // The first step of an empty layer rounds its end time.
    CLineCtl empty;
    empty.SetPlotRect({0, 0, 600, 400});
    CLine first;
    first.SetPoints({40, 100}, {154, 100});
    empty.UpdateStepFromPointsRounded(first, 2);
    // On an empty layer the end time 2.2353 is rounded to 2.24, and the duration equals it.
    EXPECT_DOUBLE_EQ(first.endTime, 2.24);
    EXPECT_DOUBLE_EQ(first.duration, 2.24);
    CLine unrounded;
    unrounded.SetPoints({40, 100}, {154, 100});
    // 7 decimals also leaves the value unrounded here, and the duration still equals the end time.
    empty.UpdateStepFromPointsRounded(unrounded, 7);
    EXPECT_DOUBLE_EQ(unrounded.duration, unrounded.endTime);
}

TEST_F(Layer, AddStepRoundedAppendsWithYLine)
{
    auto drawn = std::make_unique<CLine>();
    drawn->SetPoints({40, 200}, {295, 200});
    // Drawn from the left edge to x 295 at row 200, this gives 5.0 s and 4.0 V, rounded to 1
    // decimal.
    CLine* added = layer.AddStepRounded(std::move(drawn), 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->index, 1);
    EXPECT_DOUBLE_EQ(added->endTime, 5.0);
    EXPECT_DOUBLE_EQ(added->value, 4.0);
    ASSERT_EQ(layer.yLines.size(), 1u);
    EXPECT_EQ(layer.yLines[0]->index, 1);
    // A line with no points is refused, and nullptr is returned.
    EXPECT_EQ(layer.AddStepRounded(std::make_unique<CLine>(), 1), nullptr);
}

TEST_F(Layer, ResolveNewStepTransition)
{
    // One value unit per pixel row: value range 0..320 on 320 rows.
    layer.range = {10.0, 0.0, 320.0, 0.0};
    layer.SetPlotRect({0, 0, 600, 400});
    CLine* first = addStep(2.0, 50.0, LineKind::Step);
    const struct {
        const char* what;
        double endTime;
        double value; // end value; the start is pressed at the row of 100
        int result;
        LineKind kind;
    } cases[] = {
        {"too short", 2.49, 150.0, 0, LineKind::Unset},
        {"half the minimum stays", 2.5, 150.0, 1, LineKind::Ramp},
        {"0.009 apart is a step", 3.0, 100.009, 1, LineKind::Step},
        {"0.01 apart is a ramp", 3.0, 100.01, 1, LineKind::Ramp},
    };
    for (const auto& c : cases) {
        CLine* added = addStep(c.endTime, c.value, LineKind::Unset);
        // The start is pressed at x 200 on the row of 100; the end row is moved to 50, so the test
        // can see which row the start takes.
        added->points.first() = QPoint(200, layer.ValueToPoint(0, 100.0).y());
        added->points.last().setY(50);
        EXPECT_EQ(layer.ResolveNewStepTransition(1.0), c.result) << c.what;
        if (c.result == 1) {
            EXPECT_EQ(added->kind, c.kind) << c.what;
            // A Step's start takes its own end row; a Ramp's start takes the previous step's end
            // row.
            const int expectedY = c.kind == LineKind::Step ? 50 : first->End().y();
            EXPECT_EQ(added->Start(), QPoint(200, expectedY)) << c.what;
        }
        // The test removes the added step after each case, so each case follows the same first
        // step.
        layer.RemoveLastStep();
    }
    // A first step that ramps starts at the zero row of a negative range.
    layer.RemoveAllSteps();
    layer.range = {10.0, 0.0, 8.0, -8.0};
    layer.SetPlotRect({0, 0, 600, 400});
    CLine* only = addStep(3.0, 4.0, LineKind::Unset);
    // Row 300 in -8..8 V is about -5 V, far from the end value of 4 V, so the step becomes a Ramp.
    // With no step before it, it starts at the zero row 200.
    only->points.first() = QPoint(60, 300);
    EXPECT_EQ(layer.ResolveNewStepTransition(1.0), 1);
    EXPECT_EQ(only->kind, LineKind::Ramp);
    EXPECT_EQ(only->Start(), QPoint(60, 200));
    layer.RemoveAllSteps();
    // With no steps there is nothing to resolve, and the call returns 0.
    EXPECT_EQ(layer.ResolveNewStepTransition(1.0), 0);
}

TEST_F(Layer, SetStepTimeMovesLaterSteps)
{
    layer.range = {10.0, 0.0, 8.0, 0.0};
    addStep(1.0, 2.0, LineKind::Step);
    addStep(3.0, 4.0, LineKind::Step);
    addStep(6.0, 6.0, LineKind::Ramp, 4.0);
    // Moving step 0's end from 1 s to 2 s shifts every later step by 1 s. Step 0's duration
    // becomes 2, and the later durations are kept.
    ASSERT_TRUE(layer.SetStepTime(2.0, 0));
    const double ends[] = {2.0, 4.0, 7.0};
    const double durations[] = {2.0, 2.0, 3.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(layer.steps[i]->endTime, ends[i]);
        EXPECT_DOUBLE_EQ(layer.steps[i]->duration, durations[i]);
        EXPECT_EQ(layer.steps[i]->End().x(), layer.TimeToX(ends[i]));
        EXPECT_EQ(layer.yLines[i]->Start().x(), layer.TimeToX(ends[i]));
        EXPECT_DOUBLE_EQ(layer.yLines[i]->endTime, ends[i]);
    }
    EXPECT_EQ(layer.steps[1]->Start().x(), layer.TimeToX(2.0));
    EXPECT_EQ(layer.steps[2]->Start().x(), layer.TimeToX(4.0));
    // Index 3 is past the last step, so the call fails.
    EXPECT_FALSE(layer.SetStepTime(1.0, 3));
}

TEST_F(Layer, SetStepValueAndTransition)
{
    layer.range = {10.0, 0.0, 8.0, 0.0};
    addStep(2.0, 2.0, LineKind::Step);
    addStep(4.0, 4.0, LineKind::Ramp, 2.0);
    // 6 V is row 120. The following Ramp takes the new value as its start value and its start row.
    ASSERT_TRUE(layer.SetStepValue(6.0, 0));
    EXPECT_EQ(layer.steps[0]->Start().y(), 120);
    EXPECT_EQ(layer.steps[0]->End().y(), 120);
    EXPECT_DOUBLE_EQ(layer.steps[1]->startValue, 6.0);
    EXPECT_EQ(layer.steps[1]->Start().y(), 120);

    ASSERT_TRUE(layer.SetStepTransition(LineKind::Step, 1));
    EXPECT_EQ(layer.steps[1]->Start().y(), layer.steps[1]->End().y());
    ASSERT_TRUE(layer.SetStepTransition(LineKind::Ramp, 1));
    EXPECT_EQ(layer.steps[1]->Start().y(), 120);
    ASSERT_TRUE(layer.SetStepTransition(LineKind::Ramp, 0));
    // A first step made a Ramp starts at the initial value 0, on the bottom row 360.
    EXPECT_EQ(layer.steps[0]->Start().y(), 360);

    // The initial value moves the first Ramp's start to 4 V (row 200), but its startValue field
    // stays 0.
    layer.SetInitialValue(4.0);
    EXPECT_EQ(layer.steps[0]->Start().y(), 200);
    EXPECT_DOUBLE_EQ(layer.steps[0]->startValue, 0.0);
}

TEST_F(Layer, HitTestsInOrder)
{
    layer.range = {10.0, 0.0, 8.0, 0.0};
    addStep(5.0, 4.0, LineKind::Step);  // (40,200)-(295,200), Y line at 295
    addStep(10.0, 6.0, LineKind::Step); // (295,120)-(550,120), Y line at 550
    // Axes are tested before points near them count as missed: x 41 is 1 px from the Y axis, and
    // (40, 361) lies on both axes but goes to the Y axis.
    EXPECT_EQ(layer.HitTestAxes(41, 100), &layer.yAxis);
    EXPECT_EQ(layer.HitTestAxes(40, 361), &layer.yAxis); // the corner belongs to the Y axis
    EXPECT_EQ(layer.HitTestAxes(300, 362), &layer.xAxis);
    // The X axis lies on row 360; 2 px below it hits, 3 px below misses.
    EXPECT_EQ(layer.HitTestAxes(300, 363), nullptr);
    EXPECT_EQ(layer.HitTestSteps(150, 201), layer.steps[0].get());
    EXPECT_EQ(layer.HitTestSteps(296, 120), layer.steps[1].get());
    // Steps are tried in order, and the first hit is returned.
    EXPECT_EQ(layer.HitTestSteps(295, 200), layer.steps[0].get()); // the first one in order wins
    EXPECT_EQ(layer.HitTestSteps(150, 150), nullptr);
    // x 297 is 2 px from the Y line at 295 and hits; x 300 is 5 px away and misses.
    EXPECT_EQ(layer.HitTestYLines(297, 250), layer.yLines[0].get());
    EXPECT_EQ(layer.HitTestYLines(300, 250), nullptr);
}

TEST_F(Layer, AreasAroundTheSteps)
{
    layer.range = {10.0, 0.0, 8.0, 0.0};
    addStep(5.0, 4.0, LineKind::Step);
    // The plot test accepts (39, 39) and the bottom-right corner, and rejects x 551.
    EXPECT_TRUE(layer.PtInPlot(39, 39));
    EXPECT_TRUE(layer.PtInPlot(550, 360));
    EXPECT_FALSE(layer.PtInPlot(551, 100));
    // With one step ending at x 295, the append area runs from x 292 to 553 and takes row 39. The
    // bottom edge point (300, 360) is left to HitAppendEdge.
    EXPECT_TRUE(layer.PtInAppendArea(292, 39));
    EXPECT_TRUE(layer.PtInAppendArea(553, 100));
    EXPECT_FALSE(layer.PtInAppendArea(554, 100));
    EXPECT_FALSE(layer.PtInAppendArea(291, 100));
    EXPECT_FALSE(layer.PtInAppendArea(300, 360));
    EXPECT_TRUE(layer.HitAppendEdge(298, 360));
    EXPECT_FALSE(layer.HitAppendEdge(299, 100));
    // Step 1's area accepts (39, 9) but not (39, 8). Step 2's area starts at x 294, and a third
    // step has no area yet.
    EXPECT_TRUE(layer.PtInStepArea(39, 9, 1));
    EXPECT_FALSE(layer.PtInStepArea(39, 8, 1));
    EXPECT_TRUE(layer.PtInStepArea(294, 100, 2));
    EXPECT_FALSE(layer.PtInStepArea(293, 100, 2));
    EXPECT_FALSE(layer.PtInStepArea(300, 100, 3));
    EXPECT_EQ(layer.GetStepArea(1), layer.plotRect);
    EXPECT_EQ(layer.GetStepArea(2).left, 40); // no step 2 yet: the plot
}

TEST(ConverterLayer, PlotIsTheRectangleAndMarkersMoveToTheirEnds)
{
    // CLineCtl2 keeps the whole window as its plot and writes the maximum time with one decimal.
    CLineCtl2 layer;
    layer.range = {10.0, 0.0, 8.0, 0.0};
    layer.SetPlotRect({0, 0, 600, 400});
    EXPECT_EQ(layer.plotRect, (WinRect{0, 0, 600, 400}));
    EXPECT_EQ(layer.texts.timeMax, "10.0");
    auto step = std::make_unique<CLine>();
    step->endTime = 5.0;
    step->duration = 5.0;
    step->value = 4.0;
    step->kind = LineKind::Step;
    step->SetPoints({100, 200}, {101, 200});
    CLine* added = layer.AppendStep(std::move(step));
    // The marker for the step starts at the step's start x on the bottom row 400, and takes the
    // step's index.
    CLine* marker = layer.AddMarkerLine(*added);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Start(), QPoint(100, 400));
    EXPECT_EQ(marker->index, 1);
    layer.SetPlotRect({0, 0, 600, 400}, 2.0);
    // After the second SetPlotRect the marker sits at x 300, the step's end time of 5 s of 10 s
    // across 600 px.
    EXPECT_EQ(marker->Start(), QPoint(300, 400));
    EXPECT_EQ(added->Start(), QPoint(0, 200)); // a Step starts at its own height
}

} // namespace
} // namespace ivra
