// The direct-control dialogs of the AC sources offscreen, each with its real
// driver against the simulator's narla and narm dialects: every command the
// dialogs send, the buttons without a command (NG after their questions,
// nothing sent), the output shown only as confirmed, the status polls (the
// Narla's self test, the Narm's protections, the Narw's status byte and mode
// word), the monitor files byte for byte with their per-phase columns, a
// dropped link, and the profile: selections held to each dialog's controls,
// steps never 0.
#include "controls/CProgBar.h"
#include "controls/CStatusEdit.h"
#include "direct/DirectTestSupport.h"
#include "direct/gui/CDirectNarDialog.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narm/CNarm.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/DialogAccess.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace ivra::test {
namespace {

// Control numbers of dialogs 196, 204 and 207.
enum : int {
    ModeAc = 1110,
    ModeAcs = 1111,
    ModeDc = 1112,
    ModeAcDc = 1115,
    SetMode = 1177,
    RangeLow = 1255,
    RangeHigh = 1256,
    SetRange = 1180,
    AcValue = 1026,
    SetAc = 1176,
    AcUp = 1160,
    AcStep = 1023,
    DcValue = 1025,
    SetDc = 1174,
    FreqValue = 1027,
    SetFreq = 1175,
    Bank = 1257,
    SetBank = 1181,
    VoltPeak = 1117,
    SetVoltMeasure = 1182,
    CurrAverage = 1122,
    SetCurrMeasure = 1183,
    On = 1178,
    Off = 1179,
    Clear = 1068,
    Result = 1218,
    OutputBox = 1019,
    MonitorBox = 1020,
    RangeBox = 1096,
    ModeBox = 1097,
    Start = 1014,
    Stop = 1015,
    FileCheck = 1225,
    PowerCheck = 1044,
};

class NarDialogTest : public SeriesDirectSimTest {
protected:
    // The Narla with its options ("OPT?": 2 three phases, 6 two phases).
    void startNarla(int options = 0)
    {
        sim::SimulatorOptions o;
        o.dialect = QStringLiteral("narla");
        o.identity.model = QStringLiteral("NARLA500");
        o.narla.options = options;
        startSim(std::move(o));
    }
    template <typename Dialog> std::unique_ptr<Dialog> open()
    {
        DirectNarContext context;
        context.narla = &narla;
        context.narm = &narm;
        context.link = &wire;
        context.profile = &profile();
        context.environment = environment();
        context.timers = &timers;
        auto dlg = std::make_unique<Dialog>(context);
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
    static void type(CDirectNarDialog& dlg, int id, const char* text)
    {
        dlg.edit(id)->setText(QString::fromLatin1(text));
    }
    static QString text(CDirectNarDialog& dlg, int id) { return dlg.edit(id)->text(); }
    // Clicks the radio, then its set button: the result box's text.
    static QString choose(CDirectNarDialog& dlg, int radio, int set)
    {
        dlg.button(radio)->click();
        dlg.button(set)->click();
        return text(dlg, Result);
    }
    // The commands without the identity check's own queries every command
    // outside monitoring brings.
    QStringList sent() const
    {
        QStringList lines = commands();
        lines.removeIf([](const QString& l) { return l == u"OPT?" || l.startsWith(u"INIT:CONT:SEQ3"); });
        return lines;
    }
    QString firstFile() const { return QDir(monitorDir.path()).filePath(u8("Ivra_26年01月01日09時00分00秒.txt")); }
    void write(const char* key, int value)
    {
        profile().writeInt(QStringLiteral("Config"), QString::fromLatin1(key), value);
    }

    CNarla narla{wire};
    CNarm narm{wire};
};

TEST_F(NarDialogTest, NarlaSendsItsSettings)
{
    startNarla();
    auto dlg = open<CDirectNarDlg>();
    EXPECT_EQ(dlg->windowTitle(), str(StringTable::dialogKey(196, 0)));
    EXPECT_TRUE(dlg->button(ModeAcs)->isVisible());
    clearTranscript();
    EXPECT_EQ(choose(*dlg, ModeAcs, SetMode), u8("OK - ") + str(269));
    choose(*dlg, ModeDc, SetMode);
    choose(*dlg, ModeAcDc, SetMode);
    choose(*dlg, ModeAc, SetMode);
    EXPECT_EQ(choose(*dlg, RangeHigh, SetRange), u8("OK - ") + str(287));
    dlg->combo(Bank)->setCurrentIndex(7);
    dlg->button(SetBank)->click();
    EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(415));
    choose(*dlg, VoltPeak, SetVoltMeasure);
    EXPECT_EQ(choose(*dlg, CurrAverage, SetCurrMeasure), u8("OK - ") + str(289));
    dlg->button(Off)->click();
    EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(285) + QStringLiteral("OFF"));
    dlg->button(Clear)->click();
    EXPECT_EQ(sent(), (QStringList{"ACDC ACS", "ACDC DC", "ACDC ACDC", "ACDC AC", "RANGE 1", "WAVEBANK 7", "VMPK",
                                   "IMAVE", "OUT OFF", "ALMCLR"}));

    // A refused setting shows the instrument's error.
    faults(errorOn("RANGE"));
    dlg->button(SetRange)->click();
    EXPECT_TRUE(text(*dlg, Result).startsWith(str(245))) << text(*dlg, Result).toStdString();
}

// The Narla has no command for its set points and output ON: they clamp,
// keep, move the bars, ask 615 and 616 as the mode needs and report NG,
// sending nothing; the output box stays "OFF".
TEST_F(NarDialogTest, NarlaSetPointsAndOnReportNgAfterTheirQuestions)
{
    startNarla();
    auto dlg = open<CDirectNarDlg>();
    dlg->button(ModeAcDc)->click(); // every group may be set
    for (int id : {SetAc, AcUp, SetDc, SetFreq, On}) {
        EXPECT_TRUE(dlg->button(id)->isEnabled()) << id;
    }
    clearTranscript();

    // AC+DC: 615 first; Cancel ends it there.
    notifier.script({MessageAnswer::Cancel});
    dlg->button(On)->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(615)});
    EXPECT_EQ(text(*dlg, Result), QString());
    // OK on 615, Cancel on 616; then only 616 is left to ask.
    notifier.script({MessageAnswer::Ok, MessageAnswer::Cancel});
    dlg->button(On)->click();
    notifier.script({MessageAnswer::Ok});
    dlg->button(On)->click();
    EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(285) + QStringLiteral("ON"));
    dlg->button(On)->click(); // both answered: nothing asked
    EXPECT_EQ(notifier.texts(), (QStringList{str(615), str(615), str(616), str(616)}));
    EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));

    struct Case {
        int value, set;
        const char* typed;
        int item;
        const char* kept;
        int bar;
        double barValue;
    };
    const Case cases[] = {
        {AcValue, SetAc, "130", 180, "120", 1229, 120.0}, // held at the maximum
        {DcValue, SetDc, "70", 120, "80", 1230, 80.0},    // and at the minimum
        {FreqValue, SetFreq, "55.5", 187, "55.5", 1248, 55.5},
    };
    for (const Case& c : cases) {
        type(*dlg, c.value, c.typed);
        dlg->button(c.set)->click();
        EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(c.item)) << c.typed;
        EXPECT_EQ(text(*dlg, c.value), QString::fromLatin1(c.kept));
        EXPECT_EQ(dlg->bar(c.bar)->scale().value(), c.barValue);
    }
    dlg->button(AcUp)->click(); // at the maximum: stays, still set
    EXPECT_EQ(text(*dlg, AcValue), QStringLiteral("120"));
    EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(180));
    dlg->button(1152)->click();
    EXPECT_EQ(text(*dlg, AcValue), QStringLiteral("115"));
    EXPECT_EQ(dlg->bar(1229)->scale().value(), 115.0);
    EXPECT_TRUE(commands().isEmpty()) << commands().join(u'|').toStdString();

    // DC asks only 616, AC-S only 615.
    for (const auto& [radio, question] : {std::pair{ModeDc, 616}, std::pair{ModeAcs, 615}}) {
        auto fresh = open<CDirectNarDlg>();
        fresh->button(radio)->click();
        notifier.clear();
        notifier.script({MessageAnswer::Ok});
        fresh->button(On)->click();
        EXPECT_EQ(notifier.texts(), QStringList{str(question)});
        EXPECT_EQ(text(*fresh, Result), u8("NG - ") + str(285) + QStringLiteral("ON"));
        fresh->reject();
    }
}

TEST_F(NarDialogTest, NarlaMonitoringShowsTheModeWordAndEndsOnAFailedSelfTest)
{
    startNarla();
    auto dlg = open<CDirectNarDlg>();
    choose(*dlg, ModeDc, SetMode);
    choose(*dlg, RangeHigh, SetRange);
    dlg->button(FileCheck)->click();
    clearTranscript();
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    EXPECT_EQ(commands(), (QStringList{"OPT?", "IOUT?", "VOUT?"}));
    timers.advanceMs(2000);
    EXPECT_EQ(text(*dlg, RangeBox), QStringLiteral("200"));
    EXPECT_EQ(text(*dlg, ModeBox), QStringLiteral("DC"));

    simulator().instrument().raiseAlarm(1);
    timers.advanceMs(2000);
    EXPECT_FALSE(dlg->core().monitoring());
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("ALARM"));
    EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));
    EXPECT_EQ(text(*dlg, ModeBox), QStringLiteral("DC")); // the boxes keep what they showed
    EXPECT_EQ(contents(firstFile()),
              cp932(u8("時間[s],電流[A],電圧[V],電力[W]\r\n0.000,0.00,0.00,\r\n1.000,0.00,0.00,\r\n"
                       "2.000,0.00,0.00,\r\n3.000,0.00,0.00,\r\n")));
}

TEST_F(NarDialogTest, NarlaPerPhaseColumnsKeepTheirPlaces)
{
    struct Case {
        int options;
        bool power;
        const char* file;
    };
    const Case cases[] = {
        {2, false,
         "時間[s],U[A],V[A],W[A],U[V],V[V],W[V],U[W],V[W],W[W],U+V+W[W]\r\n"
         "0.000,0.00,0.00,0.00,0.00,0.00,0.00,,,,\r\n"},
        // The power reply holds a value per phase; its sum's column stays empty.
        {6, true, "時間[s],U[A],V[A],U[V],V[V],U[W],V[W],U+V[W]\r\n0.000,0.00,0.00,0.00,0.00,0.00,0.00,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        startNarla(c.options);
        freshProfile();
        auto dlg = open<CDirectNarDlg>();
        dlg->setMinimumSize(1, 1);
        if (c.power) {
            dlg->button(PowerCheck)->click();
        }
        dlg->button(FileCheck)->click();
        dlg->button(Start)->click();
        ASSERT_TRUE(dlg->core().monitoring());
        const QString path = dlg->core().monitor().filePath();
        dlg->button(Stop)->click();
        EXPECT_EQ(contents(path), cp932(u8(c.file)));
        timers.advanceMs(1000); // the next file, the next second
    }
    // A reading longer than any line buffer is written whole.
    startNarla();
    freshProfile();
    const QByteArray longReading = "1." + QByteArray(150, '0');
    faults(replyTo("VOUT?", longReading.constData()));
    auto dlg = open<CDirectNarDlg>();
    dlg->button(FileCheck)->click();
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    const QString path = dlg->core().monitor().filePath();
    dlg->button(Stop)->click();
    EXPECT_EQ(contents(path), cp932(u8("時間[s],電流[A],電圧[V],電力[W]\r\n")) + "0.000,0.00," + longReading + ",\r\n");

    // An empty field of a reply keeps its column.
    EXPECT_EQ(NarDirectControl::phaseFields(QStringLiteral("1.0,,3.0"), 1, 3), (QStringList{"1.0", "", "3.0"}));
    EXPECT_EQ(NarDirectControl::phaseFields(QString(), 2, 3), (QStringList{"", "", "", ""}));
    EXPECT_EQ(NarDirectControl::phaseFields(QString(), 0, 1), QStringList{""});
}

// A phase without a value is an empty field of the reply: it keeps its
// column, the reading shown is the first value, and monitoring goes on.
TEST_F(NarDialogTest, NarlaEmptyPhaseFieldsKeepTheirColumns)
{
    startNarla(2);
    sim::FaultPlan plan = replyTo("IOUT?", "1.1,,1.3");
    plan.replies << sim::FaultPlan::Reply{"WATT?", ",20,30,60"};
    faults(plan);
    auto dlg = open<CDirectNarDlg>();
    dlg->button(PowerCheck)->click();
    dlg->button(FileCheck)->click();
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    timers.advanceMs(2000);
    EXPECT_TRUE(dlg->core().monitoring());
    EXPECT_EQ(text(*dlg, 1113), QStringLiteral("1.1"));
    EXPECT_EQ(text(*dlg, 1114), QStringLiteral("20"));
    dlg->button(Stop)->click();
    EXPECT_TRUE(notifier.texts().isEmpty());
    const QByteArray record = ",1.1,,1.3,0.00,0.00,0.00,,20,30,60\r\n";
    EXPECT_EQ(contents(firstFile()), cp932(u8("時間[s],U[A],V[A],W[A],U[V],V[V],W[V],U[W],V[W],W[W],U+V+W[W]\r\n")) +
                                         "0.000" + record + "1.000" + record + "2.000" + record);
}

TEST_F(NarDialogTest, NarlaLinkDroppedWhileMonitoringKeepsTheFile)
{
    startNarla();
    auto dlg = open<CDirectNarDlg>();
    dlg->button(FileCheck)->click();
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
              cp932(u8("時間[s],電流[A],電圧[V],電力[W]\r\n0.000,0.00,0.00,\r\n1.000,0.00,0.00,\r\n")));
    EXPECT_TRUE(dlg->button(Start)->isEnabled());
}

TEST_F(NarDialogTest, NarmSendsItsCommandsAndTheOutputShowsOnlyWhatItTook)
{
    startSim("narm", "NARM1500");
    write("nMode", 1);  // the hidden AC-S: AC
    write("nRange", 2); // the hidden AUTO
    auto dlg = open<CDirectNarmDlg>();
    EXPECT_FALSE(dlg->button(ModeAcs)->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->control(1254)->isVisibleTo(dlg.get())); // no waveform bank
    EXPECT_FALSE(dlg->control(1258)->isVisibleTo(dlg.get())); // no measuring kinds
    EXPECT_FALSE(dlg->control(RangeBox)->isVisibleTo(dlg.get()));
    EXPECT_EQ(dlg->button(RangeLow)->text(), QStringLiteral("135[V]"));
    EXPECT_TRUE(dlg->button(ModeAc)->isChecked());
    EXPECT_FALSE(dlg->button(SetDc)->isEnabled()); // AC sets no DC

    clearTranscript();
    dlg->button(SetRange)->click(); // the stored AUTO
    choose(*dlg, RangeHigh, SetRange);
    choose(*dlg, ModeDc, SetMode);
    type(*dlg, DcValue, "90.004");
    dlg->button(SetDc)->click();
    EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(120));
    EXPECT_EQ(text(*dlg, DcValue), QStringLiteral("90"));
    choose(*dlg, ModeAcDc, SetMode);
    type(*dlg, AcValue, "100");
    dlg->button(SetAc)->click();
    EXPECT_EQ(text(*dlg, Result), u8("OK - ") + str(119));
    type(*dlg, FreqValue, "50");
    dlg->button(SetFreq)->click();
    dlg->button(On)->click(); // both sent: no question
    EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("ON"));
    dlg->button(Off)->click();
    EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));
    // No alarm clear: NG, nothing sent.
    dlg->button(Clear)->click();
    EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(268));
    EXPECT_EQ(sent(), (QStringList{"VOLT:RANG:AUTO ON", "VOLT:RANG 270", "OUTP:COUP DC", "VOLT:OFFS 90.00",
                                   "OUTP:COUP ACDC", "VOLT 100.00", "FREQ 50.00", "OUTP 1", "OUTP 0"}));
    EXPECT_TRUE(notifier.texts().isEmpty());

    // A refused ON leaves the output box OFF.
    faults(errorOn("OUTP 1"));
    dlg->button(On)->click();
    EXPECT_TRUE(text(*dlg, Result).startsWith(str(245)));
    EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));
}

TEST_F(NarDialogTest, NarmAsksForTheSetPointsItsModeNeedsOnce)
{
    startSim("narm", "NARM1500");
    struct Case {
        int radio;
        QStringList asked;
    };
    const Case cases[] = {{ModeAc, {str(615)}}, {ModeDc, {str(616)}}, {ModeAcDc, {str(615), str(616)}}};
    for (const Case& c : cases) {
        freshProfile();
        auto dlg = open<CDirectNarmDlg>();
        dlg->button(c.radio)->click();
        notifier.clear();
        notifier.script({MessageAnswer::Ok, MessageAnswer::Ok});
        dlg->button(On)->click();
        dlg->button(Off)->click();
        dlg->button(On)->click();
        EXPECT_EQ(notifier.texts(), c.asked) << c.radio;
        dlg->button(Off)->click();
        dlg->reject();
    }
    // Cancel at the first question ends it there.
    freshProfile();
    auto dlg = open<CDirectNarmDlg>();
    dlg->button(ModeAcDc)->click();
    notifier.clear();
    notifier.script({MessageAnswer::Cancel});
    clearTranscript();
    dlg->button(On)->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(615)});
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(NarDialogTest, NarmMonitoringWritesFourColumnsShowsTheCouplingAndNamesItsAlarms)
{
    startSim("narm", "NARM1500");
    auto dlg = open<CDirectNarmDlg>();
    type(*dlg, AcValue, "100");
    dlg->button(SetAc)->click();
    notifier.script({MessageAnswer::Ok});
    dlg->button(On)->click();
    dlg->button(PowerCheck)->click();
    dlg->button(FileCheck)->click();
    dlg->core().monitorSettings().columns = {2, 0, 3};
    dlg->core().monitorSettings().fourthColumn = 1;
    clearTranscript();
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    EXPECT_EQ(commands(),
              (QStringList{"INIT:CONT:SEQ3?", "OUTP:COUP?", "MEAS:CURR:AC?", "MEAS:VOLT:AC?", "MEAS:POW:AC?"}));
    EXPECT_EQ(text(*dlg, ModeBox), QStringLiteral("AC"));
    simulator().instrument().raiseAlarm(0x08);
    timers.advanceMs(2000);
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("UVP"));
    EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));
    // (The alarm switched the output off before the second reading.)
    EXPECT_EQ(contents(firstFile()), cp932(u8("電流[A],時間[s],電力[W],電圧[V]\r\n10.00,0.000,1000.0,100.0\r\n"
                                              "0.00,1.000,0.0,0.0\r\n")));
}

TEST_F(NarDialogTest, NarwSendsItsOwnWordsAndItsStatusShowsRangeAndCoupling)
{
    startSim("narm", "NARW1500");
    write("nRange", 2);
    write("nVoltMode", 5); // outside the radios: RMS
    auto dlg = open<CDirectNarwDlg>();
    EXPECT_EQ(dlg->windowTitle(), str(StringTable::dialogKey(207, 0)));
    EXPECT_TRUE(dlg->control(1258)->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->control(RangeBox)->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->control(1254)->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->button(1116)->isChecked());
    clearTranscript();
    dlg->button(SetRange)->click(); // the stored 2
    choose(*dlg, RangeLow, SetRange);
    choose(*dlg, RangeHigh, SetRange);
    choose(*dlg, ModeDc, SetMode);
    choose(*dlg, ModeAcDc, SetMode);
    choose(*dlg, VoltPeak, SetVoltMeasure);
    choose(*dlg, CurrAverage, SetCurrMeasure);
    type(*dlg, AcValue, "100");
    dlg->button(SetAc)->click();
    type(*dlg, DcValue, "90");
    dlg->button(SetDc)->click();
    dlg->button(SetFreq)->click();
    dlg->button(On)->click();
    dlg->button(Clear)->click();
    EXPECT_EQ(text(*dlg, Result), u8("NG - ") + str(268));
    EXPECT_EQ(sent(), (QStringList{"RANGE 200", "RANGE 100", "RANGE 200", "ACDC 1", "ACDC 2", "VMPK", "IMAVE",
                                   "ACVSET 100.00", "DCVSET 90.00", "FSET 50.00", "OUT 1"}));

    dlg->button(FileCheck)->click();
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    EXPECT_EQ(text(*dlg, ModeBox), QStringLiteral("ACDC")); // the coupling as measured
    timers.advanceMs(2000);
    EXPECT_EQ(text(*dlg, RangeBox), QStringLiteral("200"));
    EXPECT_EQ(text(*dlg, ModeBox), QStringLiteral("ACDC")); // the measurement at 2 s came after the poll

    // A mode query without an answer: the link's message, and monitoring goes
    // on with the boxes as they were; the next polls ask again.
    sim::FaultPlan silent;
    silent.noReply = {true, "MOD?"};
    faults(silent);
    clearTranscript();
    timers.advanceMs(2000);
    faults({});
    EXPECT_TRUE(dlg->core().monitoring());
    EXPECT_EQ(notifier.texts().size(), 1);
    EXPECT_EQ(text(*dlg, MonitorBox), str(274));
    EXPECT_EQ(text(*dlg, RangeBox), QStringLiteral("200"));
    timers.advanceMs(4000);
    EXPECT_TRUE(dlg->core().monitoring());
    const QStringList heard = received();
    EXPECT_EQ(heard.count(QStringLiteral("MOD?")), 3) << heard.join(u'|').toStdString();
    EXPECT_EQ(heard.count(QStringLiteral("STS?")), 2);
    EXPECT_EQ(contents(dlg->core().monitor().filePath()).count('\n'), 1 + 9); // the header, 0 to 8 s
    dlg->button(Stop)->click();
    EXPECT_EQ(notifier.texts().size(), 1);

    // The status byte's alarm.
    notifier.clear();
    timers.advanceMs(1000);
    dlg->button(Start)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    simulator().instrument().raiseAlarm(1);
    timers.advanceMs(2000);
    EXPECT_EQ(text(*dlg, MonitorBox), QStringLiteral("ALARM"));
    EXPECT_EQ(text(*dlg, OutputBox), QStringLiteral("OFF"));
}

TEST_F(NarDialogTest, OkWritesEverySelectionTheHiddenOnesAsStoredAndNoStepOfZero)
{
    startSim("narm", "NARM1500");
    write("nBank", 18);    // a Mox waveform
    write("nVoltMode", 2); // kept for the Narla and Narw
    {
        auto dlg = open<CDirectNarmDlg>();
        type(*dlg, AcStep, "0.0002");
        dlg->button(1)->setFocus();
        dlg->button(1)->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
    }
    EXPECT_EQ(key("nBank"), QStringLiteral("18"));
    EXPECT_EQ(key("nVoltMode"), QStringLiteral("2"));
    EXPECT_EQ(key("nCurrMode"), QStringLiteral("0"));
    EXPECT_EQ(key("nMode"), QStringLiteral("0"));
    EXPECT_EQ(key("dVoltStep"), QStringLiteral("0.001"));
    EXPECT_EQ(key("m_dPowerMax"), QStringLiteral("70.00"));
    EXPECT_EQ(key("m_nCol4Direct"), QStringLiteral("3"));

    // The Narla holds the stored bank to its list.
    startNarla();
    {
        auto dlg = open<CDirectNarDlg>();
        EXPECT_EQ(dlg->combo(Bank)->currentIndex(), 0);
        EXPECT_EQ(text(*dlg, AcStep), QStringLiteral("0.001"));
    }

    // The Narw writes every selection back: the bank it hides as stored.
    startSim("narm", "NARW1500");
    {
        auto dlg = open<CDirectNarwDlg>();
        dlg->button(CurrAverage)->click();
        dlg->button(1)->setFocus();
        dlg->button(1)->click();
    }
    EXPECT_EQ(key("nBank"), QStringLiteral("18"));
    EXPECT_EQ(key("nVoltMode"), QStringLiteral("2"));
    EXPECT_EQ(key("nCurrMode"), QStringLiteral("2"));
    freshProfile();
    {
        auto dlg = open<CDirectNarwDlg>();
        dlg->button(1)->setFocus();
        dlg->button(1)->click();
    }
    EXPECT_EQ(key("nBank"), QStringLiteral("0"));
    EXPECT_EQ(key("nVoltMode"), QStringLiteral("0"));
}

TEST_F(NarDialogTest, EveryControlIsNamedInBothLanguages)
{
    startNarla();
    expectNamedInBothLanguages({
        {"Narla direct control", [this] { return open<CDirectNarDlg>(); }},
        {"Narm direct control", [this] { return open<CDirectNarmDlg>(); }},
        {"Narw direct control", [this] { return open<CDirectNarwDlg>(); }},
    });
}

} // namespace
} // namespace ivra::test
