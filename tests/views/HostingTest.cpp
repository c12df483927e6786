// What the hosts rely on: the waveform-view follow, the profile keys the views
// keep, the image window's placement and the sequence menu edit.
#include "ViewsFixture.h"
#include "config/CommandTarget.h"
#include "platform/Profile.h"
#include "views/CWaveEdit.h"
#include "views/WaveViewLink.h"

#include <QMenu>

using namespace ivra;
using namespace ivra::test;

namespace {

// Records what the views push: the last title and every number passed to showWave, in order. The
// follow field lets a test switch following off.
class FakeWaveView final : public views::WaveViewLink {
public:
    bool follow = true;
    QString title;
    QList<int> shown;
    bool followOn() const override { return follow; }
    void setTitle(const QString& t) override { title = t; }
    void showWave(int n) override { shown << n; }
};

class Hosting : public ViewsFixture {};

} // namespace

TEST_F(Hosting, SheetAndGraphMakeTheWaveformViewFollow)
{
    settings.mode.bAc = 1;
    FakeWaveView wave;
    // Each view gets a callable rather than a pointer, so it fetches the link each time it
    // follows. The lambdas capture wave by reference, and wave lives for the whole test.
    grid->setWaveView([&wave] { return &wave; });
    graph->setWaveView([&wave] { return &wave; });
    makeSteps(3);
    // setRow counts rows from 0 and clickCell counts from 1, so this row is step 2. The 4 in
    // column 10 is the number showWave receives below.
    setRow(1, {{13, "1"}, {10, "4"}});
    setRow(2, {{13, "1"}, {10, "77"}}); // a number outside the table shows nothing
    graph->editor().RefreshSequence(0);

    clickCell(2, 3);
    EXPECT_EQ(wave.title, "波形ビュー - ステップ2");
    EXPECT_EQ(wave.shown, QList<int>({4}));
    clickCell(2, 5); // same row: nothing new
    EXPECT_EQ(wave.shown.size(), 1);
    // Step 3 carries 77, so the title loses its step suffix and showWave is not called.
    clickCell(3, 2);
    EXPECT_EQ(wave.title, "波形ビュー");
    EXPECT_EQ(wave.shown.size(), 1);
    // Step 1 has no row values and also gets the plain title.
    clickCell(1, 2);
    EXPECT_EQ(wave.title, "波形ビュー");

    // Hovering step 2 in the graph follows too and lets the sheet follow again.
    CLine& step2 = *graph->editor().layer().StepAt(1);
    // The pointer goes to the horizontal middle of step 2's line at its end y, so it lies on the
    // line. The graph then pushes the step-2 title and shows 4 a second time.
    graph->editor().mouseMove((step2.Start().x() + step2.End().x()) / 2, step2.End().y());
    EXPECT_EQ(wave.title, "波形ビュー - ステップ2");
    EXPECT_EQ(wave.shown.size(), 2);
    // Moving the sheet to step 1 first makes the next click a real row change, so only followOn()
    // can be what stops the update.
    clickCell(1, 3);
    wave.follow = false;
    clickCell(2, 2);
    EXPECT_EQ(wave.title, "波形ビュー");
    EXPECT_EQ(wave.shown.size(), 2);
}

TEST(ValueTip, StaysInsideTheRightEdge)
{
    // The tip is the text size grown by one pixel on each side (50x12 becomes 52x14). It is placed
    // one pixel left of the point and 19 below it.
    const QRect inside = views::GraphEditor::tipRect(QSize(50, 12), QPoint(100, 100), 600);
    EXPECT_EQ(inside, QRect(99, 119, 52, 14));
    // At x 580 a 52-wide tip would cross the 600-pixel client, so it is moved left to start at
    // 547.
    const QRect shifted = views::GraphEditor::tipRect(QSize(50, 12), QPoint(580, 100), 600);
    EXPECT_EQ(shifted.x() + shifted.width(), 599); // ends one pixel inside the client
    EXPECT_EQ(shifted.width(), 52);
}

TEST(SequenceMenu, TheFirstGraphViewEditsItOnce)
{
    // Clears the once-only state that AdaptSequenceMenu keeps, so this test sees a first
    // adaptation whatever ran before it.
    views::CGraphView::resetMenuAdaptation();
    QMenu popup;
    // Zero entries stand for separators. The loop adds them as separators and adds every other
    // number as an action carrying that number in its data.
    const int commands[] = {cmd::Transfer,          cmd::Run,     0, cmd::Mode,          cmd::MonitorSettings, 0,
                            cmd::SeqsEditOrProtect, cmd::SeqsRun, 0, cmd::ArbitraryWave, cmd::WaveOptions};
    for (int c : commands) {
        if (c == 0) {
            popup.addSeparator();
        } else {
            popup.addAction(num::sprintf("%d", c))->setData(c);
        }
    }
    views::CGraphView::AdaptSequenceMenu(&popup);
    QList<int> ids;
    // Separators are read back as 0, so the result uses the same encoding as the input list.
    for (QAction* a : popup.actions())
        ids << (a->isSeparator() ? 0 : a->data().toInt());
    // A separator and the continuous-sequence editing gone, the options gone, the
    // continuous run became the protection command.
    EXPECT_EQ(ids, QList<int>({cmd::Transfer, cmd::Run, 0, cmd::Mode, cmd::MonitorSettings, cmd::SeqsEditOrProtect, 0,
                               cmd::ArbitraryWave}));
    // The action at index 5 carries the SeqsEditOrProtect id and the protection-settings text.
    EXPECT_EQ(popup.actions().at(5)->text(), "保護設定(&P)...");
    // Only the count is compared: the second call must neither add nor remove an action.
    const int before = static_cast<int>(popup.actions().size());
    views::CGraphView::AdaptSequenceMenu(&popup); // a second graph view leaves it alone
    EXPECT_EQ(popup.actions().size(), before);
}

TEST_F(Hosting, ViewsKeepTheirSettingsInTheProfile)
{
    Profile profile(dir.filePath("Mox2.ini"));
    {
        views::CGridView sheet(*doc, &profile, true);
        sheet.grid()->setColumnWidth(1, 120);
        views::CGraphView chart(*doc, &profile);
        chart.resize(600, 400);
        chart.show();
        makeSteps(3);
        doc->attachGraphView(&chart.editor());
        chart.editor().RefreshSequence(0);
        // This is changed after the view is built, and the read-back uses a default of 1. So
        // reading 0 shows that the changed value was stored.
        chart.editor().display().bLineY = 0;
    }
    // Sheet column 1 is stored under GridWidth2, with its 120-pixel width multiplied by 15 to give
    // 1800.
    EXPECT_EQ(profile.getInt("Config", "GridWidth2", 0), 120 * 15);
    EXPECT_EQ(profile.getInt("Config", "GridWidth9", 0), 1000); // hidden columns keep theirs
    EXPECT_EQ(profile.getInt("Graph", "bLineY", 1), 0);
    // Times are written with four decimals.
    EXPECT_EQ(profile.getString("Graph", "TimeMax", ""), "4.0000");
    EXPECT_EQ(profile.getString("Config", "dGraphStep", ""), "1.0000");

    // Read back only while positions are kept.
    views::CGridView kept(*doc, &profile, true);
    // With the third argument true, the stored 1800 is read back. With false, the column keeps
    // 1000, the same value the hidden column 9 keeps.
    EXPECT_EQ(kept.editor().rememberedWidth(2), 1800);
    views::CGridView fresh(*doc, &profile, false);
    EXPECT_EQ(fresh.editor().rememberedWidth(2), 1000);
}

TEST_F(Hosting, ImageWindowPlacement)
{
    Profile profile(dir.filePath("Mox2.ini"));
    // bWaveVw2 and the four edge keys are where the image window reads its placement from.
    profile.writeInt("", "bWaveVw2", 1);
    profile.writeInt("", "LeftWaveVw2", 10);
    profile.writeInt("", "TopWaveVw2", 20);
    profile.writeInt("", "RightWaveVw2", 410);
    profile.writeInt("", "BottomWaveVw2", 320);
    bool shownInRun = false;
    {
        views::CWaveEdit first(&profile, false, &shownInRun);
        EXPECT_EQ(first.geometry().topLeft(), QPoint(350, 350)); // first showing without kept positions
        first.closeFromOwner();
    }
    // The flag passed at construction has been set because the window was shown.
    EXPECT_TRUE(shownInRun);
    // The edges are written again after the first window has closed, so the second window reads
    // exactly these values.
    profile.writeInt("", "LeftWaveVw2", 10);
    profile.writeInt("", "TopWaveVw2", 20);
    profile.writeInt("", "RightWaveVw2", 410);
    profile.writeInt("", "BottomWaveVw2", 320);
    views::CWaveEdit second(&profile, false, &shownInRun);
    // The edges become a rectangle 410-10=400 wide and 320-20=300 high.
    EXPECT_EQ(second.geometry(), QRect(10, 20, 400, 300));
    second.close(); // the title bar's close does nothing
    EXPECT_TRUE(second.isVisible());
}

TEST_F(Hosting, CommandsRouteByTheirNumbers)
{
    makeSteps(3);
    CommandState state;
    // ASSERT, because the state checks below mean nothing if the graph does not handle this
    // number.
    ASSERT_TRUE(graph->updateCommand(cmd::GraphLineY, state));
    EXPECT_TRUE(state.checkable);
    EXPECT_TRUE(state.checked);
    EXPECT_TRUE(graph->onCommand(cmd::GraphLineY));
    graph->updateCommand(cmd::GraphLineY, state);
    EXPECT_FALSE(state.checked);
    EXPECT_TRUE(graph->onCommand(cmd::GraphValueResolution + 1)); // value resolution: 0 decimals
    EXPECT_EQ(settings.display.m_nResolutionValue, 0);
    CommandState ramp;
    graph->updateCommand(cmd::GraphRamp, ramp);
    EXPECT_FALSE(ramp.enabled); // nothing selected
    // A number the graph does not know returns false instead of being swallowed.
    EXPECT_FALSE(graph->onCommand(12345));

    CommandState undo;
    ASSERT_TRUE(grid->updateCommand(cmd::SheetUndo, undo));
    EXPECT_FALSE(undo.enabled);
    clickCell(2, 2);
    // The delete asks a question. The scripted Yes answers it, and one of the three steps is
    // removed.
    notifier.script({MessageAnswer::Yes});
    EXPECT_TRUE(grid->onCommand(cmd::SheetDelete));
    EXPECT_EQ(doc->stepCount(), 2);
    grid->updateCommand(cmd::SheetUndo, undo);
    // Undo becomes available once the delete has been made.
    EXPECT_TRUE(undo.enabled);
    CommandState group;
    grid->updateCommand(cmd::SheetGroupRepeat, group);
    EXPECT_FALSE(group.enabled);
}
