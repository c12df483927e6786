// The mode dialogs of the other series offscreen: the changes refused while
// the sequence has steps, the fast interval's up-down and checks at OK, the
// interval rewrite question, the Lom and Zok limits and rounding, the unused
// variants, the keyboard rule, and every control named in both languages.

#include "controls/CEditTips.h"
#include "controls/ControlTexts.h"
#include "controls/UpDownButtons.h"
#include "settings/SeriesDialogTexts.h"
#include "settings/gui/CSeqModeDlg.h"
#include "settings/gui/CSeqModeDlg2.h"
#include "settings/gui/CSeqModeDlg3.h"
#include "settings/gui/CSeqModeDlg5.h"
#include "settings/gui/CSeqModeDlg7.h"
#include "support/ButtonToggles.h"
#include "support/DialogAccess.h"
#include "support/RecordingNotifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace ivra::test {
namespace {

namespace text = seriesdlg;
namespace K = MachineKind;
using seriesmode::ModeValues;

class SeriesModeDialog : public ::testing::Test {
protected:
    CSeqModeDlg::Context context()
    {
        CSeqModeDlg::Context c;
        // Every callback captures this, so a test can change steps or firstInterval after a dialog
        // is built, and the dialog reads the new values at each call.
        c.stepCount = [this] { return steps; };
        c.firstInterval = [this] { return firstInterval; };
        // The interval rewrite is recorded here, so a test can check whether it was requested and
        // with which value.
        c.setAllIntervals = [this](double interval) { rewritten << interval; };
        return c;
    }
    // ASSERT is allowed here because the template returns void. Showing the dialog is needed for
    // the visibility, focus and key checks, since Qt reports an unshown widget as not visible.
    template <typename Dialog> static void show(Dialog& dlg)
    {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    static void pressOk(OkButtonDialog& dlg) { dlg.okButton()->click(); }

    // 0 steps stands for an empty sequence, in which every change is allowed.
    int steps = 0;
    QString firstInterval;
    QList<double> rewritten;
    RecordingNotifier notifier;
};

TEST_F(SeriesModeDialog, AnEmptySequenceTakesEveryChangeAndFastOkAsksNothing)
{
    ModeValues v;
    CSeqModeDlg dlg(K::Duv3w, v, context());
    // With no steps, both radio clicks are taken. The fast speed turns on edit 1019 and turns off
    // combo 1017.
    dlg.radio(1021)->click(); // CC: the fast speed may be chosen now
    dlg.radio(1025)->click();
    EXPECT_TRUE(dlg.isOn(1019));
    EXPECT_FALSE(dlg.isOn(1017)); // the unit belongs to the normal speed
    // The typed interval 2.5 becomes SeqTime. Because the sequence is empty, OK asks nothing and
    // requests no rewrite.
    dlg.edit(1019)->setText(QStringLiteral("2.5"));
    pressOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.values().SeqMode, 1);
    EXPECT_EQ(dlg.values().Mode, 1);
    EXPECT_EQ(dlg.values().SeqTime, 2.5);
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_TRUE(rewritten.isEmpty());

    CSeqModeDlg narla(K::Narla, v, context());
    narla.radio(1022)->click(); // AC+DC
    // On the Narla, radio 1022 gives Mode 2, and combo index 3 becomes Unit 3.
    narla.combo(1017)->setCurrentIndex(3);
    EXPECT_TRUE(narla.isOn(1024));
    pressOk(narla);
    EXPECT_EQ(narla.values().Mode, 2);
    EXPECT_EQ(narla.values().Unit, 3);
}

TEST_F(SeriesModeDialog, WithStepsTheSpeedTheUnitAndTheNarlaModeStay)
{
    // With 3 steps, the speed, the unit and the Narla mode are refused, and the control returns to
    // its previous state.
    steps = 3;
    ModeValues v;
    v.Mode = 1;
    CSeqModeDlg dlg(K::Duv3w, v, context());
    dlg.radio(1025)->click();
    EXPECT_EQ(notifier.texts(), QStringList{text::text(text::ChangeWithoutData)});
    EXPECT_TRUE(dlg.radio(1016)->isChecked());
    // Setting index 2 is undone to index 1 at once, and a second message is posted.
    dlg.combo(1017)->setCurrentIndex(2);
    EXPECT_EQ(dlg.combo(1017)->currentIndex(), 1);
    EXPECT_EQ(notifier.texts().size(), 2);
    // The Duv3w accepts this change even with steps: Mode becomes 3 and no message is posted.
    dlg.radio(1023)->click(); // the Duv3w's mode is no step meaning: it changes
    EXPECT_EQ(dlg.values().Mode, 3);
    EXPECT_EQ(notifier.texts().size(), 2);

    // The Narla refuses radio 1020, so 1021 stays checked and Mode keeps the 1 it was given.
    CSeqModeDlg narla(K::Narla, v, context());
    narla.radio(1020)->click();
    EXPECT_EQ(notifier.texts().size(), 3);
    EXPECT_TRUE(narla.radio(1021)->isChecked());
    EXPECT_EQ(narla.values().Mode, 1);
}

TEST_F(SeriesModeDialog, TheDuv4wIntervalUpDownAndWhatOkAccepts)
{
    ModeValues v;
    v.Mode = 1;
    v.SeqMode = 1;
    v.SeqTime = 0.025;
    CSeqModeDlg1 dlg(v, context());
    QToolButton* up = dlg.upDown(1121)->upButton();
    QToolButton* down = dlg.upDown(1121)->downButton();
    // 0.025 is the lowest value: a down click leaves it as it is.
    down->click();
    EXPECT_EQ(dlg.edit(1019)->text(), QStringLiteral("0.025"));
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        up->click();
        shown << dlg.edit(1019)->text();
    }
    // Up clicks step by 0.025 up to 0.1 and then by 0.1.
    EXPECT_EQ(shown, (QStringList{"0.05", "0.075", "0.1", "0.2", "0.3"}));
    EXPECT_EQ(dlg.edit(1019)->toolTip().isEmpty(), false);

    struct Typed {
        const char* text;
        bool accepted;
    };
    // Each case builds a new dialog, so the result of one case cannot carry into the next. 0.06 is
    // not one of the allowed intervals, while 0.1 and 0.05 are.
    for (const Typed& t : {Typed{"0.06", false}, Typed{"0.1", true}, Typed{"0.05", true}}) {
        SCOPED_TRACE(t.text);
        notifier.clear();
        CSeqModeDlg1 typed(v, context());
        typed.edit(1019)->setText(QString::fromLatin1(t.text));
        pressOk(typed);
        EXPECT_EQ(typed.result() == QDialog::Accepted, t.accepted);
        if (!t.accepted) {
            EXPECT_EQ(notifier.texts(), QStringList{text::text(text::Duv4wIntervals)});
        }
    }
}

TEST_F(SeriesModeDialog, AnIntervalFinerThanTheCellsIsRefused)
{
    // 0.15 would be kept as 0.1 or 0.2 and no longer match the step cells.
    ModeValues v;
    v.Mode = 1;
    v.SeqMode = 1;
    CSeqModeDlg dlg(K::Duv3w, v, context());
    dlg.edit(1019)->setText(QStringLiteral("0.15"));
    pressOk(dlg);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // The refusal message is IntervalStep with %s replaced by 0.1, the grid the interval must
    // follow.
    EXPECT_EQ(notifier.texts(), QStringList{text::text(text::IntervalStep).replace(QStringLiteral("%s"), "0.1")});
    dlg.upDown(1121)->upButton()->click(); // the up-down puts it back on the 0.1 ms grid
    // After the up click, 0.3 lies on the grid, so pressing OK again in the same dialog is
    // accepted.
    EXPECT_EQ(dlg.edit(1019)->text(), QStringLiteral("0.3"));
    pressOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(SeriesModeDialog, FastOkRewritesTheIntervalsOnlyWhenTheyDifferAndTheUserAgrees)
{
    // With 4 steps and a first interval equal to SeqTime, OK has nothing to rewrite and asks
    // nothing.
    steps = 4;
    ModeValues v;
    v.Mode = 1;
    v.SeqMode = 1;
    v.SeqTime = 0.5;
    firstInterval = QStringLiteral("0.5");
    {
        CSeqModeDlg same(K::Duv3w, v, context());
        pressOk(same);
        EXPECT_EQ(same.result(), QDialog::Accepted);
        EXPECT_TRUE(notifier.texts().isEmpty());
        EXPECT_TRUE(rewritten.isEmpty());
    }
    CSeqModeDlg dlg(K::Duv3w, v, context());
    dlg.edit(1019)->setText(QStringLiteral("0.7"));
    // The scripted No answers the ChangeAllIntervals question. The dialog then stays open and
    // setAllIntervals is not called.
    notifier.script({MessageAnswer::No});
    pressOk(dlg);
    EXPECT_EQ(notifier.texts(), QStringList{text::text(text::ChangeAllIntervals)});
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(rewritten.isEmpty());
    // Yes closes the dialog and rewrites every interval with the new 0.7.
    notifier.script({MessageAnswer::Yes});
    pressOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rewritten, QList<double>{0.7});
}

TEST_F(SeriesModeDialog, KevAndNarlaOfferNoFastSpeedAndTheNarlaNamesItsModes)
{
    ModeValues v;
    CSeqModeDlg kev(K::Kev, v, context());
    show(kev);
    // The Kev cannot choose the fast speed, but it shows the limit rows the Sov also has.
    EXPECT_FALSE(kev.radio(1025)->isEnabled());
    EXPECT_TRUE(kev.isShown(1162)); // the limit rows of the Sov and Kev
    EXPECT_FALSE(kev.isOn(1022));
    CSeqModeDlg narla(K::Narla, v, context());
    show(narla);
    EXPECT_FALSE(narla.radio(1025)->isEnabled());
    // The Narla's first three mode radios carry the voltage texts, and radio 1023 is not shown.
    EXPECT_EQ(narla.radio(1020)->text(), text::text(text::AcVoltage));
    EXPECT_EQ(narla.radio(1021)->text(), text::text(text::DcVoltage));
    EXPECT_EQ(narla.radio(1022)->text(), text::text(text::AcDcVoltage));
    EXPECT_FALSE(narla.radio(1023)->isVisible());
    // The Sov's dialog hides radio 1022 and edit 1033.
    CSeqModeDlg6 sov(K::Sov, v, context());
    show(sov);
    EXPECT_FALSE(sov.radio(1022)->isVisible());
    EXPECT_FALSE(sov.edit(1033)->isVisible());
}

TEST_F(SeriesModeDialog, ALimitSwitchTakesTheValuesAndEnablesItsEditHoweverItChanges)
{
    // Default values are CV at normal speed, so the check of the current limit row is enabled
    // while its edit starts disabled.
    ModeValues v; // CV at the normal speed: the current limit row is live
    CSeqModeDlg6 sov(K::Sov, v, context());
    show(sov);
    ASSERT_TRUE(sov.check(1163)->isEnabled());
    ASSERT_FALSE(sov.edit(1114)->isEnabled());

    sov.edit(1113)->setText(QStringLiteral("abc"));
    // Toggling the check with "abc" in edit 1113 is refused with the enterNumber message, and both
    // the check and edit 1114 stay off.
    ASSERT_TRUE(toggleByAccessibility(sov.check(1163)));
    EXPECT_EQ(notifier.texts(), QStringList{ControlTexts::enterNumber()});
    EXPECT_FALSE(sov.check(1163)->isChecked());
    EXPECT_FALSE(sov.edit(1114)->isEnabled());

    notifier.clear();
    sov.edit(1113)->setText(QStringLiteral("1"));
    ASSERT_TRUE(toggleByAccessibility(sov.check(1163)));
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_TRUE(sov.edit(1114)->isEnabled());
    // Unchecking through setChecked also disables the edit, so the edit follows the check's state
    // and not only user clicks.
    sov.check(1163)->setChecked(false); // as an automation tool sets it
    EXPECT_FALSE(sov.edit(1114)->isEnabled());
}

TEST_F(SeriesModeDialog, EnterInAnEditNeverClosesAMode)
{
    ModeValues v;
    CSeqModeDlg modeDlg(K::Duv3w, v, context());
    CSeqModeDlg2 lom(seriesmode::LimitValues{}, [] { return 0; });
    CSeqModeDlg3 zok(seriesmode::LimitValues{}, [] { return 0; });
    // One edit from each of three dialogs. In none of them does Return in an edit close the
    // dialog, while Return on the focused OK button accepts it.
    for (std::pair<OkButtonDialog*, QLineEdit*> d :
         {std::pair<OkButtonDialog*, QLineEdit*>{&modeDlg, modeDlg.edit(1024)},
          {&lom, lom.edit(1025)},
          {&zok, zok.edit(1116)}}) {
        show(*d.first);
        d.second->setFocus();
        QTest::keyClick(d.second, Qt::Key_Return);
        EXPECT_TRUE(d.first->isVisible());
        d.first->okButton()->setFocus();
        QTest::keyClick(d.first->okButton(), Qt::Key_Return);
        EXPECT_EQ(d.first->result(), QDialog::Accepted);
    }
}

TEST_F(SeriesModeDialog, LomRepeatCountUnitAndLimits)
{
    seriesmode::LimitValues v;
    v.UnitIndex = 0;
    steps = 1;
    CSeqModeDlg2 dlg(v, [this] { return steps; });
    // With one step, the unit change is undone to index 0 and the message is posted.
    dlg.unitCombo()->setCurrentIndex(1);
    EXPECT_EQ(dlg.unitCombo()->currentIndex(), 0);
    EXPECT_EQ(notifier.texts(), QStringList{text::text(text::ChangeWithoutData)});
    EXPECT_TRUE(dlg.edit(1025)->isEnabled());
    EXPECT_FALSE(dlg.edit(1026)->isEnabled());
    // Radio 1021 moves input from edit 1025 to edit 1026.
    dlg.radio(1021)->click();
    EXPECT_FALSE(dlg.edit(1025)->isEnabled());
    EXPECT_TRUE(dlg.edit(1026)->isEnabled());

    struct Case {
        const char* repeat;
        const char* limit;
        bool accepted;
    };
    // The repeat count goes up to 9999, and the limit is refused at 10000 and at -1.
    for (const Case& c : {Case{"10000", "10", false}, Case{"9999", "10", true}, Case{"9999", "10000", false},
                          Case{"9999", "-1", false}}) {
        SCOPED_TRACE(std::string(c.repeat) + " " + c.limit);
        notifier.clear();
        // The result is reset before each press, so an earlier Accepted cannot count for a refused
        // case.
        dlg.setResult(0);
        dlg.repeatEdit()->setText(QString::fromLatin1(c.repeat));
        dlg.edit(1026)->setText(QString::fromLatin1(c.limit));
        pressOk(dlg);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(notifier.texts().isEmpty(), c.accepted);
    }
    // The values come from the one accepted case: repeat 9999, with Mode 1 from radio 1021.
    EXPECT_EQ(dlg.values().Repeat, 9999);
    EXPECT_EQ(dlg.values().Mode, 1);
    dlg.repeatEdit()->setText(QStringLiteral("9999"));
    // An up click at 9999 stays at 9999, the same maximum that OK enforces.
    dlg.repeatUpDown()->upButton()->click();
    EXPECT_EQ(dlg.repeatEdit()->text(), QStringLiteral("9999"));
}

TEST_F(SeriesModeDialog, ZokRoundsItsLimitsAndKeepsBothOvpValues)
{
    seriesmode::LimitValues v;
    v.PersentOvp = 7;
    v.ConstOvp = 30.0;
    CSeqModeDlg3 dlg(v, [] { return 0; });
    EXPECT_TRUE(dlg.edit(1114)->isEnabled());
    EXPECT_FALSE(dlg.edit(1115)->isEnabled());
    // Radio 1028 switches the OVP input from edit 1114 to edit 1115 and sets nOvp to 1.
    dlg.radio(1028)->click();
    EXPECT_FALSE(dlg.edit(1114)->isEnabled());
    EXPECT_TRUE(dlg.edit(1115)->isEnabled());
    dlg.edit(1116)->setText(QStringLiteral("123.44"));
    dlg.edit(1115)->setText(QStringLiteral("12.346"));
    dlg.edit(1025)->setText(QStringLiteral("100000")); // beyond any limit
    // The out-of-range 100000 refuses the whole OK with one message, so nothing is rounded yet.
    pressOk(dlg);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(notifier.texts().size(), 1);
    dlg.edit(1025)->setText(QStringLiteral("2.005"));
    pressOk(dlg);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // 123.44 is kept to one decimal as 123.4, also in its edit, and 12.346 to two decimals as
    // 12.35. PersentOvp keeps 7 although its edit is disabled.
    EXPECT_EQ(dlg.values().LimitPower, 123.4);
    EXPECT_EQ(dlg.values().ConstOvp, 12.35);
    EXPECT_EQ(dlg.edit(1116)->text(), QStringLiteral("123.4"));
    EXPECT_EQ(dlg.values().nOvp, 1);
    EXPECT_EQ(dlg.values().PersentOvp, 7);

    dlg.setResult(0);
    // 101 is outside the range 1 to 100, so OK is refused.
    dlg.edit(1114)->setText(QStringLiteral("101")); // 1 to 100
    pressOk(dlg);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(SeriesModeDialog, TheVariantsNoSeriesOffersHoldTheirValues)
{
    seriesmode::LoadModeValues load;
    steps = 2;
    CSeqModeDlg5 loadDlg(load, [this] { return steps; });
    EXPECT_TRUE(loadDlg.edit(1209)->isEnabled());
    EXPECT_FALSE(loadDlg.edit(1210)->isEnabled());
    // With 2 steps, CR is refused and radio 1208 stays checked. With 0 steps, the second click
    // turns on the CR edits and the range combo.
    loadDlg.radio(1207)->click(); // CR refused with steps
    EXPECT_TRUE(loadDlg.radio(1208)->isChecked());
    EXPECT_EQ(notifier.texts(), QStringList{text::text(text::ChangeWithoutData)});
    steps = 0;
    loadDlg.radio(1207)->click();
    EXPECT_TRUE(loadDlg.edit(1210)->isEnabled());
    EXPECT_TRUE(loadDlg.edit(1027)->isEnabled());
    EXPECT_TRUE(loadDlg.combo(1211)->isEnabled());
    EXPECT_FALSE(loadDlg.edit(1028)->isEnabled());
    loadDlg.edit(1210)->setText(QStringLiteral("90")); // below 95 W
    pressOk(loadDlg);
    EXPECT_NE(loadDlg.result(), QDialog::Accepted);
    loadDlg.edit(1210)->setText(QStringLiteral("500"));
    // 500 W passes the lower bound of 95 W, and combo index 1 becomes ResistRange 1.
    loadDlg.combo(1211)->setCurrentIndex(1);
    pressOk(loadDlg);
    ASSERT_EQ(loadDlg.result(), QDialog::Accepted);
    EXPECT_EQ(loadDlg.values().Mode, 1);
    EXPECT_EQ(loadDlg.values().CrPower, 500.0);
    EXPECT_EQ(loadDlg.values().ResistRange, 1);

    seriesmode::AcModeValues ac;
    CSeqModeDlg7 acDlg(ac, [] { return 0; });
    EXPECT_TRUE(acDlg.edit(1025)->isEnabled());
    EXPECT_FALSE(acDlg.edit(1026)->isEnabled());
    // Radio 1287 moves input from edit 1025 to edit 1026, and radio 1288 turns edit 1025 on again.
    acDlg.radio(1287)->click();
    EXPECT_FALSE(acDlg.edit(1025)->isEnabled());
    EXPECT_TRUE(acDlg.edit(1026)->isEnabled());
    acDlg.radio(1288)->click();
    EXPECT_TRUE(acDlg.edit(1025)->isEnabled());
    acDlg.edit(1026)->setText(QStringLiteral("12.5"));
    acDlg.repeatUpDown()->upButton()->click();
    pressOk(acDlg);
    ASSERT_EQ(acDlg.result(), QDialog::Accepted);
    // The last radio clicked gives Operation 2. DcValue keeps the 12.5 typed earlier, and one up
    // click from the default gives Repeat 2.
    EXPECT_EQ(acDlg.values().Operation, 2);
    EXPECT_EQ(acDlg.values().DcValue, 12.5);
    EXPECT_EQ(acDlg.values().Repeat, 2);

    ModeValues v;
    v.Mode = 1;
    CSeqModeDlg4 judge(K::Duv3w, v, context());
    // Radio 1026 turns on combo 1018 and turns off edit 1021. Index 1 becomes JudgeUnit 1, with
    // SeqMode 2.
    judge.radio(1026)->click();
    EXPECT_TRUE(judge.isOn(1018));
    EXPECT_FALSE(judge.isOn(1021));
    judge.combo(1018)->setCurrentIndex(1);
    pressOk(judge);
    ASSERT_EQ(judge.result(), QDialog::Accepted);
    EXPECT_EQ(judge.values().SeqMode, 2);
    EXPECT_EQ(judge.values().JudgeUnit, 1);
}

TEST(SeriesModeDialogs, EveryControlIsNamedInBothLanguages)
{
    const auto noSteps = [] { return 0; };
    NamedDialogs dialogs;
    // The basic mode dialog is named for each of its four kinds, each built with an empty context.
    for (int kind : {K::Sov, K::Duv3w, K::Narla, K::Kev}) {
        dialogs.emplace_back(
            "mode", [kind] { return std::make_unique<CSeqModeDlg>(kind, ModeValues{}, CSeqModeDlg::Context{}); });
    }
    dialogs.emplace_back("Duv4w mode",
                         [] { return std::make_unique<CSeqModeDlg1>(ModeValues{}, CSeqModeDlg::Context{}); });
    dialogs.emplace_back("judge mode",
                         [] { return std::make_unique<CSeqModeDlg4>(K::Duv3w, ModeValues{}, CSeqModeDlg::Context{}); });
    dialogs.emplace_back("Lom mode",
                         [noSteps] { return std::make_unique<CSeqModeDlg2>(seriesmode::LimitValues{}, noSteps); });
    dialogs.emplace_back("Zok mode",
                         [noSteps] { return std::make_unique<CSeqModeDlg3>(seriesmode::LimitValues{}, noSteps); });
    dialogs.emplace_back("load mode",
                         [noSteps] { return std::make_unique<CSeqModeDlg5>(seriesmode::LoadModeValues{}, noSteps); });
    dialogs.emplace_back("AC mode",
                         [noSteps] { return std::make_unique<CSeqModeDlg7>(seriesmode::AcModeValues{}, noSteps); });
    expectNamedInBothLanguages(dialogs);
}

} // namespace
} // namespace ivra::test
