// The direct-control dialog of the legacy series offscreen, with each
// series' real driver against the simulator in its dialect: the upper half's
// buttons, which send nothing and report NG; monitoring, which for the Sov and
// Tiv measures (with its file, an alarm and a dropped link) and for the other
// series records the time; the profile it keeps.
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
    VoltDown = 1152,
    VoltStep = 1023,
    CurrValue = 1025,
    SetCurr = 1174,
    CurrUp = 1161,
    CurrDown = 1153,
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

// The upper half of every series sends nothing: each button clamps, keeps
// and reports NG, ON asks 611 while a set point is missing, the output box
// stays "OFF", and closing asks nothing.
TEST_F(LegacyDialogTest, EveryButtonOfTheUpperHalfReportsNgAndSendsNothing)
{
    for (int kind : {0, 1, 2, 4, 6, 7}) {
        SCOPED_TRACE(kind);
        startKind(kind);
        freshProfile();
        auto dlg = open();
        notifier.clear();
        for (int id : {SetVolt, VoltUp, VoltDown, SetCurr, CurrUp, CurrDown, On, Off, Clear}) {
            EXPECT_TRUE(dlg->button(id)->isEnabled()) << id;
            EXPECT_TRUE(dlg->button(id)->toolTip().isEmpty()) << id;
        }

        // ON before any set: 611, and Cancel leaves the result box as it was.
        notifier.script({MessageAnswer::Cancel});
        dlg->button(On)->click();
        EXPECT_EQ(text(*dlg, Result), QString());

        // Set: held at the maximum, on the bar, NG.
        type(*dlg, VoltValue, "95");
        dlg->button(SetVolt)->click();
        EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(180));
        EXPECT_EQ(text(*dlg, VoltValue), QStringLiteral("80"));
        EXPECT_EQ(dlg->bar(1229)->scale().value(), 80.0);
        dlg->button(VoltUp)->click(); // already at the maximum
        EXPECT_EQ(text(*dlg, VoltValue), QStringLiteral("80"));
        dlg->button(VoltDown)->click();
        EXPECT_EQ(text(*dlg, VoltValue), QStringLiteral("75"));
        EXPECT_EQ(dlg->bar(1229)->scale().value(), 75.0);

        // The current is still missing: 611 again, and OK stands for both.
        notifier.script({MessageAnswer::Ok});
        dlg->button(On)->click();
        EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(285) + QStringLiteral("ON"));
        dlg->button(On)->click(); // not asked again
        EXPECT_EQ(notifier.texts(), (QStringList{str(611), str(611)}));

        type(*dlg, CurrValue, "1.23456");
        dlg->button(SetCurr)->click();
        EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(181));
        EXPECT_EQ(dlg->bar(1230)->scale().value(), 1.23456);
        dlg->button(CurrUp)->click();
        EXPECT_EQ(text(*dlg, CurrValue), QStringLiteral("2.23456"));
        dlg->button(CurrDown)->click();
        dlg->button(Off)->click();
        EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(285) + QStringLiteral("OFF"));
        dlg->button(Clear)->click();
        EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(268));
        EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));

        // Return in a value edit sets it.
        type(*dlg, VoltValue, "12.5");
        dlg->edit(VoltValue)->setFocus();
        QTest::keyClick(dlg->edit(VoltValue), Qt::Key_Return);
        EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(180));
        EXPECT_EQ(dlg->bar(1229)->scale().value(), 12.5);
        EXPECT_TRUE(dlg->isVisible());

        // OK closes without a question and keeps the values as set.
        dlg->button(1)->setFocus();
        dlg->button(1)->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(notifier.texts().size(), 2);
        EXPECT_EQ(key("DirectCurr"), QStringLiteral("1.23456"));
        EXPECT_EQ(key("DirectVolt"), QStringLiteral("12.500"));
        EXPECT_TRUE(received().isEmpty()) << received().join(u'|').toStdString();
    }
}

class LegacyMonitorTest : public LegacyDialogTest {
protected:
    // The kind's instrument with 5 V on its 10 ohm load, the dialog open
    // with the monitor file on.
    std::unique_ptr<CDirectDlg> openOn(int kind, int comma = 1)
    {
        startKind(kind);
        for (const char* line : {"VSET 5", "ISET 2", "OUT ON"}) {
            QString reply;
            EXPECT_EQ(m_driver->SendCommand(QString::fromLatin1(line), reply, 0, 0), 1) << line;
        }
        auto dlg = open(comma);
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
    EXPECT_EQ(received(), (QStringList{"IOUT?", "VOUT?"})); // no identity query of its own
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

// The series whose drivers read no status and no measurement: monitoring
// holds the link and writes the elapsed time with "--" in the columns of the
// series (current, voltage, and the power of the Duv3w and Zok), whatever the
// check boxes say; it asks the instrument nothing.
TEST_F(LegacyMonitorTest, SeriesWithoutReadingsRecordTheTimeInTheirColumns)
{
    struct Case {
        int kind;
        const char* file;
    };
    const Case cases[] = {
        {2, "時間[s],電流[A],電圧[V],電力[W]\r\n0.000,--,--,--\r\n1.000,--,--,--\r\n2.000,--,--,--\r\n"},
        {4, "時間[s],電流[A],電圧[V]\r\n0.000,--,--\r\n1.000,--,--\r\n2.000,--,--\r\n"},
        {6, "時間[s],電流[A],電圧[V]\r\n0.000,--,--\r\n1.000,--,--\r\n2.000,--,--\r\n"},
        {7, "時間[s],電流[A],電圧[V],電力[W]\r\n0.000,--,--,--\r\n1.000,--,--,--\r\n2.000,--,--,--\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        startKind(c.kind);
        freshProfile();
        auto dlg = open();
        dlg->core().monitorSettings().columns = {2, 1, 0}; // not this layout's
        dlg->button(FileCheck)->click();
        clearTranscript();
        dlg->button(Start)->click();
        ASSERT_TRUE(dlg->core().monitoring());
        EXPECT_EQ(text(*dlg, MonitorBox), str(274));
        timers.advanceMs(2000);
        EXPECT_TRUE(dlg->core().monitoring());
        EXPECT_EQ(text(*dlg, 1028), QStringLiteral("0:00:02"));
        EXPECT_EQ(text(*dlg, 1132), QStringLiteral("--"));
        const QString path = dlg->core().monitor().filePath();
        dlg->button(Stop)->click();
        EXPECT_FALSE(link.isOpen());
        EXPECT_EQ(contents(path), cp932(u8(c.file)));
        EXPECT_TRUE(received().isEmpty()) << received().join(u'|').toStdString();
        EXPECT_TRUE(notifier.texts().isEmpty());
        timers.advanceMs(1000); // the next file, the next second
    }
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
        EXPECT_TRUE(dlg->button(1048)->isEnabled());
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
