// The run of the series other than the Mox on the one run controller, each
// series as its row: what a poll's code means, loops the PC counts, the
// Duv4w's rest, the PC-stepped Lom run, the Narla's phases, the buttons and
// the close question.
#include "FakeRunRole.h"
#include "FakeSeriesRole.h"
#include "RunFixture.h"
#include "config/MachineKind.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ivra::test {
namespace {

namespace K = MachineKind;

struct Sent {
    std::int64_t ms;
    QString line;
};

// Fixture shared by every series row: a fake clock drives the fake timers, the notifier and sounds
// record what the user would see or hear, and sent lines, link reports and device words live in
// fields. make() builds the controller and run() prepares, opens and starts it.
class SeriesRunTest : public ::testing::Test {
protected:
    // Records go to the temporary folder with a 500 ms monitor time. File stays 0 here, so tests
    // that compare record files set File = 1 themselves.
    SeriesRunTest()
    {
        config.monitor.Folder = folder.path();
        config.monitor.MonitorTime = 500;
        config.monitor.Txt = 1;
        config.monitor.File = 0;
    }

    // A controller of the series' row over the role.
    template <typename Role> RunController& make(int kind, Role& role)
    {
        // The one role object fills both role slots of the device and also supplies its close
        // link, so every call from the controller lands on the same fake.
        RunDevice d{role, role, role.closeLink()};
        // Each line is stamped with the fake milliseconds since t0 and then answered by sendOk. A
        // test can refuse chosen lines by replacing sendOk before it runs.
        d.sendLine = [this](const QString& line) {
            sent.push_back({clock.monotonicMs() - t0, line});
            return sendOk(line);
        };
        // Counts link error reports. The Lom failed-send test expects exactly one however many
        // steps were due.
        d.reportLinkError = [this] { ++reports; };
        // These lambdas read the fixture fields when they are called, not when make() runs, so a
        // test may change phases, modeWord or selfTest afterwards and the controller sees the new
        // value.
        d.phases = [this] { return phases; };
        d.modeWord = [this] { return modeWord; };
        d.selfTestAlarm = [this] { return selfTest; };
        // The controller clears the self-test word through this callback. The Narla end test
        // relies on start doing so.
        d.clearSelfTestAlarm = [this] { selfTest = 0; };
        // The assignment destroys any earlier controller only after the new one is built. The
        // looping tests therefore call controller.reset() themselves between cases.
        controller = std::make_unique<RunController>(d, config, timers, listener, RunSeries::forKind(kind));
        // The controller reads and writes the output flag through a pointer to outputOn, so tests
        // set it to 1 to fake an output that is on and read it back after a command. The second
        // flag is left null.
        controller->setFrameFlags(&outputOn, nullptr);
        controller->setHoldingFolder(folder.path());
        return *controller;
    }
    void run(const PreparedRun& prepared)
    {
        // A PC-stepped series (the Lom) takes its mode settings from config.mode and its step
        // count from the document callback, so both are filled from the prepared run before
        // prepare() reads them.
        if (controller->series().pcStepped) {
            // The dialog prepares the Lom from the frame's settings and the
            // open document, which the end shows.
            config.mode = prepared.settings;
            controller->setDocumentSteps([n = prepared.programSteps] { return n; });
        }
        // The order is prepare, open, start. t0 is taken after open so that Sent.ms counts from
        // the start, and the Lom timings are checked against that zero.
        controller->prepare(prepared);
        controller->open();
        t0 = clock.monotonicMs();
        controller->start();
        // ASSERT_EQ returns only from this helper, not from the test. The joined notifier texts
        // explain a start that did not reach Running.
        ASSERT_EQ(controller->state(), RunState::Running) << notifier.texts().join(u'|').toStdString();
    }
    bool runToEnd(std::int64_t limitMs)
    {
        // Advances the fake timers until the run has ended or limitMs has passed, and returns
        // whether it ended within the limit.
        return timers.runUntil([this] { return controller->state() == RunState::Ended; }, limitMs);
    }
    QStringList linesSent() const
    {
        QStringList l;
        for (const Sent& s : sent) {
            l << s.line;
        }
        return l;
    }
    QByteArray onlyFile()
    {
        // With zero files or several, the marker text is returned instead, so an EXPECT_EQ against
        // expected bytes fails visibly rather than crashing.
        const QStringList files = filesIn(folder.path());
        return files.size() == 1 ? fileBytes(folder.filePath(files[0])) : QByteArray("<no single file>");
    }
    static QByteArray lines(const QStringList& l)
    {
        // Expected record bytes are CP932 lines, each ended by CRLF, including the last one. The
        // dereference takes the encoding to succeed for the given text.
        return *text::encodeCp932(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    FakeClock clock;
    // Declared after clock, so scoped is built after it and destroyed before it.
    ScopedClock scoped{&clock};
    // The timers run on the same fake clock, so advancing them moves clock.monotonicMs() as well.
    // The Lom tests compare the final time with sums of step times.
    FakeTimers timers{clock};
    RecordingNotifier notifier;
    RecordingSounds sounds;
    QTemporaryDir folder;
    ConfigSettings config;
    RunRecorder listener;
    // The output flag the controller sees through setFrameFlags. 1 means on.
    int outputOn = 0;
    // Zero until run() sets it. Lines sent before that are stamped from zero.
    std::int64_t t0 = 0;
    std::vector<Sent> sent;
    // By default every line is accepted.
    std::function<bool(const QString&)> sendOk = [](const QString&) { return true; };
    int reports = 0;
    // One phase unless a test says otherwise. The Narla phase test uses 3.
    int phases = 1;
    int modeWord = 0;
    int selfTest = 0;
    // Declared last, so it is destroyed before the fields its callbacks capture by this.
    std::unique_ptr<RunController> controller;
};

// Rows of the Lom: value, time, transition, output (column 6).
StepTable lomRows(std::initializer_list<std::tuple<const char*, double, const char*, const char*>> rows)
{
    // Each tuple fills one row in order: value, interval formatted with three decimals, transition
    // and output trigger. For example {"5.000", 2.0, "0", "1"} gives row 0 with Value "5.000",
    // Interval "2.000", Transition "0" and Trigger "1".
    StepTable t;
    int r = 0;
    for (const auto& [value, time, transition, output] : rows) {
        t.setCell(r, StepColumn::Value, QString::fromLatin1(value));
        t.setCell(r, StepColumn::Interval, num::fixed(time, 3));
        t.setCell(r, StepColumn::Transition, QString::fromLatin1(transition));
        t.setCell(r, StepColumn::Trigger, QString::fromLatin1(output));
        ++r;
    }
    // The step count is the number of tuples, so an empty list gives a table of zero steps.
    t.setStepCount(r);
    return t;
}

PreparedRun lomRun(const StepTable& rows, int unit = 1, int repeat = 1, int mode = 0)
{
    // Unit, Repeat and Mode go into the mode settings. The tests pass unit 2 to get the minutes
    // tick, repeat for the number of passes, and mode 1 for the ISET (CC) sequence, while mode 0
    // gives VSET lines.
    MoxModeSettings m;
    m.Unit = unit;
    m.Repeat = repeat;
    m.Mode = mode;
    return PreparedRun::afterWrite(rows, m, 0);
}

// ------------------------------------------------------------- poll codes

TEST_F(SeriesRunTest, APollCodeMeansWhatItsSeriesMeans)
{
    // One poll outcome per case. The same result code is read through the series' own row, with
    // the legacy status alarm and the load's bits added where they matter.
    struct Case {
        const char* name;
        int kind;
        int result;
        int alarm; // the status alarm a legacy driver found
        int bits;  // the questionable bits a load reports
        RunState state;
        const char* status;
    };
    using K = RunState;
    // For example result 3 with no alarm pauses a Sov, but with alarm 3 it ends as OCP. The Duv4w
    // cases end only through result 1, whose bits choose the status.
    const Case cases[] = {
        // 3 is a paused or waiting program, unless the status word holds an alarm.
        {"Sov pause", MachineKind::Sov, 3, 0, 0, K::Paused, "ポーズ"},
        {"Sov OCP", MachineKind::Sov, 3, 3, 0, K::Ended, "OCP"},
        {"Sov OHP", MachineKind::Sov, 4, 4, 0, K::Ended, "OHP"},
        {"Sov OVP", MachineKind::Sov, 5, 5, 0, K::Ended, "OVP"},
        {"Sov end", MachineKind::Sov, 1, 0, 0, K::Ended, "終了"},
        {"Sov lost", MachineKind::Sov, 0, 0, 0, K::Ended, "エラー"},
        {"Tiv pause", MachineKind::Tiv, 3, 0, 0, K::Paused, "ポーズ"},
        {"Duv3w pause", MachineKind::Duv3w, 3, 0, 0, K::Paused, "ポーズ"},
        {"Duv3w unknown state", MachineKind::Duv3w, 7, 0, 0, K::Ended, "エラー"},
        {"Kev pause", MachineKind::Kev, 3, 0, 0, K::Paused, "ポーズ"},
        {"Lom running", MachineKind::Lom, 2, 0, 0, K::Running, "実行中"},
        {"Lom OCP", MachineKind::Lom, 3, 3, 0, K::Ended, "OCP"},
        {"Lom OVP", MachineKind::Lom, 5, 5, 0, K::Ended, "OVP"},
        {"Lom error", MachineKind::Lom, 6, 6, 0, K::Ended, "エラー"},
        {"Narla pause", MachineKind::Narla, 3, 0, 0, K::Paused, "ポーズ"},
        {"Narla end", MachineKind::Narla, 1, 0, 0, K::Ended, "終了"},
        {"Narla unknown state", MachineKind::Narla, 4, 0, 0, K::Ended, "エラー"},
        {"Duv4w pause", MachineKind::Duv4w, 3, 0, 0, K::Paused, "ポーズ"},
        {"Duv4w OCP after OVP", MachineKind::Duv4w, 1, 0, 0x0003, K::Ended, "OCP"},
        {"Duv4w UVP", MachineKind::Duv4w, 1, 0, 0x0201, K::Ended, "UVP"},
        {"Duv4w REV", MachineKind::Duv4w, 1, 0, 0x0A00, K::Ended, "ＲＥＶ"},
        {"Duv4w OPP", MachineKind::Duv4w, 1, 0, 0x0008, K::Ended, "ＯＰＰ"},
        {"Zok shutdown", MachineKind::Zok, 9, 0, 0, K::Ended, "ALARM"},
        {"Zok end", MachineKind::Zok, 1, 0, 0, K::Ended, "終了"},
        {"Zok lost", MachineKind::Zok, 0, 0, 0, K::Ended, "エラー"},
    };
    // Each case builds fresh fakes and a fresh controller, and resets the controller at the end,
    // so no state passes between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunRole role;
        FakeSeriesRole series;
        // A local copy captured by reference, so setting it to 2 after a pause turns the very next
        // poll into a running one.
        int result = c.result;
        role.poll = [&](QString&, QString&, QString&, int&) { return result; };
        series.poll = [&](SeriesPoll& p) {
            // The load's bits are reported only with result 1, which is the only result the Duv4w
            // alarm cases use.
            p.alarmBits = result == 1 ? c.bits : 0;
            return result;
        };
        role.pollAlarm = c.alarm;
        // Only the Narla, the Duv4w and the Zok are driven through the series role. The other
        // series use the legacy run role, so the ternary picks which make() instantiation runs.
        const bool seriesRole =
            c.kind == MachineKind::Narla || c.kind == MachineKind::Duv4w || c.kind == MachineKind::Zok;
        seriesRole ? make(c.kind, series) : make(c.kind, role);
        run(programOf({100.0}));
        // 2000 ms of fake time pass before the state and status are read.
        timers.advanceMs(2000);
        EXPECT_EQ(controller->state(), c.state);
        EXPECT_EQ(listener.view.status, QString::fromUtf8(c.status));
        if (c.state == K::Paused) {
            // A pause never ends the run and offers no continue: the next
            // poll finds the program running again.
            EXPECT_FALSE(listener.view.continueVisible);
            // Clearing the alarm along with the code makes the next poll a plain running one, so
            // the test can check that the pause returns to Running and not to an end.
            result = 2;
            role.pollAlarm = 0;
            timers.advanceMs(2000);
            EXPECT_EQ(controller->state(), K::Running);
            EXPECT_EQ(listener.view.status, QStringLiteral("実行中"));
        }
        if (c.state == K::Ended) {
            // Whatever the series, an end stops the poll timer and closes the link through the
            // role that was used.
            EXPECT_FALSE(timers.isActive(RunController::PollTimer));
            EXPECT_TRUE((seriesRole ? series.calls : role.calls).contains(QStringLiteral("close")));
        }
        EXPECT_TRUE(sounds.played.isEmpty()); // the other series play no sound
        controller.reset();
    }
}

// ----------------------------------------------------------------- loops

TEST_F(SeriesRunTest, NarlaCountsALoopForEachPassOfTheProgramsTime)
{
    FakeSeriesRole narla;
    // The Narla reports running on every poll, so the loop count can only come from the elapsed
    // time.
    narla.poll = [](SeriesPoll&) { return int(SeriesRunRole::PollRunning); };
    make(MachineKind::Narla, narla);
    // A pass is 3 s, so the readings at 2, 4, 6 and 8 s are 1, 2, 2 and 3: the ceiling of t/3,
    // where 6 s still counts as pass 2.
    run(programOf({1.0, 1.0, 1.0})); // 3 s a pass
    QStringList loops;
    for (int i = 0; i < 4; ++i) {
        timers.advanceMs(2000);
        loops << listener.view.loop;
    }
    EXPECT_EQ(loops, (QStringList{"1", "2", "2", "3"}));
    // Two NewLoop events, one for loop 2 and one for loop 3.
    EXPECT_EQ(std::count_if(listener.lines.begin(), listener.lines.end(),
                            [](const auto& l) { return l.first == RunLineEvent::NewLoop; }),
              2);
}

TEST_F(SeriesRunTest, ZokCountsALoopWhenTheStepGoesBackAndAsksWhatItsOptionsSay)
{
    FakeSeriesRole zok;
    QStringList stepsSeen{"1", "2", "3", "1", "2"};
    // Each poll takes the next step from the list. The drop from 3 to 1 on the fourth poll is what
    // moves the loop to 2.
    zok.poll = [&stepsSeen](SeriesPoll& p) {
        p.step = stepsSeen.takeFirst();
        return int(SeriesRunRole::PollRunning);
    };
    // ProtectStop 1 turns on the shutdown check in the poll. RunProgNo 7 is shown as the program
    // as soon as the controller opens.
    config.protection.ProtectStop = 1;
    config.run.RunProgNo = 7;
    make(MachineKind::Zok, zok);
    controller->open();
    EXPECT_EQ(listener.view.program, QStringLiteral("7")); // before any run
    run(programOf({10.0, 10.0, 10.0}));
    QStringList loops;
    for (int i = 0; i < 5; ++i) {
        timers.advanceMs(2000);
        loops << listener.view.loop;
    }
    EXPECT_EQ(loops, (QStringList{"1", "1", "1", "2", "2"}));
    // The shutdown protection is asked for as ProtectStop says, and the
    // option never shows as alarm bits at the end.
    EXPECT_TRUE(zok.lastPoll.checkShutdown);
    EXPECT_TRUE(zok.lastPoll.queryStep);
    // An idle poll ends the run. The end reports no alarm bits even though the shutdown check was
    // on.
    zok.poll = [](SeriesPoll&) { return int(SeriesRunRole::PollIdle); };
    timers.advanceMs(2000);
    EXPECT_EQ(listener.view.status, QStringLiteral("終了"));
    EXPECT_EQ(controller->alarmBits(), 0);
    EXPECT_EQ(zok.endRuns, 1); // the program editing is left

    // A program of 3 s in all is not asked for its step.
    controller.reset();
    // The second half turns the shutdown check off and runs a 3 s program instead of the 30 s one
    // above.
    config.protection.ProtectStop = 0;
    zok.poll = [](SeriesPoll&) { return int(SeriesRunRole::PollRunning); };
    make(MachineKind::Zok, zok);
    run(programOf({1.0, 1.0, 1.0}));
    timers.advanceMs(2000);
    EXPECT_FALSE(zok.lastPoll.queryStep);
    EXPECT_FALSE(zok.lastPoll.checkShutdown);
}

TEST_F(SeriesRunTest, FastDuv4wCountsLoopsByTimeAndShowsNoStep)
{
    FakeSeriesRole duv;
    // The load reports step 7 and loop 1 on every poll.
    duv.poll = [](SeriesPoll& p) {
        p.step = QStringLiteral("7");
        p.loop = QStringLiteral("1");
        return int(SeriesRunRole::PollRunning);
    };
    // SeqMode 1 makes the view count loops from the time and show the step as "--", whatever the
    // load reports.
    config.series.SeqMode = 1;
    make(MachineKind::Duv4w, duv);
    run(programOf({1.0, 1.0}));
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        timers.advanceMs(2000);
        shown << listener.view.loop + u'/' + listener.view.step;
    }
    // A pass is 2 s, so at 2, 4 and 6 s the loop reads 2, 3 and 4. Each finished pass adds one,
    // unlike the Narla's count above, where 6 s of a 3 s pass still reads 2.
    EXPECT_EQ(shown, (QStringList{"2/--", "3/--", "4/--"}));
}

TEST_F(SeriesRunTest, EachSeriesWritesItsOwnColumns)
{
    struct Case {
        int kind;
        // The stored column codes. The two Duv4w cases show its header following their order: code
        // 1 is voltage, 2 current and 3 power.
        std::array<int, 4> codes; // m_nCol1 .. m_nCol4
        const char* header;
    };
    // Only the Duv4w follows the stored order. The Sov, Kev and Lom write current then voltage,
    // the Duv3w and Zok write current, voltage, power, and the Tiv case writes voltage alone.
    const Case cases[] = {
        {K::Duv4w, {0, 1, 2, 3}, "時間[s],電圧[V],電流[A],電力[W]"},
        {K::Duv4w, {0, 3, 2, 1}, "時間[s],電力[W],電流[A],電圧[V]"},
        {K::Sov, {0, 2, 1, 3}, "時間[s],電流[A],電圧[V]"},
        {K::Tiv, {0, 1, 3, 2}, "時間[s],電圧[V]"}, // a stored power code: no column, the line still ends
        {K::Kev, {0, 3, 2, 1}, "時間[s],電流[A],電圧[V]"},
        {K::Lom, {0, 3, 2, 1}, "時間[s],電流[A],電圧[V]"},
        {K::Duv3w, {0, 1, 2, 3}, "時間[s],電流[A],電圧[V],電力[W]"},
        {K::Zok, {0, 1, 2, 3}, "時間[s],電流[A],電圧[V],電力[W]"},
    };
    // File 1 makes a record file, and Power 1 lets power be a column.
    config.monitor.File = 1;
    config.monitor.Power = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Each case gets its own folder, so the ASSERT below can demand exactly one file from that
        // run.
        QTemporaryDir own;
        config.monitor.Folder = own.path();
        config.monitor.m_nCol1 = c.codes[0];
        config.monitor.m_nCol2 = c.codes[1];
        config.monitor.m_nCol3 = c.codes[2];
        config.monitor.m_nCol4 = c.codes[3];
        FakeRunRole role;
        FakeSeriesRole series;
        const bool seriesRole = c.kind == K::Duv4w || c.kind == K::Zok;
        seriesRole ? make(c.kind, series) : make(c.kind, role);
        // The Lom runs only from a step table, so it gets a one-step run. Every other series gets
        // a one-step program.
        run(c.kind == K::Lom ? lomRun(lomRows({{"1.000", 100.0, "0", "1"}})) : programOf({100.0}));
        controller->stop();
        // 100 ms of fake time pass after the stop before the folder is read.
        timers.advanceMs(100);
        const QStringList files = filesIn(own.path());
        ASSERT_EQ(files.size(), 1);
        const QStringList lines =
            text::decode(fileBytes(own.filePath(files[0]))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], QString::fromUtf8(c.header));
        // Every data line has as many commas as the header, so a dropped or stored-but-unused code
        // never shifts a row against the header.
        for (const QString& line : lines) {
            EXPECT_EQ(line.count(u','), lines[0].count(u',')) << line.toStdString();
        }
        controller.reset();
    }
}

// ------------------------------------------------------------- the rest

class Duv4wRest : public SeriesRunTest {
protected:
    void SetUp() override
    {
        // Under-voltage protection and a cutoff of 0 h 1 min, so cutoffSeconds is 60. The hard
        // limit of 10.5 V appears in the rest's end text.
        config.protection.m_bUvpOn = 1;
        config.protection.m_bCutoff = 1;
        config.protection.m_nCutoffHour = 0;
        config.protection.m_nCutoffMin = 1;
        config.protection.m_dUvpHard = 10.5;
        config.monitor.File = 1;
        // The load runs for the first 10 s after t0, then goes idle with bit 0x0200 set. run()
        // resets t0, so each later run restarts that 10 s window.
        duv.poll = [this](SeriesPoll& p) {
            if (clock.monotonicMs() - t0 < 10000) {
                p.loop = p.step = p.sequence = QStringLiteral("1");
                return int(SeriesRunRole::PollRunning);
            }
            p.alarmBits = 0x0200;
            return int(SeriesRunRole::PollIdle);
        };
        make(MachineKind::Duv4w, duv);
    }
    FakeSeriesRole duv;
};

TEST_F(Duv4wRest, ABatteryRunRestsUntilItsCutoffThenEnds)
{
    // Opening alone already shows battery mode and the rest line, with 10.5 V formatted as 10.500
    // and 60 s as 0:01.
    controller->open();
    EXPECT_TRUE(controller->batteryMode());
    EXPECT_EQ(controller->cutoffSeconds(), 60);
    EXPECT_TRUE(listener.view.restVisible);
    EXPECT_EQ(listener.view.restEnd, QStringLiteral("終止電圧:10.500[V] 0:01[h:min]"));
    run(programOf({100.0}));
    timers.advanceMs(10000);
    EXPECT_EQ(controller->state(), RunState::Resting);
    EXPECT_EQ(listener.view.status, QStringLiteral("休止中"));
    // Entering the rest sends the protection clear and then the program stop, in that order, and
    // nothing else.
    EXPECT_EQ(linesSent(), (QStringList{"OUTP:PROT:CLE", "PROG:STAT STOP"}));
    EXPECT_EQ(listener.view.loop, QStringLiteral("1")); // the counters of the poll before
    const int samples = duv.samples;
    timers.advanceMs(30000);
    EXPECT_EQ(controller->state(), RunState::Resting);
    // The rest counts from the program stop 100 ms after the 10 s switch, so 40 s after the start
    // it shows 40 − 10.1 = 29.9 s, shown as 0:00:29.
    EXPECT_EQ(listener.view.rest, QStringLiteral("0:00:29")); // from the program's stop, 100 ms in
    // Sampling continues through the rest: more than 50 new samples in 30 s.
    EXPECT_GT(duv.samples, samples + 50);                     // sampling and records go on
    // During the rest the close question answers false.
    EXPECT_FALSE(controller->confirmClose());
    ASSERT_TRUE(runToEnd(40000));
    EXPECT_EQ(controller->endCode(), EndFinished);
    EXPECT_EQ(listener.view.status, QStringLiteral("終了"));
    // The end comes at the first poll past the 60 s cutoff, so the rest shows 0:01:01.
    EXPECT_EQ(listener.view.rest, QStringLiteral("0:01:01")); // the first poll past the cutoff
    EXPECT_TRUE(duv.calls.contains(QStringLiteral("close")));
}

TEST_F(Duv4wRest, StopDuringTheRestStopsAndAFailedStopCommandEndsAsAnError)
{
    run(programOf({100.0}));
    // 12 s is past the 10 s switch, so the run is resting.
    timers.advanceMs(12000);
    ASSERT_EQ(controller->state(), RunState::Resting);
    controller->stop();
    EXPECT_EQ(listener.view.status, QStringLiteral("中止"));
    EXPECT_EQ(controller->endCode(), EndStopped);

    // The program stop of the rest refused: the rest runs, then the error.
    controller.reset();
    sent.clear();
    make(MachineKind::Duv4w, duv);
    // Only the program stop is refused. The rest still runs to its cutoff and then ends as an
    // error, and the 70 s limit covers the 60 s cutoff.
    sendOk = [](const QString& l) { return l != u"PROG:STAT STOP"; };
    run(programOf({100.0}));
    timers.advanceMs(12000);
    EXPECT_EQ(controller->state(), RunState::Resting);
    ASSERT_TRUE(runToEnd(70000));
    EXPECT_EQ(listener.view.status, QStringLiteral("エラー"));

    // The protection clear refused: no rest, the under-voltage end.
    controller.reset();
    sent.clear();
    make(MachineKind::Duv4w, duv);
    // Every line is refused, so the first one, the protection clear, fails. No rest begins and the
    // run ends as UVP.
    sendOk = [](const QString&) { return false; };
    run(programOf({100.0}));
    timers.advanceMs(12000);
    EXPECT_EQ(controller->state(), RunState::Ended);
    EXPECT_EQ(listener.view.status, QStringLiteral("UVP"));
}

// --------------------------------------------------------- the Lom's steps

class LomSteps : public SeriesRunTest {
protected:
    LomSteps()
    {
        // Current and voltage monitoring are off for the step tests. The failed-send test turns
        // them on and rebuilds the controller.
        config.monitor.Curr = 0;
        config.monitor.Volt = 0;
        // The Lom polls running with its lamp on, so only the step table can end the run.
        lom.poll = [](QString&, QString&, QString&, int& lamp) {
            lamp = 1;
            return int(RunRole::RunStateRunning);
        };
        make(MachineKind::Lom, lom);
    }
    FakeRunRole lom;
};

TEST_F(LomSteps, ARampRisesTickByTickAndEndsWithTheStepsValue)
{
    // Step 1 holds 5 V for 2 s. Step 2 ramps to 10 V over 10 s, which is 20 ticks of 500 ms at (10
    // − 5) / 20 = 0.25 V a tick.
    run(lomRun(lomRows({{"5.000", 2.0, "0", "1"}, {"10.000", 10.0, "1", "1"}})));
    ASSERT_TRUE(runToEnd(20000));
    QStringList ramp;
    for (const Sent& s : sent) {
        // Lines after 2 s only, so the step's own VSET 5.000 at exactly 2000 ms is checked
        // separately.
        if (s.ms > 2000) {
            ramp << s.line;
        }
    }
    // The ramp starts from the step before it (sent as its cell), then one
    // value each 500 ms, and the last step's exact value at its end.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].line, QStringLiteral("VSET 5.000"));
    EXPECT_EQ(sent[0].ms, 2000);
    QStringList expected;
    // The ticks at 2.5 s to 11.5 s send 5.25 up to 9.75 with two decimals. The end of the step at
    // 12 s then sends VSET 10.00.
    for (int i = 1; i < 20; ++i) {
        expected << num::sprintf("VSET %.2f", 5.0 + 0.25 * i);
    }
    expected << QStringLiteral("VSET 10.00");
    EXPECT_EQ(ramp, expected);
    // The run ends at 12 s, the sum of the two step times.
    EXPECT_EQ(clock.monotonicMs() - t0, 12000);
    EXPECT_EQ(listener.view.status, QStringLiteral("終了"));
    EXPECT_EQ(listener.view.loop, QStringLiteral("1"));
    EXPECT_EQ(listener.view.step, QStringLiteral("2"));
    EXPECT_TRUE(lom.calls.contains(QStringLiteral("stop")));
}

TEST_F(LomSteps, MinutesStepWithTheirOwnTick)
{
    // Unit 2 reads the times as minutes, so the steps last 60 s and 90 s and the step timer ticks
    // each 1000 ms.
    run(lomRun(lomRows({{"1.000", 1.0, "0", "1"}, {"2.000", 1.5, "0", "1"}}), 2));
    EXPECT_EQ(timers.interval(RunController::StepTimer), 1000);
    ASSERT_TRUE(runToEnd(200000));
    // The only line is step 2's value at 60 s. The first step sends nothing at 0 s.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ms, 60000);
    EXPECT_EQ(sent[0].line, QStringLiteral("VSET 2.000"));
    EXPECT_EQ(clock.monotonicMs() - t0, 150000); // 90 s after the first step's end
}

TEST_F(LomSteps, ADayOfStepsEndsEachStepWithinOneTickWithoutDrift)
{
    // 8.65 s a pass, 9999 passes: a little over 24 hours.
    const QList<double> times{3.3, 2.9, 2.45};
    // 9999 passes of 3.3 + 2.9 + 2.45 = 8.65 s make 86,491.35 s, well within the 90,000,000 ms
    // limit.
    run(lomRun(lomRows({{"1.000", times[0], "0", "1"}, {"2.000", times[1], "0", "1"}, {"3.000", times[2], "0", "1"}}),
               1, 9999));
    ASSERT_TRUE(runToEnd(90000000));
    const double pass = times[0] + times[1] + times[2];
    // Each pass: step 2 and step 3 at their ends, then the new pass.
    ASSERT_EQ(sent.size(), 9998u * 4 + 2);
    double worst = 0.0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const std::size_t passIndex = i / 4;
        const std::size_t k = i % 4;
        // The expected end is counted from the start of the run, not from the last line. For
        // example index 5 is pass 1, k 1, at 8.65 + 3.3 + 2.9 = 14.85 s.
        const double end = passIndex * pass + (k == 0 ? times[0] : k == 1 ? times[0] + times[1] : pass);
        const QString expected = k == 0 ? "VSET 2.000" : k == 1 ? "VSET 3.000" : k == 2 ? "OUT 1" : "VSET 1.000";
        ASSERT_EQ(sent[i].line, expected) << i;
        const double lag = double(sent[i].ms) / 1000.0 - end;
        ASSERT_GE(lag, -1e-6) << i;
        // Every line comes within one 500 ms tick after its exact end, however many passes came
        // before, so the error never accumulates.
        ASSERT_LT(lag, 0.5) << i;
        worst = std::max(worst, lag);
    }
    const double runEnd = 9999 * pass;
    EXPECT_GE(double(clock.monotonicMs() - t0) / 1000.0, runEnd - 1e-6);
    EXPECT_LT(double(clock.monotonicMs() - t0) / 1000.0, runEnd + 0.5);
    EXPECT_EQ(listener.view.loop, QStringLiteral("9999"));
}

TEST_F(LomSteps, OutputOffStepsAndNewPassesSendWhatTheSequenceSays)
{
    // CC: a ramp first, a step with the output off, a step; twice.
    run(lomRun(lomRows({{"2.000", 2.0, "1", "1"}, {"4.000", 2.0, "1", "0"}, {"3.000", 1.0, "0", "1"}}), 1, 2, 1));
    ASSERT_TRUE(runToEnd(20000));
    QStringList steps;
    for (const Sent& s : sent) {
        // Keeps only the lines sent at exactly 2, 4 and 5 s, where the steps change.
        if (s.ms % 1000 == 0 && (s.ms == 2000 || s.ms == 4000 || s.ms == 5000)) {
            steps << s.line;
        }
    }
    // At 2 s the output goes off and the ramp holds its start: no ramp
    // values while off; at 4 s it comes back; at 5 s the new pass starts
    // its ramp from zero.
    EXPECT_EQ(steps, (QStringList{"OUT 0", "ISET 2.000", "OUT 1", "ISET 3.000", "OUT 1", "ISET 0"}));
    // Nothing at all is sent strictly between 2 s and 4 s, so no ramp ticks run while the output
    // is off.
    for (const Sent& s : sent) {
        EXPECT_FALSE(s.ms > 2000 && s.ms < 4000) << s.line.toStdString() << " at " << s.ms;
    }
    EXPECT_EQ(listener.view.loop, QStringLiteral("2"));
}

TEST_F(LomSteps, AHalfSecondRampTakesItsValueAtOnce)
{
    // The 0.5 s ramp of step 2 has a single tick, so its 6 V is sent in full at its start, at 1 s.
    run(lomRun(lomRows({{"1.000", 1.0, "0", "1"}, {"6.000", 0.5, "1", "1"}, {"2.000", 1.0, "0", "1"}})));
    ASSERT_TRUE(runToEnd(10000));
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].line, QStringLiteral("VSET 6.000"));
    EXPECT_EQ(sent[0].ms, 1000);
}

TEST_F(LomSteps, AFailedSendEndsTheStepsAndTheRunOnce)
{
    // Monitoring is turned on and the controller rebuilt, then every line is refused.
    config.monitor.Curr = config.monitor.Volt = 1;
    controller.reset();
    make(MachineKind::Lom, lom);
    sendOk = [](const QString&) { return false; };
    run(lomRun(lomRows({{"1.000", 1.0, "0", "1"}, {"2.000", 5.0, "0", "1"}})));
    timers.advanceMs(10000);
    EXPECT_EQ(controller->state(), RunState::Ended);
    EXPECT_EQ(controller->endCode(), EndCommError);
    EXPECT_EQ(listener.view.status, QStringLiteral("エラー"));
    EXPECT_EQ(reports, 1);
    // Only the first refused send happens. One report follows, and the step, poll and sample
    // timers are all stopped.
    EXPECT_EQ(sent.size(), 1u);
    for (int id : {RunController::StepTimer, RunController::PollTimer, RunController::SampleTimer}) {
        EXPECT_FALSE(timers.isActive(id)) << id;
    }
    EXPECT_TRUE(lom.calls.contains(QStringLiteral("close")));
}

TEST_F(LomSteps, AnEmptyOrBadSequenceSendsNothing)
{
    // An empty table leaves the controller idle with the no-data message.
    controller->prepare(lomRun(StepTable()));
    controller->open();
    controller->start();
    EXPECT_EQ(controller->state(), RunState::Idle);
    EXPECT_EQ(notifier.last(), QStringLiteral("データがありません。"));
    // A value cell holding a semicolon and a command also leaves it idle. Neither start reaches
    // the role or sends a line.
    controller->prepare(lomRun(lomRows({{"1.000", 1.0, "0", "1"}, {"2;OUT 1", 1.0, "0", "1"}})));
    controller->start();
    EXPECT_EQ(controller->state(), RunState::Idle);
    EXPECT_TRUE(lom.calls.isEmpty());
    EXPECT_TRUE(sent.empty());
}

// ---------------------------------------------------------- Narla phases

TEST_F(SeriesRunTest, NarlaRecordsEachPhaseAndHoldsEveryPhaseToTheLimits)
{
    // Three phases with mode word 4 | 2, for which the view shows range 200 and AC+DC. A soft OVP
    // of 100 V is set.
    phases = 3;
    modeWord = 4 | 2;
    config.monitor.File = 1;
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = 100.0;
    FakeSeriesRole narla;
    // The first readings are comma lists, one value per phase. The view shows the first current
    // value, 1.00.
    narla.firstCurr = QStringLiteral("1.00,1.01,0.99");
    narla.firstVolt = QStringLiteral("99.0,99.1,98.9");
    narla.firstPower = QString();
    int n = 0;
    // The first measure stays under 100 V in every phase. The second one's V phase reads 100.2,
    // which alone trips the limit.
    narla.measure = [&n](QString& c, QString& v, QString&) {
        c = QStringLiteral("2.00,2.01,1.99");
        v = ++n < 2 ? QStringLiteral("99.5,99.6,99.4") : QStringLiteral("99.5,100.2,99.4");
        return 1;
    };
    make(MachineKind::Narla, narla);
    run(programOf({100.0}));
    EXPECT_EQ(listener.view.range, QStringLiteral("200"));
    EXPECT_EQ(listener.view.outputMode, QStringLiteral("AC+DC"));
    EXPECT_EQ(listener.view.curr, QStringLiteral("1.00"));
    timers.advanceMs(1000);
    EXPECT_EQ(controller->endCode(), EndOvp); // the second phase passed the limit
    EXPECT_EQ(listener.view.status, QStringLiteral("OVP"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kYellow);
    EXPECT_TRUE(narla.calls.contains(QStringLiteral("stop")));
    EXPECT_EQ(narla.calls.last(), QStringLiteral("close")); // closed after the limit stop
    timers.advanceMs(100);
    // The record has a column per phase for current, voltage and power, plus the sum. The empty
    // power leaves four empty fields in each row, and the row that tripped the limit is still
    // written.
    EXPECT_EQ(onlyFile(), lines({"時間[s],U[A],V[A],W[A],U[V],V[V],W[V],U[W],V[W],W[W],U+V+W[W]",
                                 "0.000,1.00,1.01,0.99,99.0,99.1,98.9,,,,", "0.500,2.00,2.01,1.99,99.5,99.6,99.4,,,,",
                                 "1.000,2.00,2.01,1.99,99.5,100.2,99.4,,,,"}));
}

TEST_F(SeriesRunTest, NarlasSelfTestAtTheEndTurnsTheEndIntoAnAlarm)
{
    FakeSeriesRole narla;
    narla.poll = [](SeriesPoll&) { return int(SeriesRunRole::PollIdle); };
    // The start clears this leftover alarm through clearSelfTestAlarm.
    selfTest = 1; // left from the run before: the start clears it
    make(MachineKind::Narla, narla);
    run(programOf({100.0}));
    EXPECT_EQ(selfTest, 0);
    // Set again before the idle poll, so the end finds the alarm and shows ALARM on orange instead
    // of the plain end.
    selfTest = 1; // as the self test at the end finds an alarm
    timers.advanceMs(2000);
    EXPECT_EQ(narla.endRuns, 1);
    EXPECT_EQ(listener.view.status, QStringLiteral("ALARM"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kOrange);
}

// -------------------------------------------------------- buttons, close

TEST_F(SeriesRunTest, TheOffButtonSendsTheSeriesOwnOutputOff)
{
    struct Case {
        int kind;
        const char* command;
    };
    // For the legacy roles, a sent off command clears the flag. An InstrumentError result leaves
    // it set.
    for (const Case c :
         {Case{MachineKind::Sov, "OUT OFF"}, Case{MachineKind::Duv3w, "LOAD OFF"}, Case{MachineKind::Kev, "OUT OFF"}}) {
        FakeRunRole role;
        make(c.kind, role);
        controller->open();
        outputOn = 1;
        controller->outputOff();
        EXPECT_EQ(role.calls, QStringList{QStringLiteral("send ") + QString::fromLatin1(c.command)});
        EXPECT_EQ(outputOn, 0);
        role.sendResult = CommandRole::InstrumentError;
        outputOn = 1;
        controller->outputOff();
        EXPECT_EQ(outputOn, 1); // refused: the flag stays
        controller.reset();
    }
    // The series roles send their own off command and clear the flag here without an open() first.
    for (const Case c : {Case{MachineKind::Narla, "OUT OFF"}, Case{MachineKind::Zok, "OUTP OFF"}}) {
        FakeSeriesRole role;
        make(c.kind, role);
        outputOn = 1;
        controller->outputOff();
        EXPECT_EQ(role.calls, QStringList{QStringLiteral("send ") + QString::fromLatin1(c.command)});
        EXPECT_EQ(outputOn, 0);
        controller.reset();
    }
    FakeSeriesRole duv;
    make(MachineKind::Duv4w, duv);
    controller->open();
    EXPECT_FALSE(listener.view.outOffVisible); // the Duv4w has neither the check box nor the button
}

TEST_F(SeriesRunTest, ClosingAsksWhileTheOutputIsOnAfterAnyEnd)
{
    // A Kev run stopped by its OVP limit with the output left on: asked
    // (the Mox closes without asking after such an end).
    FakeRunRole kev;
    // Current and voltage monitoring with a soft OVP of 2 V. The ASSERT below shows the run ends
    // by that limit within 1 s.
    config.monitor.Curr = config.monitor.Volt = 1;
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = 2.0;
    make(MachineKind::Kev, kev);
    run(programOf({100.0}));
    timers.advanceMs(1000);
    ASSERT_EQ(controller->endCode(), EndOvp);
    outputOn = 1;
    // With the output on, the question is asked and the scripted No makes confirmClose return
    // false.
    notifier.script({MessageAnswer::No});
    EXPECT_FALSE(controller->confirmClose());
    EXPECT_EQ(notifier.last(), QStringLiteral("出力ＯＮですが、よろしいですか。"));
    outputOn = 0;
    EXPECT_TRUE(controller->confirmClose());
    controller.reset();

    FakeSeriesRole duv;
    make(MachineKind::Duv4w, duv);
    controller->open();
    outputOn = 1;
    // The Duv4w asks with its own load wording, and the scripted Yes lets it close.
    notifier.script({MessageAnswer::Yes});
    EXPECT_TRUE(controller->confirmClose());
    EXPECT_EQ(notifier.last(), QStringLiteral("ロードＯＮですが、よろしいですか。"));
}

TEST_F(SeriesRunTest, AnAlarmEndOffersTheSeriesClear)
{
    // Sov: an OCP from the status word offers "アラーム解除", which sends RESET.
    FakeRunRole sov;
    // Result 3 with status alarm 3 is the Sov's OCP end. The clear button shows text 298 in place
    // of the off button.
    sov.poll = [](QString&, QString&, QString&, int&) { return 3; };
    sov.pollAlarm = 3;
    make(MachineKind::Sov, sov);
    run(programOf({100.0}));
    timers.advanceMs(2000);
    EXPECT_TRUE(listener.view.protectionClearVisible);
    EXPECT_EQ(listener.view.protectionClearText, 298);
    EXPECT_FALSE(listener.view.outOffVisible);
    // Clearing sends RESET and swaps the buttons back.
    controller->clearProtection();
    EXPECT_TRUE(sov.calls.contains(QStringLiteral("send RESET")));
    EXPECT_FALSE(listener.view.protectionClearVisible);
    EXPECT_TRUE(listener.view.outOffVisible);
    controller.reset();

    // Duv4w: the load's alarm bits and input; the clear sends three commands
    // and keeps its button; a refused last one changes nothing of that.
    FakeSeriesRole duv;
    // The idle poll carries bit 0x0002 and an input that is on, which ends as OCP with the flag
    // set to 1.
    duv.poll = [](SeriesPoll& p) {
        p.alarmBits = 0x0002;
        p.outputState = 1;
        return int(SeriesRunRole::PollIdle);
    };
    // The off command is given result 0. The flag and the alarm bits are still cleared, and the
    // clear button stays.
    duv.results[QStringLiteral("OUTP OFF")] = 0;
    make(MachineKind::Duv4w, duv);
    run(programOf({100.0}));
    timers.advanceMs(2000);
    EXPECT_EQ(listener.view.status, QStringLiteral("OCP"));
    EXPECT_TRUE(listener.view.protectionClearVisible);
    EXPECT_EQ(outputOn, 1);
    duv.calls.clear();
    controller->clearProtection();
    EXPECT_EQ(duv.calls, (QStringList{"send OUTP:PROT:CLE", "send PROG:STAT STOP", "send OUTP OFF"}));
    EXPECT_EQ(outputOn, 0);
    EXPECT_EQ(controller->alarmBits(), 0);
    EXPECT_TRUE(listener.view.protectionClearVisible);
    // Each start hands the load what the run before left latched.
    controller->start();
    EXPECT_EQ(duv.clearedWith, 0);
    timers.advanceMs(2000);
    controller->start();
    EXPECT_EQ(duv.clearedWith, 0x0002);
}

TEST_F(SeriesRunTest, AStoppedLoadIsAskedForItsInput)
{
    FakeSeriesRole duv;
    // The load answers 1 to the input query, so the flag is set back to on after the stop.
    duv.replies[QStringLiteral("OUTP?")] = QStringLiteral("1");
    config.monitor.File = 1;
    make(MachineKind::Duv4w, duv);
    run(programOf({100.0}));
    timers.advanceMs(1000);
    duv.calls.clear();
    const std::int64_t before = clock.monotonicMs();
    controller->stop();
    // The stop calls stop and close on the role, then asks for the input, in that order.
    EXPECT_EQ(duv.calls, (QStringList{"stop", "close", "send OUTP?"}));
    // The stop waits 700 ms in all: the stop sample's 500 ms, then 200 ms more.
    EXPECT_EQ(clock.monotonicMs() - before, 700); // the stop sample's 500 ms, then 200 ms
    EXPECT_EQ(listener.view.status, QStringLiteral("中止"));
    EXPECT_TRUE(listener.view.protectionClearVisible);
    EXPECT_EQ(outputOn, 1);
}

TEST_F(SeriesRunTest, ALostZokLeavesProgramEditingBeforeTheLinkCloses)
{
    FakeSeriesRole zok;
    // Each measure fails, so the first sample within 500 ms loses the Zok.
    zok.measure = [](QString&, QString&, QString&) { return 0; };
    config.monitor.File = 1;
    make(MachineKind::Zok, zok);
    run(programOf({100.0}));
    timers.advanceMs(500);
    EXPECT_EQ(listener.view.status, QStringLiteral("エラー"));
    // The last two calls are ending the program run, then closing the link.
    EXPECT_EQ(zok.calls.mid(zok.calls.size() - 2), (QStringList{"end run", "close"}));
}

} // namespace
} // namespace ivra::test
