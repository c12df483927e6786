// The continuous runner against the simulated Narla: its worker thread
// writes, starts and polls each listed sequence while this thread (the
// dialog's, here without widgets) takes the monitor samples through the
// frame's driver and shows the worker's messages. What the instrument heard,
// the judgements, the result file and the monitor files are checked, and the
// ends a run can take: the link dropped, a stop, a failed sample, a sequence
// refused before it is written, the runner destroyed while it runs.
// Built for ThreadSanitizer too (the tsan preset).
#include "run/ContinuousRunner.h"

#include "ContinuousFixture.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/DialectRegistry.h"
#include "instrument-sim/NarlaDialect.h"
#include "instrument/narla/CNarla.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/FakeClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace ivra::test {
namespace {

// The test's clock as the program sees it, which notes each wait among the
// lines the instrument is sent: the order of waits and lines of a run.
class TimedClock final : public Clock {
public:
    explicit TimedClock(FakeClock& clock) : m_clock(clock) {}
    QDateTime now() const override { return m_clock.now(); }
    std::int64_t monotonicMs() const override { return m_clock.monotonicMs(); }
    void sleepMs(int ms) override
    {
        note(num::sprintf("%d ms", ms));
        m_clock.sleepMs(ms);
    }
    void note(const QString& event)
    {
        std::lock_guard guard(m_mutex);
        m_events << event;
    }
    QStringList events() const
    {
        std::lock_guard guard(m_mutex);
        return m_events;
    }
    void clear()
    {
        std::lock_guard guard(m_mutex);
        m_events.clear();
    }

private:
    FakeClock& m_clock;
    mutable std::mutex m_mutex;
    QStringList m_events;
};

class ContinuousRunnerTest : public ::testing::Test {
protected:
    // The runner lives on this thread: its signals arrive here, queued.
    void SetUp() override
    {
        sim::SimulatorOptions o = sim::optionsFor(QStringLiteral("narla"));
        o.clock = &clock;
        session.start(o);
        settings.monitor.Curr = 1;
        settings.monitor.Volt = 1;
        settings.monitor.Power = 1;
        settings.monitor.File = 1;
        settings.monitor.MonStart = 1;
        settings.monitor.MonEnd = 1;
        settings.monitor.Txt = 0;
        settings.monitor.Ext = QStringLiteral("txt");
        settings.monitor.Folder = m_dir.filePath(QStringLiteral("monitor"));
        ASSERT_TRUE(QDir().mkpath(settings.monitor.Folder));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("results"))));
        // The banks' waveforms: w1's file is there, w2's is not.
        settings.environment.WaveFolder = m_dir.filePath(QStringLiteral("waves"));
        ASSERT_TRUE(QDir().mkpath(settings.environment.WaveFolder));
        ASSERT_TRUE(text::writeLines(settings.environment.WaveFolder + QStringLiteral("/w1.arb"), {"0\t50"}).ok);
        link.listen([this](const QString& line) { timed.note(line); });

        QObject::connect(&runner, &ContinuousRunner::rowStateChanged, &runner,
                         [this](int row, const QString& state) { rowStates << num::sprintf("%d:", row + 1) + state; });
        QObject::connect(&runner, &ContinuousRunner::statusChanged, &runner,
                         [this](ContinuousRunner::Status, const QString& text) { statuses << text; });
        QObject::connect(&runner, &ContinuousRunner::elapsedChanged, &runner,
                         [this](const QString& elapsed, const QString&) { elapsed_ << elapsed; });
        QObject::connect(&runner, &ContinuousRunner::sequenceStarted, &runner,
                         [this](qint64, int ms) { sampling = ms > 0; });
        QObject::connect(&runner, &ContinuousRunner::sequenceEnded, &runner, [this] { sampling = false; });
        QObject::connect(&runner, &ContinuousRunner::samplingStopped, &runner, [this] { sampling = false; });
        QObject::connect(&runner, &ContinuousRunner::finished, &runner, [this](ContinuousRunner::End end) {
            ended = true;
            endedWith = end;
        });
    }
    void TearDown() override
    {
        runner.stopAndWait();
        session.stop();
    }

    QString sequence(const QString& name, const QStringList& lines)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(text::writeLines(path, lines).ok);
        return path;
    }
    ContinuousRunOptions options(const QList<SeqListEntry>& entries)
    {
        ContinuousRunOptions o;
        o.entries = entries;
        o.waveNames = QStringList{str(400), QStringLiteral("w1"), QStringLiteral("w2")};
        o.settings = settings;
        o.resultFile = true;
        o.resultFolder = m_dir.filePath(QStringLiteral("results"));
        o.listPath = QStringLiteral("/lists/three.seq");
        o.holdingFolder = m_dir.filePath(QStringLiteral("holding"));
        return o;
    }
    // Runs the list as the dialog does: the special mode, the worker, and
    // on this thread the samples while a sequence runs; until the end.
    ContinuousRunner::End run(const ContinuousRunOptions& o, const std::function<void()>& duringRun = {})
    {
        EXPECT_EQ(own.EnterSpecialMode(), 1);
        session.clearTranscript();
        ended = false;
        EXPECT_TRUE(runner.start(o));
        QElapsedTimer timer;
        timer.start();
        while (!ended && timer.elapsed() < 60000) {
            QCoreApplication::processEvents();
            if (sampling) {
                runner.takeSample();
                ++samples;
            }
            if (duringRun) {
                duringRun();
            }
        }
        EXPECT_TRUE(ended) << "the run did not end";
        EXPECT_FALSE(runner.isRunning());
        return endedWith;
    }
    // The worker's lines as the instrument heard them: the samples' queries
    // left out and every run of polls folded into one.
    QStringList workerLines() const
    {
        QStringList out;
        for (const QString& line : session.received()) {
            if (line == u"IOUT?" || line == u"VOUT?" || line == u"WATT?") {
                continue;
            }
            if (line == u"SELFTEST?" && out.size() >= 2 && out.last() == u"RUNNING?" &&
                out.at(out.size() - 2) == u"SELFTEST?") {
                out.removeLast(); // RUNNING?, SELFTEST?, RUNNING?, SELFTEST? ... as one poll
                continue;
            }
            out << line;
        }
        return out;
    }
    QStringList files(const QString& folder) const
    {
        return QDir(m_dir.filePath(folder)).entryList(QDir::Files, QDir::Name);
    }
    QStringList lines(const QString& folder, const QString& name) const
    {
        return text::readLines(QDir(m_dir.filePath(folder)).filePath(name)).lines;
    }

    QTemporaryDir m_dir;
    FakeClock clock;
    TimedClock timed{clock};
    ScopedClock scoped{&timed};
    ThisThreadNotifier notifier;
    SimSession session;
    WatchedLink link{session.wire};
    CNarla frame{link};
    CNarla own{link};
    ConfigSettings settings;
    ContinuousRunner runner{own, frame};
    QStringList rowStates, statuses, elapsed_;
    bool sampling = false;
    bool ended = false;
    int samples = 0;
    ContinuousRunner::End endedWith = ContinuousRunner::End::Error;
};

// A write of a sequence as the instrument hears it (the output is off and
// the instrument has one phase: the mode command comes before the steps).
QStringList writeOf(const QString& mode, const QStringList& steps)
{
    QStringList w{"CLR", "OUT?", mode};
    w << steps;
    w << "SEQSTART 0" << num::sprintf("SEQEND %d", int(steps.size()) - 1) << "SEQLOOP 1"
      << "ERR?";
    return w;
}
// Its run: the start, the polls while it runs (folded into one), the poll
// that finds it ended (the output switched off), and the self tests of the
// poll and of the judgement.
QStringList runOf(bool polledWhileRunning)
{
    QStringList r{"SEQRUN", "ERR?"};
    if (polledWhileRunning) {
        r << "RUNNING?"
          << "SELFTEST?";
    }
    return r << "RUNNING?"
             << "OUT OFF"
             << "SELFTEST?"
             << "SELFTEST?";
}

TEST_F(ContinuousRunnerTest, ThreeSequencesRunInOrderWithJudgementsResultAndMonitorFiles)
{
    // Steps of one second (never sent as 1000 s), of 1500 ms, and a DC one.
    const QString a = sequence("a.ivx", {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1", "80\t2\t0\t60\t0\t0\t1\tw1"});
    const QString b = sequence("b.ivx", {"AC\tN\tms", "50\t1500\t0\t50\t0\t0\t1", "60\t500\t0\t50\t0\t0\t1"});
    const QString c = sequence("c.ivx", {"DC\tN\ts", "10\t1\t0\t50\t0\t0\t1", "20\t1\t0\t50\t0\t0\t1"});
    // The third sequence ends with the instrument's alarm (raised before its
    // first poll; the first has two polls, the second one): its judgement is
    // then the entry's own.
    link.when("RUNNING?", 4, [this] {
        session.simulator().withDialect<sim::NarlaDialect>([](sim::NarlaDialect& d) { d.raiseAlarm(1); });
    });
    const auto end = run(options({{a, "a.ivx", "OK", 1}, {b, "b.ivx", "NG", 2}, {c, "c.ivx", "NG", 3}}));
    EXPECT_EQ(end, ContinuousRunner::End::Done);
    EXPECT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join(u'\n').toStdString();

    QStringList want;
    want << writeOf("ACDC 0", {"SEDIT 0,0,50.000,0,100.000,0,0,1.0000,0,0,0,0,0,1",
                               "SEDIT 1,0,60.000,0,80.000,0,0,2.0000,1,0,0,0,0,1"})
         << runOf(true); // 3 s: one poll while it runs
    want << writeOf("ACDC 0", {"SEDIT 0,0,50.000,0,50.000,0,0,1.500,0,0,0,0,0,1",
                               "SEDIT 1,0,50.000,0,60.000,0,0,0.500,0,0,0,0,0,1"})
         << runOf(false); // 2 s: ended at the first poll
    // The alarm stopped the run: the poll's self test finds it and clears it.
    want << writeOf("ACDC 1", {"SEDIT 0,0,50.00,0,0,0,0,1.0000,0,0,10.000,0,0,1",
                               "SEDIT 1,0,50.00,0,0,0,0,1.0000,0,0,20.000,0,0,1"})
         << QStringList{"SEQRUN", "ERR?", "RUNNING?", "OUT OFF", "SELFTEST?", "ALMCLR", "SELFTEST?"};
    EXPECT_EQ(workerLines(), want);

    EXPECT_EQ(rowStates, (QStringList{"1:実行中", "1:NG", "2:実行中", "2:OK", "3:実行中", "3:NG"}));
    EXPECT_EQ(statuses.last(), "NG") << "the last entry's judgement, as the alarm ended it";

    // The result file: its header with the list, one line per sequence.
    const QStringList results = files(QStringLiteral("results"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].startsWith(QStringLiteral("Seq_26年01月01日09時0"))) << results[0].toStdString();
    EXPECT_EQ(
        lines(QStringLiteral("results"), results[0]),
        (QStringList{"連続シーケンスデータファイル\t/lists/three.seq", "1\tNG\t" + a, "2\tOK\t" + b, "3\tNG\t" + c}));

    // One monitor file per sequence, named by its mode, from the first
    // sample to the last, every record whole.
    const QStringList monitors = files(QStringLiteral("monitor"));
    ASSERT_EQ(monitors.size(), 3) << monitors.join(u' ').toStdString();
    EXPECT_EQ(QStringList({monitors[0].left(3), monitors[1].left(3), monitors[2].left(3)}),
              (QStringList{"AC_", "AC_", "DC_"}));
    static const QRegularExpression record(QStringLiteral("^[0-9]+\\.[0-9]{3}\t[-0-9.,]+\t[-0-9.,]+\t[-0-9.,]+$"));
    for (const QString& name : monitors) {
        SCOPED_TRACE(name.toStdString());
        const QStringList m = lines(QStringLiteral("monitor"), name);
        ASSERT_GE(m.size(), 3);
        EXPECT_EQ(m[0], "時間[s]\t電流[A]\t電圧[V]\t電力[W]");
        EXPECT_TRUE(m[1].startsWith(QLatin1String("0.000\t")));
        double last = -1;
        for (int i = 1; i < m.size(); ++i) {
            EXPECT_TRUE(record.match(m[i]).hasMatch()) << m[i].toStdString();
            const double t = num::toDouble(m[i]);
            EXPECT_GE(t, last);
            last = t;
        }
        EXPECT_GE(last, 2.0) << "the end record comes after the run";
    }
    EXPECT_TRUE(files(QStringLiteral("holding")).isEmpty());
}

TEST_F(ContinuousRunnerTest, TheLinkDroppedDuringTheSecondSequenceEndsTheRunThere)
{
    const QString a = sequence("a.ivx", {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    const QString b = sequence("b.ivx", {"AC\tN\ts", "100\t60\t0\t50\t0\t0\t1", "80\t60\t0\t60\t0\t0\t1"});
    link.when("SEQRUN", 2, [this] {
        sim::FaultPlan plan;
        plan.dropOn = {true, "RUNNING?"};
        session.simulator().instrument().setFaults(plan);
    });
    const auto end = run(options({{a, "a.ivx", "OK", 1}, {b, "b.ivx", "OK", 2}, {a, "a.ivx", "OK", 3}}));
    EXPECT_EQ(end, ContinuousRunner::End::Error);
    EXPECT_EQ(rowStates, (QStringList{"1:実行中", "1:NG", "2:実行中", "2:エラー"}));
    EXPECT_EQ(statuses.last(), str(209));
    ASSERT_EQ(notifier.texts.size(), 1) << "the link's own message";
    const QStringList results = files(QStringLiteral("results"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(lines(QStringLiteral("results"), results[0]).mid(1), (QStringList{"1\tNG\t" + a, "2\tエラー\t" + b}));
    // The second sequence's records up to the drop are kept.
    EXPECT_EQ(files(QStringLiteral("monitor")).size(), 2);
    EXPECT_EQ(workerLines().count(QStringLiteral("CLR")), 2) << "the third sequence is not written";
}

TEST_F(ContinuousRunnerTest, StopDuringASequenceStopsItAndWritesWhereItStopped)
{
    const QString a = sequence("a.ivx", {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    const QString b = sequence("b.ivx", {"AC\tN\th", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    bool asked = false;
    const auto end = run(options({{a, "a.ivx", "OK", 1}, {b, "b.ivx", "OK", 2}, {a, "a.ivx", "OK", 3}}), [&] {
        if (!asked && rowStates.contains(QStringLiteral("2:実行中"))) {
            asked = true;
            runner.stop();
        }
    });
    EXPECT_EQ(end, ContinuousRunner::End::Aborted);
    EXPECT_EQ(rowStates, (QStringList{"1:実行中", "1:NG", "2:実行中", "2:中止"}));
    EXPECT_EQ(statuses.last(), str(207));
    const QStringList heard = workerLines();
    ASSERT_GE(heard.size(), 3);
    EXPECT_EQ(heard.mid(heard.size() - 3), (QStringList{"SELFTEST?", "SEQSTOP", "OUT OFF"}));
    const QStringList results = files(QStringLiteral("results"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(lines(QStringLiteral("results"), results[0]).last(), "2\t中止\t" + b);
    EXPECT_TRUE(notifier.texts.isEmpty());
}

TEST_F(ContinuousRunnerTest, AFailedSampleEndsTheRunWithEveryRecordBefore)
{
    settings.monitor.MonStart = 0; // the first sample would be the worker's
    const QString a = sequence("a.ivx", {"AC\tN\th", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    int good = 0;
    const auto end = run(options({{a, "a.ivx", "OK", 1}}), [&] {
        if (samples == 3 && good == 0) {
            good = samples;
            sim::FaultPlan plan;
            plan.garbage = {true, "VOUT?"};
            session.simulator().instrument().setFaults(plan);
        }
    });
    EXPECT_EQ(end, ContinuousRunner::End::Error);
    EXPECT_EQ(rowStates, (QStringList{"1:実行中", "1:エラー"}));
    // The instrument is not left running: stopped and switched off.
    const QStringList heard = workerLines();
    EXPECT_EQ(heard.mid(heard.size() - 2), (QStringList{"SEQSTOP", "OUT OFF"}));
    const QStringList monitors = files(QStringLiteral("monitor"));
    ASSERT_EQ(monitors.size(), 1);
    const QStringList m = lines(QStringLiteral("monitor"), monitors[0]);
    // The header, the three good samples and the end record.
    EXPECT_EQ(m.size(), 1 + 3 + 1) << m.join(u'\n').toStdString();
    const QStringList results = files(QStringLiteral("results"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(lines(QStringLiteral("results"), results[0]).last(), "1\tエラー\t" + a);
}

TEST_F(ContinuousRunnerTest, ARecordLongerThanAnyFixedRecordIsWrittenWhole)
{
    // Three phases, each with many digits: one line of well over 128 bytes.
    const QByteArray phase = "100.00000000000000000000000000000000000000000001";
    const QByteArray reading = phase + "," + phase + "," + phase;
    sim::FaultPlan plan;
    plan.replies = {{"VOUT?", reading}, {"IOUT?", reading}, {"WATT?", reading}};
    session.simulator().instrument().setFaults(plan);
    const QString a = sequence("a.ivx", {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    EXPECT_EQ(run(options({{a, "a.ivx", "OK", 1}})), ContinuousRunner::End::Done);
    const QStringList monitors = files(QStringLiteral("monitor"));
    ASSERT_EQ(monitors.size(), 1);
    const QStringList m = lines(QStringLiteral("monitor"), monitors[0]);
    ASSERT_GE(m.size(), 3);
    const QString whole = QString::fromLatin1(reading);
    EXPECT_EQ(m[1], "0.000\t" + whole + u'\t' + whole + u'\t' + whole);
    EXPECT_GT(m[1].size(), 400);
    EXPECT_EQ(m.last().section(u'\t', 1), whole + u'\t' + whole + u'\t' + whole);
}

TEST_F(ContinuousRunnerTest, RefusedSequencesEndTheRunBeforeTheyAreWritten)
{
    const QString good = sequence("g.ivx", {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    const QString badPath = m_dir.filePath(QStringLiteral("bad.ivx"));
    // A waveform the runner's table lacks (the file changed after the list
    // was read) would run as the sine: asked, and cancelled here.
    const QString unlisted = "[" + badPath + "]:" + str(601) + "1" + str(602) + "w3" + str(603);
    struct Case {
        const char* name;
        QStringList file;
        QStringList messages;
        QString line;
        QList<MessageAnswer> answers;
    };
    const Case cases[] = {
        {"one step", {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1"}, {str(3111)}, str(3119), {}},
        {"no step", {"AC\tN\ts"}, {str(3110)}, str(3118), {}},
        {"unreadable header", {"AC"}, {"1" + str(307)}, str(3117), {}},
        {"a waveform without its file",
         {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1\tw1", "80\t1\t0\t60\t0\t0\t1\tw2"},
         {QDir::toNativeSeparators(settings.environment.WaveFolder + QStringLiteral("/w2.arb")) + u'\n' + str(305)},
         str(3117),
         {}},
        {"a waveform the table lacks",
         {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1\tw3", "80\t1\t0\t60\t0\t0\t1"},
         {unlisted, unlisted},
         str(3117),
         {MessageAnswer::Ok, MessageAnswer::Cancel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.texts.clear();
        rowStates.clear();
        const QString bad = sequence("bad.ivx", c.file);
        notifier.script(c.answers);
        const auto end = run(options({{good, "g.ivx", "OK", 1}, {bad, "bad.ivx", "OK", 2}}));
        EXPECT_EQ(end, ContinuousRunner::End::Error);
        EXPECT_EQ(notifier.texts, c.messages);
        EXPECT_EQ(workerLines().count(QStringLiteral("CLR")), 1) << "nothing of the refused sequence is sent";
        EXPECT_EQ(rowStates, (QStringList{"1:実行中", "1:NG"}));
        const QStringList results = files(QStringLiteral("results"));
        ASSERT_FALSE(results.isEmpty());
        EXPECT_EQ(lines(QStringLiteral("results"), results.last()).last(), c.line);
        for (const QString& r : results) {
            QFile::remove(m_dir.filePath(QStringLiteral("results/") + r));
        }
    }
}

TEST_F(ContinuousRunnerTest, WaitsBetweenSequencesNotAfterTheLastAndStartsAtTheChosenEntry)
{
    const QString a = sequence("a.ivx", {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    ContinuousRunOptions o = options({{a, "a.ivx", "OK", 1}, {a, "a.ivx", "NG", 2}, {a, "a.ivx", "OK", 3}});
    o.startIndex = 1;
    o.waitSeconds = 2;
    o.resultFile = false;
    o.settings.monitor.File = 0;
    EXPECT_EQ(run(o), ContinuousRunner::End::Done);
    EXPECT_EQ(rowStates, (QStringList{"2:実行中", "2:OK", "3:実行中", "3:NG"}));
    const QStringList waits = elapsed_.filter(QRegularExpression(QStringLiteral("秒$")));
    EXPECT_EQ(waits, (QStringList{"0秒", "1秒", "2秒"}));
    EXPECT_EQ(elapsed_.last(), "00:00:0" + elapsed_.last().right(1)) << "the last one shows its run, no wait";
    EXPECT_TRUE(files(QStringLiteral("monitor")).isEmpty());
    EXPECT_TRUE(files(QStringLiteral("results")).isEmpty());
}

TEST_F(ContinuousRunnerTest, TheStartFollowsTheWriteAfterTheWritesPauseTheRunnersAndTheStarts)
{
    // After the write's error query: its own 500 ms, the runner's 500 ms,
    // then (after the start sample's measurement, when one is taken) the
    // start's 100 ms.
    const QString a = sequence("a.ivx", {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    struct Case {
        const char* name;
        int file;
        QStringList fromLoop;
    };
    const Case cases[] = {
        {"no monitor file", 0, {"SEQLOOP 1", "100 ms", "ERR?", "500 ms", "500 ms", "100 ms", "SEQRUN"}},
        {"start sample",
         1,
         {"SEQLOOP 1", "100 ms", "ERR?", "500 ms", "500 ms", "IOUT?", "VOUT?", "WATT?", "100 ms", "SEQRUN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContinuousRunOptions o = options({{a, "a.ivx", "OK", 1}});
        o.settings.monitor.File = c.file;
        timed.clear();
        EXPECT_EQ(run(o), ContinuousRunner::End::Done);
        const QStringList events = timed.events();
        const qsizetype loop = events.indexOf(QStringLiteral("SEQLOOP 1"));
        ASSERT_GE(loop, 0);
        EXPECT_EQ(events.mid(loop, c.fromLoop.size()), c.fromLoop);
    }
}

TEST_F(ContinuousRunnerTest, DestroyedWhileItRunsStopsTheWorkerFirst)
{
    const QString a = sequence("a.ivx", {"AC\tN\th", "100\t1\t0\t50\t0\t0\t1", "80\t1\t0\t60\t0\t0\t1"});
    ASSERT_EQ(own.EnterSpecialMode(), 1);
    {
        ContinuousRunner local(own, frame);
        bool started = false;
        QObject::connect(&local, &ContinuousRunner::sequenceStarted, &local, [&] { started = true; });
        ASSERT_TRUE(local.start(options({{a, "a.ivx", "OK", 1}})));
        QElapsedTimer timer;
        timer.start();
        while (!started && timer.elapsed() < 30000) {
            QCoreApplication::processEvents();
            local.takeSample();
        }
        ASSERT_TRUE(started);
        local.takeSample();
    } // the worker is asked to stop and waited for; its save has ended
    const QStringList heard = workerLines();
    EXPECT_EQ(heard.mid(heard.size() - 2), (QStringList{"SEQSTOP", "OUT OFF"}));
    EXPECT_EQ(files(QStringLiteral("monitor")).size(), 1);
}

TEST(ContinuousRunnerTexts, ElapsedResultAndLength)
{
    EXPECT_EQ(ContinuousRunner::elapsedText(0), "00:00:00");
    EXPECT_EQ(ContinuousRunner::elapsedText(3 * 86400 + 3723), "01:02:03");
    EXPECT_EQ(ContinuousRunner::daysText(3 * 86400 + 3723), "(3日)");
    EXPECT_EQ(ContinuousRunner::resultOf("OK", false), "NG");
    EXPECT_EQ(ContinuousRunner::resultOf("NG", false), "OK");
    EXPECT_EQ(ContinuousRunner::resultOf("ＮＧ", false), "OK");
    EXPECT_EQ(ContinuousRunner::resultOf("OK", true), "OK");
    EXPECT_EQ(ContinuousRunner::resultOf("NG", true), "NG");
    ChainSequence s;
    s.totalTime = 2.5;
    s.Unit = 2;
    EXPECT_EQ(ContinuousRunner::totalSeconds(s), 150);
    s.Unit = 3;
    EXPECT_EQ(ContinuousRunner::totalSeconds(s), 9000);
    s.Unit = 0;
    s.totalTime = 2999;
    EXPECT_EQ(ContinuousRunner::totalSeconds(s), 2);
    s.Unit = 1;
    s.SeqMode = 1;
    EXPECT_EQ(ContinuousRunner::totalSeconds(s), 2);
}

} // namespace
} // namespace ivra::test
