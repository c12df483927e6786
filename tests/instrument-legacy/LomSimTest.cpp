// The Lom driver against a simulated Lom behind its controller: the run start
// with a ramp as the first step, polls, measurements, the end of a run, the
// node's protection written and read back, a wrong node, and failures in the
// middle of a start.
#include "instrument-legacy/LegacySimFixture.h"
#include "instrument/legacy/CLom.h"

namespace ivra::test {
namespace {

// Both rows are ramps with the output on; the second row's 8.000 is sent by the test itself,
// through the link, in the first test.
const StepTable& rampFirst()
{
    static const StepTable t =
        tableOf({{{1, "5.000"}, {2, "1.0"}, {3, "1"}, {6, "1"}}, {{1, "8.000"}, {2, "2.0"}, {3, "0"}, {6, "1"}}});
    return t;
}

ConfigSettings lomSettings()
{
    // The node, limits and monitor flags set here must match what the first test expects on the
    // wire: Node 5 gives "NODE 5" and LimitCurr 1.5 gives "ISET 1.50".
    ConfigSettings c = settingsOf(0, 0, 1);
    c.iface.Node = 5;
    c.protection.LimitCurr = 1.5;
    c.protection.LimitVolt = 10.0;
    c.run.OutOff = 1;
    c.monitor.File = c.monitor.MonStart = 1;
    return c;
}

class LomSim : public LegacySimTest {
protected:
    void SetUp() override
    {
        start("LOM20-10");
        lom.setSteps(stepsOf(rampFirst()));
    }
    CLom lom{wire};
};

TEST_F(LomSim, StartsWithTheRampPollsMeasuresAndEnds)
{
    const ConfigSettings config = lomSettings();
    QString current, voltage, a, b, c;
    int outputOn = 0;
    lom.setOutputOnFlag(&outputOn);
    // The first step is a ramp, so the start writes "VSET 0" instead of its 5.000, reads the
    // output once because the monitor file starts with the run, and only then sends "OUT 1" and
    // sets the output-on flag.
    ASSERT_EQ(lom.Run(current, voltage, 0, -1, 0, 0, -1, config), 1);
    EXPECT_EQ(received(), (QStringList{"IDN?", "*CLS", "LON? 1,5,\"040002\"", "NODE 5", "ISET 1.50", "ERR?", "VSET 0",
                                       "ERR?", "IOUT?", "VOUT?", "OUT 1"}));
    EXPECT_EQ(outputOn, 1);
    int lamp = 0;
    EXPECT_EQ(lom.PollStatus(a, b, c, lamp, config.run), RunRole::RunStateRunning);
    EXPECT_EQ(lamp, 1); // CV
    // The run dialog sends the next step itself.
    ASSERT_TRUE(lom.link().SendLine(QStringLiteral("VSET 8.000")));
    // 8.000 V into the simulated load reads back as 0.800 A, which is 8.000 / 10.
    ASSERT_EQ(lom.Measure(current, voltage, 0, 0, config.monitor), 1);
    EXPECT_EQ(voltage, QStringLiteral("8.000"));
    EXPECT_EQ(current, QStringLiteral("0.800"));

    simulator().instrument().raiseAlarm(0x10);
    // The raised alarm makes the poll return 3. With OutOff set, Stop then sends only "OUT 0" and
    // clears the flag.
    EXPECT_EQ(lom.PollStatus(a, b, c, lamp, config.run), 3);
    clearTranscript();
    int questionable = 0;
    EXPECT_EQ(lom.Stop(questionable, config.run), 1);
    EXPECT_EQ(received(), QStringList{"OUT 0"});
    EXPECT_EQ(outputOn, 0);
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(LomSim, AnErrorInThePollSwitchesTheOutputOff)
{
    ConfigSettings config = lomSettings();
    config.monitor.File = 0;
    QString current, voltage, a, b, c;
    ASSERT_EQ(lom.Run(current, voltage, 0, -1, 0, 0, -1, config), 1);
    ASSERT_TRUE(lom.link().SendLine(QStringLiteral("NOSUCH 1"))); // leaves an error in the controller
    clearTranscript();
    int lamp = 0;
    // The error the controller is holding makes the poll return 6 after "STS?" and "ERR?", and the
    // poll switches the output off itself.
    EXPECT_EQ(lom.PollStatus(a, b, c, lamp, config.run), 6);
    EXPECT_EQ(received(), (QStringList{"STS?", "ERR?", "OUT 0"}));
    // With the output left on at the end, Stop only reads the state.
    clearTranscript();
    config.run.OutOff = 0;
    int questionable = 0;
    int outputOn = 1;
    lom.setOutputOnFlag(&outputOn);
    EXPECT_EQ(lom.Stop(questionable, config.run), 1);
    EXPECT_EQ(received(), QStringList{"STS?"});
    EXPECT_EQ(outputOn, 0);
}

TEST_F(LomSim, ProtectionWrittenAndReadBack)
{
    lom.setNode(5);
    ASSERT_EQ(lom.WriteProtection(22.5, 3.25), 1);
    // The first three lines are the identification and node handshake of every connection, so they
    // are cut off before the comparison; both limits are written with two decimals.
    EXPECT_EQ(received().mid(3), (QStringList{"NODE 5", "OVSET 22.50", "OCSET 3.25", "ERR?"}));
    double ovp = 0;
    double ocp = 0;
    ASSERT_EQ(lom.ReadProtection(ovp, ocp), 1);
    EXPECT_DOUBLE_EQ(ovp, 22.5);
    EXPECT_DOUBLE_EQ(ocp, 3.25);
    EXPECT_FALSE(link.isOpen());

    sim::FaultPlan refuse;
    refuse.errors.append({"OCSET", -222});
    setFaults(refuse);
    // An instrument error on "OCSET" makes the write return 0 with one message and still closes
    // the link.
    EXPECT_EQ(lom.WriteProtection(22.5, 99), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"書き込みできませんでした。"});
    EXPECT_FALSE(link.isOpen());
}

TEST_F(LomSim, WrongNodeAndFailuresInTheMiddleOfAStart)
{
    ConfigSettings config = lomSettings();
    config.iface.Node = 7;
    QString current, voltage;
    // The controller answers for node 5 only, so asking for node 7 fails the handshake before any
    // setting is written.
    EXPECT_EQ(lom.Run(current, voltage, 0, -1, 0, 0, -1, config), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"機器はＬＯＭではないか、あるいは、ノードアドレスが一致していません。"});
    EXPECT_FALSE(link.isOpen());

    notifier.clear();
    sim::FaultPlan refuse;
    refuse.errors.append({"ISET", -222});
    // Each failure case restarts the simulator with its fault plan and uses a new driver with the
    // same steps.
    start("LOM20-10", "1.00", refuse);
    CLom refused(wire);
    refused.setSteps(stepsOf(rampFirst()));
    EXPECT_EQ(refused.Run(current, voltage, 0, -1, 0, 0, -1, lomSettings()), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"電流制限値が設定できません。「モード」の電流制限値を確認してください。"});
    // The "ISET" refusal ends the start before the output is switched on.
    EXPECT_FALSE(received().contains(QStringLiteral("OUT 1")));

    notifier.clear();
    sim::FaultPlan drop;
    drop.dropOn = {true, "VSET"};
    start("LOM20-10", "1.00", drop);
    CLom dropped(wire);
    dropped.setSteps(stepsOf(rampFirst()));
    EXPECT_EQ(dropped.Run(current, voltage, 0, -1, 0, 0, -1, lomSettings()), 0);
    EXPECT_EQ(notifier.texts().size(), 1);
    // Only the lines sent before the drop are checked, and "OUT 1" is not among them.
    EXPECT_FALSE(receivedBeforeTheDrop().contains(QStringLiteral("OUT 1")));
    EXPECT_FALSE(link.isOpen());
}

} // namespace
} // namespace ivra::test
