// The Zok driver against the simulated supply.
#include "instrument-exchange/SheetRows.h"
#include "instrument-series/SeriesSim.h"
#include "instrument/zok/CZok.h"
#include "instrument/zok/ZokCommands.h"

namespace ivra::test {
namespace {

// Zok writes go to program 5 with unit 1 unless a test changes that.
class ZokSimTest : public SeriesSimTest<CZok> {
protected:
    ZokSimTest() : SeriesSimTest("zok")
    {
        mode.Unit = 1;
        transfer.WriteProgNo = 5;
    }
};

TEST_F(ZokSimTest, CcProgramRepeatedWithoutEndWrittenAndReadBackCellByCell)
{
    mode.Mode = 1;
    // Repeat 9999 is written as "PROG:REP FOR" and read back as 9999.
    mode.Repeat = 9999;
    config.protection.LimitPower = 500;
    // Column 1 the current of a CC step, 8 its voltage, 6 its OVP.
    const StepTable table =
        tableOf({{{1, "2.500"}, {2, "1.500"}, {3, "0"}, {4, "500.0"}, {6, "13.200"}, {7, "1"}, {8, "12.000"}},
                 {{1, "1.000"}, {2, "2.000"}, {3, "0"}, {4, "500.0"}, {6, "6.600"}, {7, "1"}, {8, "6.000"}}});
    // Each INS line takes columns 8, 1, 4, 6, 2 in that order: 12.000, 2.500, 500.0, 13.200, 1.500
    // for row 1. Columns 3 and 7 are not written.
    ASSERT_EQ(driver.WriteProgram(stepsOf(table), writing(), nullptr), 1);
    // For Zok the identity check sends "OUTP:PROT:CLE" before "*CLS". The edit ends with
    // "PROG:EXIT".
    EXPECT_EQ(received(), (QStringList{"*IDN?", "OUTP:PROT:CLE", "*CLS", "PROG:NAME 5", "PROG:DEL",
                                       "PROG:STEP1:INS 12.000,2.500,500.0,13.200,1.500", "SYST:ERR?",
                                       "PROG:STEP2:INS 6.000,1.000,500.0,6.600,2.000", "SYST:ERR?", "PROG:REP FOR",
                                       "SYST:ERR?", "PROG:EXIT"}));
    EXPECT_FALSE(linkOpen());

    // Unit and Repeat differ from what was written, so the values read back come from the
    // instrument.
    MoxModeSettings before = mode;
    before.Unit = 3;
    before.Repeat = 1;
    ProgramReadBack read;
    ASSERT_EQ(driver.ReadProgram(reading(5, before), read), 1);
    EXPECT_EQ(read.mode.Repeat, 9999);
    EXPECT_EQ(read.mode.Unit, 1);
    EXPECT_EQ(read.series.LimitPower, 500.0);
    StepTable back;
    read.commitCells(back);
    EXPECT_EQ(columnsOf(back, zokcmd::kReadColumns), columnsOf(table, zokcmd::kReadColumns));
    // The read ends by leaving program editing with "PROG:EXIT", and the link closes.
    EXPECT_EQ(received().mid(received().size() - 3), (QStringList{"PROG:STEP2?", "PROG:REP?", "PROG:EXIT"}));
    EXPECT_FALSE(linkOpen());
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(ZokSimTest, ReadBackUnitFollowsTheLongestStep)
{
    // Each case gives the unit written, the step time, the unit read back and the time cell read
    // back. 0.0500 is read back as 0.050, 999 as 999.000, and 16.7 in unit 2 or 3 as 16.7 in that
    // unit.
    struct Case {
        int writtenUnit;
        const char* time;
        int unit;
        const char* cell;
    };
    // Steps longer than the sheet takes in seconds are written in minutes or
    // hours.
    for (const Case& c : {Case{1, "0.0500", 1, "0.050"}, Case{1, "999.0000", 1, "999.000"}, Case{2, "16.7", 2, "16.7"},
                          Case{3, "16.7", 3, "16.7"}}) {
        SCOPED_TRACE(c.time);
        const StepTable table = tableOf({{{1, "1.000"}, {2, c.time}, {6, "2.000"}, {8, "1.000"}}});
        ConfigSettings written = writing();
        written.mode.Unit = c.writtenUnit;
        ASSERT_EQ(driver.WriteProgram(stepsOf(table), written, nullptr), 1);
        ProgramReadBack read;
        ASSERT_EQ(driver.ReadProgram(reading(5, mode), read), 1);
        EXPECT_EQ(read.mode.Unit, c.unit);
        // Cell 2 of the first row is the time, checked before any commit.
        EXPECT_EQ(read.rows[0][2], QString::fromLatin1(c.cell));
    }
}

// Writes program 2 with two CV steps of 0.5 s, repeated twice. OutOff 1 turns the output off at
// the end.
class ZokSimRunTest : public ZokSimTest {
protected:
    void SetUp() override
    {
        ZokSimTest::SetUp();
        mode.Repeat = 2;
        transfer.WriteProgNo = 2;
        // CV steps into the 10 ohm load, each limited to 1 A.
        const StepTable table = tableOf({{{1, "5.000"}, {2, "0.5000"}, {6, "6.000"}, {8, "1.000"}},
                                         {{1, "8.000"}, {2, "0.5000"}, {6, "9.000"}, {8, "1.000"}}});
        ASSERT_EQ(driver.WriteProgram(stepsOf(table), writing(), nullptr), 1);
        config.run.RunProgNo = 2;
        config.run.OutOff = 1;
        config.monitor.Power = 1;
        clearTranscript();
    }
};

TEST_F(ZokSimRunTest, RunPolledToItsEndWithMeasurements)
{
    QString current, voltage, power;
    ASSERT_EQ(driver.Run(current, voltage, power, 0, config), 1);
    // Unlike Duv4w, Run sends no "PROG:STAT STOP". It samples, switches the output on, then
    // selects and starts the program.
    EXPECT_EQ(received(), (QStringList{"*IDN?", "OUTP:PROT:CLE", "*CLS", "MEAS:CURR?", "MEAS:VOLT?", "MEAS:POW?",
                                       "OUTP ON", "PROG:NAME 2", "PROG:STAT RUN", "SYST:ERR?"}));
    EXPECT_EQ((QStringList{current, voltage, power}), (QStringList{"0.0000", "0.0000", "0.0000"}));
    ASSERT_TRUE(linkOpen());

    SeriesPoll poll;
    // The flags add the step and shutdown queries. The preset loop shows the poll leaves it
    // untouched.
    poll.queryStep = true;
    poll.checkShutdown = true;
    poll.loop = QStringLiteral("kept");
    clearTranscript();
    ASSERT_EQ(driver.PollStatus(poll, config.run), SeriesRunRole::PollRunning);
    EXPECT_EQ(received(), (QStringList{"PROG:STAT?", "PROG:STEP:EXEC?", "STAT:OPER:SHUT:PROT:COND?"}));
    EXPECT_EQ(poll.step, QStringLiteral("1"));
    EXPECT_EQ(poll.loop, QStringLiteral("kept")); // the caller counts the loops
    ASSERT_EQ(driver.Measure(current, voltage, power, config.monitor), 1);
    // 5 V into 10 ohm gives 0.5 A and 2.5 W.
    EXPECT_EQ((QStringList{current, voltage, power}), (QStringList{"0.5000", "5.0000", "2.5000"}));
    // 0.6 s is past step 1's 0.5 s.
    runClock.advanceMs(60); // 0.6 s of the program: step 2
    ASSERT_EQ(driver.PollStatus(poll, config.run), SeriesRunRole::PollRunning);
    EXPECT_EQ(poll.step, QStringLiteral("2"));

    clearTranscript();
    EXPECT_EQ(pollUntil(SeriesRunRole::PollIdle, poll), SeriesRunRole::PollIdle);
    // At the end, with OutOff 1, the driver switches the output off after the last state query.
    EXPECT_EQ(received().mid(received().size() - 2), (QStringList{"PROG:STAT?", "OUTP OFF"}));
    // EndRun leaves program mode and keeps the link open.
    ASSERT_EQ(driver.EndRun(), 1);
    EXPECT_EQ(received().last(), QStringLiteral("PROG:EXIT"));
    EXPECT_TRUE(linkOpen());
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(ZokSimRunTest, ShutdownProtectionAndStop)
{
    QString current, voltage, power;
    config.monitor.File = 0;
    ASSERT_EQ(driver.Run(current, voltage, power, 0, config), 1);
    SeriesPoll poll;
    EXPECT_EQ(driver.PollStatus(poll, config.run), SeriesRunRole::PollRunning);
    simulator().instrument().raiseAlarm(0x02);
    // Without the shutdown check the program still runs (its output off).
    EXPECT_EQ(driver.PollStatus(poll, config.run), SeriesRunRole::PollRunning);
    poll.checkShutdown = true;
    clearTranscript();
    // Only with checkShutdown is the shutdown condition queried. The alarm then gives PollShutdown
    // and the output is switched off.
    EXPECT_EQ(driver.PollStatus(poll, config.run), SeriesRunRole::PollShutdown);
    EXPECT_EQ(received(), (QStringList{"PROG:STAT?", "STAT:OPER:SHUT:PROT:COND?", "OUTP OFF"}));

    clearTranscript();
    int alarmBits = -1;
    // Stop ends the program, switches the output off and exits editing, with no alarm bits.
    ASSERT_EQ(driver.Stop(alarmBits, config.run), 1);
    EXPECT_EQ(alarmBits, 0);
    EXPECT_EQ(received(), (QStringList{"PROG:STAT STOP", "OUTP OFF", "PROG:EXIT"}));
    EXPECT_TRUE(linkOpen());
}

TEST_F(ZokSimRunTest, PollThatHearsNoStateFailsInsteadOfEndingTheRun)
{
    QString current, voltage, power;
    config.monitor.File = 0;
    // A short I/O timeout lets the silent case fail without a long wait.
    session.visa.setIoTimeout(300);
    ASSERT_EQ(driver.Run(current, voltage, power, 0, config), 1);
    // Neither a missing nor a garbled state reply may be taken as the run's end, so no "OUTP OFF"
    // is sent.
    for (const bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "no reply" : "garbage");
        sim::FaultPlan plan;
        (silent ? plan.noReply : plan.garbage) = {true, "PROG:STAT?"};
        simulator().instrument().setFaults(plan);
        clearTranscript();
        SeriesPoll poll;
        EXPECT_EQ(driver.PollStatus(poll, config.run), SeriesRunRole::PollFailed);
        EXPECT_FALSE(received().contains(QStringLiteral("OUTP OFF")));
    }
}

TEST_F(ZokSimTest, ProtectionAndFoldbackWrittenAndRead)
{
    // Protection lines begin with ':' and use two decimals. Each call repeats the identity
    // sequence.
    ASSERT_EQ(driver.WriteProtection(60, 20.5, 1200), 1);
    ASSERT_EQ(driver.WriteFoldback(2, 1.5), 1);
    // Mode 2 writes CV with its delay. Mode 0 writes NONE and sends no delay line.
    ASSERT_EQ(driver.WriteFoldback(0, 9), 1);
    const QStringList lines = received();
    const QStringList identity = {"*IDN?", "OUTP:PROT:CLE", "*CLS"};
    QStringList expected = identity;
    expected << ":VOLT:PROT 60.00"
             << ":CURR:PROT 20.50"
             << ":POW:PROT 1200.00"
             << "SYST:ERR?";
    expected << identity << "OUTP:PROT:FOLD CV"
             << "OUTP:PROT:FOLD:DEL 1.50"
             << "SYST:ERR?";
    expected << identity << "OUTP:PROT:FOLD NONE"
             << "SYST:ERR?";
    EXPECT_EQ(lines, expected);
    double ovp = 0, ocp = 0, opp = 0;
    ASSERT_EQ(driver.ReadProtection(ovp, ocp, opp), 1);
    EXPECT_EQ((std::vector<double>{ovp, ocp, opp}), (std::vector<double>{60, 20.5, 1200}));
    int fold = -1;
    double delay = 0;
    ASSERT_EQ(driver.ReadFoldback(fold, delay), 1);
    // The fold reads back as 0 from NONE, and the delay keeps the 1.5 set by the earlier call.
    EXPECT_EQ(fold, 0);
    EXPECT_EQ(delay, 1.5);

    sim::FaultPlan error;
    error.errors << sim::FaultPlan::CommandError{":CURR:PROT", -222};
    simulator().instrument().setFaults(error);
    EXPECT_EQ(driver.WriteProtection(50, 10, 100), 0);
    // Unlike Rin, the write failure shows the plain error form.
    EXPECT_EQ(notifier.last(), QStringLiteral("エラーが発生しました。-222,\"Data out of range\""));
    EXPECT_FALSE(linkOpen());
    sim::FaultPlan garbage;
    // An unknown fold reply fails the read. fold and delay keep 0 and 1.5.
    garbage.replies << sim::FaultPlan::Reply{"OUTP:PROT:FOLD?", "SOME"};
    simulator().instrument().setFaults(garbage);
    EXPECT_EQ(driver.ReadFoldback(fold, delay), 0);
    EXPECT_EQ(fold, 0);
    EXPECT_EQ(delay, 1.5);
    EXPECT_FALSE(linkOpen());
}

TEST_F(ZokSimTest, WriteThatFailsMidTransfer)
{
    const StepTable table = repeated({{1, "1.000"}, {2, "1.0000"}, {6, "2.000"}, {8, "1.000"}}, 5);
    // The fault strikes at the third step's INS line.
    for (const MidWriteFault& f : midWriteFaults("PROG:STEP3:INS")) {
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

TEST_F(ZokSimTest, InstrumentErrorIsAFailureWithItsText)
{
    QString reply;
    // Program 17 is rejected and the link closes. The next query opens a new link and succeeds.
    EXPECT_EQ(driver.SendCommand(QStringLiteral("PROG:NAME 17"), reply, 0, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。-222,\"Data out of range\""));
    EXPECT_FALSE(linkOpen());
    EXPECT_EQ(driver.SendCommand(QStringLiteral("PROG:NAME?"), reply, 0, 0), 1);

    sim::SimulatorOptions other = options();
    // A different maker alone is enough to reject the identity.
    other.identity.maker = QStringLiteral("OTHER");
    startSim(other);
    EXPECT_EQ(driver.SendCommand(QStringLiteral("OUTP?"), reply, 0, 0), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("トルベーン電子工業ZOK-Tシリーズでは、ありません。"));
    ASSERT_TRUE(session.link.Open());
    // CheckIdentity gives 9 for a foreign identity.
    EXPECT_EQ(driver.CheckIdentity(), 9);
}

} // namespace
} // namespace ivra::test
