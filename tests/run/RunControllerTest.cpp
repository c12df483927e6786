// The run controller against a scripted instrument, on a fake clock: the
// whole run as the user sees it and as the monitor file keeps it, every way
// a run ends, and what the run does when the link, a sample or the folder
// fails.
#include "FakeRunRole.h"
#include "RunFixture.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using Answer = MessageAnswer;

// Fixture that runs one controller against the scripted role on a fake clock. Members are built in
// declaration order, so the controller is declared after everything its constructor is handed
// (role, config, timers, listener), and it is destroyed before them. t0 comes last because only
// start() sets it.
class RunControllerTest : public ::testing::Test {
protected:
    // Every test starts from these settings unless it overrides them: text records (comma
    // separated in the expected files), the csv extension the file names end in, and a 600 ms
    // monitor interval. That interval is why records fall at 0.6, 1.2, 1.8 s and so on.
    RunControllerTest()
    {
        config.monitor.Folder = folder.path();
        config.monitor.Txt = 1;
        config.monitor.Ext = QStringLiteral("csv");
        config.monitor.MonitorTime = 600;
        // Buffered runs (FileMem = 0) keep their records here while running; the give-up test
        // finds the kept file in this folder.
        controller.setHoldingFolder(holding.path());
        // The controller gets pointers to these two ints and writes through them; tests read
        // outputOn after an alarm, a protection clear or an output off to see the flag change.
        controller.setFrameFlags(&outputOn, &selfTest);
    }

    // Each loop-driven test calls this once per case on the same controller, so it must leave the
    // controller ready for start() even after an earlier run ended.
    void prepareAndOpen(const PreparedRun& p)
    {
        controller.prepare(p);
        controller.open();
    }
    // The program runs for ms after the start (loop = 1 + t / 2 s, step =
    // 1 + t % 2 s), then the instrument reports it ended with these bits.
    void programRunsFor(std::int64_t ms, int bits = 0)
    {
        // The lambda reads t0, which start() sets, so it can be installed before start(). Example
        // with ms = 3900: at t = 2500 it reports loop 2500 / 2000 + 1 = 2 and step 500 / 1000 + 1
        // = 1; at t = 3900 it would report loop 2, step 2.
        role.poll = [this, ms, bits](QString& loop, QString& step, QString& title, int& q) {
            const std::int64_t t = clock.monotonicMs() - t0;
            title = QStringLiteral("P1");
            // From the first poll at or after ms it reports idle with the alarm bits in q. The
            // loop and step it gives here are not what the view ends on; the tests expect the
            // counters of an earlier poll or the document's step count.
            if (t >= ms) {
                q = bits;
                loop = QStringLiteral("2");
                step = QStringLiteral("2");
                return int(RunRole::RunStateIdle);
            }
            loop = QString::number(t / 2000 + 1);
            step = QString::number(t % 2000 / 1000 + 1);
            return int(RunRole::RunStateRunning);
        };
    }
    void start()
    {
        // t0 is read only after start() returns, so the scripted poll and measure lambdas count
        // time from the moment the run began.
        controller.start();
        t0 = clock.monotonicMs();
    }
    // Runs the timers until the run ended and its file was saved.
    bool runToEnd(std::int64_t limitMs = 24LL * 3600 * 1000)
    {
        // Waiting for the save timer to stop as well as for Ended makes sure the monitor file is
        // written before the test reads it. The limit defaults to a fake day, so a run that never
        // ends fails the assertion instead of hanging.
        return timers.runUntil(
            [this] { return controller.state() == RunState::Ended && !timers.isActive(RunController::SaveTimer); },
            limitMs);
    }
    QString onlyFile()
    {
        const QStringList files = filesIn(folder.path());
        // With any count other than one, this returns a marker such as "<2 files>". An equality
        // check against a path then fails and shows the count, and reading it finds no file.
        return files.size() == 1 ? folder.filePath(files[0]) : QStringLiteral("<%1 files>").arg(files.size());
    }
    static QByteArray lines(const QStringList& l)
    {
        // Expected file bytes: CRLF after every line, including the last, encoded as CP932,
        // matching what the controller writes.
        return *text::encodeCp932(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    // The default scripted sample n has voltage n and current n / 10, so record(0.6, 1) gives
    // "0.600,1.000,0.100": time, voltage, current.
    static QString record(double t, int n) { return num::sprintf("%.3f,%.3f,%.3f", t, double(n), n / 10.0); }

    FakeClock clock;
    ScopedClock scoped{&clock};
    FakeTimers timers{clock};
    RecordingNotifier notifier;
    RecordingSounds sounds;
    QTemporaryDir folder;
    QTemporaryDir holding;
    ConfigSettings config;
    FakeRunRole role;
    RunRecorder listener;
    int outputOn = 0;
    int selfTest = 0;
    // Tests that run several cases reuse this one controller, which is why each case ends with a
    // stop and some fake time before the next prepare.
    RunController controller{RunDevice{role, role, role.closeLink()}, config, timers, listener};
    std::int64_t t0 = 0;
};

TEST_F(RunControllerTest, ARunToItsEndIsRecordedAndShown)
{
    // The open document has one step fewer than the written program (a ramp
    // split adds steps in the instrument): the end shows the document's.
    controller.setDocumentSteps([] { return 1; });
    // Two steps of 1 s, with 2 as the second argument; the view then shows a total of 2 for both
    // loops and steps.
    prepareAndOpen(programOf({1.0, 1.0}, 2));
    EXPECT_EQ(listener.view.loopTotal, QStringLiteral("/ 2"));
    EXPECT_EQ(listener.view.stepTotal, QStringLiteral("/ 2"));
    EXPECT_EQ(listener.view.status, QStringLiteral("待機中"));
    EXPECT_EQ(listener.view.caption, QStringLiteral("実行/モニタ(ファイル保存):600[ms]"));
    programRunsFor(3900);
    start();
    EXPECT_EQ(controller.state(), RunState::Running);
    EXPECT_EQ(listener.view.status, QStringLiteral("実行中"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kGreen);
    EXPECT_TRUE(listener.view.running);
    EXPECT_FALSE(listener.view.runEnabled);
    EXPECT_EQ(listener.view.caption,
              QStringLiteral("実行/モニタ(ファイル保存):600[ms] CV_B_26年01月01日09時00分00秒.csv"));
    // Polls that report idle from 3900 ms end the run. The first such poll comes at 4000 ms, which
    // gives the 4.0 s end record and the elapsed time of 4 s.
    ASSERT_TRUE(runToEnd());

    EXPECT_EQ(controller.endCode(), EndFinished);
    EXPECT_EQ(listener.view.status, QStringLiteral("終了"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kGrey);
    EXPECT_EQ(listener.view.loop, QStringLiteral("2"));
    EXPECT_EQ(listener.view.step, QStringLiteral("1"));
    EXPECT_EQ(listener.view.program, QStringLiteral("P1"));
    EXPECT_FALSE(listener.view.running);
    EXPECT_TRUE(listener.view.runEnabled);
    EXPECT_FALSE(listener.view.stopEnabled);
    EXPECT_EQ(listener.view.elapsed, QStringLiteral("00:00:04"));
    // One start click, then the end sound twice.
    EXPECT_EQ(sounds.played, (QStringList{"Clk3Sec1.wav", "PIPO1.WAV", "PIPO1.WAV"}));
    EXPECT_EQ(role.calls.count(QStringLiteral("close")), 1);

    // Start sample, one every 600 ms, and the end sample at the poll that saw the end.
    QStringList expected = {QStringLiteral("時間[s],電圧[V],電流[A]"), QStringLiteral("0.000,1.000,0.100")};
    // Six samples at 600 ms fall inside the 4 s run: 0.6 to 3.6 s. The end sample is the seventh,
    // at 4.0 s.
    for (int n = 1; n <= 6; ++n) {
        expected << record(0.6 * n, n);
    }
    expected << record(4.0, 7);
    EXPECT_EQ(onlyFile(), folder.filePath(QStringLiteral("CV_B_26年01月01日09時00分00秒.csv")));
    EXPECT_EQ(fileBytes(onlyFile()), lines(expected));
    // Eight points: the start sample, six timed samples and the end sample.
    ASSERT_EQ(listener.samples.size(), 8u); // every record is a graph point too
    EXPECT_TRUE(listener.samples.front().atStart);
    EXPECT_DOUBLE_EQ(listener.samples.back().graphTime, 4.0);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(RunControllerTest, TimeInHoursMinutesAndSecondsAndAPowerCodeThatStillEndsEachLine)
{
    // PassTime switches the time column to h:m:s. Txt = 0 makes the file tab separated. The
    // columns are current then time, and the power code in the third slot writes no column and no
    // trailing tab.
    config.monitor.PassTime = 1;
    config.monitor.Txt = 0;
    config.monitor.m_nCol1 = 2;
    config.monitor.m_nCol2 = 0;
    config.monitor.m_nCol3 = 3; // power: the Mox records no such column
    prepareAndOpen(programOf({1.0}));
    programRunsFor(1900);
    start();
    ASSERT_TRUE(runToEnd());
    // Records at 0, 0.6, 1.2 and 1.8 s, then the end sample at 2.0 s, the first poll after the
    // 1900 ms program. The start sample and the first sample both carry 0.100 A.
    EXPECT_EQ(fileBytes(onlyFile()), lines({QStringLiteral("電流[A]\t時間[h:m:s]"), QStringLiteral("0.100\t0:00:0.000"),
                                            QStringLiteral("0.100\t0:00:0.600"), QStringLiteral("0.200\t0:00:1.200"),
                                            QStringLiteral("0.300\t0:00:1.800"), QStringLiteral("0.400\t0:00:2.000")}));
}

TEST_F(RunControllerTest, ThreeFailedPollsInARowEndTheRunWithEverySampleSaved)
{
    prepareAndOpen(programOf({100.0}));
    int polls = 0;
    // Polls 2 and 3 fail, 4 answers, then the link stays silent.
    role.poll = [&polls](QString& loop, QString& step, QString&, int&) {
        ++polls;
        loop = QStringLiteral("1");
        step = QStringLiteral("1");
        // Failure pattern: poll 1 runs, 2 and 3 fail, 4 runs, 5 onward fail. Two failures in a row
        // do not end the run; the third in a row (poll 7) does.
        return polls == 2 || polls == 3 || polls >= 5 ? int(RunRole::RunStateFailed) : int(RunRole::RunStateRunning);
    };
    start();
    ASSERT_TRUE(runToEnd(60000));
    EXPECT_EQ(polls, 7); // two failures, an answer, then three failures
    // The run ends 14050 ms after the start, when the third failed poll in a row, poll 7, is seen.
    EXPECT_EQ(clock.monotonicMs() - t0, 14050);
    EXPECT_EQ(controller.endCode(), EndCommError);
    EXPECT_EQ(listener.view.status, QStringLiteral("エラー"));
    EXPECT_EQ(listener.view.statusText, runcolor::kWhite);
    EXPECT_EQ(listener.view.statusBack, runcolor::kRed);
    EXPECT_EQ(sounds.played.count(QStringLiteral("dadada.wav")), 2);
    EXPECT_TRUE(role.calls.contains(QStringLiteral("close")));
    // Every sample taken up to the end is in the file.
    const QList<QByteArray> saved = fileBytes(onlyFile()).split('\n');
    // The file ends with a newline, so splitting on it leaves one empty element. Subtracting it
    // and the header leaves the start sample plus every timed sample.
    EXPECT_EQ(saved.size() - 2, 1 + role.samples); // header, start sample, samples; the last line ends
    // 23 samples at 600 ms fit before the end: 23 × 600 = 13800 ms, and a 24th would need 14400.
    EXPECT_EQ(role.samples, 23);
}

TEST_F(RunControllerTest, AFailedSampleAddsNoRecordAndEndsTheRun)
{
    prepareAndOpen(programOf({100.0}));
    // This replaces the role's measure and counts samples itself. The third call fails after
    // filling only the current; neither half reaches the file or the listener.
    role.measure = [this](QString& curr, QString& volt) {
        if (++role.samples == 3) {
            curr = QStringLiteral("9.999"); // half-read values are not recorded either
            return 0;
        }
        volt = num::fixed(role.samples, 3);
        curr = num::fixed(role.samples / 10.0, 3);
        return 1;
    };
    start();
    ASSERT_TRUE(runToEnd(60000));
    EXPECT_EQ(controller.endCode(), EndCommError);
    // Only the start sample and samples 1 and 2 are written; the run ends at the failed third.
    EXPECT_EQ(fileBytes(onlyFile()), lines({QStringLiteral("時間[s],電圧[V],電流[A]"),
                                            QStringLiteral("0.000,1.000,0.100"), record(0.6, 1), record(1.2, 2)}));
    // The start sample plus the two good samples; the failed one is not handed to the graph.
    EXPECT_EQ(listener.samples.size(), 3u);
}

TEST_F(RunControllerTest, PCSideLimits)
{
    struct Case {
        const char* name;
        int monFirst;
        int volt; // Volt monitored
        double ovp, uvp;
        int ovpOn, uvpOn;
        int ocpOn;
        std::vector<double> volts; // the samples' voltages (current = volts / 10)
        int endCode;               // -1: not ended by a limit
        int samples;               // taken until the end
    };
    const Case cases[] = {
        {"first sample exempt", 1, 1, 5.0, 0, 1, 0, 0, {6.0, 6.0}, EndOvp, 2},
        {"first sample counts", 0, 1, 5.0, 0, 1, 0, 0, {6.0, 6.0}, EndOvp, 1},
        {"equal to OvpSoft", 0, 1, 5.0, 0, 1, 0, 0, {4.999, 5.0}, EndOvp, 2},
        {"equal to Uvp", 0, 1, 5.0, -1.0, 0, 1, 0, {0.0, -1.0}, EndMinusOvp, 2},
        {"OVP before OCP", 0, 1, 5.0, 0, 1, 0, 1, {50.0}, EndOvp, 1},
        {"OCP", 0, 1, 500.0, 0, 1, 0, 1, {10.0}, EndOcp, 1},
        {"voltage not monitored", 0, 0, 5.0, 10.0, 1, 1, 0, {6.0, 6.0, 6.0}, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.protection.MonFirst = c.monFirst;
        config.monitor.Volt = c.volt;
        config.protection.OvpSoft = c.ovp;
        config.protection.OvpOnSoft = c.ovpOn;
        config.protection.Uvp = c.uvp;
        config.protection.UvpOn = c.uvpOn;
        config.protection.OcpSoft = 1.0;
        config.protection.OcpOnSoft = c.ocpOn;
        prepareAndOpen(programOf({100.0}));
        int n = 0;
        role.measure = [&](QString& curr, QString& volt) {
            // Past the end of the list the last voltage repeats, so a case that does not stop
            // keeps sampling at that value.
            const double v = c.volts[std::min<std::size_t>(n, c.volts.size() - 1)];
            ++n;
            volt = num::fixed(v, 3);
            curr = num::fixed(v / 10.0, 3);
            return 1;
        };
        role.calls.clear();
        sounds.played.clear();
        start();
        // Runs until every listed voltage was sampled or the run ended; the extra 100 ms lets the
        // end and save steps finish before the checks.
        timers.runUntil([&] { return n == int(c.volts.size()) || controller.state() == RunState::Ended; }, 60000);
        timers.advanceMs(100);
        EXPECT_EQ(n, c.samples);
        // For a case the limits must not stop, the run is stopped by hand and given a second of
        // fake time, so the next case prepares an ended controller.
        if (c.endCode < 0) {
            EXPECT_EQ(controller.state(), RunState::Running);
            controller.stop();
            timers.advanceMs(1000);
            continue;
        }
        EXPECT_EQ(controller.endCode(), c.endCode);
        // PC-side limits end with a yellow background; instrument alarms get orange (see the
        // end-code table test).
        EXPECT_TRUE(controller.softLimit());
        EXPECT_TRUE(role.calls.contains(QStringLiteral("stop")));
        EXPECT_EQ(listener.view.statusBack, runcolor::kYellow);
        EXPECT_EQ(listener.view.status, QString::fromLatin1(c.endCode == EndMinusOvp ? "-OVP"
                                                            : c.endCode == EndOvp    ? "OVP"
                                                                                     : "OCP"));
        EXPECT_EQ(sounds.played.count(QStringLiteral("dadada.wav")), 2); // at the end and after saving
    }
}

TEST_F(RunControllerTest, LimitWindowFollowsTheProgramAsWrittenAndAnEndlessOneIsProtectedThroughout)
{
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = 5.0;
    struct Case {
        const char* name;
        PreparedRun program;
        double overAt; // seconds after the start at which the voltage goes over
        bool stops;
    };
    // A ramp of 2500 s as written: pieces of 1000, 1000 and 500 s.
    const PreparedRun pieces = programOf({1000.0, 1000.0, 500.0});
    // Three passes of 10 s last 30 s, so going over at 29 s is caught and at 31 s is not. The
    // split ramp runs 2500 s in total, so 2400 s is still inside its last piece.
    const Case cases[] = {
        {"inside one pass", programOf({10.0}, 3), 29.0, true},
        {"after the last pass", programOf({10.0}, 3), 31.0, false},
        {"endless, long after a pass", programOf({10.0}, 1, 1), 3600.0, true},
        {"split ramp, late in the last piece", pieces, 2400.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareAndOpen(c.program);
        role.measure = [this, &c](QString& curr, QString& volt) {
            const bool over = (clock.monotonicMs() - t0) / 1000.0 >= c.overAt;
            volt = over ? QStringLiteral("6.000") : QStringLiteral("1.000");
            curr = QStringLiteral("0.100");
            return 1;
        };
        start();
        // One second past the crossing leaves room for at least one 600 ms sample to see the high
        // voltage.
        timers.advanceMs(std::int64_t(c.overAt * 1000) + 1000);
        EXPECT_EQ(controller.state() == RunState::Ended, c.stops);
        if (c.stops) {
            EXPECT_EQ(controller.endCode(), EndOvp);
        } else {
            controller.stop();
        }
        timers.advanceMs(1000);
    }
}

TEST_F(RunControllerTest, PausedTimeDoesNotUseUpTheLimitWindow)
{
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = 5.0;
    config.monitor.File = 0;
    prepareAndOpen(programOf({10.0}));
    // Paused from 4 s to 64 s: the 10 s program ends at 70 s.
    role.poll = [this](QString& loop, QString& step, QString&, int&) {
        const std::int64_t t = clock.monotonicMs() - t0;
        loop = QStringLiteral("1");
        step = QStringLiteral("1");
        return t >= 4000 && t < 64000 ? int(RunRole::RunStatePaused) : int(RunRole::RunStateRunning);
    };
    role.measure = [this](QString& curr, QString& volt) {
        volt = clock.monotonicMs() - t0 >= 66000 ? QStringLiteral("6.000") : QStringLiteral("1.000");
        curr = QStringLiteral("0.100");
        return 1;
    };
    start();
    timers.advanceMs(10000);
    EXPECT_EQ(listener.view.status, QStringLiteral("ポーズ"));
    // 10 + 58 = 68 s, two seconds after the voltage goes over.
    timers.advanceMs(58000);
    EXPECT_EQ(controller.state(), RunState::Ended);
    EXPECT_EQ(controller.endCode(), EndOvp);
}

TEST_F(RunControllerTest, PauseShowsContinueAndTheRunLineWaitsAtItsStep)
{
    prepareAndOpen(programOf({1.5, 2.0, 1.0}));
    bool paused = true;
    role.poll = [&paused](QString& loop, QString& step, QString& title, int&) {
        loop = QStringLiteral("1");
        step = QStringLiteral("2");
        title = QStringLiteral("P1");
        return paused ? int(RunRole::RunStatePaused) : int(RunRole::RunStateRunning);
    };
    start();
    timers.advanceMs(2000);
    EXPECT_EQ(controller.state(), RunState::Paused);
    EXPECT_EQ(listener.view.status, QStringLiteral("ポーズ"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kCyan);
    EXPECT_TRUE(listener.view.continueVisible);
    ASSERT_FALSE(listener.lines.empty());
    EXPECT_EQ(listener.lines.back().first, RunLineEvent::PauseAt);
    // Step 1 lasts 1.5 s, so the run line waits where step 2 starts.
    EXPECT_DOUBLE_EQ(listener.lines.back().second, 1.5); // the start of step 2

    controller.continueProgram();
    EXPECT_TRUE(role.calls.contains(QStringLiteral("continue")));
    EXPECT_FALSE(listener.view.continueVisible);
    paused = false;
    timers.advanceMs(2000);
    EXPECT_EQ(controller.state(), RunState::Running);
    EXPECT_EQ(listener.view.status, QStringLiteral("実行中"));
    EXPECT_EQ(listener.lines.back().first, RunLineEvent::Resume);

    // A continue that cannot be sent shows the error; the run goes on.
    paused = true;
    // A fresh poll must report paused again before the failing continue is tried.
    timers.advanceMs(2000);
    role.continueResult = 0;
    controller.continueProgram();
    EXPECT_EQ(listener.view.status, QStringLiteral("エラー"));
    EXPECT_TRUE(listener.view.running);
    EXPECT_EQ(controller.state(), RunState::Paused);
    controller.continueProgram(); // the button is hidden: nothing more is sent
    EXPECT_EQ(role.calls.count(QStringLiteral("continue")), 3);
    // Continue while running does nothing.
    paused = false;
    timers.advanceMs(2000);
    controller.continueProgram();
    EXPECT_EQ(role.calls.count(QStringLiteral("continue")), 3);
}

TEST_F(RunControllerTest, AnAlarmEndShowsTheAlarmAndTheProtectionClear)
{
    prepareAndOpen(programOf({10.0}));
    // Bits 0x0003 contain both the OCP bit (0x0002 alone gives OCP), and OVP, which takes
    // priority.
    programRunsFor(3000, 0x0003);
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(controller.endCode(), EndOvp); // OVP before OCP
    EXPECT_EQ(listener.view.status, QStringLiteral("OVP"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kOrange);
    // The counters are those of the poll before the last (2 s: loop 2, step 1).
    EXPECT_EQ(listener.view.loop, QStringLiteral("2"));
    EXPECT_EQ(listener.view.step, QStringLiteral("1"));
    EXPECT_TRUE(listener.view.protectionClearVisible);
    EXPECT_FALSE(listener.view.outOffVisible);
    // The alarm end sets the output flag through the pointer given by the fixture.
    EXPECT_EQ(outputOn, 1);
    EXPECT_TRUE(controller.confirmClose()); // no question after an alarm end
    EXPECT_TRUE(notifier.texts().isEmpty());

    // A refused clear shows the instrument's reply and keeps the clear button. Only an accepted
    // one sends OUTP:PROT:CLE, clears the output flag and swaps to the output-off button.
    role.sendResult = -1;
    role.sendReply = QStringLiteral("エラーが発生しました。-221,\"Settings conflict\"");
    controller.clearProtection();
    EXPECT_EQ(notifier.last(), role.sendReply);
    EXPECT_TRUE(listener.view.protectionClearVisible);
    role.sendResult = 1;
    controller.clearProtection();
    EXPECT_TRUE(role.calls.contains(QStringLiteral("send OUTP:PROT:CLE")));
    EXPECT_EQ(outputOn, 0);
    EXPECT_FALSE(listener.view.protectionClearVisible);
    EXPECT_TRUE(listener.view.outOffVisible);
}

TEST_F(RunControllerTest, AlarmBitsGiveTheirEndCodes)
{
    const std::pair<int, int> cases[] = {{0x0003, EndOvp},    {0x0002, EndOcp},    {0x0030, EndOpp},
                                         {0x0010, EndOhp},    {0x0300, EndVLimit}, {0x0200, EndILimit},
                                         {0x1000, EndPLimit}, {0x0400, EndRev},    {0, EndFinished}};
    for (const auto& [bits, code] : cases) {
        EXPECT_EQ(RunSeries::mox().endCodeOfAlarmBits(bits, EndFinished), code) << bits;
    }
    // A code outside the table shows as error.
    EXPECT_EQ(runEndState(99).text(), QStringLiteral("エラー"));
    EXPECT_EQ(runEndState(EndOhp).backgroundFor(true), runcolor::kOrange); // not a PC-side limit
    EXPECT_EQ(runEndState(EndOcp).backgroundFor(true), runcolor::kYellow);
}

TEST_F(RunControllerTest, StopTakesTheLastSampleAndSavesTheFile)
{
    prepareAndOpen(programOf({100.0}));
    start();
    // Stopping at 1300 ms: stop() itself advances the fake clock 500 ms to take the last sample,
    // which is why the clock reads 1800 and the stop record is record(1.8, 3).
    timers.advanceMs(1300);
    controller.stop();
    EXPECT_EQ(controller.endCode(), EndStopped);
    EXPECT_EQ(listener.view.status, QStringLiteral("中止"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kYellow);
    // Everything after the stop command: stop, then close, in that order.
    EXPECT_EQ(role.calls.mid(role.calls.indexOf(QStringLiteral("stop"))), (QStringList{"stop", "close"}));
    EXPECT_EQ(clock.monotonicMs() - t0, 1800); // the last sample waits 500 ms after the stop
    timers.advanceMs(100);
    EXPECT_EQ(fileBytes(onlyFile()),
              lines({QStringLiteral("時間[s],電圧[V],電流[A]"), QStringLiteral("0.000,1.000,0.100"), record(0.6, 1),
                     record(1.2, 2), record(1.8, 3)}));
    EXPECT_EQ(sounds.played, (QStringList{"Clk3Sec1.wav", "bubu.wav"}));
    controller.stop(); // a second click does nothing
    EXPECT_EQ(role.calls.count(QStringLiteral("stop")), 1);

    // Output still on after a stop without output off: closing asks.
    outputOn = 1;
    notifier.script({Answer::No});
    EXPECT_FALSE(controller.confirmClose());
    EXPECT_EQ(notifier.last(), QStringLiteral("出力ＯＮですが、よろしいですか。"));
}

TEST_F(RunControllerTest, StartsThatCannotGoOn)
{
    prepareAndOpen(programOf({10.0}));
    // A missing folder is caught before anything is sent to the instrument, so the run stays idle
    // and the role sees no call.
    config.monitor.Folder = folder.filePath(QStringLiteral("missing"));
    controller.start();
    EXPECT_EQ(notifier.last(), QStringLiteral("モニタファイルを保存するフォルダ名が見つかりません。"));
    EXPECT_EQ(controller.state(), RunState::Idle);
    EXPECT_TRUE(role.calls.isEmpty());

    config.monitor.Folder = folder.path();
    // The instrument refuses the run command: the run goes straight to Ended with an error and no
    // poll timer. The direct file was already created with its header.
    role.runResult = 0;
    controller.start();
    EXPECT_EQ(controller.state(), RunState::Ended);
    EXPECT_EQ(listener.view.status, QStringLiteral("エラー"));
    EXPECT_TRUE(listener.view.runEnabled);
    EXPECT_FALSE(timers.isActive(RunController::PollTimer));
    // The direct file stays with its header only.
    EXPECT_EQ(fileBytes(onlyFile()), lines({QStringLiteral("時間[s],電圧[V],電流[A]")}));
}

TEST_F(RunControllerTest, TwoRunsStartedWithinOneSecondKeepTheirOwnFiles)
{
    prepareAndOpen(programOf({10.0}));
    start();
    // Both runs start and stop within the first fake second, so they share a time-stamped name and
    // the second gets the _2 suffix.
    timers.advanceMs(200);
    controller.stop();
    timers.advanceMs(100);
    start();
    timers.advanceMs(100);
    controller.stop();
    timers.advanceMs(100);
    EXPECT_EQ(filesIn(folder.path()),
              (QStringList{"CV_B_26年01月01日09時00分00秒.csv", "CV_B_26年01月01日09時00分00秒_2.csv"}));
    for (const QString& name : filesIn(folder.path())) {
        EXPECT_EQ(fileBytes(folder.filePath(name)).count('\n'), 3) << name.toStdString(); // header, start, stop
    }
}

TEST_F(RunControllerTest, BufferedRecordsAreSavedElsewhereWhenTheFolderRefusesThem)
{
    config.monitor.FileMem = 0;
    QDir(folder.path()).mkdir(QStringLiteral("runs"));
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    config.monitor.Folder = folder.filePath(QStringLiteral("runs"));
    prepareAndOpen(programOf({100.0}));
    start();
    // 2500 ms of buffered run: samples at 0.6, 1.2, 1.8 and 2.4 s wait in the holding folder, and
    // the stop sample comes at 3.0 s.
    timers.advanceMs(2500);
    EXPECT_TRUE(filesIn(config.monitor.Folder).isEmpty()); // nothing in the folder while running
    QDir(config.monitor.Folder).removeRecursively();
    listener.chosenFolders = {folder.filePath(QStringLiteral("other"))};
    // The first answer declines something, the second accepts choosing another folder
    // (chosenFolders supplies it), and Ok dismisses the saved-location message. The first text
    // must name the folder that was removed.
    notifier.script({Answer::No, Answer::Yes, Answer::Ok});
    controller.stop();
    timers.advanceMs(100);
    ASSERT_EQ(notifier.texts().size(), 3);
    EXPECT_TRUE(notifier.texts()[0].contains(config.monitor.Folder)) << notifier.texts()[0].toStdString();
    const QString saved = folder.filePath(QStringLiteral("other/CV_B_26年01月01日09時00分00秒.csv"));
    EXPECT_EQ(notifier.texts()[2], QStringLiteral("モニタファイルを次の場所に保存しました。\n") + saved);
    EXPECT_EQ(fileBytes(saved).count('\n'), 7); // header, start, 4 samples, stop sample
    // After a successful save elsewhere, the holding copy is gone.
    EXPECT_TRUE(filesIn(holding.path()).isEmpty());
    EXPECT_EQ(listener.view.status, QStringLiteral("中止"));
    EXPECT_TRUE(listener.view.runEnabled);
}

TEST_F(RunControllerTest, BufferedRecordsStayWhereTheyWaitWhenTheUserGivesUp)
{
    config.monitor.FileMem = 0;
    config.monitor.Folder = folder.filePath(QStringLiteral("runs"));
    QDir(folder.path()).mkdir(QStringLiteral("runs"));
    prepareAndOpen(programOf({100.0}));
    start();
    timers.advanceMs(1300);
    QDir(config.monitor.Folder).removeRecursively();
    // Cancel gives up saving; the data stays in the holding folder. Header, start and samples at
    // 0.6 and 1.2 s, then the stop sample at 1.8 s: five lines.
    notifier.script({Answer::Cancel, Answer::Ok});
    controller.stop();
    timers.advanceMs(100);
    const QString kept = holding.filePath(QStringLiteral("CV_B_26年01月01日09時00分00秒.csv"));
    EXPECT_EQ(notifier.last(), QStringLiteral("モニタデータは次のファイルに残っています。\n") + kept);
    EXPECT_EQ(fileBytes(kept).count('\n'), 5);
}

TEST_F(RunControllerTest, ABufferedRunEndedBeforeItsFirstRecordWritesNoFile)
{
    config.monitor.FileMem = 0;
    // Without start and end samples, stopping at 300 ms leaves no record at all, so neither folder
    // gets a file.
    config.monitor.MonStart = 0;
    config.monitor.MonEnd = 0;
    prepareAndOpen(programOf({100.0}));
    start();
    timers.advanceMs(300);
    controller.stop();
    timers.advanceMs(100);
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
    EXPECT_TRUE(filesIn(holding.path()).isEmpty());
}

TEST_F(RunControllerTest, TheRunFollowsTheWrittenCopy)
{
    // The written settings, not config.mode, decide how the run starts: Mode 1 here, while config
    // says 0. The file prefix changes from CV_B to CC_U accordingly.
    MoxModeSettings written;
    written.Mode = 1;
    written.SeqMode2 = 1;
    written.bGroup = 1;
    written.m_nVoltResponce = 2;
    written.m_nCurrResponce = 3;
    config.mode.Mode = 0; // changed in the mode dialog after the write
    prepareAndOpen(PreparedRun::afterWrite(rowsOf({10.0}), written, 0));
    EXPECT_EQ(listener.view.program, QStringLiteral("分割"));
    EXPECT_TRUE(listener.view.loopTotal.isEmpty());
    start();
    EXPECT_EQ(role.calls.first(), QStringLiteral("run 1 1 2 3 1 1"));
    EXPECT_TRUE(listener.view.caption.endsWith(QStringLiteral(" CC_U_26年01月01日09時00分00秒.csv")));
    EXPECT_TRUE(listener.lines.empty()); // a group script has no run line
    controller.stop();

    // A program read back runs as a single program.
    prepareAndOpen(PreparedRun::afterRead(rowsOf({10.0}), written, 1));
    EXPECT_EQ(listener.view.loopTotal, QStringLiteral("/ 1"));
    role.calls.clear();
    // A second of fake time lets the stopped first run finish before the second start.
    timers.advanceMs(1000);
    start();
    EXPECT_EQ(role.calls.first(), QStringLiteral("run 0 1 2 3 1 1"));
}

TEST_F(RunControllerTest, TheOutputButtonKeepsTheFlagWhenTheInstrumentRefuses)
{
    prepareAndOpen(programOf({10.0}));
    outputOn = 1;
    role.sendResult = -1;
    role.sendReply = QStringLiteral("refused");
    // A refused output off shows the reply and leaves the flag at 1; only an accepted one clears
    // it and sends "OUTP 0".
    controller.outputOff();
    EXPECT_EQ(outputOn, 1);
    EXPECT_EQ(notifier.last(), QStringLiteral("refused"));
    role.sendResult = 1;
    controller.outputOff();
    EXPECT_EQ(outputOn, 0);
    EXPECT_EQ(role.calls.last(), QStringLiteral("send OUTP 0"));
}

TEST_F(RunControllerTest, OpeningShowsWhatTheRunWillWatch)
{
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = 5.0;
    config.protection.UcpOn = 1;
    config.protection.Ucp = -0.5;
    config.protection.OcpOnSoft = 1;
    config.protection.OcpSoft = 2.0;
    // open() without prepare still fills the limit lines. UcpOn with Ucp -0.5 shows as -OCP on the
    // first line; the OVP and OCP soft limits share the second.
    controller.open();
    EXPECT_EQ(listener.view.limitLine1, QStringLiteral("-OCP:-0.500[A]"));
    EXPECT_EQ(listener.view.limitLine2, QStringLiteral("+OVP:5.000[V],+OCP:2.000[A]"));
    EXPECT_EQ(listener.view.days, QStringLiteral("(0日)"));
    config.monitor.Curr = 0;
    config.monitor.Volt = 0;
    // With neither current nor voltage monitored, the caption drops the monitor part, current is
    // disabled and no limit is shown.
    controller.open();
    EXPECT_EQ(listener.view.caption, QStringLiteral("実行"));
    EXPECT_FALSE(listener.view.currEnabled);
    EXPECT_EQ(listener.view.limitLine1, QString());
    // Without monitoring the poll alone runs and ends the run.
    controller.prepare(programOf({1.0}));
    programRunsFor(1000);
    start();
    // No sample timer runs, so only the poll sees the end, and no monitor file is created.
    EXPECT_FALSE(timers.isActive(RunController::SampleTimer));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(controller.endCode(), EndFinished);
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
}

TEST_F(RunControllerTest, ElapsedTimeCountsDays)
{
    config.monitor.Curr = 0;
    config.monitor.Volt = 0;
    prepareAndOpen(programOf({100000.0}));
    start();
    // 25 hours into a 100000 s program: the clock shows 01:00:00 and the extra 24 h moves into the
    // day count.
    timers.advanceMs(25LL * 3600 * 1000);
    EXPECT_EQ(listener.view.elapsed, QStringLiteral("01:00:00"));
    EXPECT_EQ(listener.view.days, QStringLiteral("(1日)"));
}

} // namespace
} // namespace ivra::test
