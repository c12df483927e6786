// The run dialog of the other series and what both run dialogs share,
// offscreen: what each series shows when it opens, the Lom's own sequence,
// the captions, the check box however it is toggled, the limit lines, the
// English tab bar, and every way of closing, which never starts anything.
#include "FakeRunRole.h"
#include "FakeSeriesRole.h"
#include "GraphScope.h"
#include "RunFixture.h"
#include "charts/gui/CPicCtl.h"
#include "charts/gui/CPicMonCtl.h"
#include "config/MachineKind.h"
#include "controls/CStatusEdit.h"
#include "controls/CStatusStaic.h"
#include "platform/StringTable.h"
#include "run/gui/CSeqRunDlg.h"
#include "run/gui/CSeqRunDlg1.h"
#include "support/DialogAccess.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

namespace K = MachineKind;

// Fake clock and timers drive the dialogs, and the two fake roles record what reaches the device.
// Each test monitors every 500 ms into its own temporary folder.
class SeriesRunDlgTest : public ::testing::Test, protected GraphScope {
protected:
    SeriesRunDlgTest()
    {
        config.monitor.Folder = folder.path();
        config.monitor.MonitorTime = 500;
        config.monitor.File = 0;
    }
    // The dialog of a series over a role of the kind it plays.
    CSeqRunDlg& make(int kind)
    {
        // The Narla, Duv4w and Zok run over the series fake, and every other kind runs over the
        // run-role fake.
        const bool seriesRole = kind == K::Narla || kind == K::Duv4w || kind == K::Zok;
        RunDevice device =
            seriesRole ? RunDevice{series, series, series.closeLink()} : RunDevice{role, role, role.closeLink()};
        // Every raw line the dialog sends is collected in lines and reported as sent.
        device.sendLine = [this](const QString& line) {
            lines << line;
            return true;
        };
        // Owned by dlg so that a test can destroy one dialog before building the next.
        dlg = std::make_unique<CSeqRunDlg>(kind, std::move(device), config, &profile, 0, nullptr, &timers);
        dlg->setFrameFlags(&outputOn, nullptr);
        // The dialog asks for its rows on demand, so changes made to document after make still
        // reach it.
        dlg->setActiveRows([this] { return &document; });
        return *dlg;
    }
    void open(RunDialog& d, const PreparedRun& p = programOf({10.0}))
    {
        // The prepared run has to be taken before OnInitDialog, which builds the display from it.
        d.takePrepared(p);
        d.OnInitDialog();
        d.show();
    }
    // Joins everything sent by any route, so an empty result means nothing reached either fake.
    QStringList sent() const { return role.calls + series.calls + lines; }

    FakeClock clock;
    ScopedClock scoped{&clock};
    FakeTimers timers{clock};
    RecordingNotifier notifier;
    RecordingSounds sounds;
    FakeRunRole role;
    FakeSeriesRole series;
    QStringList lines;
    StepTable document;
    int outputOn = 0;
    std::unique_ptr<CSeqRunDlg> dlg;
};

TEST(SeriesRunDialogTexts, EveryControlIsNamedInBothLanguages)
{
    ConfigSettings config;
    FakeRunRole role;
    NamedDialogs dialogs;
    static const char* const names[] = {"Sov", "Tiv", "Duv3w", "Narla", "Kev", "Duv4w", "Lom", "Zok"};
    // Each of the eight kinds is built without profile or timers, and each dialog is labelled
    // names[kind].
    for (int kind = 0; kind < 8; ++kind) {
        dialogs.emplace_back(names[kind], [&config, &role, kind] {
            auto d = std::make_unique<CSeqRunDlg>(kind, RunDevice{role, role, [] {}}, config, nullptr, 0);
            d->OnInitDialog();
            return d;
        });
    }
    expectNamedInBothLanguages(dialogs);
}

TEST_F(SeriesRunDlgTest, EachSeriesShowsWhatItHas)
{
    struct Case {
        int kind;
        bool program, step, lamps, rangeAndMode, outOff;
        const char* programLabel;
        const char* check;
    };
    // Per kind: which boxes are visible, the program label, and the check box caption. The Duv3w's
    // caption says load, and the Duv4w shows no output-off controls.
    const Case cases[] = {
        {K::Sov, false, true, true, false, true, "シーケンス:", "実行終了後出力OFF(&O)"},
        {K::Tiv, true, true, false, false, true, "シーケンス:", "実行終了後出力OFF(&O)"},
        {K::Duv3w, true, true, true, false, true, "シーケンス:", "実行終了後ロードOFF(&O)"},
        {K::Narla, false, false, false, true, true, "シーケンス:", "実行終了後出力OFF(&O)"},
        {K::Kev, true, true, true, false, true, "シーケンス:", "実行終了後出力OFF(&O)"},
        {K::Duv4w, true, true, false, false, false, "プログラム:", "実行終了後出力OFF(&O)"},
        {K::Lom, false, true, true, false, true, "シーケンス:", "実行終了後出力OFF(&O)"},
        {K::Zok, true, true, true, false, true, "プログラム:", "実行終了後出力OFF(&O)"},
    };
    config.run.RunProgNo = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CSeqRunDlg& d = make(c.kind);
        // A non-default tab, so the check after closing shows that the dialog leaves it unchanged.
        d.m_nRunTab = 2;
        open(d);
        EXPECT_EQ(d.programBox()->isVisibleTo(&d), c.program);
        EXPECT_EQ(d.programLabel()->text(), QString::fromUtf8(c.programLabel));
        EXPECT_EQ(d.stepBox()->isVisibleTo(&d), c.step);
        EXPECT_EQ(d.cvLamp()->isVisibleTo(&d), c.lamps);
        EXPECT_EQ(d.ccLamp()->isVisibleTo(&d), c.lamps);
        EXPECT_EQ(d.rangeBox()->isVisibleTo(&d), c.rangeAndMode);
        EXPECT_EQ(d.outputModeBox()->isVisibleTo(&d), c.rangeAndMode);
        EXPECT_EQ(d.outOffCheck()->isVisibleTo(&d), c.outOff);
        EXPECT_EQ(d.outputOffButton()->isVisibleTo(&d), c.outOff);
        EXPECT_EQ(d.outOffCheck()->text(), QString::fromUtf8(c.check));
        EXPECT_TRUE(d.powerBox()->isVisibleTo(&d));
        EXPECT_FALSE(d.continueButton()->isVisibleTo(&d));
        EXPECT_FALSE(d.protectionClearButton()->isVisibleTo(&d));
        EXPECT_EQ(d.tabs()->currentIndex(), 0); // always the setting graph first
        // Only the Zok shows the configured program number, 7.
        if (c.kind == K::Zok) {
            EXPECT_EQ(d.programBox()->text(), QStringLiteral("7"));
        }
        // Range and mode show "--" before any reading. Their captions are found through the
        // labels' buddies, in the order the labels are children of the dialog.
        if (c.rangeAndMode) {
            EXPECT_EQ(d.rangeBox()->text(), QStringLiteral("--"));
            EXPECT_EQ(d.outputModeBox()->text(), QStringLiteral("--"));
            QStringList labels;
            for (const QLabel* l : d.findChildren<QLabel*>()) {
                if (l->buddy() == d.rangeBox() || l->buddy() == d.outputModeBox()) {
                    labels << l->text();
                }
            }
            EXPECT_EQ(labels, (QStringList{"モード:", "レンジ:"}));
        }
        // Escape never closes it, running or not; the tab stays the frame's.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        d.closeButton()->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.m_nRunTab, 2);
        // Each dialog is destroyed before the next kind is built.
        dlg.reset();
    }
    // None of the eight dialogs sent anything while opening or closing.
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(SeriesRunDlgTest, TheLomPlaysTheOpenDocument)
{
    // Repeat 3 and the two one-second steps give the totals "/ 3" and "/ 2".
    config.mode.Repeat = 3;
    document.setCell(0, StepColumn::Value, QStringLiteral("5.000"));
    document.setCell(0, StepColumn::Interval, QStringLiteral("1.000"));
    document.setCell(0, StepColumn::Transition, QStringLiteral("0"));
    document.setCell(1, StepColumn::Value, QStringLiteral("8.000"));
    document.setCell(1, StepColumn::Interval, QStringLiteral("1.000"));
    document.setCell(1, StepColumn::Transition, QStringLiteral("0"));
    document.setStepCount(2);
    CSeqRunDlg& d = make(K::Lom);
    // The Lom opens without a prepared run and reads the document through the active rows.
    d.OnInitDialog();
    d.show();
    EXPECT_EQ(d.loopTotalLabel()->text(), QStringLiteral("/ 3"));
    EXPECT_EQ(d.stepTotalLabel()->text(), QStringLiteral("/ 2"));
    EXPECT_EQ(d.statusBox()->text(), QStringLiteral("待機中"));
    EXPECT_EQ(d.settingGraph().table.stepCount[0], 2);
    d.runButton()->click();
    EXPECT_EQ(d.statusBox()->text(), QStringLiteral("実行中"));
    // After one second of fake time, step 2's line has gone out through sendLine and the step box
    // shows 2.
    timers.advanceMs(1000);
    EXPECT_EQ(lines, QStringList{QStringLiteral("VSET 8.000")});
    EXPECT_EQ(d.stepBox()->text(), QStringLiteral("2"));

    // An empty document: message 342 and nothing else.
    d.stopButton()->click();
    // Lets the stop's timers finish before the dialog is closed.
    timers.advanceMs(1000);
    d.closeButton()->click();
    document = StepTable();
    lines.clear();
    // Cleared so the refusal below can be shown to send nothing.
    role.calls.clear();
    d.OnInitDialog();
    d.show();
    d.runButton()->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("データがありません。"));
    EXPECT_EQ(d.statusBox()->text(), QStringLiteral("待機中"));
    // The empty document stops the run before the device is reached.
    EXPECT_TRUE(role.calls.isEmpty());
}

TEST_F(SeriesRunDlgTest, CaptionsOfTheSetUp)
{
    // A Sov in CC names its initial current first, then the voltage.
    config.mode.Mode = 1;
    // CC mode with both an initial current and an initial voltage set.
    config.initial.bInitCurr = 1;
    config.initial.InitCurr = 2.5;
    config.initial.bInitVolt = 1;
    config.initial.InitVolt = 12.0;
    open(make(K::Sov));
    EXPECT_EQ(dlg->settingGraph().currentLayer().texts.extra, QStringLiteral("初期電流:2.500[A] 初期電圧:12.000[V]"));
    dlg.reset();
    // The Tiv's caption names only the initial current, although the voltage is set too.
    open(make(K::Tiv));
    EXPECT_EQ(dlg->settingGraph().currentLayer().texts.extra, QStringLiteral("初期電流:2.500[A]"));
    dlg.reset();

    // Only the power watched: still a watched run.
    config.monitor.Curr = config.monitor.Volt = 0;
    config.monitor.Power = 1;
    open(make(K::Duv3w));
    EXPECT_EQ(dlg->windowTitle(), str(241)); // monitoring without a file
    // Only the watched quantity's box is enabled.
    EXPECT_FALSE(dlg->currBox()->isEnabled());
    EXPECT_FALSE(dlg->voltBox()->isEnabled());
    EXPECT_TRUE(dlg->powerBox()->isEnabled());
    dlg.reset();

    // The Duv4w's battery mode: its end voltage and rest time.
    config.protection.m_bUvpOn = 1;
    config.protection.m_bCutoff = 1;
    config.protection.m_dUvpHard = 10.5;
    // The rest time is 1 h 5 min, which gives 1 × 3600 + 5 × 60 = 3900 s below.
    config.protection.m_nCutoffHour = 1;
    config.protection.m_nCutoffMin = 5;
    open(make(K::Duv4w));
    EXPECT_TRUE(dlg->restBox()->isVisibleTo(dlg.get()));
    EXPECT_EQ(dlg->restBox()->text(), QStringLiteral("--"));
    EXPECT_EQ(dlg->restEndLabel()->text(), QStringLiteral("終止電圧:10.500[V] 1:05[h:min]"));
    EXPECT_EQ(dlg->controller().cutoffSeconds(), 3900);
    dlg.reset();
    config.protection.m_bCutoff = 0;
    // With cutoff off, the Duv4w hides the rest box.
    open(make(K::Duv4w));
    EXPECT_FALSE(dlg->restBox()->isVisibleTo(dlg.get()));
}

// ------------------------------------------- what both run dialogs share

class BothRunDialogs : public SeriesRunDlgTest {
protected:
    // The Mox dialog, then a Sov one.
    template <typename F> void forBoth(F&& f)
    {
        {
            SCOPED_TRACE("Mox");
            // The Mox dialog has its own device over the run-role fake and is destroyed at the end
            // of this block. f is told mox = true.
            auto mox = std::make_unique<CSeqRunDlg1>(RunDevice{role, role, role.closeLink()}, config, &profile, 0,
                                                     nullptr, &timers);
            mox->setFrameFlags(&outputOn, nullptr);
            f(*mox, true);
        }
        {
            SCOPED_TRACE("Sov");
            // The Sov dialog comes from make and is reset afterwards, so each call of forBoth
            // builds new dialogs.
            f(make(K::Sov), false);
            dlg.reset();
        }
    }
};

TEST_F(BothRunDialogs, TheCheckBoxActsHoweverItIsToggled)
{
    forBoth([this](RunDialog& d, bool) {
        // Set before opening, so the check box starts checked.
        d.m_bOutOff = 1;
        open(d);
        ASSERT_TRUE(d.outOffCheck()->isChecked());
        // While the end switches the output off, the output-off button is disabled.
        EXPECT_FALSE(d.outputOffButton()->isEnabled());
        // A screen reader's toggle action, as the accessibility interface gives it.
        QAccessibleInterface* check = QAccessible::queryAccessibleInterface(d.outOffCheck());
        ASSERT_NE(check, nullptr);
        ASSERT_NE(check->actionInterface(), nullptr);
        // Goes through Qt's accessibility toggle action rather than a mouse click. The check
        // state, m_bOutOff and config.run.OutOff must all follow it.
        check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_FALSE(d.outOffCheck()->isChecked());
        EXPECT_EQ(d.m_bOutOff, 0);
        EXPECT_EQ(config.run.OutOff, 0); // the run's end now reads the output instead of switching it off
        EXPECT_TRUE(d.outputOffButton()->isEnabled());
        // The keyboard.
        d.outOffCheck()->setFocus();
        // Space toggles the check back, and the configuration follows it again.
        QTest::keyClick(d.outOffCheck(), Qt::Key_Space);
        EXPECT_EQ(config.run.OutOff, 1);
        EXPECT_FALSE(d.outputOffButton()->isEnabled());
        d.closeButton()->click();
    });
}

TEST_F(BothRunDialogs, TheLowerLimitsAreTheFirstLineOnTop)
{
    // Voltage is watched with an upper limit of 10 V and a lower limit of 1 V.
    config.monitor.Curr = config.monitor.Volt = 1;
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = 10.0;
    config.protection.UvpOn = 1;
    config.protection.Uvp = 1.0;
    forBoth([this](RunDialog& d, bool mox) {
        open(d);
        // The graph writes its second caption line above the first.
        EXPECT_EQ(d.monitorGraph().layer.rightCaption2,
                  mox ? QStringLiteral("-OVP:1.000[V]") : QStringLiteral("UVP:1.000[V]"));
        EXPECT_EQ(d.monitorGraph().layer.rightCaption1,
                  mox ? QStringLiteral("+OVP:10.000[V]") : QStringLiteral("OVP:10.000[V]"));
        d.closeButton()->click();
    });
    // With UVP off, the second caption line is empty and only the upper limit stays.
    config.protection.UvpOn = 0;
    forBoth([this](RunDialog& d, bool) {
        open(d);
        EXPECT_TRUE(d.monitorGraph().layer.rightCaption2.isEmpty());
        EXPECT_TRUE(d.monitorGraph().layer.rightCaption1.contains(QStringLiteral("OVP:10.000[V]")));
        d.closeButton()->click();
    });
}

TEST_F(BothRunDialogs, TheEnglishTabBarShowsEveryTabWhole)
{
    // Loads the English string table from the built IvraOpt file; useJapanese at the end restores
    // it for later tests.
    ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
    // Watching the monitor graph adds the third tab.
    config.monitor.MonitorGraph = 1;
    forBoth([this](RunDialog& d, bool) {
        open(d);
        QApplication::processEvents();
        ASSERT_EQ(d.tabs()->count(), 3);
        for (int i = 0; i < 3; ++i) {
            // Each tab's right edge has to lie within the bar, so no English caption is cut off.
            EXPECT_LE(d.tabs()->tabRect(i).right(), d.tabs()->width()) << d.tabs()->tabText(i).toStdString();
        }
        EXPECT_EQ(d.daysLabel()->text(), QStringLiteral("(0 d)"));
        d.closeButton()->click();
    });
    StringTable::useJapanese();
}

TEST_F(BothRunDialogs, NoWayOfClosingStartsAnything)
{
    forBoth([this](RunDialog& d, bool mox) {
        // Each way a dialog is closed, idle and after a run, with the focus
        // wherever the run left it.
        const std::function<void(RunDialog&)> ways[] = {
            [](RunDialog& x) { QTest::keyClick(&x, Qt::Key_Escape); },
            [](RunDialog& x) { x.close(); },  // the close box
            [](RunDialog& x) { x.reject(); }, // the signal handler, innermost first
            [](RunDialog& x) { x.closeButton()->click(); },
        };
        // Every way is tried twice: once idle, and once after a run started, stopped and given
        // time to end.
        for (int afterRun = 0; afterRun < 2; ++afterRun) {
            for (const auto& way : ways) {
                open(d);
                // 600 ms of running, then a stop and a second of fake time so the run reaches
                // Ended.
                if (afterRun == 1) {
                    d.runButton()->click();
                    timers.advanceMs(600);
                    d.stopButton()->click();
                    timers.advanceMs(1000);
                }
                // Cleared so that only what the closing and the clicks after it send is checked.
                role.calls.clear();
                series.calls.clear();
                way(d);
                // Only Escape on a dialog of the other series may leave it open, and then the
                // close button closes it.
                if (d.isVisible()) {
                    EXPECT_FALSE(mox) << "only the other series keep Escape from closing";
                    d.closeButton()->click();
                }
                EXPECT_FALSE(d.isVisible());
                // A click or key that arrives while it closes does nothing.
                d.runButton()->click();
                QTest::keyClick(d.runButton(), Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_TRUE(sent().isEmpty()) << sent().join(u'|').toStdString();
                // After a run the state stays Ended. Otherwise it stays Idle.
                EXPECT_EQ(d.controller().state(), afterRun == 1 ? RunState::Ended : RunState::Idle);
            }
        }
    });
}

} // namespace
} // namespace ivra::test
