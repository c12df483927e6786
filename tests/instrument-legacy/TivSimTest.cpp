// The Tiv driver against the simulated Tiv: a CC sequence with ramps written,
// read back, run to its end and measured; a fast sequence's interval; the
// firmware gate; the run start refused; failures in the middle of a write.
#include "instrument-legacy/LegacySimFixture.h"
#include "instrument/legacy/CTiv.h"

namespace ivra::test {
namespace {

const StepTable& ccSequence()
{
    // A three-row CC table in amperes with the same pattern of ramp and output columns as the Sov
    // table: the first row is a step, the others ramp, and the last switches the output off.
    static const StepTable t = tableOf({{{1, "1.000"}, {2, "1.0000"}, {3, "0"}, {6, "1"}, {7, "1"}},
                                        {{1, "2.500"}, {2, "1.5000"}, {3, "1"}, {6, "0"}, {7, "1"}},
                                        {{1, "0.500"}, {2, "0.5000"}, {3, "1"}, {6, "0"}, {7, "0"}}});
    return t;
}

ConfigSettings tivSettings()
{
    // Tiv reads this back as mode 1, which shows up in the amperes of the "STEP" lines.
    ConfigSettings c = settingsOf(1, 0, 1);
    c.transfer.WriteProgNo = c.transfer.ReadProgNo = c.run.RunProgNo = 1;
    c.series.Memory = 1;
    c.run.OutOff = 0;
    return c;
}

class TivSim : public LegacySimTest {
protected:
    void SetUp() override { start("TIV35-3"); }
    CTiv tiv{wire};
};

TEST_F(TivSim, WritesRampsReadsThemBackRunsToTheEndAndMeasures)
{
    ConfigSettings config = tivSettings();
    ASSERT_EQ(tiv.WriteProgram(stepsOf(ccSequence()), config, nullptr), 1);
    // In CC the step value carries "A" and the Sov's blank field and "1A" limit are left out.
    EXPECT_EQ(received(), (QStringList{"IDN?", "EXECUTE 0", "NEWSEQ 2,2", "SEQUENCE 1,1,1,0,0", "PROGRAM 1",
                                       "STEP 1,0,1.000A,1,1,0,1.0000S", "ERR?", "STEP 2,1,2.500A,0,1,0,1.5000S", "ERR?",
                                       "STEP 3,1,0.500A,0,0,0,0.5000S", "ERR?", "FSAVE 0"}));
    clearTranscript();
    ProgramReadBack read;
    ASSERT_EQ(tiv.ReadProgram(config, read), 1);
    expectSameSteps(ccSequence(), read, 1.0, {1, 3, 6, 7});
    EXPECT_EQ(read.mode.Mode, 1);

    clearTranscript();
    config.monitor.File = config.monitor.MonStart = 1;
    config.initial.bInitCurr = 1;
    config.initial.InitCurr = 0.25;
    // The initial voltage is ignored in CC, so only "ISET 0.250" is sent, with three decimals.
    config.initial.bInitVolt = 1; // not in CC
    QString current, voltage, loop, step, number;
    int lamp = 0;
    int outputOn = 0;
    tiv.setOutputOnFlag(&outputOn);
    ASSERT_EQ(tiv.Run(current, voltage, 0, -1, 0, 0, -1, config), 1);
    EXPECT_EQ(received(), (QStringList{"IDN?", "ISET 0.250", "ERR?", "IOUT?", "VOUT?", "EXECUTE 1", "RUN 1", "ERR?"}));
    // The monitor reads the current before "EXECUTE 1" while the output is still off, so it is
    // 0.000. After the start, step 1's 1.000 A is read.
    EXPECT_EQ(current, QStringLiteral("0.000")); // before the start: the output is off
    QString measured;
    EXPECT_EQ(tiv.Query(QStringLiteral("IOUT?"), measured), 1);
    EXPECT_EQ(measured, QStringLiteral("1.000"));
    // One pass takes 1.0 + 1.5 + 0.5 = 3.0 s with a repeat count of 1, so at 3.5 s the run is
    // over.
    clock.advanceMs(3500);
    clearTranscript();
    EXPECT_EQ(tiv.PollStatus(loop, step, number, lamp, config.run), RunRole::RunStateIdle);
    // With OutOff at 0 the poll only reads the output state after "RUNNING?" and does not switch
    // it off.
    EXPECT_EQ(received(), (QStringList{"RUNNING?", "OUT?"}));
    EXPECT_EQ(outputOn, 0); // the last step switched it off
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(TivSim, FastSequenceKeepsItsInterval)
{
    ConfigSettings config = tivSettings();
    config.series.SeqMode = 1;
    config.series.SeqTime = 250.0;
    const StepTable fast = tableOf({{{1, "1.000"}, {6, "1"}}, {{1, "2.000"}, {6, "0"}}});
    ASSERT_EQ(tiv.WriteProgram(stepsOf(fast), config, nullptr), 1);
    // 250.0 gives an interval of 0.2500 in the header, which is 250 / 1000.
    EXPECT_EQ(received().mid(2, 5),
              (QStringList{"NEWSEQ 11", "SEQUENCE 1,1,1,0,0,0.2500", "PROGRAM 1", "STEP 1,1.000A,1", "ERR?"}));
    config.series.SeqTime = 1.0;
    ProgramReadBack read;
    ASSERT_EQ(tiv.ReadProgram(config, read), 1);
    ASSERT_TRUE(read.series.SeqTime);
    EXPECT_DOUBLE_EQ(*read.series.SeqTime, 250.0);
    StepTable back;
    read.commitCells(back);
    // The interval read back becomes "250.0" in column 2, overriding the configured 1.0.
    EXPECT_EQ(back.cell(0, 2), QStringLiteral("250.0"));
    EXPECT_EQ(back.cell(1, 1), QStringLiteral("2.000"));
    EXPECT_EQ(back.cell(1, 6), QStringLiteral("0"));
}

TEST_F(TivSim, ReadBackOverRs232NeedsFirmware115AndARefusedStartSaysWhy)
{
    for (const char* firmware : {"1.10", "1.15"}) {
        SCOPED_TRACE(firmware);
        start("TIV35-3", firmware);
        CTiv driver(wire);
        ConfigSettings config = tivSettings();
        ASSERT_EQ(driver.WriteProgram(stepsOf(ccSequence()), config, nullptr), 1);
        clearTranscript();
        config.iface.Interface = 0;
        ProgramReadBack read;
        ASSERT_EQ(driver.ReadProgram(config, read), 1);
        // Over interface 0 the header is asked for only from firmware 1.15.
        EXPECT_EQ(received().contains(QStringLiteral("SEQUENCE?,1")), QByteArray(firmware) == "1.15");
    }
    // An initial current beyond the rating: the error, then why.
    ConfigSettings config = tivSettings();
    config.initial.bInitCurr = 1;
    // 50 A is beyond the rating of the simulated TIV35-3.
    config.initial.InitCurr = 50;
    CTiv driver(wire);
    QString current, voltage;
    EXPECT_EQ(driver.Run(current, voltage, 0, -1, 0, 0, -1, config), 0);
    // The instrument's error comes first, then the explanation of a wrong mode or an initial value
    // out of range.
    EXPECT_EQ(notifier.texts(), (QStringList{"エラーが発生しました。222",
                                             "動作モード(CVあるいはCC)が異なっているか、初期設定値が範囲外です。"}));
    EXPECT_FALSE(link.isOpen());
}

TEST_F(TivSim, DroppedLinkOrInstrumentErrorInTheMiddleOfAWriteIsNoSuccess)
{
    sim::FaultPlan drop;
    drop.dropOn = {true, "STEP 3"};
    start("TIV35-3", "2.20", drop);
    CTiv dropped(wire);
    EXPECT_EQ(dropped.WriteProgram(stepsOf(ccSequence()), tivSettings(), nullptr), 0);
    EXPECT_EQ(notifier.texts().size(), 1);
    // A drop on "STEP 3" still fails the write, and the program is not saved.
    EXPECT_FALSE(receivedBeforeTheDrop().contains(QStringLiteral("FSAVE 0")));

    notifier.clear();
    sim::FaultPlan refuse;
    refuse.errors.append({"STEP 3", -222});
    start("TIV35-3", "2.20", refuse);
    CTiv refused(wire);
    EXPECT_EQ(refused.WriteProgram(stepsOf(ccSequence()), tivSettings(), nullptr), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"エラーが発生しました。222"});
    // An error on the last step is enough to keep "FSAVE 0" from being sent.
    EXPECT_FALSE(received().contains(QStringLiteral("FSAVE 0")));
}

} // namespace
} // namespace ivra::test
