/*
 * Drives the waveform image view from the sheet and graph views, and checks the graph-scale and
 * magnification dialogs. The fixture builds a CWaveEdit frame without a profile and gives grid and
 * graph a callable that returns its view. It also lets the view call back into the grid to rebuild
 * the diagram with a level offset, so edits go from the sheet to the diagram and offset requests
 * come back. The user-waveform test writes .mox files into the fixture's folder and counts how
 * often the diagram's cache reads them. The dialog tests press edits, up-down buttons and Enter,
 * and a RecordingNotifier collects the messages.
 */
#include "ViewsFixture.h"
#include "controls/UpDownButtons.h"
#include "platform/TextFile.h"
#include "views/CGraphScaleDlg.h"
#include "views/CMagDlg.h"
#include "views/CWaveEdit.h"
#include "views/CWaveEditVw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cstdlib>

using namespace ivra;
using namespace ivra::test;

namespace {

class ImageView : public ViewsFixture {
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        settings.mode.bAc = 1;
        bool shown = false;
        frame = std::make_unique<views::CWaveEdit>(nullptr, false, &shown);
        view = frame->view();
        const auto source = [this] { return view; };
        // Grid and graph fetch the view through this callable each time they use it.
        grid->setImageView(source);
        graph->setImageView(source);
        // The view asks for a rebuild with an offset, and the grid passes that offset to
        // RebuildDiagram.
        view->setRebuildRequest([this](int offset) { grid->RebuildDiagram(offset); });
    }
    void TearDown() override
    {
        // The sources are cleared before the frame is destroyed, so neither view can fetch a view
        // that is being torn down.
        grid->setImageView({});
        graph->setImageView({});
        frame.reset();
        ViewsFixture::TearDown();
    }

    void writeWave(const QString& title, int lines)
    {
        // The first line is 0, a tab and the title. After it comes one sample per line.
        QStringList text{"0\t" + title};
        for (int k = 0; k < lines; ++k)
            text << num::sprintf("%d", (k * 64) % 65536 - 32768);
        // An ASSERT in a void helper only returns from the helper. The test goes on running after
        // a failed write.
        ASSERT_TRUE(text::writeLines(dir.filePath(title + ".mox"), text).ok);
    }

    std::unique_ptr<views::CWaveEdit> frame;
    views::CWaveEditVw* view = nullptr;
};

} // namespace

TEST_F(ImageView, FollowsEveryCommittedCell)
{
    makeSteps(3);
    ASSERT_EQ(view->diagram().stepCount(), 3);
    EXPECT_EQ(view->diagram().step(1).m_dStart, 75);
    clickCell(2, 2);
    // Return commits the typed value. After it, the start of the diagram's step 2 moves from 75 to
    // 135.
    typeIntoCell("0.5");
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    EXPECT_EQ(view->diagram().step(1).m_dStart, 135); // now below step 1
}

TEST_F(ImageView, ReachingTooHighMovesTheDiagramDown)
{
    makeSteps(6); // rising steps: 105, 75, 45, 15 ... above the top margin
    // The highest step sits 45 above the top, so the offset is 45 plus a margin of 50, which is
    // 95.
    EXPECT_EQ(view->levelOffset(), std::abs(-45) + 50);
    EXPECT_GT(view->diagram().GetMinLevel(), 20);
    // The drawing area's height must follow the offset through the zoom's own formula.
    EXPECT_EQ(view->areaHeight(), view->zoom().heightForOffset(view->levelOffset()));
}

TEST_F(ImageView, UserWaveformProblemsAreReportedOnceAndFilesReadOnce)
{
    writeWave("Noise", 1024);
    writeWave("Short", 500);
    // Slots 1 and 2 map to the written files. Every other slot gets a title that leads out of the
    // folder, and the diagram must reject it.
    view->diagram().setUserWaveSource(dir.path(), [](int slot) {
        return slot == 1 ? QString("Noise") : slot == 2 ? QString("Short") : QString("../../etc/passwd");
    });
    makeSteps(4);
    for (int r = 0; r < 4; ++r)
        setRow(r, {{13, "1"}, {10, r < 2 ? "3" : "4"}});
    grid->editor().FillRow(0, true);
    grid->editor().FillRow(1, true);
    // Lets queued work, including the report, run before the messages are counted.
    QApplication::processEvents();
    // Rows 0 and 1 share wave number 3, yet only one message appears.
    ASSERT_EQ(notifier.texts().size(), 1);
    // Short has 500 samples, so point 501, the one the message names, is the first past its end.
    EXPECT_TRUE(notifier.last().contains("501番目の任意波形データは、不正です。"));
    const int reads = view->diagram().cache().readCount();
    // Two reads means one per file, not one per filled row.
    EXPECT_EQ(reads, 2);
    // A repaint and a further row fill must both use the cached data.
    view->viewport()->repaint();
    grid->editor().FillRow(2, true);
    QApplication::processEvents();
    EXPECT_EQ(view->diagram().cache().readCount(), reads); // unchanged files are not read again

    setRow(0, {{10, "5"}}); // a slot whose title would leave the folder
    grid->editor().FillRow(0, true);
    QApplication::processEvents();
    EXPECT_TRUE(notifier.last().contains("任意波形のタイトルが不正です"));
}

TEST_F(ImageView, ZoomAndColumnScrolling)
{
    // Makes the viewport 500 pixels wide: 500 plus the view's frame on both sides.
    frame->resize(500 + 2 * frame->view()->frameWidth(), 300);
    QApplication::processEvents();
    QScrollBar* bar = view->horizontalScrollBar();
    // The scroll range plus the viewport width equals the zoomed content width, which is 122880 at
    // the start.
    EXPECT_EQ(bar->maximum() + view->viewport()->width(), 122880);
    EXPECT_EQ(bar->singleStep(), 120);
    // A page is a whole number of columns: 4 columns of 120 fit in 500 pixels, so a page is 480.
    EXPECT_EQ(bar->pageStep(), 120 * (view->viewport()->width() / 120));
    // A double click toggles between zoom steps 1 and 3. At step 3 the content width halves to
    // 61440.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton);
    EXPECT_EQ(view->zoom().m_nZoom, 3);
    EXPECT_EQ(bar->maximum() + view->viewport()->width(), 61440);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton);
    EXPECT_EQ(view->zoom().m_nZoom, 1);
}

TEST(ScaleDialog, KeepsTheKeyboardRulesAndChecks)
{
    RecordingNotifier notifier;
    views::GraphScaleValues v;
    v.timeMax = 10;
    v.valueMax = 8;
    v.autoTimeMax = v.autoValueMax = true;
    v.xTicks = v.yTicks = 5;
    v.scrollStep = 1;
    v.scrollWidth = 10;
    views::CGraphScaleDlg dlg(v);
    dlg.show();
    // Typing into the minimum leaves the automatic-maximum flag on, while typing into the maximum
    // turns its flag off.
    QTest::keyClicks(dlg.timeMinEdit(), "1");
    EXPECT_TRUE(dlg.autoTimeMaxCheck()->isChecked()); // the minimum has no automatic flag
    dlg.valueMaxEdit()->clear();
    QTest::keyClicks(dlg.valueMaxEdit(), "0");
    EXPECT_FALSE(dlg.autoValueMaxCheck()->isChecked());
    // Return in an edit neither runs the checks nor closes the dialog.
    QTest::keyClick(dlg.valueMaxEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(notifier.texts().isEmpty());
    // OK runs the checks. A maximum of 0 is not above the minimum, so the Y-axis message appears
    // and the dialog stays open.
    dlg.okButton()->click();
    EXPECT_EQ(notifier.last(), "最小値＜最大値 にしてください (Y軸)。");
    EXPECT_TRUE(dlg.isVisible());
    dlg.valueMaxEdit()->setText("20");
    // 101 lies outside the 1 to 100 tick range, so OK again keeps the dialog open.
    dlg.xTicksEdit()->setText("101");
    dlg.okButton()->click();
    EXPECT_TRUE(dlg.isVisible());
    dlg.xTicksEdit()->setText("100");
    dlg.okButton()->click();
    // The dialog is accepted only once every field passes, and the values read include the typed
    // minimum of 1.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.values().valueMax, 20);
    EXPECT_EQ(dlg.values().timeMin, 1);
}

// Each of the eight edits has its up-down control with its own range; a
// text that is no number keeps the dialog open with the framework's message
// and the focus on that edit.
TEST(ScaleDialog, UpDownControlsStepWithinTheirRangesAndTextsMustBeNumbers)
{
    using F = views::GraphScaleValues;
    RecordingNotifier notifier;
    views::GraphScaleValues v;
    v.timeMax = v.valueMax = 10;
    v.xTicks = v.yTicks = 5;
    v.scrollStep = 1;
    v.scrollWidth = 10;
    views::CGraphScaleDlg dlg(v);
    dlg.show();
    // Each case sets a start text, clicks up or down, and expects the value clamped to that
    // field's range. For example, XTicks 99 plus three clicks stops at 100, and ValueMax 0 minus
    // one click stays at 0.
    const struct {
        F::Field field;
        const char* start;
        int clicks; // > 0 up, < 0 down
        const char* expected;
    } cases[] = {
        {F::XTicks, "99", 3, "100"},   {F::YTicks, "2", -3, "1"},
        {F::TimeMax, "1", -2, "0"},    {F::TimeMin, "7", 1, "8"},
        {F::ValueMax, "0", -1, "0"},   {F::ValueMin, "-99", -3, "-100"},
        {F::ScrollStep, "1", -1, "1"}, {F::ScrollWidth, "999999998", 2, "999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_NE(dlg.upDown(c.field), nullptr);
        dlg.edit(c.field)->setText(QString::fromLatin1(c.start));
        QToolButton* button = c.clicks > 0 ? dlg.upDown(c.field)->upButton() : dlg.upDown(c.field)->downButton();
        // Every button needs an accessible name, and the names differ per field, as checked after
        // the loop.
        EXPECT_FALSE(button->accessibleName().isEmpty());
        for (int i = 0; i < std::abs(c.clicks); ++i)
            button->click();
        EXPECT_EQ(dlg.edit(c.field)->text(), QString::fromLatin1(c.expected));
    }
    EXPECT_NE(dlg.upDown(F::XTicks)->upButton()->accessibleName(), dlg.upDown(F::YTicks)->upButton()->accessibleName());

    // Every field gets a valid 1 and TimeMax gets 5, above TimeMin, so only the non-numeric
    // ValueMax can fail.
    for (int f = 0; f < F::FieldCount; ++f)
        dlg.edit(F::Field(f))->setText(QStringLiteral("1"));
    dlg.edit(F::TimeMax)->setText(QStringLiteral("5"));
    dlg.edit(F::ValueMax)->setText(QStringLiteral("x5"));
    dlg.okButton()->click();
    EXPECT_EQ(notifier.last(), "数値を入力してください。");
    EXPECT_TRUE(dlg.isVisible());
    // Focus is moved to the edit that failed.
    EXPECT_EQ(dlg.focusWidget(), dlg.edit(F::ValueMax));
    dlg.edit(F::ValueMax)->setText(QStringLiteral("5"));
    dlg.edit(F::ValueMin)->setText(QStringLiteral("0"));
    dlg.okButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.values().valueMax, 5);
}

TEST(ViewDialogs, EnterFollowsTheOkButtonRule)
{
    RecordingNotifier notifier;
    // Which control has the focus when Enter is pressed, and how the dialog ends
    // (-1: it stays open).
    enum class Focus { Input, Ok, Cancel };
    const struct {
        const char* name;
        bool scale;
        Focus focus;
        int result;
    } cases[] = {
        {"scale: Enter in an edit", true, Focus::Input, -1},
        {"scale: Enter on OK", true, Focus::Ok, QDialog::Accepted},
        {"scale: Enter on Cancel", true, Focus::Cancel, QDialog::Rejected},
        {"zoom: Enter in the list presses Cancel, the default", false, Focus::Input, QDialog::Rejected},
        {"zoom: Enter on OK", false, Focus::Ok, QDialog::Accepted},
        {"zoom: Enter on Cancel", false, Focus::Cancel, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        views::GraphScaleValues v;
        v.xTicks = v.yTicks = 5;
        v.scrollStep = 1;
        v.scrollWidth = 10;
        v.timeMax = v.valueMax = 10;
        // Both dialogs are held through their common OkButtonDialog base, which provides the OK
        // and Cancel buttons.
        std::unique_ptr<OkButtonDialog> dlg;
        QWidget* input = nullptr;
        if (c.scale) {
            auto* scale = new views::CGraphScaleDlg(v);
            input = scale->timeMaxEdit();
            dlg.reset(scale);
        } else {
            // CMagDlg has no edit; its combo box is the input.
            dlg = std::make_unique<views::CMagDlg>(3);
            input = dlg->findChild<QComboBox*>();
        }
        ASSERT_NE(input, nullptr) << c.name;
        dlg->show();
        QWidget* focus = c.focus == Focus::Input ? input : c.focus == Focus::Ok ? dlg->okButton() : dlg->cancelButton();
        focus->setFocus();
        bool finished = false;
        // finished is emitted on both accept and reject, so it tells whether Enter ended the
        // dialog at all.
        QObject::connect(dlg.get(), &QDialog::finished, [&] { finished = true; });
        QTest::keyClick(focus, Qt::Key_Return);
        if (c.result < 0) {
            EXPECT_FALSE(finished) << c.name;
            EXPECT_TRUE(dlg->isVisible()) << c.name;
        } else {
            EXPECT_TRUE(finished) << c.name;
            EXPECT_EQ(dlg->result(), c.result) << c.name;
        }
    }
    // No case produces a message: Enter in the scale dialog's edit does not run the checks.
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(ImageView, ScaleWithAutomaticMaximumKeepsTheStepsMaximum)
{
    makeSteps(3);
    // Starts from the editor's own values, so the automatic-maximum flag stays as the editor has
    // it. The 20 set below is then replaced.
    views::GraphScaleValues v = graph->editor().scaleValues();
    v.valueMax = 20;
    v.xTicks = 4;
    graph->editor().applyScale(v);
    EXPECT_EQ(graph->editor().layer().range.valueMax, 4); // NiceCeiling(3) replaces 20
    // Four x ticks give four vertical grid lines.
    EXPECT_EQ(graph->editor().layer().gridLinesV.size(), 4u);
}
