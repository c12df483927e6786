// The Duv3w driver against the simulated load: a CR sequence with ramps
// written, read back, run to its end with the load switched off, power
// measured; the header asked whatever the firmware; another instrument;
// failures in the middle of a write.
#include "instrument-legacy/LegacySimFixture.h"
#include "instrument/legacy/CDuv.h"

namespace ivra::test {
namespace {

const StepTable& crSequence()
{
    // Built once. The STEP lines below show the order: step number, column 3, column 1, column 2
    // with "S", then columns 6 and 7.
    static const StepTable t = tableOf({{{1, "5.0000"}, {2, "1.0000"}, {3, "0"}, {6, "1"}, {7, "1"}},
                                        {{1, "10.0000"}, {2, "2.0000"}, {3, "1"}, {6, "0"}, {7, "1"}}});
    return t;
}

ConfigSettings duvSettings()
{
    // Repeat 3 shows up as the third field of "SEQUENCE 1,1,3,0,0"; the read-back below also
    // expects Mode 3.
    ConfigSettings c = settingsOf(3, 0, 1);
    c.mode.Repeat = 3;
    c.transfer.WriteProgNo = c.transfer.ReadProgNo = c.run.RunProgNo = 1;
    // With OutOff set, both the run's end and Stop send LOAD OFF.
    c.run.OutOff = 1;
    return c;
}

class DuvSim : public LegacySimTest {
protected:
    void SetUp() override { start("DUV300-3W", "1.00"); }
    CDuv duv{wire};
};

TEST_F(DuvSim, WritesRampsReadsThemBackRunsToTheEndAndMeasuresPower)
{
    ConfigSettings config = duvSettings();
    ASSERT_EQ(duv.WriteProgram(stepsOf(crSequence()), config, nullptr), 1);
    EXPECT_EQ(received(),
              (QStringList{"IDN?", "NEWSEQ 4,2", "SEQUENCE 1,1,3,0,0", "ERR?", "PROGRAM 1",
                           "STEP 1,0,5.0000,1.0000S,1,1,0,0", "ERR?", "STEP 2,1,10.0000,2.0000S,0,1,0,0", "ERR?"}));
    clearTranscript();
    config.iface.Interface = 0; // over RS-232C too: no firmware gate
    ProgramReadBack read;
    ASSERT_EQ(duv.ReadProgram(config, read), 1);
    EXPECT_EQ(received(),
              (QStringList{"IDN?", "SEQMOD?", "SEQUENCE? ,1", "PROGRAM 1", "STEP? ,1", "STEP? ,2", "STEP? ,3"}));
    // Only columns 1, 3, 6 and 7 are compared, within 1.0. The read asks STEP? ,3, one step past
    // the two that were written.
    expectSameSteps(crSequence(), read, 1.0, {1, 3, 6, 7});
    EXPECT_EQ(read.mode.Mode, 3);
    EXPECT_EQ(read.mode.Repeat, 3);

    clearTranscript();
    config.monitor.File = config.monitor.MonStart = config.monitor.Power = 1;
    QString current, voltage, power, loop, step, number;
    duv.setPowerText(&power);
    int lamp = 0;
    // Run sets CCCR 2 and measures current, voltage and power before EXECUTE and RUN, so the power
    // read is taken with the input still off.
    ASSERT_EQ(duv.Run(current, voltage, 0, -1, 0, 0, -1, config), 1);
    EXPECT_EQ(received(),
              (QStringList{"IDN?", "CCCR 2", "ERR?", "CURR?", "VOLT?", "POW?", "EXECUTE 1", "RUN 1", "ERR?"}));
    EXPECT_EQ(power, QStringLiteral("0.000")); // before the start: the input is off
    ASSERT_EQ(duv.Measure(current, voltage, 0, 0, config.monitor), 1);
    EXPECT_EQ(current, QStringLiteral("2.000")); // 10 V across 5 ohm
    EXPECT_EQ(power, QStringLiteral("20.000"));
    // One pass takes 1 s + 2 s = 3 s, so 3.5 s falls in the second pass, at step 1.
    clock.advanceMs(3500); // second pass, step 1
    EXPECT_EQ(duv.PollStatus(loop, step, number, lamp, config.run), RunRole::RunStateRunning);
    EXPECT_EQ(loop, QStringLiteral("2"));
    EXPECT_EQ(number, QStringLiteral("1"));
    // 9.5 s in all is past three passes of 3 s, so the run is over. The poll sees it idle and,
    // with OutOff set, sends LOAD OFF.
    clock.advanceMs(6000);
    clearTranscript();
    EXPECT_EQ(duv.PollStatus(loop, step, number, lamp, config.run), RunRole::RunStateIdle);
    EXPECT_EQ(received(), (QStringList{"RUNNING?", "LOAD OFF"}));
    clearTranscript();
    int questionable = 0;
    EXPECT_EQ(duv.Stop(questionable, config.run), 1);
    // Stop opens the link again with IDN? before STOP, EXECUTE 0 and LOAD OFF.
    EXPECT_EQ(received(), (QStringList{"IDN?", "STOP", "EXECUTE 0", "LOAD OFF"}));
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(DuvSim, FastCrAndTheLoadsOwnRefusals)
{
    ConfigSettings config = duvSettings();
    config.series.SeqMode = 1;
    const StepTable fast = tableOf({{{1, "5.0000"}, {6, "1"}}});
    ASSERT_EQ(duv.WriteProgram(stepsOf(fast), config, nullptr), 1);
    // A fast sequence changes the header: NEWSEQ 12, and a SEQUENCE line with an extra 0.0100
    // field.
    EXPECT_EQ(received().mid(1, 2), (QStringList{"NEWSEQ 12,", "SEQUENCE 1,1,3,0,0,0.0100"}));
    config.mode.Mode = 0; // no fast CV load
    EXPECT_EQ(duv.WriteProgram(stepsOf(fast), config, nullptr), 0);
    // Exactly one message is shown for the refused fast write.
    EXPECT_EQ(notifier.texts().size(), 1);
}

TEST_F(DuvSim, AnotherInstrumentAndFailuresInTheMiddleOfAWrite)
{
    // A different model on the link: the write stops after IDN?, shows one message and leaves the
    // link closed.
    start("SOV20-5");
    CDuv wrong(wire);
    EXPECT_EQ(wrong.WriteProgram(stepsOf(crSequence()), duvSettings(), nullptr), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"トルベーン電子工業DUV-3Wシリーズでは、ありません。"});
    EXPECT_EQ(received(), QStringList{"IDN?"});
    EXPECT_FALSE(link.isOpen());

    notifier.clear();
    sim::FaultPlan drop;
    // The link drops when STEP 2 is sent, so a write that was half done must report failure.
    drop.dropOn = {true, "STEP 2"};
    start("DUV300-3W", "1.00", drop);
    CDuv dropped(wire);
    EXPECT_EQ(dropped.WriteProgram(stepsOf(crSequence()), duvSettings(), nullptr), 0);
    EXPECT_EQ(notifier.texts().size(), 1);

    notifier.clear();
    sim::FaultPlan refuse;
    refuse.errors.append({"STEP 2", -222});
    start("DUV300-3W", "1.00", refuse);
    CDuv refused(wire);
    EXPECT_EQ(refused.WriteProgram(stepsOf(crSequence()), duvSettings(), nullptr), 0);
    // The load's error -222 is shown as 222, and the write closes the link.
    EXPECT_EQ(notifier.texts(), QStringList{"エラーが発生しました。222"});
    EXPECT_FALSE(link.isOpen());
}

} // namespace
} // namespace ivra::test
