// Whole runs against the simulated instrument, on a fake clock that the
// instrument shares and that runs its programs twice as fast: the monitor
// file byte for byte, the end display, an alarm, a PC-side limit, a pause
// step and a link that drops in the middle of a run.
#include "FakeRunRole.h"
#include "RunFixture.h"
#include "instrument-mox/AllColumns.h"
#include "instrument-mox/SimFixture.h"
#include "platform/TextFile.h"
#include "support/StepRows.h"

namespace ivra::test {
namespace {

class RunSimTest : public MoxSimTest {
protected:
    void SetUp() override
    {
        sim::SimulatorOptions options;
        options.speed = 2.0;
        options.clock = &clock;
        startSim(options);
        config.monitor.Folder = folder.path();
        config.monitor.Txt = 1;
        config.monitor.MonitorTime = 500;
        config.run.RunProgNo = 4;
        mox.setOutputOnFlag(&outputOn);
        controller.setFrameFlags(&outputOn, nullptr);
    }

    // Writes program 4 and prepares the run as the transfer dialog does.
    void write(std::initializer_list<Row> rows, int repeat = 1)
    {
        const StepTable table = tableOf(rows);
        MoxModeSettings mode = allColumns();
        mode.bAc = 0;
        mode.Repeat = repeat;
        TransferSettings transfer;
        transfer.WriteProgNo = 4;
        transfer.AllDel = 0;
        ASSERT_EQ(mox.WriteProgram(stepsOf(table), mode, transfer, nullptr), 1);
        controller.prepare(PreparedRun::afterWrite(table, mode, 0));
        // The written table stays the open document.
        controller.setDocumentSteps([n = table.stepCount()] { return n; });
        controller.open();
    }
    // Three steps of 5 s at 1, 2 and 3 V.
    void writeThreeSteps(const char* pauseOfStep2 = "0")
    {
        write({{{1, "1.000"}, {2, "5.0000"}, {7, "1"}},
               {{1, "2.000"}, {2, "5.0000"}, {7, "1"}, {12, pauseOfStep2}},
               {{1, "3.000"}, {2, "5.0000"}, {7, "1"}}});
    }
    void start()
    {
        clearTranscript();
        controller.start();
        t0 = clock.monotonicMs();
        ASSERT_EQ(controller.state(), RunState::Running) << notifier.texts().join(u'|').toStdString();
    }
    bool runToEnd(std::int64_t limitMs = 120000)
    {
        return timers.runUntil(
            [this] { return controller.state() == RunState::Ended && !timers.isActive(RunController::SaveTimer); },
            limitMs);
    }
    QByteArray onlyFile()
    {
        const QStringList files = filesIn(folder.path());
        return files.size() == 1 ? fileBytes(folder.filePath(files[0])) : QByteArray("<no single file>");
    }
    static QByteArray lines(const QStringList& l)
    {
        return *text::encodeCp932(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    // The record of a sample at clock time ms after the start: the
    // instrument at 2x, so the program is at 2 x ms; 10 ohm load.
    static QString record(std::int64_t ms, double volt)
    {
        return num::sprintf("%.3f,%.3f,%.3f", ms / 1000.0, volt, volt / 10.0);
    }
    static double voltAt(std::int64_t ms)
    {
        const std::int64_t program = 2 * ms;
        return program >= 15000 ? 3.0 : double(program / 5000 + 1);
    }

    FakeClock clock;
    ScopedClock scoped{&clock};
    FakeTimers timers{clock};
    RecordingSounds sounds;
    QTemporaryDir folder;
    ConfigSettings config;
    RunRecorder listener;
    int outputOn = 0;
    RunController controller{RunDevice{mox, mox, [this] { link.Close(); }}, config, timers, listener};
    std::int64_t t0 = 0;
};

TEST_F(RunSimTest, RunToItsEnd)
{
    writeThreeSteps();
    start();
    ASSERT_TRUE(runToEnd());
    // The poll at 8 s finds the 15 s program (7.5 s here) ended.
    EXPECT_EQ(clock.monotonicMs() - t0, 8050);
    EXPECT_EQ(controller.endCode(), EndFinished);
    EXPECT_EQ(listener.view.status, QStringLiteral("終了"));
    EXPECT_EQ(listener.view.loop, QStringLiteral("1"));
    EXPECT_EQ(listener.view.step, QStringLiteral("3"));
    EXPECT_EQ(listener.view.program, QStringLiteral("Ivra-Seq4"));
    EXPECT_EQ(listener.view.elapsed, QStringLiteral("00:00:08"));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(outputOn, 0); // OutOff 1: switched off at the end

    const QStringList files = filesIn(folder.path());
    ASSERT_EQ(files, QStringList{QStringLiteral("CV_B_26年01月01日09時00分00秒.txt")});
    // The start sample is taken before the program starts (output off).
    QStringList expected = {QStringLiteral("時間[s],電圧[V],電流[A]"), QStringLiteral("0.000,0.000,0.000")};
    for (std::int64_t ms = 500; ms <= 7500; ms += 500) {
        expected << record(ms, voltAt(ms));
    }
    expected << QStringLiteral("8.000,0.000,0.000"); // after the output went off
    EXPECT_EQ(onlyFile(), lines(expected));
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
    EXPECT_EQ(sounds.played, (QStringList{"Clk3Sec1.wav", "PIPO1.WAV", "PIPO1.WAV"}));
}

TEST_F(RunSimTest, AlarmAtAGivenTime)
{
    writeThreeSteps();
    for (int outOff : {1, 0}) {
        SCOPED_TRACE(outOff);
        config.run.OutOff = outOff;
        sim::FaultPlan faults;
        faults.alarms.append({simulator().instrument().elapsedMs() + 5200, 0x02, false}); // OCP
        simulator().instrument().setFaults(faults);
        start();
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(clock.monotonicMs() - t0, 6050); // seen by the poll at 6 s
        EXPECT_EQ(controller.endCode(), EndOcp);
        EXPECT_EQ(listener.view.status, QStringLiteral("OCP"));
        EXPECT_EQ(listener.view.statusBack, runcolor::kOrange);
        EXPECT_TRUE(listener.view.protectionClearVisible);
        EXPECT_EQ(outputOn, 1);
        const QStringList heard = received();
        const qsizetype ques = heard.indexOf(QStringLiteral("STAT:QUES:COND?"));
        ASSERT_GE(ques, 0);
        EXPECT_EQ(heard[ques + 1], outOff == 1 ? QStringLiteral("OUTP 0") : QStringLiteral("OUTP?"));
        controller.clearProtection();
        EXPECT_EQ(outputOn, 0);
        QString reply;
        ASSERT_EQ(mox.SendCommand(QStringLiteral("STAT:QUES:COND?"), reply, 0, 0), 1);
        EXPECT_EQ(reply, QStringLiteral("0"));
        QFile::remove(folder.filePath(filesIn(folder.path()).value(0)));
    }
}

TEST_F(RunSimTest, PCSideLimitStopsTheProgram)
{
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = 2.5;
    writeThreeSteps();
    start();
    ASSERT_TRUE(runToEnd());
    // The first 3 V sample: 5 s (10 s of the program); the stop waits 100 ms
    // before the output goes off, and the file is saved then.
    EXPECT_EQ(clock.monotonicMs() - t0, 5100);
    EXPECT_EQ(controller.endCode(), EndOvp);
    EXPECT_EQ(listener.view.status, QStringLiteral("OVP"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kYellow);
    EXPECT_TRUE(received().contains(QStringLiteral("PROG:EXEC:STAT STOP")));
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(onlyFile().endsWith(QByteArray(record(5000, 3.0).toLatin1()).append("\r\n")));
    QString reply;
    ASSERT_EQ(mox.SendCommand(QStringLiteral("PROG:EXEC?"), reply, 0, 0), 1);
    EXPECT_TRUE(reply.startsWith(QStringLiteral("STOP,"))) << reply.toStdString();
}

TEST_F(RunSimTest, APauseStepWaitsForContinue)
{
    writeThreeSteps("1");
    start();
    // Step 2 ends at 10 s of the program (5 s here) and waits.
    ASSERT_TRUE(timers.runUntil([this] { return controller.state() == RunState::Paused; }, 20000));
    EXPECT_EQ(clock.monotonicMs() - t0, 6000);
    EXPECT_EQ(listener.view.status, QStringLiteral("ポーズ"));
    EXPECT_TRUE(listener.view.continueVisible);
    EXPECT_EQ(listener.view.step, QStringLiteral("2"));
    timers.advanceMs(10000); // held: the program does not go on
    EXPECT_EQ(controller.state(), RunState::Paused);
    controller.continueProgram();
    EXPECT_FALSE(listener.view.continueVisible);
    EXPECT_TRUE(received().contains(QStringLiteral("PROG:EXEC:STAT CONT")));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(controller.endCode(), EndFinished);
    // 16 s: 5 s to the wait, 10 s held until continued at 16 s, then 2.5 s; the poll at 20 s ends it.
    EXPECT_EQ(clock.monotonicMs() - t0, 20050);
}

TEST_F(RunSimTest, ALinkThatDropsEndsTheRunAfterThreeFailedPolls)
{
    config.monitor.MonitorTime = 10000; // samples at 10 and 20 s, polls every 2 s
    write({{{1, "1.000"}, {2, "100.0000"}, {7, "1"}}});
    start();
    timers.advanceMs(21000);
    sim::FaultPlan faults;
    faults.dropAfterLines = 1; // the next message ends the connection
    simulator().instrument().setFaults(faults);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(controller.endCode(), EndCommError);
    EXPECT_EQ(listener.view.status, QStringLiteral("エラー"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kRed);
    // The poll at 22 s is the last message the instrument answers; the polls
    // at 24 and 26 s fail and the run goes on; the one at 28 s ends it.
    const std::int64_t ended = clock.monotonicMs() - t0;
    EXPECT_GE(ended, 28000);
    EXPECT_LT(ended, 30000);
    EXPECT_EQ(sounds.played.count(QStringLiteral("dadada.wav")), 2);
    EXPECT_EQ(onlyFile(), lines({QStringLiteral("時間[s],電圧[V],電流[A]"), QStringLiteral("0.000,0.000,0.000"),
                                 record(10000, 1.0), record(20000, 1.0)}));
    EXPECT_FALSE(link.isOpen());
}

} // namespace
} // namespace ivra::test
