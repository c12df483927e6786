// The sequence and waveform graph logic: building a slot, its range and
// captions, the run line, the tips and their texts, the settings.
#include "charts/SeqGraph.h"

#include "charts/ChartEnvironment.h"
#include "document/StepColumn.h"
#include "document/StepTable.h"
#include "platform/Profile.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ivra {
namespace {

// One table row as text, the way a user types it; a transition of "1" makes the step a ramp and
// "0" a flat step.
struct Step {
    const char* value;
    const char* time;
    const char* transition;
};

// Writes the steps into rows 0 onward of one slot and sets that slot's step count to their number;
// rows past the count keep whatever they held before.
void fill(SeqGraph& g, int slot, std::initializer_list<Step> steps)
{
    int i = 0;
    for (const Step& s : steps) {
        GraphStepRow& r = g.table.row(slot, i++);
        r.value = QString::fromUtf8(s.value);
        r.stepTime = QString::fromUtf8(s.time);
        r.transition = QString::fromUtf8(s.transition);
    }
    g.table.stepCount[slot] = i;
}

// A test graph that counts the window requests it makes.
class CountingGraph : public SeqGraph {
public:
    using SeqGraph::SeqGraph;
    // Counts of the window requests that the overrides below receive in place of a real timer and
    // host repaint.
    int timerStarts = 0;
    int timerStops = 0;
    int hostRepaints = 0;

protected:
    void startRunTimer() override { ++timerStarts; }
    void stopRunTimer() override { ++timerStops; }
    void invalidateHost() override { ++hostRepaints; }
};

// Installs a chart environment that points at the fixture's own config, so a test changes settings
// by writing to config.
struct SeqGraphFixture : ::testing::Test {
    ConfigSettings config;
    std::unique_ptr<ScopedChartEnvironment> scope;

    void SetUp() override { install(MachineKind::Mox); }
    void install(int kind)
    {
        ChartEnvironment env;
        env.machineKind = kind;
        env.settings = &config;
        // The old scope is destroyed before the new one is built, so a second install replaces the
        // environment instead of nesting inside the first.
        scope.reset();
        scope = std::make_unique<ScopedChartEnvironment>(env);
    }
};

TEST_F(SeqGraphFixture, BuildsASlotWithItsRangeAndCaptions)
{
    CountingGraph g;
    // The plot spans x 40..550 and y 40..360, so with times 0..3 s a time t maps to x = 40 + 170·t
    // and a value v in 0..6 to y = 360 − 320·v/6: 2 s → 380, 5 V → about 93.3 (row 94), 3 V → 200.
    g.SetupChart({0, 0, 600, 400});
    fill(g, 0, {{"5.000", "2.0", "1"}, {"3.000", "1.0", "0"}});
    g.LoadSlot(1, 1, 0);
    // End times are cumulative: 2.0, then 2.0 + 1.0.
    EXPECT_EQ(g.table.row(0, 0).endTime, "2.000");
    EXPECT_EQ(g.table.row(0, 1).endTime, "3.000");
    const CLineCtl& l = g.layer(0);
    EXPECT_DOUBLE_EQ(l.range.timeMax, 3.0);
    EXPECT_DOUBLE_EQ(g.totalSeconds[0], 3.0);
    // The range stops at the tidy limit above the 5 V peak.
    EXPECT_DOUBLE_EQ(l.range.valueMax, 6.0);
    EXPECT_DOUBLE_EQ(l.range.valueMin, 0.0);
    EXPECT_EQ(l.texts.timeMax, "3.000");
    EXPECT_EQ(l.texts.timeUnit, "[s]");
    EXPECT_EQ(l.texts.valueMax, "6.000");
    EXPECT_EQ(l.texts.valueMin, "0.00");
    EXPECT_EQ(l.texts.valueUnit, "[V]");
    ASSERT_EQ(l.GetStepCount(), 2);
    EXPECT_EQ(l.steps[0]->kind, LineKind::Ramp);
    // The ramp climbs from value 0 at time 0 to the 5 V point, and the flat step after it begins
    // at its own height, row 200, not at the ramp's end.
    EXPECT_EQ(l.steps[0]->Start(), QPoint(40, 360));
    EXPECT_EQ(l.steps[0]->End(), QPoint(380, 94));
    EXPECT_EQ(l.steps[1]->Start(), QPoint(380, 200));
    EXPECT_EQ(l.steps[1]->End(), QPoint(550, 200));
    EXPECT_EQ(l.yLines.size(), 2u);
    // Setup and load together ask the host for exactly one repaint.
    EXPECT_EQ(g.hostRepaints, 1);
}

TEST_F(SeqGraphFixture, RangeTextsByUnitAndNegativeValues)
{
    CountingGraph g;
    g.SetupChart({0, 0, 600, 400});
    fill(g, 0, {{"5.000", "2.0", "1"}, {"3.000", "1.0", "0"}});
    // Time unit 0 reads step times as milliseconds, so the 3 ms total is 0.003 s.
    g.timeUnit = 0;
    g.LoadSlot(1, 0, 0);
    EXPECT_EQ(g.layer(0).texts.timeMax, "3");
    EXPECT_EQ(g.layer(0).texts.timeUnit, "[ms]");
    EXPECT_DOUBLE_EQ(g.totalSeconds[0], 0.003);

    fill(g, 1, {{"-150.000", "1.0", "0"}});
    // Time unit 2 reads minutes, so a step time of 1.0 lasts 60 s.
    g.timeUnit = 2;
    g.LoadSlot(1, 0, 1);
    const CLineCtl& l = g.layer(1);
    EXPECT_DOUBLE_EQ(l.range.valueMin, -150.0);
    // A negative value becomes the exact lower limit, and its caption has one decimal where the
    // zero minimum of the first test had two.
    EXPECT_EQ(l.texts.valueMin, "-150.0");
    EXPECT_EQ(l.texts.timeUnit, "[min]");
    EXPECT_DOUBLE_EQ(g.totalSeconds[1], 60.0);
    // The zero line sits on the row of value 0, above the bottom edge because the range reaches
    // below zero.
    EXPECT_EQ(l.zeroLine.Start().y(), l.ValueToPoint(0, 0).y());
    EXPECT_LT(l.zeroLine.Start().y(), l.plotRect.bottom);
}

TEST_F(SeqGraphFixture, InitialValueStartsTheFirstSlot)
{
    // With an initial voltage switched on, SetupChart hands it to the run graph through the
    // environment callback, and the first slot starts from it, so 2 V rather than the 1 V step
    // sets the range.
    config.initial.bInitVolt = 1;
    config.initial.InitVolt = 2.0;
    double seenByRunGraph = -1.0;
    ChartEnvironment env = ChartEnvironment::current();
    env.setRunGraphInitialValue = [&seenByRunGraph](double v) { seenByRunGraph = v; };
    ScopedChartEnvironment scoped(env);
    CountingGraph g;
    g.SetupChart({0, 0, 600, 400});
    EXPECT_DOUBLE_EQ(seenByRunGraph, 2.0);
    fill(g, 0, {{"1.000", "1.0", "0"}});
    g.LoadSlot(1, 0, 0);
    EXPECT_DOUBLE_EQ(g.layer(0).range.valueMax, SeqGraph::NiceCeiling(2.0));
    // The next slot starts at the last value of the slot before.
    fill(g, 1, {{"4.000", "1.0", "1"}});
    // Slot 1 ramps from slot 0's last value of 1 V up to 4 V, so its top follows 4 V.
    g.LoadSlot(1, 0, 1);
    EXPECT_DOUBLE_EQ(g.layer(1).range.valueMax, SeqGraph::NiceCeiling(4.0));
}

TEST_F(SeqGraphFixture, GridsAndFixedRangeReachEverySlot)
{
    QTemporaryDir dir;
    Profile profile(dir.filePath("p.ini"));
    // The profile stores a maximum of 20; LoadValueRange(1) then gives every slot that fixed
    // maximum, five horizontal grid lines and the same plot rectangle.
    profile.writeReal("Graph", "ValueMax", 20.0, "%.3f");
    profile.writeInt("Graph", "bValueMax", 0);
    ChartEnvironment env = ChartEnvironment::current();
    env.profile = &profile;
    ScopedChartEnvironment scoped(env);
    CountingGraph g;
    g.SetupChart({0, 0, 600, 400});
    g.LoadValueRange(1);
    for (int s = 0; s < SeqGraph::kSlots; ++s) {
        EXPECT_EQ(g.layer(s).gridLinesH.size(), 5u) << s;
        EXPECT_EQ(g.layer(s).plotRect, (WinRect{40, 40, 550, 360})) << s;
        EXPECT_DOUBLE_EQ(g.layer(s).range.valueMax, 20.0) << s;
    }
    // The grid counts reach slot 5 as well: 3 horizontal and 7 vertical lines, drawn dotted.
    g.ApplyGridCount(3, 7, 1, 0);
    EXPECT_EQ(g.layer(5).gridLinesH.size(), 3u);
    EXPECT_EQ(g.layer(5).gridLinesV.size(), 7u);
    EXPECT_EQ(g.layer(5).gridLinesH[0]->pen.style, Qt::DotLine);
    // A fixed maximum survives the automatic range.
    fill(g, 4, {{"3.000", "1.0", "0"}});
    // Loading a 3 V slot afterwards keeps the fixed 20 instead of a tidy ceiling above 3.
    g.LoadSlot(1, 0, 4);
    EXPECT_DOUBLE_EQ(g.layer(4).range.valueMax, 20.0);
}

TEST_F(SeqGraphFixture, RunLineTicks)
{
    CountingGraph g;
    g.SetupChart({0, 0, 600, 400});
    // One 10 s step: each tick is one second, so the run line stands at x = 40 + 51·t.
    fill(g, 0, {{"1.000", "10.0", "0"}});
    g.LoadSlot(1, 0, 0);
    // StartRunLine returns 1, starts the timer once and puts the line at the left edge, running
    // from the top of the plot to its bottom.
    ASSERT_EQ(g.StartRunLine(), 1);
    EXPECT_EQ(g.timerStarts, 1);
    EXPECT_EQ(g.runLine.Start(), QPoint(40, 40));
    EXPECT_EQ(g.runLine.End(), QPoint(40, 360));
    const struct {
        int ticks;
        int x;
    } seconds[] = {{1, 91}, {5, 295}, {10, 550}, {12, 550}};
    int done = 0;
    for (const auto& c : seconds) {
        for (; done < c.ticks; ++done) {
            g.OnTimer();
        }
        EXPECT_EQ(g.runLine.Start().x(), c.x) << c.ticks;
        EXPECT_EQ(g.runLine.End().x(), c.x) << c.ticks;
    }
    // The elapsed count keeps growing past the end of the chart.
    EXPECT_EQ(g.elapsedSeconds, 12);
    // A paused run line stays where it is.
    g.MoveRunLine(2.0);
    EXPECT_EQ(g.runLine.Start().x(), 142);
    // While the line is paused, a tick neither moves it nor counts a second.
    g.runLinePaused = 1;
    g.OnTimer();
    EXPECT_EQ(g.runLine.Start().x(), 142);
    EXPECT_EQ(g.elapsedSeconds, 12);
    // Stopping clears the line's points and stops the timer, and a move after that draws nothing.
    g.StopRunLine();
    EXPECT_TRUE(g.runLine.points.isEmpty());
    EXPECT_EQ(g.timerStops, 1);
    g.MoveRunLine(3.0);
    EXPECT_TRUE(g.runLine.points.isEmpty());

    // Minutes: after 30 ticks the line stands at 0.5 min of 2 min.
    fill(g, 0, {{"1.000", "2.0", "0"}});
    g.timeUnit = 2;
    // In minutes a tick still counts one second, so 30 ticks are 0.5 min of the 2 min step.
    g.LoadSlot(1, 0, 0);
    g.StartRunLine();
    for (int i = 0; i < 30; ++i) {
        g.OnTimer();
    }
    EXPECT_EQ(g.runLine.Start().x(), g.layer(0).TimeToX(0.5));
    // Milliseconds: the first tick already passes the end of the chart.
    g.timeUnit = 0;
    // In milliseconds the 2 ms step is over after the first 1000 ms tick, so the line is at the
    // right edge.
    g.LoadSlot(1, 0, 0);
    g.StartRunLine();
    g.OnTimer();
    EXPECT_EQ(g.runLine.Start().x(), 550);
}

TEST_F(SeqGraphFixture, ReadoutTexts)
{
    CountingGraph g;
    // Mode picks the quantity (0 voltage, 1 current, 2 power, 3 resistance in these texts) and
    // timeUnit picks the time unit; each has its own number of decimals.
    g.mode = 0;
    g.timeUnit = 1;
    EXPECT_EQ(g.FormatStepReadout(2, 1.0, 3.0), "[ライン2] 電圧3.000[V] 間隔1.000[s]");
    EXPECT_EQ(g.FormatAxisReadout(0, 2.5, 0), "[X軸] 時間2.500[s]");
    EXPECT_EQ(g.FormatAxisReadout(1, 0, 4.25), "[Y軸] 電圧4.250[V]");
    EXPECT_EQ(g.FormatAxisReadout(2, 2.5, 4.25), "[縦軸] 時間2.500[s] 電圧4.250[V]");
    g.mode = 1;
    g.timeUnit = 2;
    // Times are cut, not rounded: 1.25 min shows as 1.2, and below 1.99 h shows as 1.9.
    EXPECT_EQ(g.FormatStepReadout(1, 1.25, 0.5), "[ライン1] 電流0.500[A] 間隔1.2[min]");
    g.mode = 2;
    g.timeUnit = 0;
    EXPECT_EQ(g.FormatStepReadout(1, 12.0, 150.0), "[ライン1] 電力150.00[W] 間隔12[ms]");
    g.mode = 3;
    g.timeUnit = 3;
    EXPECT_EQ(g.FormatValueText(1.5), "抵抗1.5000[Ω]");
    EXPECT_EQ(g.FormatTimeText(1.99), "時間1.9[h]");
    g.mode = 0;
    // Speed 1 shows milliseconds with one decimal even while timeUnit is set to hours.
    g.speed = 1;
    EXPECT_EQ(g.FormatTimeText(12.34), "時間12.3[ms]");
    g.speed = 0;
    g.timeUnit = 1;
    // Point readout shows the step number and the bare value, and a time text of "No." followed by
    // the time.
    g.pointReadout = 1;
    EXPECT_EQ(g.FormatStepReadout(3, 1.0, 5.0), "[No.3] 5");
    EXPECT_EQ(g.FormatTimeText(3.0), "No.3");

    // Changing the machine kind swaps the environment: under Duv4w with CurrPlace 3, a current
    // shows five decimals.
    install(MachineKind::Duv4w);
    g.pointReadout = 0;
    config.display.CurrPlace = 3;
    g.mode = 1;
    EXPECT_EQ(g.FormatValueText(0.5), "電流0.50000[A]");

    // The waveform variant shows a time as a rounded sample number with its angle, 1024 samples to
    // 360 degrees: 511 → 511·360/1024 = 179.65.
    CountingGraph wave(SeqGraph::Variant::Waveform);
    install(MachineKind::Mox);
    wave.pointReadout = 1;
    const struct {
        double t;
        const char* text;
    } times[] = {{255.6, "256 (90.00[deg])"}, {511.4, "511 (179.65[deg])"}};
    for (const auto& c : times) {
        EXPECT_EQ(wave.FormatTimeText(c.t), QString::fromUtf8(c.text));
    }
    // Values are percentages of full scale, dividing positive values by 32767 and negative ones by
    // 32768: 16384 → 50.002 and −16384 → −50.000.
    const struct {
        double v;
        const char* text;
    } values[] = {{32767, "32767 (100.000[%])"},
                  {-32768, "-32768 (-100.000[%])"},
                  {-16384, "-16384 (-50.000[%])"},
                  {16384, "16384 (50.002[%])"}};
    for (const auto& c : values) {
        EXPECT_EQ(wave.FormatValueText(c.v), QString::fromUtf8(c.text));
    }
    // A waveform step readout is the time text and the value text together, with no line label.
    EXPECT_EQ(wave.FormatStepReadout(1, 1.0, 0.0), "0 (0.00[deg]) 0 (0.000[%])");
}

TEST_F(SeqGraphFixture, TipsOverStepsLinesAndAxes)
{
    CountingGraph g;
    g.SetupChart({0, 0, 600, 400});
    fill(g, 0, {{"4.000", "5.0", "0"}, {"6.000", "5.0", "0"}});
    g.table.row(0, 0).waveNumber = "1";
    g.table.acFlag(0) = "1";
    g.table.acFlag(1) = "0";
    g.LoadSlot(1, 0, 0); // value range 0..7: step 1 at row 177, Y line 1 at x 295
    const CLineCtl& l = g.layer(0);
    const int row1 = l.steps[0]->End().y();
    // With acReadout on, a step's tip ends with its wave or DC text, taken from its wave number
    // and AC flag.
    g.acReadout = 1;
    g.OnMouseMove(150, row1);
    EXPECT_EQ(g.tipShown, 1);
    EXPECT_EQ(g.tipText, "[ライン1] 電圧4.000[V] 間隔5.000[s] 三角波");
    g.OnMouseMove(400, l.steps[1]->End().y());
    EXPECT_EQ(g.tipText, "[ライン2] 電圧6.000[V] 間隔5.000[s] DC");
    g.OnMouseMove(296, 300); // the Y line of step 1
    EXPECT_TRUE(g.tipText.startsWith(QStringLiteral("[縦軸] 時間5.000[s] 電圧"))) << g.tipText.toStdString();
    g.OnMouseMove(300, 361); // the X axis
    // One row under the plot reads the X axis: (300 − 40)·10/510 = 5.098 s.
    EXPECT_EQ(g.tipText, "[X軸] 時間5.098[s]");
    g.OnMouseMove(41, 200); // the Y axis
    // On the Y axis, row 200 reads (360 − 200)·7/320 = 3.5 V.
    EXPECT_EQ(g.tipText, "[Y軸] 電圧3.500[V]");
    g.OnMouseMove(200, 300); // nothing
    EXPECT_EQ(g.tipShown, 0);

    // Without Y lines the step under the Y line answers.
    g.settings.bLineY2 = 0;
    g.OnMouseMove(295, row1);
    EXPECT_TRUE(g.tipText.startsWith(QStringLiteral("[ライン1]")));
    g.OnMouseMove(295, 300);
    EXPECT_EQ(g.tipShown, 0);

    // Near the right edge the box moves left to end 1 pixel inside.
    g.OnMouseMove(548, l.steps[1]->End().y());
    const WinRect drawing = g.DrawingRect(g.clientRect);
    // The box's right edge sits one pixel inside the drawing rectangle, and its top sits 19 pixels
    // below the cursor.
    EXPECT_EQ(g.tipBox.right, drawing.right - 1);
    EXPECT_EQ(g.tipBox.top, l.steps[1]->End().y() + 20 - 1);
}

TEST_F(SeqGraphFixture, DoubleClickSelectsOnlyStepLinesUnderPointReadout)
{
    CountingGraph g;
    g.SetupChart({0, 0, 600, 400});
    fill(g, 0, {{"4.000", "5.0", "0"}, {"6.000", "5.0", "1"}});
    g.LoadSlot(1, 0, 0);
    const CLineCtl& l = g.layer(0);
    // Without point readout, a double click selects nothing.
    EXPECT_EQ(g.OnLButtonDblClk(150, l.steps[0]->End().y()), 0);
    g.pointReadout = 1;
    g.rowSelection = 1;
    EXPECT_EQ(g.OnLButtonDblClk(150, l.steps[0]->End().y()), 1);
    // Over the ramp step it returns 0 even with both switches on.
    EXPECT_EQ(g.OnLButtonDblClk(550, l.steps[1]->End().y()), 0); // a ramp
}

TEST_F(SeqGraphFixture, SettingsPersistInSectionGraph)
{
    QTemporaryDir dir;
    Profile profile(dir.filePath("p.ini"));
    // Colours go in and out of the profile as integers with red in the low byte.
    profile.writeString("Graph", "colorArea2", "");           // empty keeps the default
    profile.writeString("Graph", "colorLineRun", "16711680"); // 0xFF0000 = blue
    profile.writeInt("Graph", "GridX2", 7);
    ChartEnvironment env = ChartEnvironment::current();
    env.profile = &profile;
    ScopedChartEnvironment scoped(env);
    {
        SeqGraph g;
        EXPECT_EQ(g.settings.colorArea2, QColor(235, 255, 220));
        EXPECT_EQ(g.settings.colorLineRun, QColor(0, 0, 255));
        EXPECT_EQ(g.settings.GridX2, 7);
        g.settings.bLineY2 = 0;
        g.settings.colorGrid2 = QColor(1, 2, 3);
    }
    // Leaving scope writes the changed settings back, so QColor(1, 2, 3) is stored as 3·65536 +
    // 2·256 + 1 = 197121.
    EXPECT_EQ(profile.getInt("Graph", "bLineY2", 1), 0);
    EXPECT_EQ(profile.getString("Graph", "colorGrid2", ""), "197121");
    {
        SeqGraph wave(SeqGraph::Variant::Waveform);
        // The waveform variant keeps its own defaults, 8 grid columns and a dark grey, instead of
        // the profile's 7.
        EXPECT_EQ(wave.settings.GridX2, 8);
        EXPECT_EQ(wave.settings.colorGrid2, QColor(40, 40, 40));
        wave.settings.GridX2 = 2;
    }
    EXPECT_EQ(profile.getInt("Graph", "GridX2", 0), 7); // a waveform graph leaves the profile alone
}

TEST_F(SeqGraphFixture, CopiesTheDocumentsCells)
{
    // CopySequence also takes the mode and the time unit from the config.
    config.mode.Mode = 1;
    config.mode.Unit = 2;
    StepTable cells;
    cells.setStepCount(2);
    cells.setCell(0, StepColumn::Value, "1.500");
    cells.setCell(0, StepColumn::Interval, "2.0");
    cells.setCell(0, StepColumn::Transition, "1");
    cells.setCell(0, StepColumn::Wave, "4");
    cells.setCell(0, StepColumn::AcOn, "1");
    cells.setCell(1, StepColumn::RampStart, "0.250");
    SeqGraph g;
    // It returns 1, copies the step count and each filled column, and puts the ramp-start cell
    // into startValue.
    ASSERT_EQ(g.CopySequence(cells, 0), 1);
    EXPECT_EQ(g.table.stepCount[0], 2);
    EXPECT_EQ(g.table.row(0, 0).value, "1.500");
    EXPECT_EQ(g.table.row(0, 0).waveNumber, "4");
    EXPECT_EQ(g.table.acFlag(0), "1");
    EXPECT_EQ(g.table.row(0, 1).startValue, "0.250");
    EXPECT_EQ(g.mode, 1);
    EXPECT_EQ(g.timeUnit, 2);
}

// What a user sees: the chart painted offscreen.
TEST_F(SeqGraphFixture, PaintsStepsAndTheRunLine)
{
    CountingGraph g;
    g.SetupChart({0, 0, 600, 400});
    fill(g, 0, {{"4.000", "5.0", "0"}, {"2.000", "5.0", "0"}});
    g.LoadSlot(1, 0, 0);
    // Three ticks put the run line at 3 s.
    g.StartRunLine();
    for (int i = 0; i < 3; ++i) {
        g.OnTimer();
    }
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::gray);
    {
        QPainter painter(&image);
        g.Paint(painter, g.clientRect, QColor(28, 100, 0));
    }
    const CLineCtl& l = g.layer(0);
    const int runX = l.TimeToX(3.0);
    int green = 0;
    // The check asks for more than 250 of the 319 inner rows of that column, not all of them.
    for (int y = 41; y < 360; ++y) {
        green += image.pixelColor(runX, y) == QColor(0, 255, 0) ? 1 : 0;
    }
    EXPECT_GT(green, 250);
    // Three pixels to the right of the run line shows the plot area colour, and the steps paint
    // red.
    EXPECT_EQ(image.pixelColor(runX + 3, 100), QColor(235, 255, 220));
    EXPECT_EQ(image.pixelColor(100, l.steps[0]->End().y()), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(400, l.steps[1]->End().y()), QColor(255, 0, 0));
    // The background colour outside the plot, the area inside.
    EXPECT_EQ(image.pixelColor(5, 200), QColor(28, 100, 0));
}

// The picture kept between paints follows every change of the chart.
TEST_F(SeqGraphFixture, RepaintsFollowChangesOfTheChart)
{
    CountingGraph g;
    g.SetupChart({0, 0, 600, 400});
    fill(g, 0, {{"4.000", "5.0", "0"}, {"2.000", "5.0", "0"}});
    g.LoadSlot(1, 0, 0);
    auto paint = [&g]() {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        g.Paint(painter, g.clientRect, QColor(28, 100, 0));
        return image;
    };
    // Two paints with nothing changed must give identical images.
    const QImage first = paint();
    EXPECT_EQ(paint(), first); // nothing changed: the same picture
    CLineCtl& l = g.layer(0);
    const int oldRow = l.steps[0]->End().y();
    // Moving a step through the layer must draw it at its new row and leave the old row clear.
    l.SetStepValue(1.0, 0); // a host moves a step
    const QImage moved = paint();
    EXPECT_EQ(moved.pixelColor(100, l.steps[0]->End().y()), QColor(255, 0, 0));
    EXPECT_NE(moved.pixelColor(100, oldRow), QColor(255, 0, 0));
    l.texts.extra = QStringLiteral("limit"); // a caption
    EXPECT_NE(paint(), moved);
    g.settings.colorArea2 = QColor(1, 2, 3); // a colour
    EXPECT_EQ(paint().pixelColor(300, 100), QColor(1, 2, 3));
    g.settings.bLineY2 = 0; // a switch
    const QImage noYLines = paint();
    // With the Y lines off, the first Y line's column shows the area colour.
    EXPECT_EQ(noYLines.pixelColor(l.yLines[0]->Start().x(), 100), QColor(1, 2, 3));
}

// Steps made straight from values sit where LoadSlot puts a table of the same
// one-unit steps, reuse the lines already there, and paint the same picture
// the first time and once kept.
TEST_F(SeqGraphFixture, UnitStepsMatchATableOfTheSameSteps)
{
    // The direct graph gets all eight values, while the table graph gets only the first six.
    const int values[] = {100, -2000, 32767, -32768, 0, 5, 7, 9};
    const WinRect client{0, 0, 600, 400};
    SeqGraph fromTable(SeqGraph::Variant::Waveform);
    SeqGraph direct(SeqGraph::Variant::Waveform);
    fromTable.SetupChart(client);
    direct.SetupChart(client);
    direct.LoadUnitSteps(0, values, 8); // more lines first: the second load drops two
    for (int k = 0; k < 6; ++k) {
        GraphStepRow& r = fromTable.table.row(0, k);
        r.value = QString::number(values[k]);
        r.stepTime = QStringLiteral("1");
        r.transition = QStringLiteral("0");
    }
    fromTable.table.stepCount[0] = 6;
    fromTable.LoadSlot(1, 0, 0);
    for (SeqGraph* g : {&fromTable, &direct}) {
        // Both layers get the same range and captions, and SetPlotRect recomputes their positions
        // in the shared rectangle.
        g->layer(0).range = AxisRange{5.0, 0.0, 32767.0, -32768.0};
        g->layer(0).texts = fromTable.layer(0).texts;
        g->layer(0).SetPlotRect(client);
    }
    // Loading six steps after eight must drop the extra two, leaving exactly six steps and six Y
    // lines that match the table graph's.
    direct.LoadUnitSteps(0, values, 6);
    const CLineCtl& a = fromTable.layer(0);
    const CLineCtl& b = direct.layer(0);
    ASSERT_EQ(b.GetStepCount(), 6);
    ASSERT_EQ(b.yLines.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(b.steps[k]->points, a.steps[k]->points) << k;
        EXPECT_EQ(b.steps[k]->value, a.steps[k]->value) << k;
        EXPECT_EQ(b.steps[k]->endTime, a.steps[k]->endTime) << k;
        EXPECT_EQ(b.steps[k]->index, a.steps[k]->index) << k;
        EXPECT_EQ(b.yLines[k]->points, a.yLines[k]->points) << k;
    }
    const auto paint = [](SeqGraph& g) {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        g.Paint(painter, g.clientRect, QColor(28, 100, 0));
        return image;
    };
    // Painting the direct graph three times compares both its first picture and its kept picture
    // with the table graph's.
    const QImage expected = paint(fromTable);
    EXPECT_EQ(paint(direct), expected);
    EXPECT_EQ(paint(direct), expected); // the kept picture
    EXPECT_EQ(paint(direct), expected);
}

} // namespace
} // namespace ivra
