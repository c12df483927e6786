// The graph controls as windows: menus, commands, dialogs, mouse and painting.
#include "charts/ChartEnvironment.h"
#include "charts/gui/CGridScale.h"
#include "charts/gui/CPicCtl.h"
#include "charts/gui/CPicCtl3.h"
#include "charts/gui/CPicMonCtl.h"
#include "charts/gui/ChartDialogs.h"
#include "charts/gui/ChartMenu.h"
#include "config/CommandIds.h"
#include "controls/CEditTips.h"
#include "controls/UpDownButtons.h"
#include "support/RecordingNotifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace ivra {
namespace {

// Scripted answers of the colour and tick-count dialogs.
class ScriptedDialogs : public ChartDialogs {
public:
    // The constructor installs this object as the ChartDialogs instance, so any graph command that
    // opens a colour or tick-count dialog gets the answers queued here; the destructor removes it
    // again, so a ScriptedDialogs must be declared before, and outlive, every graph whose commands
    // it answers.
    ScriptedDialogs() { ChartDialogs::setInstance(this); }
    ~ScriptedDialogs() override { ChartDialogs::setInstance(nullptr); }
    // Each dialog call takes the front answer and pops it, with std::nullopt standing for Cancel,
    // so a test must queue exactly one answer for each dialog its commands will open.
    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<GridCountValues>> counts;
    // Holds the counts the graph passed in on the last call, so a test can check what the dialog
    // would have been opened with.
    GridCountValues lastCountsIn;

    std::optional<QColor> chooseColor(QWidget*, const QColor&) override
    {
        auto c = colors.front();
        colors.pop_front();
        return c;
    }
    // On Cancel this returns false and leaves values as the graph filled them; on OK it overwrites
    // them with the queued counts.
    bool editGridCount(QWidget*, GridCountValues& values) override
    {
        lastCountsIn = values;
        auto c = counts.front();
        counts.pop_front();
        if (!c) {
            return false;
        }
        values = *c;
        return true;
    }
};

// Records, in call order, every row number a graph asks its host to select.
class RowHost : public GraphRowHost {
public:
    QList<int> rows;
    void SelectGridRow(int n) override { rows << n; }
};

// Writes the values into consecutive step slots of row 0, each with step time "1.0" and transition
// "0", then sets row 0's step count to how many were written; the tests call LoadSlot afterwards
// to turn the rows into plotted lines.
void fillSteps(SeqGraph& g, std::initializer_list<const char*> values)
{
    int i = 0;
    for (const char* v : values) {
        g.table.row(0, i).value = QString::fromLatin1(v);
        g.table.row(0, i).stepTime = QStringLiteral("1.0");
        g.table.row(0, i).transition = QStringLiteral("0");
        ++i;
    }
    g.table.stepCount[0] = i;
}

// Builds a left-button event at a widget-local point, with the global position mapped from it; on
// a move the held-buttons state is NoButton, so the move reads as hovering rather than dragging.
// sendEvent delivers it synchronously, so its effects can be checked straight after.
void sendMouse(QWidget& w, QEvent::Type type, QPoint at)
{
    QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// Every test runs inside a chart environment whose settings point at this fixture's config; the
// scope object is kept for the whole test, so every graph built in the test reads the same
// settings.
struct Widgets : ::testing::Test {
    ConfigSettings config;
    std::unique_ptr<ScopedChartEnvironment> scope;
    void SetUp() override
    {
        ChartEnvironment env;
        env.settings = &config;
        scope = std::make_unique<ScopedChartEnvironment>(env);
    }
};

TEST_F(Widgets, SequenceGraphMenuAndCommands)
{
    ScriptedDialogs dialogs;
    CPicCtl graph;
    graph.resize(600, 400);
    graph.SetupChart();
    auto menu = graph.BuildContextMenu();
    // ASSERT rather than EXPECT, because action() returns null for a missing item and the
    // following lines dereference it.
    ASSERT_NE(menu->action(cmd::ChartLineY), nullptr);
    EXPECT_TRUE(menu->action(cmd::ChartLineY)->isChecked());
    EXPECT_EQ(menu->action(cmd::ChartGridY)->text(), "X軸目盛線(&X)");
    ASSERT_NE(menu->action(cmd::ColorRunLine), nullptr);

    // "X軸目盛線" hides the vertical lines.
    graph.OnCommand(cmd::ChartGridY);
    EXPECT_EQ(graph.settings.bGridY2, 0);
    EXPECT_FALSE(graph.BuildContextMenu()->action(cmd::ChartGridY)->isChecked());

    // Tick counts: cancel changes nothing, OK reaches every layer.
    dialogs.counts = {std::nullopt, GridCountValues{3, 9, 1, 1}};
    graph.OnCommand(cmd::GridCount);
    EXPECT_EQ(dialogs.lastCountsIn.countX, 5);
    EXPECT_EQ(graph.layer(0).gridLinesH.size(), 5u);
    graph.OnCommand(cmd::GridCount);
    EXPECT_EQ(graph.settings.GridX2, 3);
    EXPECT_EQ(graph.layer(7).gridLinesH.size(), 3u);
    EXPECT_EQ(graph.layer(7).gridLinesV.size(), 9u);
    EXPECT_EQ(graph.layer(7).gridLinesV[0]->pen.style, Qt::DotLine);

    // Colours: cancel keeps, OK takes.
    dialogs.colors = {std::nullopt, QColor(1, 2, 3)};
    graph.OnCommand(cmd::ColorLine);
    EXPECT_EQ(graph.settings.colorLineRun, QColor(255, 0, 0));
    graph.OnCommand(cmd::ColorLine);
    EXPECT_EQ(graph.settings.colorLineRun, QColor(1, 2, 3));

    // Point read-out: menu 158 without the Y-line and run-line items.
    graph.pointReadout = 1;
    auto points = graph.BuildContextMenu();
    EXPECT_EQ(points->action(cmd::ChartLineY), nullptr);
    EXPECT_EQ(points->action(cmd::ColorRunLine), nullptr);
    EXPECT_EQ(points->action(cmd::ColorLineY), nullptr);
    EXPECT_NE(points->action(cmd::ColorGrid), nullptr);
}

// The run-line timer ticks every 1000 ms and runs only between StartRunLine and StopRunLine.
TEST_F(Widgets, RunLineTimerRunsBetweenStartAndStop)
{
    CPicCtl graph;
    graph.resize(600, 400);
    graph.SetupChart();
    EXPECT_EQ(graph.runTimer().interval(), 1000);
    EXPECT_FALSE(graph.runTimer().isActive());
    graph.StartRunLine();
    EXPECT_TRUE(graph.runTimer().isActive());
    graph.StopRunLine();
    EXPECT_FALSE(graph.runTimer().isActive());
}

TEST_F(Widgets, MouseShowsTipsAndDoubleClickSelectsRows)
{
    RowHost host;
    CPicCtl3 graph;
    graph.setRowHost(&host);
    graph.resize(600, 400);
    graph.SetupChart();
    fillSteps(graph, {"4.000", "6.000"});
    graph.LoadSlot(1, 0, 0);
    // Hovers at x 150 on the y of the first step's end, which lies on the first plotted step.
    const QPoint onFirst(150, graph.layer(0).steps[0]->End().y());
    sendMouse(graph, QEvent::MouseMove, onFirst);
    EXPECT_EQ(graph.tipShown, 1);
    // A double-click reaches the host only with both pointReadout and rowSelection set; the first
    // step then selects row 1, so rows are numbered from 1.
    sendMouse(graph, QEvent::MouseButtonDblClick, onFirst);
    EXPECT_TRUE(host.rows.isEmpty()); // no row selection yet
    graph.pointReadout = 1;
    graph.rowSelection = 1;
    sendMouse(graph, QEvent::MouseButtonDblClick, onFirst);
    EXPECT_EQ(host.rows, QList<int>{1});
}

TEST_F(Widgets, WaveformGraphCompactLayoutAndPicture)
{
    CPicCtl3 graph;
    graph.resize(600, 400);
    graph.compact = 1;
    graph.SetupChart();
    // In compact mode a 600×400 client gives a drawing rectangle of {0, 8, 600, 392}: 8 pixels off
    // the top and the bottom, none off the sides.
    EXPECT_EQ(graph.DrawingRect(graph.ClientRect()), (WinRect{0, 8, 600, 392}));
    fillSteps(graph, {"100", "-100"});
    graph.LoadSlot(1, 0, 0);
    // The image is filled black before rendering, so the purple step line and the white area can
    // only come from the graph's own painting.
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::black);
    graph.render(&image);
    const CLineCtl& l = graph.layer(0);
    EXPECT_EQ(image.pixelColor(100, l.steps[0]->End().y()), QColor(128, 0, 128));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(255, 255, 255)); // the area
    EXPECT_EQ(l.texts.timeMin, "0");                              // the waveform layer writes "0" itself
}

TEST_F(Widgets, TickCountDialogKeyboardAndRangeRules)
{
    test::RecordingNotifier notifier;
    CGridScale dialog;
    dialog.m_nCountX = 5;
    dialog.m_nCountY = 4;
    dialog.m_bDotY = 1;
    bool enterKeptOpen = false;
    // A zero-delay single shot runs only once exec() has started its event loop, so the dialog is
    // shown when these checks run; the lambda has to end by accepting the dialog or exec() would
    // never return.
    QTimer::singleShot(0, &dialog, [&]() {
        EXPECT_EQ(dialog.editX()->text(), "5");
        EXPECT_TRUE(dialog.dotY()->isChecked());
        // The tip on the X edit box states the allowed range with a full-width tilde, 1 to 100.
        EXPECT_EQ(dialog.editX()->tipText(), "1～100");
        // Enter in an edit box does not close the dialog.
        dialog.editX()->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog.editX(), &enter);
        enterKeptOpen = dialog.isVisible();
        // 101 is refused with a message, then 12 is taken.
        dialog.editX()->setText("101");
        dialog.okButton()->setFocus();
        dialog.okButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(notifier.texts().isEmpty());
        dialog.editX()->setText("12");
        dialog.dotX()->setChecked(true);
        dialog.okButton()->setFocus();
        dialog.okButton()->click();
    });
    // Only the second OK accepts; the X count becomes 12, the Y count keeps its 4, and the
    // dotted-X check box is written back as 1.
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(enterKeptOpen);
    EXPECT_EQ(dialog.m_nCountX, 12);
    EXPECT_EQ(dialog.m_nCountY, 4);
    EXPECT_EQ(dialog.m_bDotX, 1);
}

// Each up/down control steps only its own count and stops at the range ends: X at 100 does not go
// up and Y at 1 does not go down, then one step down on X and two up on Y give 99 and 3. The first
// control found is taken to belong to X, the second to Y.
TEST_F(Widgets, TickCountUpDownControlsStepTheirOwnCountWithinRange)
{
    CGridScale dialog;
    dialog.m_nCountX = 100;
    dialog.m_nCountY = 1;
    QTimer::singleShot(0, &dialog, [&]() {
        const QList<UpDownButtons*> spins = dialog.findChildren<UpDownButtons*>();
        ASSERT_EQ(spins.size(), 2);
        spins[0]->upButton()->click();   // X at the top
        spins[1]->downButton()->click(); // Y at the bottom
        EXPECT_EQ(dialog.editX()->text(), "100");
        EXPECT_EQ(dialog.editY()->text(), "1");
        spins[0]->downButton()->click();
        spins[1]->upButton()->click();
        spins[1]->upButton()->click();
        EXPECT_EQ(spins[0]->upButton()->accessibleName(), "1つ増やす");
        dialog.okButton()->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nCountX, 99);
    EXPECT_EQ(dialog.m_nCountY, 3);
}

// A scripted monitor host: runOn reports running, legend colours and repaints are recorded, and
// each dialog records what it was opened with and answers from its optional, an empty optional
// meaning Cancel.
class RunHost : public MonitorGraphHost {
public:
    bool running = false;
    QList<QPair<int, QColor>> legends;
    int repaints = 0;
    std::optional<MonitorScaleRequest> scaleAnswer;
    MonitorScaleRequest scaleIn;
    std::optional<int> countAnswer;
    bool countLocked = false;

    bool runOn() const override { return running; }
    int firstSampleFlag() const override { return 0; }
    void setLegendColor(int trace, const QColor& color) override { legends << qMakePair(trace, color); }
    void repaintHost() override { ++repaints; }
    bool runScaleDialog(MonitorScaleRequest& r) override
    {
        scaleIn = r;
        if (!scaleAnswer) {
            return false;
        }
        r = *scaleAnswer;
        return true;
    }
    bool runMaxCountDialog(int& count, bool locked) override
    {
        countLocked = locked;
        if (!countAnswer) {
            return false;
        }
        count = *countAnswer;
        return true;
    }
};

TEST_F(Widgets, MonitorGraphMenuAndCommands)
{
    ScriptedDialogs dialogs;
    RunHost host;
    CPicMonCtl graph;
    graph.setHost(&host);
    graph.resize(600, 400);
    // The flags are current, voltage and power, so only voltage is sampled here; the current items
    // are therefore disabled and the Y axis sits on voltage.
    graph.SetSampledTraces(0, 1, 0);
    graph.LoadSettings(0);
    auto menu = graph.BuildContextMenu();
    EXPECT_FALSE(menu->action(cmd::MonitorShowCurrent)->isEnabled());
    EXPECT_FALSE(menu->action(cmd::MonitorAxisCurrent)->isEnabled());
    EXPECT_TRUE(menu->action(cmd::MonitorShowVoltage)->isEnabled());
    EXPECT_TRUE(menu->action(cmd::MonitorAxisVoltage)->isChecked());
    EXPECT_TRUE(menu->action(cmd::MonitorUnitSeconds)->isChecked());

    // 3725 seconds is 1 h 2 min 5 s, so switching to h:m:s gives "1:02:05".
    graph.layer.SetTimeRange(0.0, 3725.0);
    graph.OnCommand(cmd::MonitorUnitHms);
    EXPECT_EQ(graph.layer.timeMaxText, "1:02:05");

    dialogs.colors = {QColor(9, 9, 9)};
    graph.OnCommand(cmd::MonitorColorCurrent);
    ASSERT_EQ(host.legends.size(), 1);
    EXPECT_EQ(host.legends[0].first, TraceCurrent);
    EXPECT_EQ(host.legends[0].second, QColor(9, 9, 9));

    // The maximum count: locked while running; cancel keeps.
    host.running = true;
    graph.OnCommand(cmd::MonitorMaxCount);
    EXPECT_TRUE(host.countLocked);
    EXPECT_EQ(graph.layer.maxSampleCount, 100000u);
    host.countAnswer = 50000;
    graph.OnCommand(cmd::MonitorMaxCount);
    EXPECT_EQ(graph.layer.maxSampleCount, 50000u);
    EXPECT_EQ(graph.settings.MaxCount, 50000);

    // The scale dialog starts from the layer's ranges while running.
    graph.layer.SetTraceRange(TraceVoltage, -2.0, 33.0);
    MonitorScaleRequest answer;
    answer.max[TraceVoltage] = 50.0;
    answer.min[TraceVoltage] = -5.0;
    answer.timeMax = 100.0;
    host.scaleAnswer = answer;
    graph.OnCommand(cmd::MonitorScale);
    EXPECT_DOUBLE_EQ(host.scaleIn.max[TraceVoltage], 33.0);
    EXPECT_EQ(host.scaleIn.sampled[TraceVoltage], 1);
    EXPECT_DOUBLE_EQ(graph.layer.valueMax[TraceVoltage], 50.0);
    EXPECT_EQ(graph.layer.valueMinTexts[TraceVoltage], "-5.000");
    EXPECT_EQ(graph.layer.minCaption, "-5.000[V]");
    EXPECT_GT(host.repaints, 0);
}

} // namespace
} // namespace ivra
