/*
 * Widget tests of the graph view on ViewsFixture, whose doc, grid, graph, settings, notifier and
 * dir the tests use. A test fills the document with setRow or makeSteps and rebuilds the chart
 * with RefreshSequence. It then drives the editor directly (buttonDown, mouseMove, buttonUp,
 * doubleClick) or sends real Qt events to the widget, and checks the document cells, the sheet
 * model and the chart layer. The sheet model's row and column are each one more than the
 * document's: document cell (1, 0) shows as sheet text (2, 1).
 */
#include "ViewsFixture.h"
#include "charts/ChartText.h"
#include "platform/Profile.h"

#include <cmath>

using namespace ivra;
using namespace ivra::test;

namespace {

// Shortcuts to the graph's editor and to the layer that holds the chart's lines, ranges and
// rectangles.
class GraphView : public ViewsFixture {
protected:
    views::GraphEditor& editor() { return graph->editor(); }
    CLineCtl& layer() { return editor().layer(); }

    // Draws a new step from the append edge at height y0 to (x, y).
    void draw(int y0, int x, int y)
    {
        // A press at the append area's left edge starts a new step; the move and the release set
        // its end time and value.
        const int a = layer().appendArea.left;
        editor().buttonDown(a, y0);
        editor().mouseMove(x, y);
        editor().buttonUp(x, y);
    }
};

} // namespace

TEST_F(GraphView, BuildsStepLinesWithTidyScale)
{
    // Row 0 is a 2 s ramp to 5 with 1.5 in column 8; row 1 is a 1 s step at 3.
    setRow(0, {{1, "5.000"}, {2, "2.0000"}, {3, "1"}, {8, "1.500"}});
    setRow(1, {{1, "3.000"}, {2, "1.0000"}, {3, "0"}});
    doc->setStepCount(2);
    doc->UpdateCumulativeTimes(0);
    editor().RefreshSequence(0);
    ASSERT_EQ(layer().GetStepCount(), 2);
    // With bRamp off, the ramp starts at 0 rather than at the value in column 8.
    EXPECT_EQ(layer().StepAt(0)->Start(), layer().ValueToPoint(0, 0));
    EXPECT_EQ(layer().StepAt(0)->End(), layer().ValueToPoint(2, 5));
    EXPECT_EQ(layer().StepAt(1)->Start(), layer().ValueToPoint(2, 3));
    // The 3 s total and the top value 5 round up to the tidy 4 and 6.
    EXPECT_EQ(layer().texts.timeMax, "4.0000");
    EXPECT_EQ(layer().texts.valueMax, "6.000");

    settings.mode.bRamp = 1; // the ramp starts at its own start value
    editor().RefreshSequence(0);
    EXPECT_EQ(layer().StepAt(0)->Start(), layer().ValueToPoint(0, 1.5));

    setRow(1, {{1, "-120.000"}});
    editor().RefreshSequence(0);
    // Fewer decimals as the number grows keep the text six characters wide: -120.0 and -12.00.
    EXPECT_EQ(layer().texts.valueMin, "-120.0");
    setRow(1, {{1, "-12.000"}});
    editor().RefreshSequence(0);
    EXPECT_EQ(layer().texts.valueMin, "-12.00");
}

TEST_F(GraphView, ValueDragIsRoundedAndUpdatesTheNextRampStart)
{
    // Resolution 1 rounds the dragged 3.4567 to 3.5, which the value column prints with three
    // decimals.
    settings.display.m_nResolutionValue = 1;
    makeSteps(3);
    CLine& step1 = *layer().StepAt(0);
    const QPoint mid((step1.Start().x() + step1.End().x()) / 2, step1.End().y());
    // A double-click on the middle of step 1's level selects the step and shows its handle.
    QTest::mouseDClick(graph.get(), Qt::LeftButton, {}, mid);
    ASSERT_TRUE(editor().hasSelection());
    ASSERT_TRUE(editor().selectionIsStep());
    const QPoint handle = editor().handle();
    const int y = layer().ValueToPoint(0, 3.4567).y();
    QTest::mousePress(graph.get(), Qt::LeftButton, {}, handle);
    ASSERT_TRUE(editor().hasCapture());
    QTest::mouseMove(graph.get(), QPoint(handle.x(), y));
    EXPECT_EQ(editor().tipText(), "電圧:3.500[V]");
    QTest::mouseRelease(graph.get(), Qt::LeftButton, {}, QPoint(handle.x(), y));

    EXPECT_EQ(doc->cells().cell(0, 1), "3.500");
    // Step 2's ramp start in column 8 follows the new value of step 1.
    EXPECT_EQ(doc->cells().cell(1, 8), "3.500");
    EXPECT_EQ(grid->model().text(1, 2), "3.500");
    // A finished drag drops the selection.
    EXPECT_FALSE(editor().hasSelection());
    EXPECT_TRUE(doc->isModified());
}

TEST_F(GraphView, TimeDragOutsideItsRangeIsRefused)
{
    makeSteps(2);
    CLine& yLine2 = *layer().yLines[1];
    const QPoint top = yLine2.End();
    // Fifty pixels below its top selects step 2's vertical line, whose x is the end of step 2: a
    // time selection, not a step.
    editor().doubleClick(top.x(), top.y() + 50);
    ASSERT_TRUE(editor().hasSelection());
    ASSERT_FALSE(editor().selectionIsStep());
    // To a duration far below 0.0001 s: the Y line of step 1 ends where step 2 starts.
    editor().buttonDown(editor().handle().x(), editor().handle().y());
    editor().mouseMove(layer().yLines[0]->End().x(), top.y());
    editor().buttonUp(layer().yLines[0]->End().x(), top.y());
    // The refused drag leaves the time, the line and the selection as they were.
    EXPECT_EQ(doc->cells().cell(1, 2), "1.0000");
    EXPECT_EQ(yLine2.End().x(), top.x());
    EXPECT_TRUE(editor().hasSelection());

    // A valid drag writes the time, the cumulative times and the sheet.
    const int x = layer().ValueToPoint(2.5, 0).x();
    // Step 2 starts at 1 s, so an end at 2.5 s gives about 1.5 s, and the cumulative time in
    // column 0 becomes 1 + t.
    editor().buttonDown(editor().handle().x(), editor().handle().y());
    editor().mouseMove(x, top.y());
    editor().buttonUp(x, top.y());
    const double t = num::toDouble(doc->cells().cell(1, 2));
    EXPECT_NEAR(t, 1.5, 0.01);
    EXPECT_EQ(doc->cells().cell(1, 0), num::sprintf("%.4f", 1.0 + t));
    EXPECT_EQ(grid->model().text(2, 1), doc->cells().cell(1, 0));
}

TEST_F(GraphView, DeletingStepOneOfThree)
{
    makeSteps(3);
    CLine& step1 = *layer().StepAt(0);
    editor().doubleClick((step1.Start().x() + step1.End().x()) / 2, step1.End().y());
    // The scripted Yes answers the delete question that OnDeleteStep asks through the notifier.
    notifier.script({MessageAnswer::Yes});
    ASSERT_TRUE(editor().OnDeleteStep());
    EXPECT_EQ(notifier.last(), "[ライン1]を削除しますか？");
    ASSERT_EQ(doc->stepCount(), 2);
    // The old step 2 moves up to row 0: value 2, ramp start 0 with no step before it, cumulative
    // time 1 s; row 2 is emptied.
    EXPECT_EQ(doc->cells().cell(0, 1), "2.000");
    EXPECT_EQ(doc->cells().cell(0, 8), "0.000");
    EXPECT_EQ(doc->cells().cell(0, 0), "1.0000");
    EXPECT_EQ(doc->cells().cell(2, 1), "");
    EXPECT_EQ(layer().GetStepCount(), 2);
    EXPECT_EQ(grid->model().text(1, 2), "2.000");
    EXPECT_EQ(grid->model().text(3, 2), "");
    // The sheet's title carries the new step count.
    EXPECT_EQ(grid->windowTitle(), "シート - データ数:2");

    // Step 2 of the remaining two: its successor's ramp start becomes step 1's value.
    makeSteps(3);
    // makeSteps rebuilds three steps; by the expected cells, step k has the value k.
    CLine& step2 = *layer().StepAt(1);
    editor().doubleClick((step2.Start().x() + step2.End().x()) / 2, step2.End().y());
    notifier.script({MessageAnswer::Yes});
    editor().OnDeleteStep();
    EXPECT_EQ(doc->cells().cell(1, 8), "1.000");
    // Answering No keeps the step but still drops the selection.
    notifier.script({MessageAnswer::No});
    CLine& first = *layer().StepAt(0);
    editor().doubleClick((first.Start().x() + first.End().x()) / 2, first.End().y());
    editor().OnDeleteStep();
    EXPECT_EQ(doc->stepCount(), 2);
    EXPECT_FALSE(editor().hasSelection());
}

TEST_F(GraphView, DrawnStepsRespectTheStepLimit)
{
    makeSteps(1024);
    // With 1024 steps, the limit, a drawn step is added to neither the document nor the chart.
    draw(200, layer().plotRect.right - 2, 150);
    EXPECT_EQ(doc->stepCount(), 1024);
    EXPECT_EQ(layer().GetStepCount(), 1024);

    makeSteps(1023);
    draw(200, layer().plotRect.right - 2, 150);
    EXPECT_EQ(doc->stepCount(), 1024);
    // Column 7 of the new row holds 1, its ramp start is step 1023's value, and the sheet shows
    // its kind as a step.
    EXPECT_EQ(doc->cells().cell(1023, 7), "1");
    EXPECT_EQ(doc->cells().cell(1023, 8), "1023.000"); // the previous step's value
    EXPECT_EQ(grid->model().text(1024, 4), "ステップ");
}

TEST_F(GraphView, MillisecondStepsRoundAtHalf)
{
    settings.mode.Unit = 0;
    editor().RefreshSequence(0);
    // 51 ms over the 510-pixel plot: 0.1 ms per pixel.
    layer().range.timeMin = 0;
    layer().range.timeMax = 51;
    // With the automatic maximum off, SetPlotRect keeps the 0 to 51 ms window set above and lays
    // the plot and append area out for the widget's size.
    editor().display().bTimeMax = 0;
    layer().SetPlotRect(WinRect::fromQRect(graph->rect()));
    const int left = layer().plotRect.left;
    // With no steps, the append area begins at the plot's left edge, so a press there starts the
    // first step.
    ASSERT_EQ(layer().appendArea.left, left);

    draw(200, left + 4, 100); // 0.4 ms: shorter than half the 1 ms minimum
    EXPECT_EQ(doc->stepCount(), 0);
    EXPECT_EQ(layer().GetStepCount(), 0);
    draw(200, left + 5, 100); // 0.5 ms passes the minimum but prints as 0
    EXPECT_EQ(doc->stepCount(), 0);
    EXPECT_EQ(layer().GetStepCount(), 0);
    // The refused 0.5 ms step writes nothing in any of the first 20 columns.
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(doc->cells().cell(0, c), "") << c;
    draw(200, left + 6, 100); // 0.6 ms becomes a step of 1 ms
    ASSERT_EQ(doc->stepCount(), 1);
    EXPECT_EQ(doc->cells().cell(0, 2), "1");
    EXPECT_EQ(doc->cells().cell(0, 0), "1");
    EXPECT_EQ(doc->cells().cell(0, 3), "0"); // always drawn as a step
    EXPECT_EQ(grid->windowTitle(), "シート - データ数:1");
}

TEST_F(GraphView, TimeWindowControlsCannotInvert)
{
    makeSteps(5);
    layer().range.timeMin = 0;
    layer().range.timeMax = 10;
    // The click turns the automatic maximum off and lowers the maximum by 1, from 10 to 9.
    graph->timeMaxButton(false)->click(); // left arrow of the time maximum
    EXPECT_EQ(editor().display().bTimeMax, 0);
    EXPECT_DOUBLE_EQ(layer().range.timeMax, 9);
    EXPECT_DOUBLE_EQ(layer().range.timeMin, 0);
    // Twenty more clicks would carry the maximum past the minimum; the window stays ordered
    // instead.
    for (int i = 0; i < 20; ++i)
        graph->timeMaxButton(false)->click();
    EXPECT_GT(layer().range.timeMax, layer().range.timeMin);
    for (int i = 0; i < 30; ++i)
        graph->timeMinButton(true)->click(); // time minimum forward
    EXPECT_GT(layer().range.timeMax, layer().range.timeMin);
    // The caption of the minimum follows the range with four decimals.
    EXPECT_EQ(layer().texts.timeMin, num::sprintf("%.4f", layer().range.timeMin));

    // With the automatic maximum on, scrolling the minimum past the total time
    // still leaves an ordered window.
    editor().OnAutoScaleRefresh();
    // After OnAutoScaleRefresh turns the automatic maximum back on, thirty forward clicks move
    // only the minimum and leave the maximum at 6.
    for (int i = 0; i < 30; ++i)
        graph->timeMinButton(true)->click();
    EXPECT_EQ(editor().display().bTimeMax, 1);
    EXPECT_DOUBLE_EQ(layer().range.timeMax, 6); // NiceCeiling of the 5 s total
    EXPECT_LT(layer().range.timeMin, layer().range.timeMax);
}

TEST_F(GraphView, TransitionCommandsAndTips)
{
    settings.mode.bAc = 1;
    makeSteps(2);
    // With bAc on, columns 13 and 10 of step 2 add a word at the end of its tip, while step 1 has
    // neither and its tip ends in DC.
    setRow(1, {{13, "1"}, {10, "4"}});
    editor().RefreshSequence(0);
    CLine& step2 = *layer().StepAt(1);
    const QPoint mid((step2.Start().x() + step2.End().x()) / 2, step2.End().y());
    // A move with no button held shows the tip of the step under the mouse.
    editor().mouseMove(mid.x(), mid.y());
    EXPECT_EQ(editor().tipText(), "[ライン2] 電圧:2.000[V] 間隔:1.0000[s] 任意2");
    CLine& step1 = *layer().StepAt(0);
    editor().mouseMove((step1.Start().x() + step1.End().x()) / 2, step1.End().y());
    EXPECT_TRUE(editor().tipText().endsWith(" DC"));

    editor().doubleClick(mid.x(), mid.y());
    ASSERT_TRUE(editor().transitionEnabled());
    // OnTransition(1) writes kind 1 into column 3, which the sheet shows as a ramp, and the chart
    // redraws step 2 as a ramp line.
    editor().OnTransition(1);
    EXPECT_EQ(doc->cells().cell(1, 3), "1");
    EXPECT_EQ(grid->model().text(2, 4), "ランプ");
    EXPECT_FALSE(editor().hasSelection());
    EXPECT_EQ(layer().StepAt(1)->kind, LineKind::Ramp);
}

TEST_F(GraphView, KeysReachTheViewBeforeTheWindowsAccelerators)
{
    makeSteps(3);
    // An action on the graph with F5 as its shortcut; the key must reach the view and not trigger
    // this action.
    QAction stolen(graph.get());
    stolen.setShortcut(QKeySequence(Qt::Key_F5));
    graph->addAction(&stolen);
    int stolenCount = 0;
    QObject::connect(&stolen, &QAction::triggered, [&stolenCount] { ++stolenCount; });
    layer().range.valueMax = 50;
    editor().display().bValueMax = 0;
    QTest::keyClick(graph.get(), Qt::Key_F5);
    EXPECT_EQ(stolenCount, 0);
    EXPECT_EQ(editor().display().bValueMax, 1);
    // F5 turns the automatic value maximum back on, and the top value 3 rounds up to 4.
    EXPECT_DOUBLE_EQ(layer().range.valueMax, 4);
}

// F5 in the middle of a drag rebuilds the chart and ends the drag: the view
// lets the mouse go, and the release that follows changes nothing.
TEST_F(GraphView, AutoScaleDuringADragGivesTheMouseBack)
{
    for (const bool valueDrag : {true, false}) {
        SCOPED_TRACE(valueDrag ? "value drag" : "time drag");
        makeSteps(3);
        if (valueDrag) {
            const CLine& step = *layer().StepAt(1);
            editor().doubleClick((step.Start().x() + step.End().x()) / 2, step.End().y());
        } else {
            const QPoint top = layer().yLines[1]->End();
            editor().doubleClick(top.x(), top.y() + 50);
        }
        ASSERT_TRUE(editor().hasSelection());
        ASSERT_EQ(editor().selectionIsStep(), valueDrag);
        const QPoint handle = editor().handle();
        QTest::mousePress(graph.get(), Qt::LeftButton, {}, handle);
        ASSERT_TRUE(editor().hasCapture());
        ASSERT_EQ(QWidget::mouseGrabber(), graph.get());
        const QPoint to = handle + QPoint(valueDrag ? 0 : 30, valueDrag ? -30 : 0);
        // A hand-built move that carries the held left button, so the editor treats it as a drag
        // and draws the drag line.
        QMouseEvent move(QEvent::MouseMove, to, graph->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(graph.get(), &move);
        ASSERT_FALSE(editor().dragLine().points.isEmpty());
        QTest::keyClick(graph.get(), Qt::Key_F5);
        EXPECT_FALSE(editor().hasCapture());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_TRUE(editor().dragLine().points.isEmpty());
        // The release after F5 writes nothing: step 2 keeps value 2 and time 1.
        QTest::mouseRelease(graph.get(), Qt::LeftButton, {}, handle + QPoint(30, -30));
        EXPECT_EQ(doc->stepCount(), 3);
        EXPECT_EQ(doc->cells().cell(1, 1), "2.000");
        EXPECT_EQ(doc->cells().cell(1, 2), "1.0000");
    }
}

// The tip follows the mouse over the chart and goes when the mouse leaves it.
TEST_F(GraphView, TipGoesWhenTheMouseLeaves)
{
    makeSteps(2);
    const CLine& step = *layer().StepAt(0);
    const QPoint over((step.Start().x() + step.End().x()) / 2, step.End().y());
    // No button is held, so this is a plain hover.
    QMouseEvent move(QEvent::MouseMove, over, graph->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(graph.get(), &move);
    ASSERT_TRUE(editor().tipShown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(graph.get(), &leave);
    EXPECT_FALSE(editor().tipShown());
}

// The time captions under the plot and the time-window arrows below them
// keep apart, whatever the font's height.
TEST_F(GraphView, TimeCaptionsKeepClearOfTheirArrows)
{
    makeSteps(2);
    for (const QSize size : {QSize(600, 400), QSize(300, 200)}) {
        graph->resize(size);
        QApplication::processEvents();
        // The captions sit 8 pixels below the plot and are one caption-font line high.
        const int captionBottom =
            layer().plotRect.bottom + 8 + QFontMetrics(charttext::captionFont(graph.get()), graph.get()).height();
        for (const bool right : {false, true}) {
            EXPECT_GT(graph->timeMinButton(right)->geometry().top(), captionBottom);
            EXPECT_GT(graph->timeMaxButton(right)->geometry().top(), captionBottom);
            // Each arrow also stays inside the widget.
            EXPECT_LE(graph->timeMaxButton(right)->geometry().bottom(), graph->rect().bottom());
        }
    }
}

TEST_F(GraphView, CopiesTheChartAsAnImage)
{
    makeSteps(3);
    QApplication::clipboard()->clear();
    EXPECT_TRUE(graph->onCommand(cmd::EditCopy));
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    // The image is in device pixels, so its size is the widget's size times the pixel ratio.
    EXPECT_EQ(image.size(), graph->size() * graph->devicePixelRatio());
}

namespace {

// A file may hold any finite number; the sheet and the graph show such a
// sequence (huge, tiny and negative values, huge step times) and the user can
// point at it without an out-of-range conversion.
TEST_F(GraphView, ExtremeFiniteNumbersAreShownSafely)
{
    const char* values[] = {"1e300", "-1e300", "0.000", "123456789012.000"};
    const char* times[] = {"1e300", "0.0001", "99999.9999", "1e-300"};
    for (int r = 0; r < 4; ++r) {
        // Four rows of huge, tiny and negative values and times, alternating between step and
        // ramp.
        setRow(r, {{1, values[r]},
                   {2, times[r]},
                   {3, r % 2 ? "1" : "0"},
                   {6, "0"},
                   {7, "1"},
                   {12, "0"},
                   {13, "1"},
                   {10, r == 3 ? "99999" : "-5"},
                   {18, "1"}});
    }
    doc->setStepCount(4);
    doc->UpdateCumulativeTimes(0);
    grid->editor().FillSheet(0);
    graph->editor().RefreshSequence(0);
    EXPECT_EQ(grid->model().text(1, 10), "");
    EXPECT_EQ(grid->model().text(4, 10), "");
    EXPECT_EQ(grid->model().text(4, 2), "123456789012.000");
    const QImage shot = graph->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Sweeping the mouse across the middle every 7 pixels asks for a tip at each point over the
    // extreme values.
    for (int x = 0; x < graph->width(); x += 7)
        editor().mouseMove(x, graph->height() / 2);
    editor().buttonDown(graph->width() / 2, graph->height() / 2);
    editor().buttonUp(graph->width() / 2, graph->height() / 2);
    // A click with no drag adds no step.
    EXPECT_EQ(doc->stepCount(), 4);
}

} // namespace

namespace {

// Graph settings from a profile are held to what the scale dialog accepts: a
// huge scroll step or width, or an infinite or inverted range, never reaches
// the chart.
TEST_F(GraphView, ProfileValuesBeyondTheDialogsRangesAreNotTaken)
{
    const QString ini = dir.path() + QStringLiteral("/g.ini");
    {
        // The writer is synced and destroyed in its own scope before the view's profile opens the
        // file.
        Profile p(ini);
        p.writeString(QStringLiteral("Config"), QStringLiteral("dGraphStep"), QStringLiteral("1e308"));
        p.writeString(QStringLiteral("Config"), QStringLiteral("dGraphDelta"), QStringLiteral("1e300"));
        p.writeString(QStringLiteral("Graph"), QStringLiteral("TimeMax"), QStringLiteral("1e999"));
        p.writeString(QStringLiteral("Graph"), QStringLiteral("TimeMin"), QStringLiteral("0"));
        p.writeString(QStringLiteral("Graph"), QStringLiteral("ValueMax"), QStringLiteral("inf"));
        p.writeString(QStringLiteral("Graph"), QStringLiteral("ValueMin"), QStringLiteral("-1"));
        p.writeInt(QStringLiteral("Graph"), QStringLiteral("bTimeMax"), 0);
        p.writeInt(QStringLiteral("Graph"), QStringLiteral("bValueMax"), 0);
        p.writeInt(QStringLiteral("Graph"), QStringLiteral("bValueMin"), 0);
        p.writeInt(QStringLiteral("Graph"), QStringLiteral("GridX"), 10000000);
        p.writeInt(QStringLiteral("Graph"), QStringLiteral("GridY"), -3);
        ASSERT_TRUE(p.sync());
    }
    Profile profile(ini);
    // The fixture's view goes first; the new one takes its settings from this profile.
    graph.reset();
    graph = std::make_unique<views::CGraphView>(*doc, &profile);
    graph->resize(600, 400);
    graph->show();
    QApplication::processEvents();
    makeSteps(3);
    EXPECT_LE(editor().display().dGraphStep, 999999999.0);
    EXPECT_LE(editor().display().dGraphDelta, 99999999999999.0);
    // Scrolling both time edges back three times must still leave a finite, ordered window.
    for (int i = 0; i < 3; ++i) {
        editor().scrollTimeMin(-1);
        editor().scrollTimeMax(-1);
    }
    const AxisRange& r = layer().range;
    EXPECT_TRUE(std::isfinite(r.timeMax) && std::isfinite(r.valueMax)) << r.timeMax << " " << r.valueMax;
    EXPECT_LT(r.timeMin, r.timeMax);
    EXPECT_FALSE(graph->grab().toImage().isNull());
    // The grid counts are held to the tick-count dialog's range.
    EXPECT_EQ(editor().display().GridX, 100);
    EXPECT_EQ(editor().display().GridY, 1);
    // So 10000000 came back as 100 and -3 as 1, and the grid line lists have those counts.
    EXPECT_EQ(layer().gridLinesH.size(), 100u);
    EXPECT_EQ(layer().gridLinesV.size(), 1u);
    // Reset before the local profile goes out of scope, since the view writes into the profile
    // when it is destroyed.
    graph.reset(); // it writes its settings into the profile
}

} // namespace
