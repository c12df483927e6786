// The Sov driver against the simulated Sov: a program with ramps written,
// read back, run to its end and measured; the firmware gate of the read-back;
// a dropped link and an instrument error in the middle of a write.
#include "instrument-legacy/LegacySimFixture.h"
#include "instrument-sim/LegacyCommands.h"
#include "instrument/legacy/CSov.h"

namespace ivra::test {
namespace {

// A CV sequence in seconds: a step, two ramps, the output off at the end.
const StepTable& rampSequence()
{
    // The value, time, column 3, column 6 and column 7 appear in that order in each "STEP" line
    // the write sends. Row 1 has column 3 at "0" and the other rows have it at "1", which comes
    // out as the second field, "STEP 1,0,…" and "STEP 2,1,…".
    static const StepTable t = tableOf({{{1, "5.000"}, {2, "1.0000"}, {3, "0"}, {6, "1"}, {7, "1"}},
                                        {{1, "10.000"}, {2, "2.5000"}, {3, "1"}, {6, "0"}, {7, "1"}},
                                        {{1, "0.000"}, {2, "0.5000"}, {3, "1"}, {6, "0"}, {7, "0"}}});
    return t;
}

ConfigSettings sovSettings()
{
    ConfigSettings c = settingsOf(0, 0, 1);
    // Repeat 2 becomes the third field of "SEQUENCE 3,3,2,0,0", and program number 3 is used for
    // the write, the read-back and the run alike.
    c.mode.Repeat = 2;
    c.transfer.WriteProgNo = c.transfer.ReadProgNo = c.run.RunProgNo = 3;
    c.series.Memory = 1;
    c.run.OutOff = 1;
    return c;
}

class SovSim : public LegacySimTest {
protected:
    void SetUp() override { start("SOV20-5"); }
    CSov sov{wire};
};

TEST_F(SovSim, WritesRampsReadsThemBackRunsToTheEndAndMeasures)
{
    const ConfigSettings config = sovSettings();
    ASSERT_EQ(sov.WriteProgram(stepsOf(rampSequence()), config, nullptr), 1);
    EXPECT_EQ(received(),
              (QStringList{"IDN?", "EXECUTE 0", "NEWSEQ 1,2", "SEQUENCE 3,3,2,0,0", "PROGRAM 3",
                           "STEP 1,0,5.000V, ,1A,1,1,0,1.0000S", "ERR?", "STEP 2,1,10.000V, ,1A,0,1,0,2.5000S", "ERR?",
                           "STEP 3,1,0.000V, ,1A,0,0,0,0.5000S", "ERR?", "FSAVE 0"}));
    // The pause is 60 ms before and 60 ms after each of the 3 step lines, so the total is 3 × 2 ×
    // 60 = 360 ms.
    EXPECT_EQ(clock.sleptMs(), 3 * 2 * 60); // each step line paced before and after
    EXPECT_FALSE(link.isOpen());

    clearTranscript();
    ConfigSettings other = config;
    // Repeat and Unit are changed here so that the read-back has to take them from the instrument:
    // it gets 2 and 1, not 9 and 0.
    other.mode.Repeat = 9;
    other.mode.Unit = 0;
    ProgramReadBack read;
    ASSERT_EQ(sov.ReadProgram(other, read), 1);
    // The read asks for one step beyond the three that were written.
    EXPECT_EQ(received(), (QStringList{"IDN?", "EXECUTE 0", "SEQUENCE?,3", "SEQMODE?", "PROGRAM 3", "STEP?,1",
                                       "STEP?,2", "STEP?,3", "STEP?,4"}));
    // Values are compared with a tolerance of 1.0, in columns 1, 3, 6 and 7 only.
    expectSameSteps(rampSequence(), read, 1.0, {1, 3, 6, 7});
    EXPECT_EQ(read.mode.Repeat, 2);
    EXPECT_EQ(read.mode.Unit, 1);
    ConfigSettings committed = other;
    read.commitSettings(committed);
    EXPECT_EQ(committed.mode.Mode, 0);
    EXPECT_EQ(committed.series.SeqMode, 0);

    clearTranscript();
    ConfigSettings run = config;
    run.monitor.File = run.monitor.MonStart = run.monitor.Curr = run.monitor.Volt = 1;
    QString current, voltage;
    // With the monitor file starting at the run, the current and voltage are read before "EXECUTE
    // 1" and "RUN 3".
    ASSERT_EQ(sov.Run(current, voltage, 0, -1, 0, 0, -1, run), 1);
    EXPECT_EQ(received(), (QStringList{"IDN?", "ERR?", "IOUT?", "VOUT?", "EXECUTE 1", "RUN 3", "ERR?"}));
    QString loop, step, stepNumber;
    int lamp = -1;
    EXPECT_EQ(sov.PollStatus(loop, step, stepNumber, lamp, run.run), RunRole::RunStateRunning);
    EXPECT_EQ(lamp, 1); // CV
    EXPECT_EQ(stepNumber, QStringLiteral("1"));
    ASSERT_EQ(sov.Measure(current, voltage, 0, 0, run.monitor), 1);
    EXPECT_EQ(voltage, QStringLiteral("5.000"));
    // 5.000 V into 10 ohm gives 0.500 A.
    EXPECT_EQ(current, QStringLiteral("0.500")); // into the simulated 10 ohm

    // One pass takes 1.0 + 2.5 + 0.5 = 4.0 s. At 5.5 s the run is 1.5 s into pass 2, which falls
    // inside step 2 (1.0 to 3.5 s).
    clock.advanceMs(5500); // second pass, step 2
    EXPECT_EQ(sov.PollStatus(loop, step, stepNumber, lamp, run.run), RunRole::RunStateRunning);
    EXPECT_EQ(loop, QStringLiteral("2"));
    EXPECT_EQ(stepNumber, QStringLiteral("2"));
    ASSERT_EQ(sov.Measure(current, voltage, 0, 0, run.monitor), 1);
    EXPECT_EQ(voltage, QStringLiteral("10.000"));

    // At 8.5 s both 4.0 s passes are over.
    clock.advanceMs(3000);
    clearTranscript();
    int outputOn = 1;
    sov.setOutputOnFlag(&outputOn);
    EXPECT_EQ(sov.PollStatus(loop, step, stepNumber, lamp, run.run), RunRole::RunStateIdle);
    // When the poll sees the run has ended with OutOff set, it sends "OUT OFF", reads the state
    // and clears the output-on flag, but leaves the link open.
    EXPECT_EQ(received(), (QStringList{"RUNNING?", "OUT OFF", "STS?"}));
    EXPECT_EQ(outputOn, 0);
    EXPECT_TRUE(link.isOpen()); // the run dialog closes it
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(SovSim, AlarmsOfTheStatusWordEndThePoll)
{
    ConfigSettings config = sovSettings();
    ASSERT_EQ(sov.WriteProgram(stepsOf(rampSequence()), config, nullptr), 1);
    config.monitor.File = 0;
    QString current, voltage, a, b, c;
    int lamp = 0;
    ASSERT_EQ(sov.Run(current, voltage, 0, -1, 0, 0, -1, config), 1);
    simulator().instrument().raiseAlarm(0x02);
    // The poll and direct control's ReadStatus both give 3 for the same status word.
    EXPECT_EQ(sov.PollStatus(a, b, c, lamp, config.run), 3); // OCP
    int ccCv = 0;
    EXPECT_EQ(sov.ReadStatus(ccCv), 3); // direct control's OCP
    simulator().instrument().raiseAlarm(0x04);
    // With 0x04 raised as well, the poll reports 4 ahead of the OCP's 3.
    EXPECT_EQ(sov.PollStatus(a, b, c, lamp, config.run), 4); // OHP comes first
}

TEST_F(SovSim, ReadBackAsksTheHeaderOverRs232OnlyFromFirmwareThatAnswers)
{
    struct Case {
        const char* firmware;
        bool asks;
    };
    // Only firmware 1.15 and 2.01 are asked for the header over interface 0; 1.10 and 2.00 are
    // not.
    for (const Case& c : {Case{"1.10", false}, Case{"1.15", true}, Case{"2.00", false}, Case{"2.01", true}}) {
        SCOPED_TRACE(c.firmware);
        start("SOV20-5", c.firmware);
        CSov driver(wire);
        ConfigSettings config = sovSettings();
        ASSERT_EQ(driver.WriteProgram(stepsOf(rampSequence()), config, nullptr), 1);
        clearTranscript();
        config.iface.Interface = 0;
        config.mode.Repeat = 7;
        ProgramReadBack read;
        ASSERT_EQ(driver.ReadProgram(config, read), 1);
        EXPECT_EQ(received().contains(QStringLiteral("SEQUENCE?,3")), c.asks);
        // When the header is not asked for, the repeat count stays at the configured 7 rather than
        // the written 2.
        EXPECT_EQ(read.mode.Repeat, c.asks ? 2 : 7);
        EXPECT_DOUBLE_EQ(driver.firmware(), num::toDouble(QString::fromLatin1(c.firmware)));
    }
}

TEST_F(SovSim, DroppedLinkOrInstrumentErrorInTheMiddleOfAWriteIsNoSuccess)
{
    sim::FaultPlan drop;
    drop.dropOn = {true, "STEP 2"};
    start("SOV20-5", "2.20", drop);
    CSov dropped(wire);
    EXPECT_EQ(dropped.WriteProgram(stepsOf(rampSequence()), sovSettings(), nullptr), 0);
    // The drop on "STEP 2" gives exactly one message, the one from the link, and the program is
    // never saved.
    ASSERT_EQ(notifier.texts().size(), 1); // the link's own message
    EXPECT_FALSE(notifier.last().isEmpty());
    EXPECT_FALSE(receivedBeforeTheDrop().contains(QStringLiteral("FSAVE 0")));
    EXPECT_FALSE(link.isOpen());

    notifier.clear();
    sim::FaultPlan refuse;
    refuse.errors.append({"STEP 2", -222});
    start("SOV20-5", "2.20", refuse);
    CSov refused(wire);
    EXPECT_EQ(refused.WriteProgram(stepsOf(rampSequence()), sovSettings(), nullptr), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"エラーが発生しました。222"});
    const QStringList lines = received();
    // The write stops right after the failed check of step 2, so step 3 and "FSAVE 0" never
    // follow. The message carries the error number without its sign.
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"STEP 2,1,10.000V, ,1A,0,1,0,2.5000S", "ERR?"}));
    EXPECT_FALSE(link.isOpen());
}

TEST_F(SovSim, EmptyValueLeavesAGapAndSendCommandTellsAnErrorFromSuccess)
{
    // Row 2 has no value in column 1, so the write skips it, and row 3 keeps its own number, "STEP
    // 3". Row 3 has no column 3 either, so its second field is 0.
    const StepTable gap = tableOf({{{1, "1.000"}, {2, "1.0000"}}, {{2, "1.0000"}}, {{1, "2.000"}, {2, "1.0000"}}});
    ASSERT_EQ(sov.WriteProgram(stepsOf(gap), sovSettings(), nullptr), 1);
    const QStringList lines = received();
    EXPECT_TRUE(lines.contains(QStringLiteral("STEP 3,0,2.000V, ,1A,0,1,0,1.0000S")));
    EXPECT_EQ(lines.filter(QStringLiteral("STEP ")).size(), 2);
    EXPECT_EQ(lines.count(QStringLiteral("ERR?")), 2); // the gap is neither sent nor checked
    // Two sent steps × 2 pauses × 60 ms = 240 ms.
    EXPECT_EQ(clock.sleptMs(), 2 * 2 * 60);            // nor paced

    QString reply;
    // A setting command with no reply still returns 1 and gives "OK"; a query gives the
    // instrument's answer.
    EXPECT_EQ(sov.SendCommand(QStringLiteral("OVPSET 10.000"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("OK"));
    EXPECT_EQ(sov.SendCommand(QStringLiteral("OVPSET?"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("10.000"));
    sim::FaultPlan refuse;
    refuse.errors.append({"OVPSET", -12});
    setFaults(refuse);
    // An instrument error returns -1 and puts the message into the reply without notifying. The
    // error number -12 is shown as "012", padded to three digits.
    EXPECT_EQ(sov.SendCommand(QStringLiteral("OVPSET 10.000"), reply, 0, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。012"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(SovSim, ChainOfSequencesAndFastSequence)
{
    ConfigSettings config = sovSettings();
    config.series.ChainLoop = 1;
    const StepTable one = tableOf({{{1, "1.000"}, {2, "1.0000"}}});
    // With ChainLoop set, sequence n points to n + 1 in the fourth field, and the last one points
    // back to 1.
    ASSERT_EQ(sov.WriteChain({stepsOf(one), stepsOf(one), stepsOf(one)}, config), 1);
    const QStringList lines = received();
    // The first three lines are "IDN?", "EXECUTE 0" and "NEWSEQ"; the three sequence headers
    // follow them.
    EXPECT_EQ(lines.mid(3, 3), (QStringList{"SEQUENCE 1,1,1,2,0", "SEQUENCE 2,2,1,3,0", "SEQUENCE 3,3,1,1,0"}));

    clearTranscript();
    config.series.SeqMode = 1;
    // A SeqTime of 10.0 becomes "NEWSEQ 10" and an interval of 0.0100 in the header, which is 10.0
    // / 1000. Fast steps are written in the short form "STEP n,value,output".
    config.series.SeqTime = 10.0;
    config.mode.Repeat = 1;
    config.transfer.WriteProgNo = config.transfer.ReadProgNo = 1;
    const StepTable fast = tableOf({{{1, "5.000"}, {6, "1"}}, {{1, "2.000"}, {6, "0"}}});
    ASSERT_EQ(sov.WriteProgram(stepsOf(fast), config, nullptr), 1);
    EXPECT_EQ(received().mid(2, 4),
              (QStringList{"NEWSEQ 10", "SEQUENCE 1,1,1,0,0,0.0100", "PROGRAM 1", "STEP 1,5.000V,1"}));
    ProgramReadBack read;
    config.series.SeqTime = 99;
    // The configured 99 is overwritten by the 10.0 read from the instrument.
    ASSERT_EQ(sov.ReadProgram(config, read), 1);
    ASSERT_TRUE(read.series.SeqTime);
    EXPECT_DOUBLE_EQ(*read.series.SeqTime, 10.0);
    StepTable back;
    read.commitCells(back);
    EXPECT_EQ(back.cell(1, 1), QStringLiteral("2.000"));
    // The interval read back is written into column 2 of each row as "10.0".
    EXPECT_EQ(back.cell(1, 2), QStringLiteral("10.0"));
    EXPECT_EQ(back.cell(1, 6), QStringLiteral("0"));
}

} // namespace
} // namespace ivra::test
