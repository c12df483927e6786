// The run's samples into the monitor graph: the axes widen as the Parts of a
// run need them, and a day-long run at the shortest interval keeps its memory
// once the graph holds its point count, with every sample in the file.
#include "run/MonitorGraphFeed.h"

#include "FakeRunRole.h"
#include "GraphScope.h"
#include "RunFixture.h"
#include "charts/MonGraph.h"

#include <gtest/gtest.h>

#include <iostream>
#include <malloc.h>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ivra::test {
namespace {

// Heap bytes in use now.
double heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
#endif
}

class GraphFeedTest : public ::testing::Test, protected GraphScope {
protected:
    GraphFeedTest()
    {
        graph = std::make_unique<MonGraph>();
        graph->SetSampledTraces(1, 1, 0);
        graph->LoadSettings({0, 0, 600, 400}, 0);
        feed = std::make_unique<MonitorGraphFeed>(*graph);
    }
    RunSample sample(double t, double curr, double volt, int index = 1)
    {
        RunSample s;
        s.index = index;
        s.values = {curr, volt, 0.0};
        s.graphTime = t;
        s.elapsedMs = static_cast<std::int64_t>(t * 1000);
        return s;
    }

    std::unique_ptr<MonGraph> graph;
    std::unique_ptr<MonitorGraphFeed> feed;
};

TEST_F(GraphFeedTest, TimeAxisInEachMode)
{
    struct Case {
        const char* name;
        int rollMode, scroll, autoSet;
        std::vector<double> times;
        double min, max;
    };
    const Case cases[] = {
        {"roll: 2 units each time a sample passes the end", 0, 0, 1, {10.4, 12.3}, 4.0, 14.0},
        {"roll: a sample far past the end is shown", 0, 0, 1, {25.0}, 16.0, 26.0},
        {"normal: stretched by MonAutoSet", 1, 0, 1, {10.5}, 0.0, 15.0},
        {"normal without the auto-set flag: tidy limit", 1, 0, 0, {10.5}, 0.0, 21.0},
        {"normal: scrolling window", 1, 1, 1, {10.5}, 2.0, 14.0},
        {"inside the axis: nothing moves", 0, 0, 1, {9.9}, 0.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph->settings.RollMode = c.rollMode;
        graph->settings.Scroll = c.scroll;
        graph->settings.MonTimeScale = 8.0;
        graph->settings.MonTimeMax = 10.0;
        graph->autoSet = c.autoSet;
        feed->clear();
        feed->takeRepaint();
        int index = 0;
        for (double t : c.times) {
            feed->add(sample(t, 0.5, 1.0, index++));
        }
        EXPECT_DOUBLE_EQ(graph->layer.timeMin, c.min);
        EXPECT_DOUBLE_EQ(graph->layer.timeMax, c.max);
        EXPECT_EQ(feed->takeRepaint(), c.max != 10.0);
        EXPECT_EQ(graph->layer.traces[TraceCurrent].size(), int(c.times.size()));
    }
}

TEST_F(GraphFeedTest, ValueRangesWidenToTidyLimits)
{
    graph->settings.AutoVolt2 = 1;
    graph->layer.SetTraceRange(TraceVoltage, -1.0, 8.0);
    feed->add(sample(1.0, 0.5, -3.2, 0));
    EXPECT_DOUBLE_EQ(graph->layer.valueMin[TraceVoltage], -5.0); // 3.2 rounded up to 4, plus 1
    EXPECT_EQ(graph->layer.valueMinTexts[TraceVoltage], QStringLiteral("-5.000"));
    EXPECT_TRUE(graph->layer.minCaption.contains(QStringLiteral("-5.000[V]")));
    feed->add(sample(2.0, 12.0, 8.0, 1));
    EXPECT_DOUBLE_EQ(graph->layer.valueMax[TraceCurrent], 21.0); // 12 rounded up to 20, plus 1
    EXPECT_DOUBLE_EQ(graph->layer.valueMax[TraceVoltage], 9.0);  // reached exactly: widened
    // The start sample leaves the time axis alone.
    graph->layer.SetTimeRange(0.0, 1.0);
    RunSample start = sample(5.0, 0.1, 0.1, 0);
    start.atStart = true;
    feed->add(start);
    EXPECT_DOUBLE_EQ(graph->layer.timeMax, 1.0);
    EXPECT_DOUBLE_EQ(graph->layer.traces[TraceCurrent].newest().endTime, 0.0);
}

// Hands the samples to the graph and keeps nothing of its own.
class GraphListener final : public RunListener {
public:
    explicit GraphListener(MonitorGraphFeed& feed) : m_feed(feed) {}
    void tracesCleared() override { m_feed.clear(); }
    void sampleTaken(const RunSample& s) override { m_feed.add(s); }

private:
    MonitorGraphFeed& m_feed;
};

TEST_F(GraphFeedTest, ADayAtTheShortestIntervalKeepsItsMemoryAndEveryRecord)
{
    FakeClock clock;
    ScopedClock scoped{&clock};
    FakeTimers timers{clock};
    RecordingNotifier notifier;
    QTemporaryDir files;
    QTemporaryDir holding;
    FakeRunRole role;
    role.keepCalls = false;
    GraphListener listener(*feed);
    config.monitor.Folder = files.path();
    config.monitor.MonitorTime = 500;
    config.monitor.FileMem = 0; // buffered: the records wait on disk, not in memory
    graph->SetMaxCount(10000);
    RunController controller{RunDevice{role, role, role.closeLink()}, config, timers, listener};
    controller.setHoldingFolder(holding.path());
    controller.prepare(programOf({1.0}, 1, 1));
    controller.open();
    controller.start();
    ASSERT_EQ(controller.state(), RunState::Running);

    timers.advanceMs(2LL * 10000 * 500); // twice the point count
    ASSERT_EQ(graph->layer.traces[TraceCurrent].size(), 10000);
    const double settled = heapInUse();
    const std::int64_t day = 24LL * 3600 * 1000;
    double highest = settled;
    while (clock.monotonicMs() < day) {
        timers.advanceMs(std::min<std::int64_t>(3600 * 1000, day - clock.monotonicMs()));
        highest = std::max(highest, heapInUse());
    }
    controller.stop();
    timers.advanceMs(100);
    ASSERT_EQ(controller.state(), RunState::Ended);
    EXPECT_EQ(role.samples, 172800 + 1); // every 500 ms for a day, and the stop sample
    EXPECT_EQ(graph->layer.traces[TraceCurrent].size(), 10000);
    EXPECT_EQ(graph->layer.traces[TraceVoltage].size(), 10000);
    // Flat: what the day added after the graph was full is far below one byte
    // per sample (a record kept in memory would take dozens).
    EXPECT_LT(highest - settled, 150000.0) << "settled " << settled << " highest " << highest;
    std::cout << "heap after the graph was full " << settled << ", highest later " << highest << "\n";
    const QStringList saved = filesIn(files.path());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(fileBytes(files.filePath(saved[0])).count('\n'), 1 + 1 + role.samples);
}

} // namespace
} // namespace ivra::test
