// The Narm and Narw driver: its command lines, and its exchanges with the
// simulated instrument.
#include "instrument-narla/NarlaRows.h"
#include "instrument-narla/NarlaSimFixture.h"
#include "instrument-sim/NarmDialect.h"
#include "instrument/narm/CNarm.h"
#include "instrument/narm/NarmCommands.h"

namespace ivra::test {
namespace {

// Covers the pure narmcmd helpers without a simulator: reading a coupling reply, building a
// measure query, mapping alarm bits to a code, and building the first step's lines.
TEST(NarmCommands, CouplingAlarmsAndFirstStep)
{
    // Surrounding spaces and a trailing carriage return still count as DC.
    for (const char* dc : {"DC", " DC\r"}) {
        EXPECT_TRUE(narmcmd::isDcCoupling(QString::fromLatin1(dc))) << dc;
    }
    // "ACDC" does not count as DC, so the check is no substring match. An empty reply is not DC
    // either.
    for (const char* ac : {"AC", "ACDC", ""}) {
        EXPECT_FALSE(narmcmd::isDcCoupling(QString::fromLatin1(ac))) << ac;
    }
    // The flag picks DC or AC. The number picks the quantity: 0 gives current and 2 gives power
    // here.
    EXPECT_EQ(narmcmd::measureQuery(0, true), QStringLiteral("MEAS:CURR:DC?"));
    EXPECT_EQ(narmcmd::measureQuery(2, false), QStringLiteral("MEAS:POW:AC?"));

    struct Alarm {
        int bits, code;
    };
    // Bit 0x400 alone gives code 0, so not every bit raises an alarm. 0x11 gives 4 even though it
    // holds 0x01, which alone gives 1, so a combination resolves to one code rather than the
    // lowest bit's. 0x04, 0x80 and 0x100 all give 9.
    for (const Alarm& a : {Alarm{0, 0}, Alarm{0x400, 0}, Alarm{0x11, 4}, Alarm{0x01, 1}, Alarm{0x02, 2},
                           Alarm{0x200, 3}, Alarm{0x08, 5}, Alarm{0x04, 9}, Alarm{0x80, 9}, Alarm{0x100, 9}}) {
        EXPECT_EQ(CNarm::AlarmCode(a.bits), a.code) << a.bits;
    }

    // One AC step with its transition flag set to "1" and a ramp start of 12 serves every case
    // below.
    StepTable sheet;
    sheet = tableOf({acStep("100.000", "0.5000", "50.000", "", "1")});
    sheet.setCell(0, col::RampStart, QStringLiteral("12.000"));
    struct Case {
        int mode, unit;
        bool legacy;
        QStringList lines;
    };
    // Each case lists mode, unit, legacy flag and lines. Mode 1 sends only the offset, with no
    // frequency. Mode 2 sends the RampStart cell as the DC offset, 12.000. The legacy flag
    // switches to the other command words for the same values.
    for (const Case& c : {
             Case{0, 1, false, {"OUTP:COUP AC", "FREQ 50.000", "VOLT 100.000", "OUTP 0"}},
             Case{0, 2, false, {"OUTP:COUP AC", "FREQ 50.000", "VOLT 0", "OUTP 0"}}, // a ramp starts from 0
             Case{1, 1, false, {"OUTP:COUP DC", "VOLT:OFFS 100.000", "OUTP 0"}},
             Case{2, 1, false, {"OUTP:COUP ACDC", "FREQ 50.000", "VOLT 100.000", "VOLT:OFFS 12.000", "OUTP 0"}},
             Case{2, 1, true, {"ACDC 2", "FSET 50.000", "ACVSET 100.000", "DCVSET 12.000", "OUT 0"}},
         }) {
        narmcmd::FirstStep lines;
        QString error;
        ASSERT_TRUE(narmcmd::firstStep(stepsOf(sheet), c.mode, c.unit, c.legacy, lines, error));
        // Lines are compared in the order coupling, then settings, then output.
        EXPECT_EQ(QStringList{lines.coupling} + lines.settings + QStringList{lines.output}, c.lines);
    }
    // A value cell carrying a ';' and a second command makes firstStep return false and set the
    // step's message.
    sheet.setCell(0, col::Value, QStringLiteral("100;OUTP 1"));
    narmcmd::FirstStep lines;
    QString error;
    EXPECT_FALSE(narmcmd::firstStep(stepsOf(sheet), 0, 1, false, lines, error));
    EXPECT_EQ(error, QStringLiteral("ステップ1のAC電圧が正しくありません。"));
}

// CNarm talks through the counting wire of the shared session. The config is attached again after
// each start.
class CNarmSimTest : public NarlaSimTest {
protected:
    void start(const char* model)
    {
        startSim("narm", model);
        narm.setFrameSettings(&config);
    }
    template <typename F> void state(F&& f)
    {
        // Hands the Narm dialect's state to f while the simulator is locked. The enclosing
        // assertion fails if another dialect is running.
        inDialect<sim::NarmDialect>([&f](sim::NarmDialect& d) { f(d.state()); });
    }

    ConfigSettings config;
    CNarm narm{wire};
};

TEST_F(CNarmSimTest, IdentitySwitchesOnContinuousMeasurementOnce)
{
    start("NARM1500");
    ASSERT_TRUE(link.Open());
    // The first check finds continuous measurement off and turns it on. The second check only
    // queries it, so "INIT:CONT:SEQ3 ON" appears just once.
    EXPECT_EQ(narm.CheckIdentity(), 1);
    EXPECT_EQ(narm.CheckIdentity(), 1);
    EXPECT_EQ(received(), (QStringList{"*IDN?", "*CLS", "INIT:CONT:SEQ3?", "INIT:CONT:SEQ3 ON", "*IDN?", "*CLS",
                                       "INIT:CONT:SEQ3?"}));
    state([](sim::NarmDialect::State& s) { EXPECT_TRUE(s.continuous); });
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CNarmSimTest, AnotherInstrumentGetsNoCommand)
{
    // This identity is not a Narm. SendCommand stops after "*IDN?", returns 0, leaves reply as it
    // was and notifies.
    start("MOX40-10");
    QString reply = QStringLiteral("untouched");
    EXPECT_EQ(narm.SendCommand(QStringLiteral("OUTP 1"), reply, 0), 0);
    EXPECT_EQ(reply, QStringLiteral("untouched"));
    EXPECT_EQ(notifier.last(), QStringLiteral("トルベーン電子工業NAR-Mシリーズでは、ありません。"));
    EXPECT_EQ(received(), QStringList{"*IDN?"});
}

TEST_F(CNarmSimTest, MeasurementFollowsTheCoupling)
{
    start("NARM1500");
    ASSERT_TRUE(link.Open());
    ASSERT_EQ(narm.CheckIdentity(), 1);
    QString reply;
    for (const char* setting : {"VOLT 100", "VOLT:OFFS 12", "OUTP:COUP ACDC", "OUTP 1"}) {
        ASSERT_EQ(narm.SendCommand(QString::fromLatin1(setting), reply, 1), 1) << setting << reply.toStdString();
    }
    // An instrument error is no success; the kept link stays open.
    EXPECT_EQ(narm.SendCommand(QStringLiteral("OUTP:COUP DCAC"), reply, 1), -1);
    // The reply is the fixed prefix followed by the instrument's error number, which is negative.
    EXPECT_TRUE(reply.startsWith(QStringLiteral("エラーが発生しました。-"))) << reply.toStdString();
    clearTranscript();

    QString current, voltage, power, coupling;
    // With ACDC coupling the driver asks for the coupling first and then uses the AC queries. The
    // power is 100.0 V × 10.00 A = 1000.0.
    ASSERT_EQ(narm.MeasureDirect(current, voltage, power, coupling, 1, 1, 1), 1);
    EXPECT_EQ(coupling, QStringLiteral("ACDC"));
    EXPECT_EQ(current, QStringLiteral("10.00"));
    EXPECT_EQ(voltage, QStringLiteral("100.0"));
    EXPECT_EQ(power, QStringLiteral("1000.0"));
    ASSERT_EQ(narm.SendCommand(QStringLiteral("OUTP:COUP DC"), reply, 1), 1);
    // Flags 1, 0, 0 ask for voltage only. Under DC that is "MEAS:VOLT:DC?", which reads the 12 V
    // offset.
    ASSERT_EQ(narm.MeasureDirect(current, voltage, power, coupling, 1, 0, 0), 1);
    EXPECT_EQ(voltage, QStringLiteral("12.0"));
    // The "SYST:ERR?" after "OUTP:COUP DC" is SendCommand's error check. Measurements send no
    // error check.
    EXPECT_EQ(received(), (QStringList{"OUTP:COUP?", "MEAS:CURR:AC?", "MEAS:VOLT:AC?", "MEAS:POW:AC?", "OUTP:COUP DC",
                                       "SYST:ERR?", "OUTP:COUP?", "MEAS:VOLT:DC?"}));
}

TEST_F(CNarmSimTest, StatusOfEachVariant)
{
    start("NARM1500");
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(narm.ReadStatus(), 0);
    simulator().instrument().raiseAlarm(0x11);
    EXPECT_EQ(narm.ReadStatus(), 4);
    link.Close();
    simulator().stop();

    start("NARW1500");
    ASSERT_TRUE(link.Open());
    // This state yields the mode word 6 checked below.
    state([](sim::NarmDialect::State& s) {
        s.coupling = 2;
        s.range200 = true;
    });
    int modeWord = -1;
    EXPECT_EQ(narm.ReadStatusNarw(modeWord), 0);
    EXPECT_EQ(modeWord, 6);
    simulator().instrument().raiseAlarm(0x01);
    // On this path bit 0x01 gives 9, while AlarmCode maps 0x01 to 1.
    EXPECT_EQ(narm.ReadStatusNarw(modeWord), 9);
    // A mode query that fails is shown and counts as a poll without an
    // alarm, with the word 0 and not read.
    link.Close();
    // modeRead starts true so the check shows the driver sets it to false.
    bool modeRead = true;
    EXPECT_EQ(narm.ReadStatusNarw(modeWord, &modeRead), 0);
    EXPECT_EQ(modeWord, 0);
    EXPECT_FALSE(modeRead);
    EXPECT_EQ(notifier.texts().size(), 1); // the link's message for the mode query
}

} // namespace
} // namespace ivra::test
