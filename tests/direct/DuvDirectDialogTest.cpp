// The direct-control dialog of the Duv4w loads offscreen with the real
// driver against the simulated Duv4w: each mode's pages and set-point lines,
// the ranges with slave and booster units, the slew rate read and set, the
// load ON questions, exchanges the load refused leaving every display as it
// was, and monitoring of three quantities with its file, the alarms that
// monitoring goes on through, OHP ending it and a dropped link.
#include "controls/CProgBar.h"
#include "controls/CStatusEdit.h"
#include "direct/DirectTestSupport.h"
#include "direct/gui/CDirectDuvDlg.h"
#include "instrument/duv4w/CDuv4w.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/DialogAccess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace ivra::test {
namespace {

using Tab = DuvDirectControl::Tab;

// Control numbers of dialog 198.
enum : int {
    // Each value is the id the dialog's button(), edit() and control() lookups take; ids used only
    // once, such as the range radios 1257 to 1259, the bars 1229 and 1233 and the readouts 1132,
    // 1113 and 1114, appear inline in the tests.
    SeriesName = 1240,
    SetMode = 1177,
    SetCurrRange = 1181,
    SetVoltRange = 1263,
    Slew = 1277,
    GetSlew = 1276,
    SetSlew = 1271,
    CurrValue = 1026,
    SetCurr = 1176,
    CurrUp = 1160,
    CurrMax = 1004,
    VoltValue = 1025,
    SetVolt = 1174,
    On = 1178,
    Off = 1179,
    Clear = 1068,
    Result = 1218,
    LoadBox = 1019,
    MonitorBox = 1020,
    Start = 1014,
    Stop = 1015,
    FileCheck = 1225,
    PowerCheck = 1044,
};
// Indexed by mode number 0 to 5, the numbering of the cases below, so index 1 is the CC radio and
// index 3 the CR radio.
const int kModeRadios[] = {1110, 1111, 1112, 1115, 1116, 1117};

// Before each test the simulator is started as a DUV1004W, and open() builds a fresh dialog around
// this fixture's driver, link, profile, environment and timers.
class DuvDialogTest : public SeriesDirectSimTest {
protected:
    void SetUp() override { startSim("duv4w", "DUV1004W"); }
    // Waits for the dialog to become the active window so clicks and focus act as they do in use;
    // a failed wait is recorded but the dialog is still returned.
    std::unique_ptr<CDirectDuvDlg> open()
    {
        DirectDuvContext context;
        context.duv = &duv;
        context.link = &wire;
        context.profile = &profile();
        context.environment = environment();
        context.timers = &timers;
        auto dlg = std::make_unique<CDirectDuvDlg>(context);
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
    // Writes the text straight into the edit without key events; the tests then click a button to
    // act on it.
    static void type(CDirectDuvDlg& dlg, int id, const char* text) { dlg.edit(id)->setText(QString::fromLatin1(text)); }
    static QString text(CDirectDuvDlg& dlg, int id) { return dlg.edit(id)->text(); }
    // Stores an integer under Config in the test profile; the test below calls it before open(),
    // so the dialog starts from those values.
    void write(const char* key, int value)
    {
        profile().writeInt(QStringLiteral("Config"), QString::fromLatin1(key), value);
    }

    // A member of the derived fixture, so it is built after the base's wire it is given; every
    // dialog from open() drives the simulator through it.
    CDuv4w duv{wire};
};

TEST_F(DuvDialogTest, EachModeShowsItsPagesAndSendsItsSetPoints)
{
    struct Case {
        int mode;
        int currentPage, voltagePage; // the pages shown after the radio (a tab the mode leaves stays on 1)
        bool currentSet, voltageSet;  // which set buttons the mode enables
        QStringList sent;             // the mode, then each enabled set button
    };
    // Current 1.234567, resistance 4, voltage 12.3456, power 20 typed on each page.
    const Case cases[] = {
        {0, 1, 0, false, true, {"FUNC CV", "VOLT 12.346"}},
        {1, 0, 1, true, false, {"FUNC CC", "CURR 1.23457"}},
        {2, 1, 1, false, true, {"FUNC CP", "POW 20.0000"}},
        {3, 1, 1, true, false, {"FUNC CR", "COND 0.25000000"}},
        {4, 0, 0, true, true, {"FUNC CCCV", "CURR 1.23457", "VOLT 12.346"}},
        {5, 1, 0, true, true, {"FUNC CRCV", "COND 0.25000000", "VOLT 12.346"}},
    };
    // Worked numbers: 1.234567 goes out as CURR 1.23457, 12.3456 as VOLT 12.346, power 20 as POW
    // 20.0000, and resistance 4 as its conductance 1/4 in COND 0.25000000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case opens on a new profile, so nothing a previous case's dialog stored can choose
        // the starting mode or values.
        freshProfile();
        auto dlg = open();
        // Clicking the radio first makes the set buttons follow this mode before anything is
        // typed.
        dlg->button(kModeRadios[c.mode])->click();
        // Type each page's value through its tab; the stores keep them.
        for (const Tab tab : {Tab::Current, Tab::Voltage}) {
            const int id = tab == Tab::Current ? CurrValue : VoltValue;
            // Page 0 of the current tab holds the current and page 1 the resistance; on the
            // voltage tab page 0 holds the voltage and page 1 the power.
            dlg->tabBar(tab)->setCurrentIndex(0);
            type(*dlg, id, tab == Tab::Current ? "1.234567" : "12.3456");
            dlg->tabBar(tab)->setCurrentIndex(1);
            type(*dlg, id, tab == Tab::Current ? "4" : "20");
        }
        // The typing loop left both tabs on page 1, so without this second click the page checks
        // would see the loop's pages, not the mode's.
        dlg->button(kModeRadios[c.mode])->click(); // back to the mode's pages
        EXPECT_EQ(dlg->tabBar(Tab::Current)->currentIndex(), c.currentPage);
        EXPECT_EQ(dlg->tabBar(Tab::Voltage)->currentIndex(), c.voltagePage);
        EXPECT_EQ(dlg->button(SetCurr)->isEnabled(), c.currentSet);
        EXPECT_EQ(dlg->button(CurrUp)->isEnabled(), c.currentSet);
        EXPECT_EQ(dlg->button(SetVolt)->isEnabled(), c.voltageSet);
        // Drops the commands sent so far, so commands() holds only the mode and the set points
        // pressed below.
        clearTranscript();
        dlg->button(SetMode)->click();
        EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(269));
        // Only enabled buttons are pressed, current before voltage, which gives the order of each
        // case's sent list.
        for (int id : {SetCurr, SetVolt}) {
            if (dlg->button(id)->isEnabled()) {
                dlg->button(id)->click();
            }
        }
        EXPECT_EQ(commands(), c.sent);
        // Closed without OK, so this dialog leaves the profile to the next case's freshProfile.
        dlg->reject();
    }
}

TEST_F(DuvDialogTest, PagesKeepTheirOwnValuesAndTheBarFollowsThePage)
{
    auto dlg = open();
    dlg->button(kModeRadios[3])->click(); // CR: the resistance page
    ASSERT_EQ(dlg->tabBar(Tab::Current)->currentIndex(), 1);
    // Control 1264 is the frame whose title follows the current tab's page.
    EXPECT_EQ(dlg->control(1264)->property("title").toString(), u8("抵抗設定"));
    // Worked numbers: a resistance of 5 is sent as conductance 1/5 = 0.2, while bar 1229 shows the
    // typed 5 ohms.
    type(*dlg, CurrMax, "50");
    type(*dlg, CurrValue, "5");
    dlg->button(SetCurr)->click();
    EXPECT_EQ(commands().last(), QStringLiteral("COND 0.20000000"));
    EXPECT_EQ(dlg->bar(1229)->scale().value(), 5.0);
    // Each page keeps its own maximum and value; the current page still holds its defaults of 10
    // and 0.
    dlg->tabBar(Tab::Current)->setCurrentIndex(0); // the current page
    EXPECT_EQ(text(*dlg, CurrMax), QStringLiteral("10"));
    EXPECT_EQ(text(*dlg, CurrValue), QStringLiteral("0"));
    EXPECT_FALSE(dlg->button(SetCurr)->isEnabled()); // CR sets no current
    dlg->tabBar(Tab::Current)->setCurrentIndex(1);
    EXPECT_EQ(text(*dlg, CurrMax), QStringLiteral("50"));
    EXPECT_EQ(text(*dlg, CurrValue), QStringLiteral("5"));

    // A current above the maximum is held there and sent so.
    dlg->button(kModeRadios[1])->click();
    // In CC the current page's maximum is 10, so the typed 12 is clamped to 10 in the edit before
    // CURR is sent.
    type(*dlg, CurrValue, "12");
    clearTranscript();
    dlg->button(SetCurr)->click();
    EXPECT_EQ(text(*dlg, CurrValue), QStringLiteral("10"));
    EXPECT_EQ(commands(), QStringList{"CURR 10.00000"});
}

TEST_F(DuvDialogTest, RangesOfTheModelAndItsUnitsAndTheirCommands)
{
    write("m_nDuv4w", 9); // outside the models: the first
    write("nMode", 7);    // outside the modes: CC
    write("m_nCurrRange", 5);
    auto dlg = open();
    EXPECT_EQ(text(*dlg, SeriesName), QStringLiteral("DUV164W"));
    EXPECT_TRUE(dlg->button(kModeRadios[1])->isChecked());
    // A stored range of 5 lies past the three range radios, and the dialog checks 1259, the H
    // range.
    EXPECT_TRUE(dlg->button(1259)->isChecked());
    struct Case {
        DuvParallelSettings parallel;
        const char* name;
        QStringList labels;
    };
    const Case cases[] = {
        {{0, 0, 1, 1, 1}, "DUV164W", {"L - 0.33[A]", "M - 3.30[A]", "H - 33.00[A]"}},
        {{4, 1, 0, 3, 1}, "DUV664WA", {"L - 5.28[A]", "M - 52.80[A]", "H - 528.00[A]"}},
        {{2, 1, 1, 1, 2}, "DUV1004W", {"L - 10.00[A]", "M - 100.00[A]", "H - 1000.00[A]"}},
        {{2, 1, 0, 2, 1}, "DUV1004W", {"L - 6.00[A]", "M - 60.00[A]", "H - 600.00[A]"}},
    };
    // Each case replaces the series and checks the name and the three range labels, which step
    // tenfold from L to H, for example 5.28, 52.80 and 528.00 A.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the hook lets OnChangeSeries take the case's settings without a modal dialog;
        // the lambda captures c by reference and is replaced before the loop ends.
        dlg->runSeriesDialog = [&c](DuvParallelSettings& settings) {
            settings = c.parallel;
            return true;
        };
        dlg->OnChangeSeries();
        EXPECT_EQ(text(*dlg, SeriesName), QString::fromLatin1(c.name));
        EXPECT_EQ((QStringList{dlg->button(1257)->text(), dlg->button(1258)->text(), dlg->button(1259)->text()}),
                  c.labels);
    }
    // A false return leaves the fourth case's DUV1004W in place even though the hook changed the
    // model.
    dlg->runSeriesDialog = [](DuvParallelSettings& settings) {
        settings.model = 1;
        return false; // cancelled: nothing changes
    };
    dlg->OnChangeSeries();
    EXPECT_EQ(text(*dlg, SeriesName), QStringLiteral("DUV1004W"));

    clearTranscript();
    // Choosing a radio sends nothing; only the two set buttons send, each the LOW range.
    dlg->button(1257)->click();
    dlg->button(SetCurrRange)->click();
    dlg->button(1274)->click();
    dlg->button(SetVoltRange)->click();
    EXPECT_EQ(commands(), (QStringList{"CURR:RANG LOW", "VOLT:RANG LOW"}));
    EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(3210));

    dlg->button(1)->setFocus();
    dlg->button(1)->click();
    // The keys hold the fourth case's series and the L range chosen above, not the cancelled
    // model.
    EXPECT_EQ(key("m_nDuv4w"), QStringLiteral("2"));
    EXPECT_EQ(key("m_nParaKind"), QStringLiteral("0"));
    EXPECT_EQ(key("m_nSlaveCount"), QStringLiteral("2"));
    EXPECT_EQ(key("m_nCurrRange"), QStringLiteral("0"));
}

TEST_F(DuvDialogTest, SlewRateSetAndReadAndAnErrorReadsNoNumber)
{
    auto dlg = open();
    type(*dlg, Slew, "0.5");
    clearTranscript();
    // SET sends the typed 0.5 with seven decimals; GET then replaces the typed 9 with the
    // instrument's 0.5.
    dlg->button(SetSlew)->click();
    type(*dlg, Slew, "9");
    dlg->button(GetSlew)->click();
    EXPECT_EQ(commands(), (QStringList{"CURR:SLEW 0.5000000", "CURR:SLEW?"}));
    EXPECT_EQ(text(*dlg, Slew), QStringLiteral("0.5"));

    sim::FaultPlan plan = errorOn("CURR:SLEW?");
    // The query gets a reply and an error is reported after it, so the dialog must ignore the
    // number in the reply.
    plan.errors.first().answered = true; // it answers, then reports the error
    faults(plan);
    type(*dlg, Slew, "2");
    dlg->button(GetSlew)->click();
    EXPECT_TRUE(text(*dlg, Result).startsWith(str(245)));
    EXPECT_EQ(text(*dlg, Slew), QStringLiteral("2")); // not the number in the error text
}

TEST_F(DuvDialogTest, RefusedExchangesLeaveEveryDisplayAsItWas)
{
    auto dlg = open(); // CC
    // A set point refused: no bar, and load ON still asks.
    faults(errorOn("CURR"));
    type(*dlg, CurrValue, "2");
    dlg->button(SetCurr)->click();
    // Faults are cleared at once so only this exchange is refused and later ones are accepted.
    faults({});
    EXPECT_TRUE(text(*dlg, Result).startsWith(str(245)));
    EXPECT_TRUE(text(*dlg, Result).endsWith(QStringLiteral(" - ") + str(181)));
    // No bar value is stored for the refused current, which is why ON below still asks its
    // question; Cancel stops the ON there.
    EXPECT_FALSE(dlg->core().settings().curr.hasBarValue());
    notifier.script({MessageAnswer::Cancel});
    dlg->button(On)->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(3204)});

    // Load ON refused: the load box stays OFF and the mode stays settable.
    notifier.clear();
    notifier.script({MessageAnswer::Ok});
    // OK lets ON go ahead to the OUTP ON exchange, which is refused, so the load stays off and the
    // mode stays unlocked.
    faults(errorOn("OUTP ON"));
    dlg->button(On)->click();
    faults({});
    EXPECT_EQ(text(*dlg, LoadBox), QStringLiteral("OFF"));
    EXPECT_TRUE(dlg->button(SetMode)->isEnabled());

    // A resistance of 0 is refused before anything is sent.
    dlg->button(kModeRadios[3])->click();
    // The conductance is sent as 1/R (4 gives 0.25), so a resistance of 0 has none to send and
    // only the message appears.
    type(*dlg, CurrValue, "0");
    clearTranscript();
    notifier.clear();
    dlg->button(SetCurr)->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(3202)});
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_FALSE(dlg->core().settings().res.hasBarValue());

    // Accepted: the load on locks mode and ranges; an alarm that switches it
    // off gives them back.
    dlg->button(kModeRadios[1])->click();
    // Setting the current first lets ON go through without a question.
    type(*dlg, CurrValue, "1");
    dlg->button(SetCurr)->click();
    dlg->button(On)->click();
    EXPECT_EQ(text(*dlg, LoadBox), QStringLiteral("ON"));
    EXPECT_FALSE(dlg->button(SetMode)->isEnabled());
    EXPECT_FALSE(dlg->button(SetVoltRange)->isEnabled());
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    simulator().instrument().raiseAlarm(0x10); // OHP
    // Advancing 2000 ms lets the monitor's timed polls read the alarm.
    timers.advanceMs(2000);
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("OHP"));
    EXPECT_EQ(text(*dlg, LoadBox), QStringLiteral("OFF"));
    EXPECT_TRUE(dlg->button(SetMode)->isEnabled());
    EXPECT_TRUE(dlg->button(SetCurrRange)->isEnabled());
}

TEST_F(DuvDialogTest, LoadOnAsksForTheModesSetPointsOnce)
{
    struct Case {
        int mode;
        // In the case {4, SetVolt, {}}, setting only the voltage is enough for CCCV's ON to ask
        // nothing.
        int setFirst; // 0 none, else the set button pressed before ON
        QStringList asked;
    };
    const Case cases[] = {
        {0, 0, {str(3203)}}, {2, 0, {str(3205)}}, {3, 0, {str(3206)}},
        {4, 0, {str(3207)}}, {4, SetVolt, {}},    {5, 0, {str(3208)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        freshProfile();
        auto dlg = open();
        dlg->button(kModeRadios[c.mode])->click();
        if (c.setFirst) {
            // The value 1 goes into the voltage edit, the one the set button pressed here reads.
            type(*dlg, VoltValue, "1");
            dlg->button(c.setFirst)->click();
        }
        notifier.clear();
        notifier.script({MessageAnswer::Ok});
        dlg->button(On)->click();
        EXPECT_EQ(notifier.texts(), c.asked);
        // The notifier is not cleared, so an unchanged list after the second ON shows no new
        // question was asked.
        dlg->button(Off)->click();
        dlg->button(On)->click(); // asked once
        EXPECT_EQ(notifier.texts(), c.asked);
        dlg->button(Off)->click();
        dlg->reject();
    }
}

class DuvMonitorTest : public DuvDialogTest {
protected:
    // Sets 1 A in CC so ON asks nothing, turns the monitor file on, and clears the transcript so
    // tests see only monitoring traffic.
    std::unique_ptr<CDirectDuvDlg> openOn()
    {
        auto dlg = open(); // CC
        type(*dlg, CurrValue, "1");
        dlg->button(SetCurr)->click();
        dlg->button(On)->click();
        EXPECT_EQ(text(*dlg, LoadBox), QStringLiteral("ON"));
        dlg->button(FileCheck)->click();
        clearTranscript();
        return dlg;
    }
    // The name is fixed by the test clock's second at start; starting in a later second names
    // another file.
    QString firstFile() const { return QDir(monitorDir.path()).filePath(u8("Ivra_26年01月01日09時00分00秒.txt")); }
};

TEST_F(DuvMonitorTest, ThreeQuantitiesTheirFileAndAnAlarmMonitoringGoesOnThrough)
{
    auto dlg = openOn();
    dlg->button(PowerCheck)->click();
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    // Starting monitoring takes one reading at once, querying current, voltage and power in that
    // order.
    EXPECT_EQ(commands(), (QStringList{"MEAS:CURR?", "MEAS:VOLT?", "MEAS:POW?"}));
    // 1132 is the voltage readout, 1113 the current and 1114 the power: 9.5 V times 1 A gives 9.5
    // W.
    EXPECT_EQ(text(*dlg, 1132), QStringLiteral("9.50000"));
    EXPECT_EQ(text(*dlg, 1113), QStringLiteral("1.00000"));
    EXPECT_EQ(text(*dlg, 1114), QStringLiteral("9.50000"));
    EXPECT_EQ(dlg->bar(1233)->scale().value(), 9.5);

    simulator().instrument().raiseAlarm(0x01); // OVP: shown, monitoring goes on
    clearTranscript();
    timers.advanceMs(2000);
    EXPECT_TRUE(dlg->core().monitoring());
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("OVP"));
    EXPECT_EQ(text(*dlg, LoadBox), QStringLiteral("OFF")); // the alarm switched the load off
    timers.advanceMs(2000);
    // Over two 1 s ticks the status query runs on each tick but OUTP? only once, when the alarm
    // first appears.
    EXPECT_EQ(commands().count(QStringLiteral("OUTP?")), 1); // once for the episode
    EXPECT_EQ(commands().count(QStringLiteral("STAT:QUES:COND?")), 2);

    // Clear goes out on the link monitoring holds; the next polls find no alarm and show string
    // 274.
    dlg->button(Clear)->click(); // on the held link
    timers.advanceMs(2000);
    EXPECT_EQ(text(*dlg, MonitorBox), str(274));
    EXPECT_TRUE(dlg->core().monitoring());
    dlg->button(Stop)->click();
    const QByteArray file = contents(firstFile());
    EXPECT_TRUE(
        file.startsWith(*text::encodeCp932(u8("時間[s],電圧[V],電流[A],電力[W]\r\n0.000,9.50000,1.00000,9.50000\r\n"))))
        << file.toStdString();
    // Six seconds of ticks after the start (2000 ms three times) give readings at 0 through 6 s,
    // seven lines plus the header.
    EXPECT_EQ(file.count('\n'), 8); // the header and a reading each second for six seconds
}

TEST_F(DuvMonitorTest, ColumnOrderAnUnmeasuredPowerAndADroppedLink)
{
    auto dlg = openOn();
    // Column indexes are 0 time, 1 voltage, 2 current and 3 power, so this order gives power,
    // time, current, voltage; power is written as "--" because PowerCheck stays off.
    dlg->core().monitorSettings().columns = {3, 0, 2};
    dlg->core().monitorSettings().fourthColumn = 1;
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    timers.advanceMs(1000);
    // The first tick at 1 s reads normally; the link drops at the current query of the second
    // tick, so the file ends with the 1 s row.
    faults(dropOn("MEAS:CURR?"));
    timers.advanceMs(1000);
    faults({});
    forgetTranscript();
    EXPECT_EQ(notifier.texts(), QStringList{str(612)});
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("ERROR"));
    EXPECT_EQ(static_cast<CStatusEdit*>(dlg->control(MonitorBox))->bkColor(), QColor(255, 0, 0));
    EXPECT_EQ(text(*dlg, LoadBox), QStringLiteral("ON")); // a failure says nothing of the load
    // The failure closes the link, and Start and OK are enabled again so monitoring or closing can
    // follow.
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(contents(firstFile()),
              *text::encodeCp932(u8("電力[W],時間[s],電流[A],電圧[V]\r\n--,0.000,1.00000,9.50000\r\n"
                                    "--,1.000,1.00000,9.50000\r\n")));
    EXPECT_TRUE(dlg->button(Start)->isEnabled());
    EXPECT_TRUE(dlg->button(1)->isEnabled());
}

TEST_F(DuvDialogTest, ClosingWithTheLoadOnAsksEveryWayAndNamesInBothLanguages)
{
    auto dlg = open();
    notifier.script({MessageAnswer::Ok});
    dlg->button(On)->click();
    ASSERT_TRUE(dlg->core().loadIsOn());
    notifier.clear();
    // Cancel, Escape and close() each ask the load question: the two No answers keep the dialog
    // open and the Yes lets close() end it as rejected.
    notifier.script({MessageAnswer::No, MessageAnswer::No, MessageAnswer::Yes});
    dlg->button(2)->click(); // Cancel
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &escape);
    EXPECT_TRUE(dlg->isVisible());
    dlg->close();
    EXPECT_EQ(notifier.texts(), (QStringList{str(617), str(617), str(617)}));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(key("DirectCurr"), QStringLiteral("<none>")); // not by Cancel

    // Opens the dialog through the same open() to check every control has a name in each language.
    expectNamedInBothLanguages({{"Duv4w direct control", [this] { return open(); }}});
}

} // namespace
} // namespace ivra::test
