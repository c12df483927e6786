// The direct-control dialog of the legacy series offscreen, with each
// series' real driver against the simulator in its dialect: the commands each
// button sends (or, with no command for the series, the button disabled with
// its reason), the output shown only as the instrument confirmed it, and for
// the Sov and Tiv monitoring with its file, an alarm and a dropped link; the
// profile it keeps.
#include "controls/CProgBar.h"
#include "controls/CStatusEdit.h"
#include "controls/CStatusStaic.h"
#include "direct/DirectTestSupport.h"
#include "direct/gui/CDirectDlg.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/legacy/CKev.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/zok/CZok.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/DialogAccess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace ivra::test {
namespace {

// Control numbers of dialog 190.
enum : int {
    VoltValue = 1026,
    SetVolt = 1176,
    VoltUp = 1160,
    VoltStep = 1023,
    CurrValue = 1025,
    SetCurr = 1174,
    On = 1178,
    Off = 1179,
    Clear = 1068,
    Result = 1218,
    OutputBox = 1019,
    MonitorBox = 1020,
    Start = 1014,
    Stop = 1015,
    FileCheck = 1225,
    Interval = 1049,
    CvLamp = 1134,
    CcLamp = 1135,
};

class LegacyDialogTest : public SeriesDirectSimTest {
protected:
    // The simulator of the kind and the kind's real driver.
    void startKind(int kind)
    {
        m_kind = kind;
        static const char* const models[] = {"SOV20-5",  "TIV35-3", "DUV300-3W", "",
                                             "KEV20-10", "",        "LOM20-10",  "ZOK-T60-20"};
        startSim(kind == 7 ? "zok" : "legacy", models[kind]);
        m_driver.reset();
        m_monitoring = {};
        switch (kind) {
        case 0: {
            auto sov = std::make_unique<CSov>(wire);
            m_monitoring = LegacyDirectControl::monitoringOf(*sov);
            m_driver = std::move(sov);
            break;
        }
        case 1: {
            auto tiv = std::make_unique<CTiv>(wire);
            m_monitoring = LegacyDirectControl::monitoringOf(*tiv);
            m_driver = std::move(tiv);
            break;
        }
        case 2:
            m_driver = std::make_unique<CDuv>(wire);
            break;
        case 4:
            m_driver = std::make_unique<CKev>(wire);
            break;
        case 6:
            m_driver = std::make_unique<CLom>(wire);
            break;
        default:
            m_driver = std::make_unique<CZok>(wire);
            break;
        }
    }
    std::unique_ptr<CDirectDlg> open(int comma = 1)
    {
        DirectLegacyContext context;
        context.kind = m_kind;
        context.commands = m_driver.get();
        context.monitoring = m_monitoring;
        context.link = &wire;
        context.profile = &profile();
        context.environment = environment(comma);
        context.timers = &timers;
        auto dlg = std::make_unique<CDirectDlg>(context);
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
    static void type(CDirectDlg& dlg, int id, const char* text) { dlg.edit(id)->setText(QString::fromLatin1(text)); }
    static QString text(CDirectDlg& dlg, int id) { return dlg.edit(id)->text(); }

    int m_kind = 0;
    std::unique_ptr<CommandRole> m_driver;
    LegacyDirectControl::Monitoring m_monitoring;
};

TEST_F(LegacyDialogTest, EachSeriesSendsItsOwnCommandsAndDisablesTheButtonsItHasNoneFor)
{
    struct Case {
        int kind;
        QStringList sent; // set voltage 12.5, set current 1.5, ON, OFF, clear: each button that is enabled
        bool sets, clears, monitors;
    };
    const Case cases[] = {
        {0, {"VSET 12.500", "ISET 1.500", "OUT ON", "OUT OFF", "RESET"}, true, true, true},
        {1, {"VSET 12.500", "ISET 1.500", "OUT ON", "OUT OFF", "RESET"}, true, true, true},
        {2, {"VSET 12.500", "ISET 1.500", "LOAD ON", "LOAD OFF"}, true, false, false},
        {4, {"VSET 12.500", "ISET 1.500", "OUT ON", "OUT OFF"}, true, false, false},
        {6, {}, false, false, false},
        // (The Zok's identity check clears a latched protection every time.)
        {7,
         {"OUTP:PROT:CLE", "OUTP ON", "OUTP:PROT:CLE", "OUTP OFF", "OUTP:PROT:CLE", "OUTP:PROT:CLE"},
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        startKind(c.kind);
        freshProfile();
        auto dlg = open();
        clearTranscript();
        notifier.clear();
        EXPECT_EQ(dlg->button(SetVolt)->isEnabled(), c.sets);
        EXPECT_EQ(dlg->button(VoltUp)->isEnabled(), c.sets);
        EXPECT_EQ(dlg->button(SetCurr)->isEnabled(), c.sets);
        EXPECT_EQ(dlg->button(Clear)->isEnabled(), c.clears);
        EXPECT_EQ(dlg->button(On)->isEnabled(), !c.sent.isEmpty());
        for (int id : {SetVolt, SetCurr, Clear, On, Off}) {
            if (!dlg->button(id)->isEnabled()) {
                EXPECT_EQ(dlg->button(id)->toolTip(), str(3200)) << id;
            }
        }
        EXPECT_EQ(dlg->button(Start)->isEnabled(), c.monitors);
        EXPECT_EQ(dlg->button(FileCheck)->isEnabled(), c.monitors);
        if (!c.monitors) {
            EXPECT_EQ(dlg->button(Start)->toolTip(), str(3201));
        }

        type(*dlg, VoltValue, "12.5");
        type(*dlg, CurrValue, "1.5");
        for (int id : {SetVolt, SetCurr}) {
            if (dlg->button(id)->isEnabled()) {
                dlg->button(id)->click();
                EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(id == SetVolt ? 180 : 181));
            }
        }
        if (c.sets) {
            EXPECT_EQ(dlg->bar(1229)->scale().value(), 12.5);
            EXPECT_EQ(text(*dlg, VoltValue), QStringLiteral("12.5"));
        }
        notifier.script({MessageAnswer::Ok}); // the question of set points not sent (Zok)
        if (dlg->button(On)->isEnabled()) {
            dlg->button(On)->click();
            EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("ON"));
            EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(285) + QStringLiteral("ON"));
            dlg->button(Off)->click();
            EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));
        }
        EXPECT_EQ(notifier.texts(), c.sets || c.sent.isEmpty() ? QStringList() : QStringList{str(611)});
        if (dlg->button(Clear)->isEnabled()) {
            dlg->button(Clear)->click();
            EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(268));
        }
        EXPECT_EQ(commands(), c.sent);
        dlg->reject();
    }
}

TEST_F(LegacyDialogTest, TheDisplaysChangeOnlyWithWhatTheInstrumentConfirmed)
{
    startKind(0);
    auto dlg = open();
    type(*dlg, VoltValue, "30"); // within the dialog's limits, above the instrument's rating
    clearTranscript();
    dlg->button(SetVolt)->click();
    EXPECT_EQ(commands(), QStringList{"VSET 30.000"});
    EXPECT_TRUE(text(*dlg, Result).startsWith(str(245))) << text(*dlg, Result).toStdString();
    EXPECT_TRUE(text(*dlg, Result).endsWith(QStringLiteral(" - ") + str(180)));
    EXPECT_FALSE(dlg->core().settings().volt.hasBarValue()); // the bar shows no refused value
    EXPECT_EQ(dlg->bar(1229)->scale().value(), 0.0);

    // ON still asks: the voltage never reached the instrument.
    notifier.script({MessageAnswer::Cancel});
    dlg->button(On)->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(611)});
    EXPECT_EQ(commands(), QStringList{"VSET 30.000"});

    // A link that drops: NG, and the output box keeps what it showed.
    notifier.clear();
    notifier.script({MessageAnswer::Ok});
    faults(dropOn("OUT"));
    dlg->button(On)->click();
    faults({});
    forgetTranscript();
    EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(285) + QStringLiteral("ON"));
    EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));

    // A value above the maximum is held at it and sent so.
    type(*dlg, VoltValue, "95");
    dlg->button(SetVolt)->click();
    EXPECT_EQ(text(*dlg, VoltValue), QStringLiteral("80"));
}

class LegacyMonitorTest : public LegacyDialogTest {
protected:
    // The kind's instrument with 5 V on its 10 ohm load, the dialog open
    // with the monitor file on.
    std::unique_ptr<CDirectDlg> openOn(int kind, int comma = 1)
    {
        startKind(kind);
        auto dlg = open(comma);
        type(*dlg, VoltValue, "5");
        dlg->button(SetVolt)->click();
        type(*dlg, CurrValue, "2");
        dlg->button(SetCurr)->click();
        dlg->button(On)->click();
        EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("ON"));
        dlg->button(FileCheck)->click();
        clearTranscript();
        return dlg;
    }
    QString firstFile() const { return QDir(monitorDir.path()).filePath(u8("Ivra_26年01月01日09時00分00秒.txt")); }
};

TEST_F(LegacyMonitorTest, SovMonitoringWritesItsFileLightsCvAndAnAlarmEndsIt)
{
    auto dlg = openOn(0);
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    EXPECT_EQ(commands(), (QStringList{"IOUT?", "VOUT?"}));
    EXPECT_EQ(text(*dlg, MonitorBox), str(274));
    EXPECT_FALSE(dlg->button(1)->isEnabled());
    EXPECT_EQ(text(*dlg, 1132), QStringLiteral("5.000"));
    EXPECT_EQ(text(*dlg, 1113), QStringLiteral("0.500"));
    EXPECT_EQ(text(*dlg, 1114), QStringLiteral("--")); // no power from these drivers
    EXPECT_EQ(dlg->windowTitle(),
              str(StringTable::dialogKey(190, 0)) + u8(" - モニタファイル名: Ivra_26年01月01日09時00分00秒.txt"));

    clearTranscript();
    timers.advanceMs(2000);
    EXPECT_EQ(commands(), (QStringList{"IOUT?", "VOUT?", "STS?", "IOUT?", "VOUT?"}));
    EXPECT_EQ(static_cast<CStatusStaic*>(dlg->control(CvLamp))->color(), QColor(0, 255, 0));
    EXPECT_EQ(static_cast<CStatusStaic*>(dlg->control(CcLamp))->color(), QColor(192, 192, 192));
    EXPECT_EQ(contents(firstFile()),
              cp932(u8("時間[s],電圧[V],電流[A]\r\n0.000,5.000,0.500\r\n1.000,5.000,0.500\r\n2.000,5.000,0.500\r\n")));

    simulator().instrument().raiseAlarm(0x02);
    timers.advanceMs(2000);
    EXPECT_FALSE(dlg->core().monitoring());
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("OCP"));
    EXPECT_EQ(static_cast<CStatusEdit*>(dlg->control(MonitorBox))->bkColor(), QColor(255, 128, 64));
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(dlg->button(1)->isEnabled());
    EXPECT_TRUE(dlg->button(Start)->isEnabled());
    EXPECT_EQ(static_cast<CStatusStaic*>(dlg->control(CvLamp))->color(), QColor(192, 192, 192));
    EXPECT_EQ(contents(firstFile()).count('\n'), 5); // the header and every reading, closed at once
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(LegacyMonitorTest, TivLinkDroppedWhileMonitoringKeepsEveryRecordAndTheDialogGoesOn)
{
    auto dlg = openOn(1, 0);
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    timers.advanceMs(1000);
    faults(dropOn("IOUT?"));
    timers.advanceMs(1000);
    faults({});
    forgetTranscript();
    EXPECT_EQ(notifier.texts(), QStringList{str(612)});
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("ERROR"));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(contents(firstFile()),
              cp932(u8("時間[s]\t電圧[V]\t電流[A]\r\n0.000\t5.000\t0.500\r\n1.000\t5.000\t0.500\r\n")));

    // Usable: monitoring starts again on a new link.
    notifier.clear();
    timers.advanceMs(1000); // another second, another file name
    dlg->button(Start)->click();
    EXPECT_TRUE(dlg->core().monitoring());
    EXPECT_EQ(text(*dlg, MonitorBox), str(274));
    dlg->button(Stop)->click();
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(LegacyMonitorTest, ColumnsOutsideTheSeriesLongReadingsAndTheTivStatus)
{
    auto dlg = openOn(1);
    // Columns voltage, power (not measured by this series), time: every line
    // still ends, and a reading longer than any line buffer is written whole.
    DirectMonitorSettings& m = dlg->core().monitorSettings();
    m.columns = {1, 3, 0};
    const QByteArray longReading = "5." + QByteArray(150, '0');
    faults(replyTo("VOUT?", longReading.constData()));
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    simulator().instrument().raiseAlarm(0x01);
    timers.advanceMs(2000);
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("OVP"));
    EXPECT_EQ(contents(firstFile()),
              cp932(u8("電圧[V],時間[s]\r\n")) + longReading + ",0.000\r\n" + longReading + ",1.000\r\n");
}

TEST_F(LegacyDialogTest, OkKeepsTheSettingsInTheirFormatsAndAStepIsNeverStoredAsZero)
{
    startKind(4);
    {
        auto dlg = open();
        type(*dlg, VoltValue, "12.3456");
        type(*dlg, VoltStep, "0.0001");
        type(*dlg, Interval, "1500");
        dlg->runFolderDialog = [](DirectFolderChoice& choice) {
            EXPECT_EQ(choice.columns, (std::array<int, 4>{0, 1, 2, 3}));
            choice.columns = {2, 0, 1, 3};
            choice.timeUnit = 1;
            return true;
        };
        dlg->button(FileCheck)->click();
        EXPECT_FALSE(dlg->button(1048)->isEnabled()); // this series cannot be monitored
        dlg->OnFolder();
        dlg->button(1)->setFocus();
        dlg->button(1)->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
    }
    EXPECT_EQ(key("DirectVolt"), QStringLiteral("12.346"));
    EXPECT_EQ(key("dVoltStep"), QStringLiteral("0.001"));
    EXPECT_EQ(key("MonitorTimeMon"), QStringLiteral("1500"));
    EXPECT_EQ(key("m_dVoltMax"), QStringLiteral("80.00"));
    EXPECT_EQ(key("PassTimeMon"), QStringLiteral("1"));
    EXPECT_EQ(key("m_nCol1Direct"), QStringLiteral("2"));
    EXPECT_EQ(key("m_nCol4Direct"), QStringLiteral("3"));

    // A stored step of 0 reads as the default step; Cancel writes nothing.
    profile().writeString(QStringLiteral("Config"), QStringLiteral("dCurrStep"), QStringLiteral("0.000"));
    auto dlg = open();
    EXPECT_EQ(text(*dlg, 1024), QStringLiteral("1"));
    type(*dlg, VoltValue, "3");
    dlg->reject();
    EXPECT_EQ(key("DirectVolt"), QStringLiteral("12.346"));
}

TEST_F(LegacyDialogTest, EveryControlIsNamedInBothLanguagesAndTheEnglishCaptionReadsAsWords)
{
    startKind(0);
    expectNamedInBothLanguages({{"legacy direct control", [this] { return open(); }}});

    ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
    auto dlg = open();
    dlg->button(FileCheck)->click();
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    EXPECT_TRUE(dlg->windowTitle().startsWith(QStringLiteral("Direct Control - Monitor File Name: Ivra_")))
        << dlg->windowTitle().toStdString();
    dlg->button(Stop)->click();
    StringTable::useJapanese();
}

} // namespace
} // namespace ivra::test
