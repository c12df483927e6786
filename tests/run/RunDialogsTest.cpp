// The monitor-settings dialog, the monitor graph's scale and point-count
// dialogs and the run dialog, offscreen: their checks, what they enable and
// what they give back.
#include "FakeRunRole.h"
#include "GraphScope.h"
#include "RunFixture.h"
#include "charts/ChartEnvironment.h"
#include "charts/gui/CPicMonCtl.h"
#include "controls/CStatusEdit.h"
#include "controls/UpDownButtons.h"
#include "platform/Profile.h"
#include "run/gui/CMonitorDlg.h"
#include "run/gui/CMonitorDlg2.h"
#include "run/gui/CMonitorScaleDlg.h"
#include "run/gui/CSeqRunDlg1.h"
#include "support/DialogAccess.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

// Every test gets its own fixture, so each has a fresh temporary folder and a notifier with no
// messages yet. The dialogs' messages land in this notifier, and the tests read them back with
// texts() and last().
class MonitorDlgTest : public ::testing::Test {
protected:
    // These are default values whose Folder is the existing temporary folder, so the folder check
    // passes unless a test points Folder elsewhere.
    MonitorDialogValues values()
    {
        MonitorDialogValues v;
        v.Folder = folder.path();
        return v;
    }
    // Clicks OK; true when the dialog accepted.
    static bool clickOk(OkButtonDialog& dlg)
    {
        dlg.okButton()->click();
        // A refused check leaves result() at its initial Rejected value, so a refusal reads as
        // false here.
        return dlg.result() == QDialog::Accepted;
    }

    // The temporary folder is removed when the fixture is destroyed, so a path from one test never
    // exists in another.
    QTemporaryDir folder;
    RecordingNotifier notifier;
};

// The pairs are checked in the order (1,2), (1,3), (1,4), (2,3), (2,4), (3,4), and only the first
// colliding pair is reported. For example, {1,1,1,1} collides in every pair but yields exactly one
// message, the one naming columns 1 and 2.
TEST_F(MonitorDlgTest, ColumnsThatCollideAreRefusedInTheirOrder)
{
    struct Case {
        int kind;
        std::array<int, 4> columns;
        const char* message; // null: accepted
    };
    // A case with kind 5 checks all four lists. Kind 0 and kind 8 skip the fourth list, so
    // {2,1,0,1} passes even though columns 2 and 4 both hold 1.
    const Case cases[] = {
        // Duv4w: four lists of four codes.
        {5, {1, 1, 2, 3}, "1列目と2列目が重なっています。"},
        {5, {0, 1, 0, 3}, "1列目と3列目が重なっています。"},
        {5, {3, 1, 2, 3}, "1列目と4列目が重なっています。"},
        {5, {0, 2, 2, 3}, "2列目と3列目が重なっています。"},
        {5, {0, 3, 2, 3}, "2列目と4列目が重なっています。"},
        {5, {0, 1, 3, 3}, "3列目と4列目が重なっています。"},
        {5, {1, 1, 1, 1}, "1列目と2列目が重なっています。"},
        {5, {2, 0, 1, 3}, nullptr},
        // Three lists of time, voltage and current; the fourth list, which
        // the user cannot set (disabled, or hidden on the Mox), is not checked.
        {0, {0, 1, 2, 0}, nullptr},
        {8, {2, 1, 0, 1}, nullptr},
        {8, {0, 2, 2, 3}, "2列目と3列目が重なっています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        MonitorDialogValues v = values();
        // Each case builds a new dialog, so list choices from an earlier case cannot leak into
        // this one.
        CMonitorDlg dlg(v, c.kind);
        for (int i = 0; i < 4; ++i) {
            dlg.columnList(i)->setCurrentIndex(c.columns[static_cast<std::size_t>(i)]);
        }
        // The notifier is cleared right before OK, so the comparison sees only this case's
        // message. Comparing with a one-element list also proves that no second message follows
        // the first.
        notifier.clear();
        EXPECT_EQ(clickOk(dlg), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(notifier.texts(), QStringList{QString::fromUtf8(c.message)});
        } else {
            // On acceptance, only the first column's value is compared with what was set.
            EXPECT_EQ(dlg.values().columns[0], c.columns[0]);
        }
    }
}

// Kind 8's third list holds only three entries, so a stored 3 has no item there. Each out-of-range
// code falls back to the column's own position: 3 becomes 2 in the third column, 5 becomes 0 in
// the first, and -1 becomes 1 in the second.
TEST_F(MonitorDlgTest, AStoredCodeTheSeriesDoesNotOfferFallsBackToOneItDoes)
{
    MonitorDialogValues v = values();
    v.columns = {0, 1, 3, 3}; // power in the third column of a Mox
    CMonitorDlg dlg(v, 8);
    EXPECT_EQ(dlg.columnList(2)->count(), 3);
    EXPECT_EQ(dlg.columnList(2)->currentText(), QStringLiteral("電流"));
    // The fourth list is hidden for this kind. Its stored 3 still comes back unchanged after OK,
    // as the expected {0, 1, 2, 3} shows.
    EXPECT_FALSE(dlg.columnList(3)->isVisibleTo(&dlg));
    ASSERT_TRUE(clickOk(dlg));
    EXPECT_EQ(dlg.values().columns, (std::array<int, 4>{0, 1, 2, 3}));

    v.columns = {5, -1, 2, 3};
    CMonitorDlg other(v, 8);
    EXPECT_EQ(other.columnList(0)->currentIndex(), 0);
    EXPECT_EQ(other.columnList(1)->currentIndex(), 1);
}

// With Curr and Volt both 0 the folder, interval and measurement-time edits are disabled. OK still
// checks the folder and refuses a path that does not exist, with one message, and accepts once the
// edit holds the real folder.
TEST_F(MonitorDlgTest, TheFolderMustExistWhateverIsMonitored)
{
    MonitorDialogValues v = values();
    v.Curr = v.Volt = 0;
    v.Folder = folder.filePath(QStringLiteral("missing"));
    CMonitorDlg dlg(v, 8);
    EXPECT_FALSE(dlg.folderEdit()->isEnabled());
    EXPECT_FALSE(dlg.intervalEdit()->isEnabled());
    EXPECT_FALSE(dlg.measTimeEdit()->isEnabled());
    EXPECT_TRUE(dlg.currCheck()->isEnabled());
    EXPECT_FALSE(clickOk(dlg));
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("フォルダ名が見つかりません。")});
    dlg.folderEdit()->setText(folder.path());
    EXPECT_TRUE(clickOk(dlg));
    EXPECT_EQ(dlg.values().Folder, folder.path());
}

// Both ends of each range are tested. The interval must be from 500 to 600000 inclusive, and the
// measurement time from 0.0001 to 3600 inclusive. Each failing case breaks one bound while the
// other value stays valid.
TEST_F(MonitorDlgTest, RangesOfTheIntervalAndTheMeasurementTime)
{
    struct Case {
        const char* interval;
        const char* measTime;
        bool accepted;
    };
    const Case cases[] = {{"499", "0.1", false},    {"600001", "0.1", false},   {"500", "0.0001", true},
                          {"600000", "3600", true}, {"1000", "0.00009", false}, {"1000", "3600.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interval) + " " + c.measTime);
        CMonitorDlg dlg(values(), 8);
        dlg.intervalEdit()->setText(QString::fromLatin1(c.interval));
        dlg.measTimeEdit()->setText(QString::fromLatin1(c.measTime));
        notifier.clear();
        EXPECT_EQ(clickOk(dlg), c.accepted);
        // Every refusal shows exactly one message, and an acceptance shows none.
        EXPECT_EQ(notifier.texts().isEmpty(), c.accepted);
    }
}

// The test starts with File 0 and with current and voltage still monitored from the defaults. It
// then checks each flag's effect on the controls in turn.
TEST_F(MonitorDlgTest, ControlStatesFollowTheFlags)
{
    MonitorDialogValues v = values();
    v.File = 0;
    CMonitorDlg dlg(v, 8);
    dlg.show();
    EXPECT_FALSE(dlg.powerCheck()->isVisible());
    EXPECT_FALSE(dlg.folderEdit()->isEnabled());
    // The options group follows the save choice in the same way the folder edit does.
    EXPECT_FALSE(dlg.optionsGroup()->isEnabled());
    dlg.saveGroup()->button(1)->click();
    EXPECT_TRUE(dlg.folderEdit()->isEnabled());
    EXPECT_TRUE(dlg.columnList(2)->isEnabled());
    EXPECT_FALSE(dlg.measTimeEdit()->isEnabled());
    dlg.measTimeCheck()->click();
    EXPECT_TRUE(dlg.measTimeEdit()->isEnabled());
    dlg.currCheck()->click();
    // Unmonitoring both current and voltage disables the file controls, even though saving and the
    // measurement-time check are still selected.
    dlg.voltCheck()->click(); // nothing monitored now
    EXPECT_FALSE(dlg.folderEdit()->isEnabled());
    EXPECT_FALSE(dlg.measTimeEdit()->isEnabled());
    EXPECT_FALSE(dlg.intervalEdit()->isEnabled());
}

// The hook is overridden to return an empty string, as a cancelled chooser would, so no real
// folder dialog opens during the test.
class NoFolderChosen : public CMonitorDlg {
public:
    using CMonitorDlg::CMonitorDlg;

protected:
    QString browseForFolder(const QString&) override { return QString(); }
};

// The browse button is enabled only while saving is chosen. A cancelled browse keeps saving chosen
// and leaves the folder text as it was, and OK returns File 1.
TEST_F(MonitorDlgTest, BrowsingSwitchesToSavingEvenWhenCancelled)
{
    MonitorDialogValues v = values();
    v.File = 0;
    NoFolderChosen dlg(v, 8);
    EXPECT_FALSE(dlg.browseButton()->isEnabled());
    dlg.saveGroup()->button(1)->click();
    dlg.browseButton()->click();
    EXPECT_EQ(dlg.saveGroup()->checkedId(), 1);
    EXPECT_EQ(dlg.folderEdit()->text(), folder.path());
    ASSERT_TRUE(clickOk(dlg));
    EXPECT_EQ(dlg.values().File, 1);
}

// The checks are changed through the accessibility toggle action and the radios through
// setChecked(). setChecked() emits toggled but not clicked, so the dialog has to react to state
// changes and not only to clicks.
TEST_F(MonitorDlgTest, ChecksAndRadiosActHoweverTheyAreToggled)
{
    CMonitorDlg dlg(values(), 2);
    const auto toggle = [](QAbstractButton* b) {
        QAccessible::queryAccessibleInterface(b)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
    };
    // Nothing watched: the file's controls go.
    toggle(dlg.currCheck());
    // Both checks started on, so after these two toggles nothing is monitored.
    toggle(dlg.voltCheck());
    // With nothing monitored, the saving choice itself is disabled as well as the folder edit.
    EXPECT_FALSE(dlg.saveGroup()->button(1)->isEnabled());
    EXPECT_FALSE(dlg.folderEdit()->isEnabled());
    toggle(dlg.voltCheck());
    EXPECT_TRUE(dlg.folderEdit()->isEnabled());
    // The save choice by the keyboard.
    dlg.saveGroup()->button(0)->setChecked(true);
    // This works only if the save group's handler reacts to toggled as well as clicked.
    EXPECT_FALSE(dlg.folderEdit()->isEnabled());
    dlg.saveGroup()->button(1)->setChecked(true);
    EXPECT_TRUE(dlg.folderEdit()->isEnabled());
    // The measurement time.
    EXPECT_FALSE(dlg.measTimeEdit()->isEnabled());
    // The measurement-time edit follows its check even when the check changes through
    // accessibility.
    toggle(dlg.measTimeCheck());
    EXPECT_TRUE(dlg.measTimeEdit()->isEnabled());
}

// The simpler dialog hides the measurement time and the column lists. It does not check columns
// for collisions, so {1,1,1,1} passes, but it still refuses a folder that does not exist.
TEST_F(MonitorDlgTest, TheSimplerDialogChoosesItsSeriesAndChecksOnlyTheFolder)
{
    MonitorDialogValues v = values();
    v.Power = 1;
    v.columns = {1, 1, 1, 1}; // would collide in the full dialog
    // Kind 6 offers two series and disables the power check, whatever Power holds.
    CMonitorDlg2 lom(v, 6, 1);
    lom.show();
    EXPECT_FALSE(lom.powerCheck()->isEnabled()); // the Lom measures no power
    EXPECT_FALSE(lom.measTimeCheck()->isVisibleTo(&lom));
    EXPECT_FALSE(lom.columnList(0)->isVisibleTo(&lom));
    EXPECT_EQ(lom.seriesList()->count(), 2);
    EXPECT_EQ(lom.seriesList()->currentText(), QStringLiteral("JOR"));

    CMonitorDlg2 dlg(v, 3, 1);
    dlg.show();
    EXPECT_TRUE(dlg.powerCheck()->isEnabled());
    // Choosing the first series both disables and unchecks power. Returning to the second series
    // enables power again but does not re-check it, so Power comes back as 0.
    dlg.seriesList()->setCurrentIndex(0); // LOM: no power
    EXPECT_FALSE(dlg.powerCheck()->isEnabled());
    EXPECT_FALSE(dlg.powerCheck()->isChecked());
    EXPECT_EQ(dlg.seriesIndex(), 0);
    dlg.seriesList()->setCurrentIndex(1);
    EXPECT_TRUE(dlg.powerCheck()->isEnabled());

    dlg.folderEdit()->setText(folder.filePath(QStringLiteral("missing")));
    // The folder check is the only one that runs here, so the message is the missing-folder text.
    EXPECT_FALSE(clickOk(dlg));
    EXPECT_EQ(notifier.last(), QStringLiteral("フォルダ名が見つかりません。"));
    dlg.folderEdit()->setText(folder.path());
    EXPECT_TRUE(clickOk(dlg));
    EXPECT_EQ(dlg.values().Power, 0);
    EXPECT_EQ(dlg.values().columns, (std::array<int, 4>{1, 1, 1, 1}));
}

// The window has to be exposed, active and focused on the edit so that the key press reaches it.
// Return then neither closes the dialog nor runs any check, because no message appears.
TEST_F(MonitorDlgTest, EnterInAnEditDoesNotClose)
{
    CMonitorDlg dlg(values(), 8);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    dlg.intervalEdit()->setFocus();
    QTest::keyClick(dlg.intervalEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(notifier.texts().isEmpty());
}

// valid() fills in a request that passes every check while power is hidden. Current and voltage
// are marked as sampled, and the power pair is set equal.
class ScaleDlgTest : public ::testing::Test {
protected:
    static MonitorScaleRequest valid()
    {
        MonitorScaleRequest r;
        r.sampled[0] = r.sampled[1] = 1;
        r.max[2] = r.min[2] = 0.0; // a power pair the Mox never shows
        return r;
    }
    RecordingNotifier notifier;
};

// Each case changes one edit of an otherwise valid request, and the message names the first check
// that fails. Minima may be negative, so VoltMin -100 passes. A TimeMin of -1 fails the sign check
// for time, and the scroll width must be at least 4, so 3.9 fails and 4 passes.
TEST_F(ScaleDlgTest, ChecksInTheirOrder)
{
    struct Case {
        CMonitorScaleDlg::Edit edit;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {CMonitorScaleDlg::TimeMin, "10", "最小時間＜最大時間 にしてください (X軸)。"},
        {CMonitorScaleDlg::CurrMin, "10", "最小電流＜最大電流 にしてください。"},
        {CMonitorScaleDlg::VoltMin, "11", "最小電圧＜最大電圧 にしてください。"},
        {CMonitorScaleDlg::TimeMin, "-1", "最小時間・最大時間は、0以上を入力してください。"},
        {CMonitorScaleDlg::CurrMax, "-1", "最小電流＜最大電流 にしてください。"},
        {CMonitorScaleDlg::ScrollWidth, "3.9", "一定範囲でスクロールするの設定値は、4以上を入力してください。"},
        {CMonitorScaleDlg::VoltMin, "-100", nullptr},
        {CMonitorScaleDlg::ScrollWidth, "4", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        // The third argument false keeps power hidden and unchecked, as the next test shows.
        CMonitorScaleDlg dlg(valid(), true, false);
        dlg.edit(c.edit)->setText(QString::fromLatin1(c.text));
        notifier.clear();
        dlg.okButton()->click();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(notifier.texts(), QStringList{QString::fromUtf8(c.message)});
        }
    }
    // A negative maximum with a minimum below it.
    CMonitorScaleDlg dlg(valid(), true, false);
    // Here -5 < -1 passes the ordering check, so the next check is reached: a maximum must be 0 or
    // more.
    dlg.edit(CMonitorScaleDlg::VoltMin)->setText(QStringLiteral("-5"));
    dlg.edit(CMonitorScaleDlg::VoltMax)->setText(QStringLiteral("-1"));
    dlg.okButton()->click();
    // The notifier is not cleared after the loop, so last() is used to read the newest message.
    EXPECT_EQ(notifier.last(), QStringLiteral("最大電流・最大電圧・最大電力は、0以上を入力してください。"));
    // The scroll width counts even with scrolling off and its edit disabled.
    MonitorScaleRequest r = valid();
    // timeScale fills the scroll-width edit. It is checked against its minimum of 4 even while
    // scrolling is off and the edit is disabled.
    r.timeScale = 3.9;
    r.scroll = 0;
    CMonitorScaleDlg off(r, true, false);
    EXPECT_FALSE(off.edit(CMonitorScaleDlg::ScrollWidth)->isEnabled());
    off.okButton()->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("一定範囲でスクロールするの設定値は、4以上を入力してください。"));
}

// The same request with its 0/0 power pair is accepted while power is hidden. Once power is shown,
// it is refused, because 0 < 0 is false and the check requires the minimum to be strictly below
// the maximum.
TEST_F(ScaleDlgTest, HiddenPowerIsNotCheckedButAShownOneIs)
{
    CMonitorScaleDlg hidden(valid(), true, false);
    EXPECT_FALSE(hidden.edit(CMonitorScaleDlg::PowerMax)->isVisibleTo(&hidden));
    EXPECT_FALSE(hidden.upDown(CMonitorScaleDlg::PowerMin)->isVisibleTo(&hidden));
    hidden.okButton()->click();
    EXPECT_EQ(hidden.result(), QDialog::Accepted);
    EXPECT_TRUE(notifier.texts().isEmpty());

    CMonitorScaleDlg shown(valid(), true, true);
    shown.okButton()->click();
    EXPECT_NE(shown.result(), QDialog::Accepted);
    EXPECT_EQ(notifier.last(), QStringLiteral("最小電力＜最大電力 にしてください。"));
}

TEST_F(ScaleDlgTest, ValuesComeBackAndEnterChecksWithoutClosing)
{
    MonitorScaleRequest r = valid();
    r.sampled[0] = 0;
    // sampled[0] = 0 disables both the current edits and their up-down buttons.
    CMonitorScaleDlg dlg(r, true, false);
    EXPECT_FALSE(dlg.edit(CMonitorScaleDlg::CurrMax)->isEnabled());
    EXPECT_FALSE(dlg.upDown(CMonitorScaleDlg::CurrMin)->isEnabled());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    dlg.edit(CMonitorScaleDlg::TimeMax)->setFocus();
    dlg.edit(CMonitorScaleDlg::TimeMax)->setText(QStringLiteral("0"));
    // Return runs the checks, and a TimeMax of 0 is not above the minimum, so the ordering message
    // appears while the dialog stays open.
    QTest::keyClick(dlg.edit(CMonitorScaleDlg::TimeMax), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(notifier.last(), QStringLiteral("最小時間＜最大時間 にしてください (X軸)。"));
    dlg.edit(CMonitorScaleDlg::TimeMax)->setText(QStringLiteral("120.5"));
    QTest::keyClick(dlg.edit(CMonitorScaleDlg::TimeMax), Qt::Key_Return);
    // Passing every check on Return still does not close the dialog. Only the OK button does.
    EXPECT_TRUE(dlg.isVisible()); // all checks pass, but OK has not the focus
    dlg.okButton()->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // The accepted request carries the edited text parsed as a number.
    EXPECT_DOUBLE_EQ(dlg.request().timeMax, 120.5);
}

// At opening the radios and scrolling follow the mode alone, even though autoMax[3] = 0 leaves the
// auto-time check off. After the first toggle of that check, the radios, the scroll check, the
// width edit and its up-down all follow it. Choosing roll disables scrolling, and choosing normal
// enables it again.
TEST_F(ScaleDlgTest, ModesAndScrolling)
{
    MonitorScaleRequest r = valid();
    r.autoMax[3] = 0;
    r.rollMode = 1;
    r.scroll = 1;
    CMonitorScaleDlg dlg(r, true, false);
    // At opening only the mode counts: normal mode, scrolling on.
    EXPECT_TRUE(dlg.normalRadio()->isEnabled());
    EXPECT_TRUE(dlg.scrollCheck()->isEnabled());
    EXPECT_TRUE(dlg.edit(CMonitorScaleDlg::ScrollWidth)->isEnabled());
    dlg.autoTimeCheck()->click(); // on
    dlg.autoTimeCheck()->click(); // off: radios, check and width go
    EXPECT_FALSE(dlg.rollRadio()->isEnabled());
    EXPECT_FALSE(dlg.scrollCheck()->isEnabled());
    EXPECT_FALSE(dlg.edit(CMonitorScaleDlg::ScrollWidth)->isEnabled());
    EXPECT_FALSE(dlg.upDown(CMonitorScaleDlg::ScrollWidth)->isEnabled());
    dlg.autoTimeCheck()->click();
    EXPECT_TRUE(dlg.rollRadio()->isEnabled());
    dlg.rollRadio()->click();
    EXPECT_FALSE(dlg.scrollCheck()->isEnabled());
    dlg.normalRadio()->click();
    EXPECT_TRUE(dlg.scrollCheck()->isEnabled());
    EXPECT_TRUE(dlg.edit(CMonitorScaleDlg::ScrollWidth)->isEnabled());
    EXPECT_TRUE(dlg.upDown(CMonitorScaleDlg::ScrollWidth)->isEnabled());
}

// Each edit clamps to its range when stepped. From -5000, a down step lands on the range's bottom,
// which is 0 for the maxima, the times and PowerMin, -100 for CurrMin and VoltMin, and 4 for the
// width. An up step then adds exactly 1, and an up step at 999999999 leaves the text unchanged.
TEST_F(ScaleDlgTest, EveryEditStepsWholeNumbersWithinItsRange)
{
    MonitorScaleRequest r = valid();
    r.sampled[2] = 1;
    r.rollMode = 1;
    r.scroll = 1;
    // sampled[2] = 1 with true as the third argument shows and enables power. rollMode and scroll
    // keep the width edit enabled, so every edit's buttons can be stepped.
    CMonitorScaleDlg dlg(r, true, true);
    struct Case {
        CMonitorScaleDlg::Edit edit;
        const char* bottom; // a step down from far below the range
        const char* above;  // then one up
    };
    const Case cases[] = {
        {CMonitorScaleDlg::CurrMax, "0", "1"},      {CMonitorScaleDlg::VoltMax, "0", "1"},
        {CMonitorScaleDlg::PowerMax, "0", "1"},     {CMonitorScaleDlg::CurrMin, "-100", "-99"},
        {CMonitorScaleDlg::VoltMin, "-100", "-99"}, {CMonitorScaleDlg::PowerMin, "0", "1"},
        {CMonitorScaleDlg::TimeMax, "0", "1"},      {CMonitorScaleDlg::TimeMin, "0", "1"},
        {CMonitorScaleDlg::ScrollWidth, "4", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        QLineEdit* edit = dlg.edit(c.edit);
        UpDownButtons* spin = dlg.upDown(c.edit);
        // Every edit, the width included, must have its own up-down control.
        ASSERT_NE(spin, nullptr);
        edit->setText(QStringLiteral("-5000"));
        spin->downButton()->click();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.bottom));
        spin->upButton()->click();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.above));
        edit->setText(QStringLiteral("999999999"));
        spin->upButton()->click();
        EXPECT_EQ(edit->text(), QStringLiteral("999999999"));
    }
    // The buttons are named after their edit.
    EXPECT_EQ(dlg.upDown(CMonitorScaleDlg::CurrMax)->upButton()->accessibleName(),
              QStringLiteral("最大電流(C)を増やす"));
    // Each accessible name is the edit's label with its mnemonic, followed by the increase or
    // decrease wording.
    EXPECT_EQ(dlg.upDown(CMonitorScaleDlg::ScrollWidth)->downButton()->accessibleName(),
              QStringLiteral("一定範囲でスクロールする(S)を減らす"));
}

TEST_F(ScaleDlgTest, PointCount)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    // The count must be from 10000 to 1000000 inclusive, so 9999 and 1000001 are refused and both
    // bounds are accepted. On acceptance, count() is the edit's text as a number.
    for (const Case& c : {Case{"9999", false}, Case{"1000001", false}, Case{"10000", true}, Case{"1000000", true}}) {
        CMonGraphCountDlg dlg(100000, false);
        dlg.countEdit()->setText(QString::fromLatin1(c.text));
        dlg.okButton()->click();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(dlg.count(), num::toInt(QString::fromLatin1(c.text)));
        }
    }
    // With true as the second argument, OK is disabled from the start.
    CMonGraphCountDlg locked(100000, true);
    EXPECT_FALSE(locked.okButton()->isEnabled());

    // The up-down control keeps to the same range.
    CMonGraphCountDlg dlg(10000, false);
    // A down step at the bottom stays at 10000, an up step adds 1, and an up step at the top stays
    // at 1000000.
    dlg.countUpDown()->downButton()->click();
    EXPECT_EQ(dlg.countEdit()->text(), QStringLiteral("10000"));
    dlg.countUpDown()->upButton()->click();
    EXPECT_EQ(dlg.countEdit()->text(), QStringLiteral("10001"));
    dlg.countEdit()->setText(QStringLiteral("1000000"));
    dlg.countUpDown()->upButton()->click();
    EXPECT_EQ(dlg.countEdit()->text(), QStringLiteral("1000000"));
    EXPECT_EQ(dlg.countUpDown()->upButton()->accessibleName(), QStringLiteral("データ数を増やす"));
}

// Each entry is a factory, so every call builds a new dialog from the same inputs. v and r are
// captured by value. The run dialog's factory captures role and config by reference, and they live
// for the whole test.
TEST(RunDialogTexts, EveryControlIsNamedInBothLanguages)
{
    QTemporaryDir folder;
    ConfigSettings config;
    FakeRunRole role;
    MonitorDialogValues v;
    v.Folder = folder.path();
    MonitorScaleRequest r;
    expectNamedInBothLanguages({
        {"monitor settings", [v] { return std::make_unique<CMonitorDlg>(v, 8); }},
        {"simple monitor settings", [v] { return std::make_unique<CMonitorDlg2>(v, 6, 0); }},
        {"scale", [r] { return std::make_unique<CMonitorScaleDlg>(r, true, false); }},
        {"point count", [] { return std::make_unique<CMonGraphCountDlg>(100000, false); }},
        {"run",
         [&] {
             // The close callback does nothing. OnInitDialog is called explicitly, as open() does
             // in RunDlgTest, before the dialog's controls are examined.
             auto dlg = std::make_unique<CSeqRunDlg1>(RunDevice{role, role, [] {}}, config, nullptr, 0, nullptr);
             dlg->OnInitDialog();
             return dlg;
         }},
    });
}

} // namespace
} // namespace ivra::test

namespace ivra::test {
namespace {

// The dialog is built once per test with fake timers. Tests then change config or m_nRunTab and
// call open(), and those changes show in the opened dialog.
class RunDlgTest : public ::testing::Test, protected GraphScope {
protected:
    RunDlgTest()
    {
        config.monitor.Folder = folder.path();
        config.monitor.MonitorTime = 500;
        dlg = std::make_unique<CSeqRunDlg1>(RunDevice{role, role, role.closeLink()}, config, &profile, 0, nullptr,
                                            &timers);
        // The dialog reads outputOn through this pointer. That is why setting outputOn to 1 after
        // open() still makes closing ask.
        dlg->setFrameFlags(&outputOn, nullptr);
        dlg->controller().setHoldingFolder(folder.path());
    }
    // The prepared run is handed over before OnInitDialog so that the tabs, totals and title built
    // during initialisation reflect it.
    void open(const PreparedRun& p)
    {
        dlg->takePrepared(p);
        dlg->OnInitDialog();
        dlg->show();
    }

    // Members are initialised in declaration order, so the clock comes before the ScopedClock and
    // the FakeTimers that are given it.
    FakeClock clock;
    ScopedClock scoped{&clock};
    FakeTimers timers{clock};
    RecordingNotifier notifier;
    RecordingSounds sounds;
    FakeRunRole role;
    int outputOn = 0;
    // Declared last, the dialog is destroyed first, before the timers, notifier and role it was
    // given.
    std::unique_ptr<CSeqRunDlg1> dlg;
};

// Two 1-second steps repeated 3 times give the totals "/ 3" and "/ 2", and the tab chosen before
// open() is the current one. With MonitorTime 500, two seconds give the start sample plus samples
// at 500, 1000, 1500 and 2000 ms, which makes 5.
TEST_F(RunDlgTest, ARunAsTheDialogShowsIt)
{
    dlg->m_nRunTab = 2;
    open(programOf({1.0, 1.0}, 3));
    EXPECT_EQ(dlg->tabs()->count(), 3);
    EXPECT_EQ(dlg->tabs()->currentIndex(), 2);
    EXPECT_TRUE(dlg->arranged());
    EXPECT_EQ(dlg->loopTotalLabel()->text(), QStringLiteral("/ 3"));
    EXPECT_EQ(dlg->stepTotalLabel()->text(), QStringLiteral("/ 2"));
    EXPECT_EQ(dlg->statusBox()->text(), QStringLiteral("待機中"));
    EXPECT_FALSE(dlg->stopButton()->isEnabled());
    EXPECT_FALSE(dlg->continueButton()->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->outputOffButton()->isEnabled()); // OutOff 1

    dlg->runButton()->click();
    EXPECT_EQ(dlg->statusBox()->text(), QStringLiteral("実行中"));
    EXPECT_EQ(dlg->statusBox()->bkColor(), QColor(0, 255, 0));
    EXPECT_FALSE(dlg->runButton()->isEnabled());
    EXPECT_FALSE(dlg->closeButton()->isEnabled());
    EXPECT_TRUE(dlg->stopButton()->isEnabled());
    EXPECT_TRUE(dlg->windowTitle().endsWith(QStringLiteral(".txt")));
    // While the run is going, Escape does not close the dialog.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible()); // a run is not left with Escape

    timers.advanceMs(2000);
    EXPECT_EQ(dlg->loopBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg->programBox()->text(), QStringLiteral("P1"));
    EXPECT_EQ(dlg->elapsedBox()->text(), QStringLiteral("00:00:02"));
    EXPECT_EQ(dlg->voltBox()->text(), QStringLiteral("4.000"));
    EXPECT_EQ(dlg->monitorGraph().layer.traces[TraceVoltage].size(), 5); // start sample and four more
    dlg->stopButton()->click();
    // The 100 ms advance lets the stop be handled before the status is read.
    timers.advanceMs(100);
    EXPECT_EQ(dlg->statusBox()->text(), QStringLiteral("中止"));
    EXPECT_EQ(dlg->statusBox()->bkColor(), QColor(255, 255, 0));
    EXPECT_TRUE(dlg->runButton()->isEnabled());
    EXPECT_TRUE(dlg->closeButton()->isEnabled());
    dlg->closeButton()->click();
    EXPECT_FALSE(dlg->isVisible());
    // Closing keeps the chosen tab in m_nRunTab.
    EXPECT_EQ(dlg->m_nRunTab, 2);
}

// With the lower and the upper limits summarised, the monitor graph writes
// two caption lines above its plot: the upper one is drawn whole, its ink
// starting below the top of what the graph paints.
TEST_F(RunDlgTest, BothLimitLinesAboveTheMonitorGraphAreDrawnWhole)
{
    // Turning on both the lower and the upper limit makes the graph summarise two caption lines.
    config.protection.UvpOn = 1;
    config.protection.Uvp = -2.0;
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = 12.0;
    dlg->m_nRunTab = 1;
    open(programOf({1.0}));
    CPicMonCtl& graph = dlg->monitorGraph();
    // The assertion makes sure a second caption line exists, so the scan below is looking for the
    // upper one.
    ASSERT_FALSE(graph.layer.rightCaption2.isEmpty());
    // grab() paints the graph, which also sets the paintRect that is read next.
    const QImage img = graph.grab().toImage();
    const int top = graph.paintRect.top; // of the last paint
    const int right = graph.layer.plotRect.right;
    int ink = -1;
    // The scan covers up to 60 pixels left of the plot's right edge, stopping 17 rows above the
    // plot. The first row with a pixel of gray below 96 counts as the first ink.
    for (int y = 0; y < graph.layer.plotRect.top - 17 && ink < 0; ++y) {
        for (int x = std::max(0, right - 60); x < right; ++x) {
            if (qGray(img.pixel(x, y)) < 96) {
                ink = y;
                break;
            }
        }
    }
    ASSERT_GE(ink, 0) << "no upper line drawn";
    // The first ink must lie below the painted area's top edge, which shows the upper line was not
    // cut off at the top.
    EXPECT_GT(ink, top);
}

// With nothing monitored only one tab exists, so a stored tab of 2 still opens tab 0. The title
// has no file name, and the current and voltage boxes are disabled.
TEST_F(RunDlgTest, WithoutMonitoringOnlyTheSettingGraph)
{
    config.monitor.Curr = 0;
    config.monitor.Volt = 0;
    dlg->m_nRunTab = 2;
    open(programOf({1.0}));
    EXPECT_EQ(dlg->tabs()->count(), 1);
    EXPECT_EQ(dlg->tabs()->currentIndex(), 0);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("実行"));
    EXPECT_FALSE(dlg->currBox()->isEnabled());
    EXPECT_FALSE(dlg->voltBox()->isEnabled());
}

TEST_F(RunDlgTest, AGroupScriptShowsNoTotals)
{
    MoxModeSettings group;
    group.bGroup = 1;
    // Group mode shows the group text in the program box and leaves both totals empty.
    open(PreparedRun::afterWrite(rowsOf({1.0}), group, 0));
    EXPECT_EQ(dlg->programBox()->text(), QStringLiteral("分割"));
    EXPECT_TRUE(dlg->loopTotalLabel()->text().isEmpty());
    EXPECT_TRUE(dlg->stepTotalLabel()->text().isEmpty());
}

TEST_F(RunDlgTest, ClosingWithTheOutputOnAsks)
{
    open(programOf({10.0}));
    outputOn = 1;
    // The scripted No answers the question, so the dialog stays open.
    notifier.script({MessageAnswer::No});
    dlg->closeButton()->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(notifier.last(), QStringLiteral("出力ＯＮですが、よろしいですか。"));
    // After an alarm end it closes without asking.
    role.poll = [](QString&, QString&, QString&, int& q) {
        q = 0x10;
        return int(RunRole::RunStateIdle);
    };
    dlg->runButton()->click();
    timers.advanceMs(2100);
    EXPECT_EQ(dlg->statusBox()->text(), QStringLiteral("OHP"));
    EXPECT_TRUE(dlg->protectionClearButton()->isVisibleTo(dlg.get()));
    notifier.clear();
    // Output is still on, yet after the alarm end, closing asks nothing and the dialog hides.
    dlg->closeButton()->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(notifier.texts().isEmpty());
}

} // namespace
} // namespace ivra::test
