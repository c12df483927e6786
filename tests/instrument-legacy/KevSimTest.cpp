// The Kev driver against the simulated Kev: a sequence with per-step limits
// and ramps written and read back, a run to its end, measurements, its
// firmware gate, no fast sequences, and failures in the middle of a write.
#include "instrument-legacy/LegacySimFixture.h"
#include "instrument/legacy/CKev.h"

namespace ivra::test {
namespace {

// CV with a current limit per step (CVCC), in ms; ramps of voltage and limit.
const StepTable& limitSequence()
{
    // Built once. The STEP lines below show the order: column 3, column 1 with "V", column 5,
    // column 4 with "A", columns 6 and 7, then column 2 with "MS".
    static const StepTable t =
        tableOf({{{1, "12.000"}, {2, "100.0"}, {3, "0"}, {4, "1.0000"}, {5, "0"}, {6, "1"}, {7, "1"}},
                 {{1, "6.000"}, {2, "300.0"}, {3, "1"}, {4, "2.5000"}, {5, "1"}, {6, "0"}, {7, "1"}}});
    return t;
}

ConfigSettings kevSettings()
{
    ConfigSettings c = settingsOf(0, 0, 0);
    // bCv 1 selects the current-limit sequence, and program number 2 appears in SEQUENCE and
    // PROGRAM.
    c.series.bCv = 1;
    c.transfer.WriteProgNo = c.transfer.ReadProgNo = c.run.RunProgNo = 2;
    // With OutOff 0 the output stays on when the run ends, so no output-off command is expected.
    c.run.OutOff = 0;
    return c;
}

class KevSim : public LegacySimTest {
protected:
    void SetUp() override { start("KEV20-10"); }
    CKev kev{wire};
};

TEST_F(KevSim, WritesLimitsAndRampsReadsThemBackAndRunsToTheEnd)
{
    ConfigSettings config = kevSettings();
    ASSERT_EQ(kev.WriteProgram(stepsOf(limitSequence()), config, nullptr), 1);
    // EXECUTE 0 comes before NEWSEQ, and each STEP is followed by ERR?.
    EXPECT_EQ(received(), (QStringList{"IDN?", "EXECUTE 0", "NEWSEQ 3,1", "SEQUENCE 2,2,1,0,0", "PROGRAM 2",
                                       "STEP 1,0,12.000V,0,1.0000A,1,1,0,100.0MS", "ERR?",
                                       "STEP 2,1,6.000V,1,2.5000A,0,1,0,300.0MS", "ERR?"}));
    clearTranscript();
    ProgramReadBack read;
    ASSERT_EQ(kev.ReadProgram(config, read), 1);
    // Column 2 is left out: the times come back in seconds, which the Unit check below expects.
    expectSameSteps(limitSequence(), read, 0.001, {1, 3, 4, 5, 6, 7});
    EXPECT_EQ(read.series.bCv, 1);
    EXPECT_EQ(read.series.bCc, 1); // "003" is either limit sequence
    EXPECT_EQ(read.mode.Unit, 1);  // 0.1 s and 0.3 s read as seconds

    clearTranscript();
    config.monitor.File = 0;
    QString current, voltage, loop, step, number;
    int lamp = 0;
    int outputOn = 1;
    // The driver is given this flag; it is expected to still be 1 after the run ends with the
    // output on.
    kev.setOutputOnFlag(&outputOn);
    ASSERT_EQ(kev.Run(current, voltage, 0, -1, 0, 0, -1, config), 1);
    EXPECT_EQ(received(), (QStringList{"IDN?", "ERR?", "EXECUTE 1", "RUN 2", "ERR?"}));
    ASSERT_EQ(kev.Measure(current, voltage, 0, 0, config.monitor), 1);
    EXPECT_EQ(voltage, QStringLiteral("12.000"));
    // 1 s is past the two steps' 0.1 s + 0.3 s, so the poll must find the run idle.
    clock.advanceMs(1000);
    clearTranscript();
    EXPECT_EQ(kev.PollStatus(loop, step, number, lamp, config.run), RunRole::RunStateIdle);
    // The run ended with the output left on: nothing but the state is asked.
    EXPECT_EQ(received(), QStringList{"RUNNING?"});
    EXPECT_EQ(outputOn, 1);
    clearTranscript();
    int questionable = 0;
    EXPECT_EQ(kev.Stop(questionable, config.run), 1);
    // Unlike the Duv driver, Stop here sends no IDN? and, with OutOff 0, no output-off line.
    EXPECT_EQ(received(), (QStringList{"STOP", "EXECUTE 0"}));
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(KevSim, FastSequencesAreRefusedBeforeAnythingIsSent)
{
    ConfigSettings config = kevSettings();
    config.series.SeqMode = 1;
    EXPECT_EQ(kev.WriteProgram(stepsOf(limitSequence()), config, nullptr), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"この機種では、設定されたシーケンスモードは使えません。"});
    // The unsupported fast mode is caught before the identity query, so the transcript stays
    // empty.
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(KevSim, ReadBackOverRs232NeedsFirmware126)
{
    for (const char* firmware : {"1.20", "1.26", "2.01"}) {
        SCOPED_TRACE(firmware);
        start("KEV20-10", firmware);
        CKev driver(wire);
        ConfigSettings config = kevSettings();
        ASSERT_EQ(driver.WriteProgram(stepsOf(limitSequence()), config, nullptr), 1);
        clearTranscript();
        config.iface.Interface = 0;
        ProgramReadBack read;
        ASSERT_EQ(driver.ReadProgram(config, read), 1);
        // Over RS-232C, only firmware 1.26 and later is asked SEQUENCE?,2; 1.20 reads back without
        // it.
        EXPECT_EQ(received().contains(QStringLiteral("SEQUENCE?,2")), QByteArray(firmware) != "1.20");
    }
}

TEST_F(KevSim, DroppedLinkOrInstrumentErrorInTheMiddleOfAWriteIsNoSuccess)
{
    sim::FaultPlan drop;
    // The simulator drops the link after six lines, in the middle of the nine lines a full write
    // sends.
    drop.dropAfterLines = 6;
    start("KEV20-10", "2.20", drop);
    CKev dropped(wire);
    EXPECT_EQ(dropped.WriteProgram(stepsOf(limitSequence()), kevSettings(), nullptr), 0);
    EXPECT_EQ(notifier.texts().size(), 1);
    EXPECT_FALSE(link.isOpen());

    notifier.clear();
    sim::FaultPlan refuse;
    // The error comes on the first STEP, so the write ends after that STEP's ERR? and sends no
    // second STEP.
    refuse.errors.append({"STEP 1", -222});
    start("KEV20-10", "2.20", refuse);
    CKev refused(wire);
    EXPECT_EQ(refused.WriteProgram(stepsOf(limitSequence()), kevSettings(), nullptr), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"エラーが発生しました。222"});
    EXPECT_EQ(received().last(), QStringLiteral("ERR?"));
    EXPECT_EQ(received().filter(QStringLiteral("STEP ")).size(), 1);
}

} // namespace
} // namespace ivra::test
