// The Duv4w driver against the simulated load.
#include "instrument-exchange/SheetRows.h"
#include "instrument-series/SeriesSim.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/duv4w/Duv4wCommands.h"

namespace ivra::test {
namespace {

// With AllDel 0 the normal write sends "PROG:NSP:DEL:ALL" before its steps, and writes go to
// program 3 unless a test changes that.
class Duv4wSimTest : public SeriesSimTest<CDuv4w> {
protected:
    Duv4wSimTest() : SeriesSimTest("duv4w")
    {
        transfer.AllDel = 0;
        transfer.WriteProgNo = 3;
    }
};

TEST_F(Duv4wSimTest, NormalCrProgramWrittenAndReadBackCellByCell)
{
    // Mode 3 is written as "PROG:MODE NCR", and unit 0 means the time cells are in ms.
    mode.Mode = 3;
    mode.Unit = 0;
    mode.Repeat = 5;
    config.series.CurrRange = 1;
    config.series.nVoltRange = 1;
    config.series.OffCurr = 8.0;
    config.run.OutOff = 0;
    // In NCR each step value is sent as its reciprocal: 4 → 0.25, 2 → 0.5, 10 → 0.1. OffCurr 8
    // becomes "PROG:LVAL 0.12500000". With unit 0, 1500 ms → 1.500 s. After the time, each INS
    // line carries columns 7, 3 and 6, then a trailing 0. For example, row 2's 1, 1, 0 →
    // "1,1,0,0".
    const StepTable table = tableOf({{{1, "4.00000"}, {2, "1500"}, {3, "0"}, {6, "1"}, {7, "1"}},
                                     {{1, "2.00000"}, {2, "250"}, {3, "1"}, {6, "0"}, {7, "1"}},
                                     {{1, "10.00000"}, {2, "50"}, {3, "0"}, {6, "0"}, {7, "0"}}});
    ASSERT_EQ(driver.WriteProgram(stepsOf(table), writing(), nullptr), 1);
    // Ranges of 1 are written as LOW, and OutOff 0 as "LINP ON". Each INS line is followed by its
    // own "SYST:ERR?", so an error is found at the step that caused it.
    EXPECT_EQ(received(), (QStringList{"*IDN?", "*CLS", "PROG:NAME 3", "PROG:NSP:DEL:ALL", "PROG:CHA 0",
                                       "PROG:MODE NCR", "PROG:LOOP 5", "PROG:CRAN LOW", "PROG:VRAN LOW", "PROG:LINP ON",
                                       "PROG:LVAL 0.12500000", "PROG:NSP:INS 1,0.25000000,1.500,1,0,1,0", "SYST:ERR?",
                                       "PROG:NSP:INS 2,0.50000000,0.250,1,1,0,0", "SYST:ERR?",
                                       "PROG:NSP:INS 3,0.10000000,0.050,0,0,0,0", "SYST:ERR?"}));
    EXPECT_FALSE(linkOpen());

    // Read back into settings that say otherwise.
    MoxModeSettings before;
    // Settings that differ from what was written, so every value checked below can only come from
    // the instrument.
    before.Unit = 2;
    config.series = SeriesSettings{};
    config.run.OutOff = 1;
    ProgramReadBack read;
    ASSERT_EQ(driver.ReadProgram(reading(3, before), read), 1);
    EXPECT_EQ(read.seqMode, 0);
    EXPECT_EQ(read.mode.Mode, 3);
    EXPECT_EQ(read.mode.Repeat, 5);
    EXPECT_EQ(read.mode.Unit, 0); // 250 ms is best shown in ms
    EXPECT_EQ(read.series.CurrRange, 1);
    EXPECT_EQ(read.series.nVoltRange, 1);
    EXPECT_EQ(read.series.OutOff, 0);
    EXPECT_EQ(read.series.OffCurr, 8.0);
    StepTable back;
    // ProgramReadBack holds what was read. Only commitCells and commitSettings move it into a
    // table and the config: OutOff was 1 before the commit and is 0 after.
    read.commitCells(back);
    // Only the columns in kReadColumns are compared, because the read fills only those.
    EXPECT_EQ(columnsOf(back, duv4wcmd::kReadColumns), columnsOf(table, duv4wcmd::kReadColumns));
    read.commitSettings(config);
    EXPECT_EQ(config.series.CurrRange, 1);
    EXPECT_EQ(config.run.OutOff, 0);
    EXPECT_FALSE(linkOpen());
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(Duv4wSimTest, FastProgramWrittenAndReadBack)
{
    // Mode 1 with SeqMode 1 writes FSP lines to program 11, not WriteProgNo 3. SeqTime 2.5 is
    // written as "PROG:FSP:TIME 0.002500".
    mode.Mode = 1;
    transfer.AllDel = 1; // the fast write deletes nothing
    config.series.SeqMode = 1;
    config.series.SeqTime = 2.5;
    config.display.CurrPlace = 1; // values in three decimals
    const StepTable table = tableOf({{{1, "1.250"}, {2, "2.500"}, {3, "0"}, {6, "1"}, {7, "1"}},
                                     {{1, "0.500"}, {2, "2.500"}, {3, "0"}, {6, "0"}, {7, "1"}}});
    ASSERT_EQ(driver.WriteProgram(stepsOf(table), writing(), nullptr), 1);
    // mid(2) skips the identity and clear lines. "PROG:FSP:END 2" gives the step count. Each EDIT
    // line carries step number, value and column 7.
    EXPECT_EQ(received().mid(2),
              (QStringList{"PROG:NAME 11", "PROG:FSP:END 2", "PROG:FSP:TIME 0.002500", "PROG:MODE FCC", "PROG:LOOP 1",
                           "PROG:CRAN HIGH", "PROG:VRAN HIGH", "PROG:LINP OFF", "PROG:LVAL 0.0000",
                           "PROG:FSP:EDIT 1,1.250,1", "SYST:ERR?", "PROG:FSP:EDIT 2,0.500,0", "SYST:ERR?"}));
    // Changing SeqTime before the read shows that the 2.5 read back comes from the instrument.
    config.series.SeqTime = 1.0;
    ProgramReadBack read;
    ASSERT_EQ(driver.ReadProgram(reading(11, mode), read), 1);
    EXPECT_EQ(read.seqMode, 1);
    EXPECT_EQ(read.series.SeqTime, 2.5);
    StepTable back;
    read.commitCells(back);
    // The values as the load writes them.
    const StepTable asRead = tableOf({{{1, "1.250000"}, {2, "2.500"}, {3, "0"}, {6, "1"}, {7, "1"}},
                                      {{1, "0.500000"}, {2, "2.500"}, {3, "0"}, {6, "0"}, {7, "1"}}});
    // The load returns values in six decimals, so the comparison is against asRead, not table.
    EXPECT_EQ(columnsOf(back, duv4wcmd::kReadColumns), columnsOf(asRead, duv4wcmd::kReadColumns));
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

// Writes program 2: two fast steps of 1 A and 2 A, 0.5 s each, repeated twice. The input stays on
// at 0.3 A after the end. The transcript is then cleared so tests see only run traffic.
class Duv4wSimRunTest : public Duv4wSimTest {
protected:
    void SetUp() override
    {
        Duv4wSimTest::SetUp();
        mode.Mode = 1;
        mode.Repeat = 2;
        transfer.WriteProgNo = 2;
        config.run.OutOff = 0;       // the input stays on at the end ...
        config.series.OffCurr = 0.3; // ... drawing 0.3 A
        const StepTable table =
            tableOf({{{1, "1.000"}, {2, "0.5000"}, {7, "1"}}, {{1, "2.000"}, {2, "0.5000"}, {7, "1"}}});
        ASSERT_EQ(driver.WriteProgram(stepsOf(table), writing(), nullptr), 1);
        config.run.RunProgNo = 2;
        config.monitor.Power = 1;
        clearTranscript();
    }
};

TEST_F(Duv4wSimRunTest, RunPolledToItsEndWithMeasurements)
{
    // The initial current makes Run send "CURR 0.10000", with an error check, before the first
    // sample.
    config.initial.bInitCurr = 1;
    config.initial.InitCurr = 0.1;
    QString current, voltage, power;
    ASSERT_EQ(driver.Run(current, voltage, power, 1, config), 1);
    // Run clears protection, stops any program, applies the initial current, takes the first
    // sample, and only then selects and starts program 2.
    EXPECT_EQ(received().mid(2),
              (QStringList{"OUTP:PROT:CLE", "PROG:STAT STOP", "CURR 0.10000", "SYST:ERR?", "MEAS:CURR?", "MEAS:VOLT?",
                           "MEAS:POW?", "PROG:NAME 2", "PROG:STAT RUN", "SYST:ERR?"}));
    // The first sample: the input still off, the source's 10 V.
    EXPECT_EQ((QStringList{current, voltage, power}), (QStringList{"0.00000", "10.00000", "0.00000"}));
    ASSERT_TRUE(linkOpen());

    SeriesPoll poll;
    // Power is current times voltage: 1 × 9.5 = 9.5.
    ASSERT_EQ(driver.PollStatus(poll, config.run), SeriesRunRole::PollRunning);
    EXPECT_EQ((QStringList{poll.loop, poll.step}), (QStringList{"1", "1"}));
    ASSERT_EQ(driver.Measure(current, voltage, power, config.monitor), 1);
    EXPECT_EQ((QStringList{current, voltage, power}), (QStringList{"1.00000", "9.50000", "9.50000"}));
    // Loop 1 covers 0–1 s and loop 2 covers 1–2 s, so 1.6 s falls in loop 2, step 2.
    runClock.advanceMs(160); // 1.6 s of the program: loop 2, step 2
    ASSERT_EQ(driver.PollStatus(poll, config.run), SeriesRunRole::PollRunning);
    EXPECT_EQ((QStringList{poll.loop, poll.step}), (QStringList{"2", "2"}));
    ASSERT_EQ(driver.Measure(current, voltage, power, config.monitor), 1);
    EXPECT_EQ(current, QStringLiteral("2.00000"));

    // Each poll asks for the program state, the questionable status and the output. outputState 1
    // follows from OutOff 0.
    EXPECT_EQ(pollUntil(SeriesRunRole::PollIdle, poll), SeriesRunRole::PollIdle);
    EXPECT_EQ(poll.alarmBits, 0);
    EXPECT_EQ(poll.outputState, 1);
    EXPECT_EQ(received().mid(received().size() - 3), (QStringList{"PROG:EXEC?", "STAT:QUES:COND?", "OUTP?"}));
    ASSERT_EQ(driver.Measure(current, voltage, power, config.monitor), 1);
    EXPECT_EQ(current, QStringLiteral("0.30000")); // the value kept after the end

    int alarmBits = -1;
    // Stop checks identity again, stops the program and reads the alarm bits. The link stays open.
    ASSERT_EQ(driver.Stop(alarmBits, config.run), 1);
    EXPECT_EQ(alarmBits, 0);
    EXPECT_EQ(received().mid(received().size() - 4),
              (QStringList{"*IDN?", "*CLS", "PROG:STAT STOP", "STAT:QUES:COND?"}));
    EXPECT_TRUE(linkOpen());
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(Duv4wSimRunTest, TrippedOvercurrentProtectionEndsTheRunWithItsBits)
{
    // Arguments are OCP, OPP, UVP, OCP trips, OPP trips and UVP on. The 1.5 A trip limit is below
    // the program's 2 A step.
    ASSERT_EQ(driver.WriteProtection(1.5, 200, 0, 1, 0, 0), 1);
    QString current, voltage, power;
    config.monitor.File = 0;
    ASSERT_EQ(driver.Run(current, voltage, power, 0, config), 1);
    SeriesPoll poll;
    EXPECT_EQ(pollUntil(SeriesRunRole::PollIdle, poll), SeriesRunRole::PollIdle);
    // The trip shows as bit 0x02 with the input off, and ReadStatus maps it to 2.
    EXPECT_EQ(poll.alarmBits, 0x02);
    EXPECT_EQ(poll.outputState, 0);
    EXPECT_EQ(driver.ReadStatus(), 2); // OCP
}

TEST_F(Duv4wSimTest, ProtectionWrittenAndRead)
{
    ASSERT_EQ(driver.WriteProtection(1.5, 20, 2, 1, 0, 1), 1);
    EXPECT_EQ(received().mid(2),
              (QStringList{"CURR:PROT 1.5000", "CURR:PROT:ACT TRIP", "POW:PROT 20.0000", "POW:PROT:ACT LIM",
                           "VOLT:PROT:STAT ON", "VOLT:PROT:UND 2.0000", "SYST:ERR?"}));
    // oppTrips starts at 1 so the read must set it to 0.
    double ocp = 0, opp = 0, uvp = 0;
    int ocpTrips = 0, oppTrips = 1, uvpOn = 0;
    ASSERT_EQ(driver.ReadProtection(ocp, opp, uvp, ocpTrips, oppTrips, uvpOn), 1);
    EXPECT_EQ((std::vector<double>{ocp, opp, uvp}), (std::vector<double>{1.5, 20, 2}));
    EXPECT_EQ((std::vector<int>{ocpTrips, oppTrips, uvpOn}), (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(linkOpen());

    // An instrument error is a failure, and a reply that is no setting
    // leaves the caller's values as they were.
    sim::FaultPlan error;
    // Error -222 on "POW:PROT:ACT" makes the write return 0, show the instrument's text and close
    // the link.
    error.errors << sim::FaultPlan::CommandError{"POW:PROT:ACT", -222};
    simulator().instrument().setFaults(error);
    EXPECT_EQ(driver.WriteProtection(3, 30, 0, 0, 0, 0), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("エラーが発生しました。-222,\"Data out of range\""));
    EXPECT_FALSE(linkOpen());
    sim::FaultPlan garbage;
    // An unknown action reply fails the read and names the query. The caller's values keep their
    // earlier 1.5, 20 and 2.
    garbage.replies << sim::FaultPlan::Reply{"CURR:PROT:ACT?", "BOTH"};
    simulator().instrument().setFaults(garbage);
    EXPECT_EQ(driver.ReadProtection(ocp, opp, uvp, ocpTrips, oppTrips, uvpOn), 0);
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("機器の応答が正しくありません。(CURR:PROT:ACT?)")));
    EXPECT_EQ((std::vector<double>{ocp, opp, uvp}), (std::vector<double>{1.5, 20, 2}));
    EXPECT_EQ(ocpTrips, 1);
    EXPECT_FALSE(linkOpen());
}

TEST_F(Duv4wSimTest, WriteThatFailsMidTransfer)
{
    mode.Mode = 1;
    StepTable table = repeated({{1, "1.000"}, {2, "1.0000"}, {7, "1"}}, 5);
    // Each fault kind strikes at step 3. Clearing the faults and the notifier first ensures the
    // single expected message comes from that kind.
    for (const MidWriteFault& f : midWriteFaults("PROG:NSP:INS 3")) {
        SCOPED_TRACE(f.name);
        simulator().instrument().setFaults({});
        notifier.clear();
        FaultAtStep fault(simulator(), 3, f.plan);
        EXPECT_EQ(driver.WriteProgram(stepsOf(table), writing(), &fault), 0);
        ASSERT_EQ(notifier.texts().size(), 1);
        EXPECT_TRUE(notifier.last().startsWith(QString::fromUtf8(f.message))) << notifier.last().toStdString();
        EXPECT_FALSE(linkOpen());
    }
}

TEST_F(Duv4wSimTest, AnotherInstrumentOrAnInstrumentErrorClosesTheLink)
{
    QString reply;
    // A query succeeds and returns the simulator's default mode.
    EXPECT_EQ(driver.SendCommand(QStringLiteral("PROG:MODE?"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("NCC"));
    ASSERT_TRUE(session.link.Open());
    // Program 12 is rejected with -222, which gives -1 and puts the error text in reply. The link
    // is closed even though the third argument asked to keep it.
    EXPECT_EQ(driver.SendCommand(QStringLiteral("PROG:NAME 12"), reply, 1, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。-222,\"Data out of range\""));
    EXPECT_FALSE(linkOpen()); // even though the caller kept it

    sim::SimulatorOptions mox = options();
    // An empty identity is no Duv4w: SendCommand returns 0, notifies and closes the link.
    mox.identity = sim::Identity{};
    startSim(mox);
    EXPECT_EQ(driver.SendCommand(QStringLiteral("OUTP?"), reply, 0, 0), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("トルベーン電子工業DUV-4Wシリーズでは、ありません。"));
    EXPECT_FALSE(linkOpen());
    ASSERT_TRUE(session.link.Open());
    // CheckIdentity gives 9 for the foreign identity.
    EXPECT_EQ(driver.CheckIdentity(), 9);
}

} // namespace
} // namespace ivra::test
