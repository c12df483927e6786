// The Rin driver against the simulated supply.
#include "instrument-exchange/SheetRows.h"
#include "instrument-series/SeriesSim.h"
#include "instrument/rin/CRin.h"

namespace ivra::test {
namespace {

// CV mode with unit 1. LimitCurr 0.8 is sent as "CURR 0.80". outputOn is the flag the driver
// clears when it switches the output off.
class RinSimTest : public SeriesSimTest<CRin> {
protected:
    RinSimTest() : SeriesSimTest("rin")
    {
        config.mode.Mode = 0;
        config.mode.Unit = 1;
        config.protection.LimitCurr = 0.8;
        driver.setOutputOnFlag(&outputOn);
    }

    // CV steps into the 10 ohm load: a step, a half-second ramp, another ramp.
    const StepTable table = tableOf({{{1, "5.000"}, {2, "2.0000"}, {3, "0"}, {6, "1"}},
                                     {{1, "6.000"}, {2, "0.5000"}, {3, "1"}, {6, "1"}},
                                     {{1, "7.000"}, {2, "2.0000"}, {3, "1"}, {6, "0"}}});
    int outputOn = 1;
};

TEST_F(RinSimTest, PcSteppedRunWithMeasurementsAndStatus)
{
    QString current, voltage;
    // Run sets the first step's voltage and limit, checks for errors and samples before "OUTP 1",
    // so the first sample reads 0.
    ASSERT_EQ(driver.Run(current, voltage, stepsOf(table), 0, config), 1);
    EXPECT_EQ(received(), (QStringList{"*IDN?", "*CLS", "VOLT 5.000", "CURR 0.80", "SYST:ERR?", "MEAS:CURR?",
                                       "MEAS:VOLT?", "OUTP 1"}));
    EXPECT_EQ((QStringList{current, voltage}), (QStringList{"0.00", "0.00"})); // before the output is on
    ASSERT_EQ(driver.Measure(current, voltage, config.monitor), 1);
    // 5 V into the 10 ohm load gives 0.5 A.
    EXPECT_EQ((QStringList{current, voltage}), (QStringList{"0.50", "5.00"}));
    int outputMode = 0;
    EXPECT_EQ(driver.PollStatusMode(outputMode), 2);
    EXPECT_EQ(outputMode, 1); // CV
    // Closing the link makes each following call open its own.
    session.link.Close();

    // The half-second ramp starts at its value, another ramp at 0.
    clearTranscript();
    ASSERT_EQ(driver.SetStep(stepsOf(table), 1, config), 1);
    session.link.Close();
    ASSERT_EQ(driver.SetStep(stepsOf(table), 2, config), 1);
    const QStringList lines = received();
    EXPECT_TRUE(lines.contains(QStringLiteral("VOLT 6.000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("VOLT 0")));
    // Step 3's column 6 is 0, so that step ends with "OUTP 0". SetStep takes no measurement.
    EXPECT_EQ(lines.last(), QStringLiteral("OUTP 0"));
    EXPECT_FALSE(lines.contains(QStringLiteral("MEAS:CURR?")));

    // An instrument error during the run switches the output off.
    ASSERT_TRUE(session.wire.SendLine(QStringLiteral("BOGUS")));
    clearTranscript();
    EXPECT_EQ(driver.PollStatus(), 6);
    EXPECT_EQ(received(), (QStringList{"STAT:QUES:COND?", "SYST:ERR?", "OUTP 0"}));
    EXPECT_EQ(outputOn, 0);
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(RinSimTest, TrippedProtectionGivesItsAlarmCode)
{
    // OVP 4 V and OCP 2 A, each written in two decimals.
    ASSERT_EQ(driver.WriteProtection(4.0, 2.0), 1);
    EXPECT_EQ(received().mid(2), (QStringList{"VOLT:PROT 4.00", "CURR:PROT 2.00", "SYST:ERR?"}));
    QString current, voltage;
    config.monitor.File = 0;
    ASSERT_EQ(driver.Run(current, voltage, stepsOf(table), 0, config), 1); // 5 V trips the 4 V OVP
    int outputMode = 7;
    // The tripped OVP gives 5. With the output off, outputMode is left at the caller's 7.
    EXPECT_EQ(driver.ReadStatus(outputMode), 5);
    EXPECT_EQ(outputMode, 7); // the output is off: no CV or CC
    config.run.OutOff = 0;
    ASSERT_EQ(driver.UpdateOutputState(config.run), 1);
    // After the trip, UpdateOutputState with OutOff 0 leaves outputOn at 0.
    EXPECT_EQ(outputOn, 0);
}

TEST_F(RinSimTest, ProtectionReadAndItsFailures)
{
    ASSERT_EQ(driver.WriteProtection(30, 5.5), 1);
    double ovp = 0, ocp = 0;
    ASSERT_EQ(driver.ReadProtection(ovp, ocp), 1);
    EXPECT_EQ((std::vector<double>{ovp, ocp}), (std::vector<double>{30, 5.5}));

    sim::FaultPlan error;
    error.errors << sim::FaultPlan::CommandError{"CURR:PROT", -222};
    simulator().instrument().setFaults(error);
    // Here the write's message puts the instrument error on a second line.
    EXPECT_EQ(driver.WriteProtection(20, 3), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("書き込みできませんでした。\n-222,\"Data out of range\""));
    EXPECT_FALSE(linkOpen());
    sim::FaultPlan garbage;
    // A garbled reply to "CURR:PROT?" fails the read. ovp and ocp keep 30 and 5.5.
    garbage.garbage = {true, "CURR:PROT?"};
    simulator().instrument().setFaults(garbage);
    EXPECT_EQ(driver.ReadProtection(ovp, ocp), 0);
    EXPECT_EQ((std::vector<double>{ovp, ocp}), (std::vector<double>{30, 5.5}));
    EXPECT_FALSE(linkOpen());
}

TEST_F(RinSimTest, StartThatFailsOnTheWay)
{
    QString current, voltage;
    sim::FaultPlan error;
    // An error on the first voltage line aborts Run with the value message and closes the link.
    error.errors << sim::FaultPlan::CommandError{"VOLT 5.000", -222};
    simulator().instrument().setFaults(error);
    EXPECT_EQ(driver.Run(current, voltage, stepsOf(table), 0, config), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("電流値あるいは電圧値が不正のため実行できませんでした。\n-222,\"Data "
                                              "out of range\""));
    EXPECT_FALSE(linkOpen());

    sim::FaultPlan drop;
    // A link dropped at that line yields only the link's message, with none from the driver.
    drop.dropOn = {true, "VOLT 5.000"};
    simulator().instrument().setFaults(drop);
    notifier.clear();
    EXPECT_EQ(driver.Run(current, voltage, stepsOf(table), 0, config), 0);
    EXPECT_EQ(notifier.texts().size(), 1); // the link's own message
    EXPECT_FALSE(linkOpen());
}

TEST_F(RinSimTest, InstrumentErrorIsAFailureWithItsText)
{
    QString reply;
    // 5000 V is rejected, so the voltage stays 0.000, as the query shows.
    EXPECT_EQ(driver.SendCommand(QStringLiteral("VOLT 5000"), reply, 0, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。-222,\"Data out of range\""));
    EXPECT_EQ(driver.SendCommand(QStringLiteral("VOLT?"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("0.000"));

    sim::SimulatorOptions mox = options();
    // An empty identity gives 0, a notice and a closed link.
    mox.identity = sim::Identity{};
    startSim(mox);
    EXPECT_EQ(driver.SendCommand(QStringLiteral("VOLT?"), reply, 0, 0), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("トルベーン電子工業RIN-Tシリーズでは、ありません。"));
    EXPECT_FALSE(linkOpen());
}

} // namespace
} // namespace ivra::test
