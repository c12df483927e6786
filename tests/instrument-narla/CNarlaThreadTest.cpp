// The continuous runner's operations on a worker thread while the
// user-interface thread exchanges with the same instrument over the same
// link, as the runner's monitor timer and the direct-control dialogs do.
// What each thread sent and read must be, exchange by exchange, what the
// instrument heard and answered: no line of one thread between a query of
// the other and its reply. Messages of the worker reach the user through the
// user-interface thread. Built for ThreadSanitizer too (the tsan preset).
#include "instrument-narla/NarlaRows.h"
#include "instrument-narla/NarlaSimFixture.h"
#include "instrument-sim/NarlaDialect.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/CRs232.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "instrument/narla/CNarla.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ivra::test {
namespace {

// The link as both threads use it: each thread logs its own exchanges
// (numbered in the order they went on the wire), so the two logs can be laid
// over the instrument's transcript afterwards. The numbering is taken inside
// the driver's lock; the logs are never shared while the threads run.
class ExchangeLog final : public DriverLink {
public:
    struct Exchange {
        int order = 0;
        QString line;
        QString reply;
        bool read = false;
    };

    explicit ExchangeLog(DriverLink& link) : m_link(link), m_gui(std::this_thread::get_id()) {}

    bool Open() override { return m_link.Open(); }
    bool Close() override { return m_link.Close(); }
    bool SendLine(const QString& line) override
    {
        own().push_back({m_order.fetch_add(1, std::memory_order_relaxed), line, QString(), false});
        return m_link.SendLine(line);
    }
    bool ReadLine(QString& reply) override
    {
        const bool ok = m_link.ReadLine(reply);
        if (!own().empty()) {
            own().back().reply = reply;
            own().back().read = ok;
        }
        return ok;
    }
    bool ReadBytes(QByteArray& data, int maxLength) override { return m_link.ReadBytes(data, maxLength); }
    bool WriteBytes(const QByteArray& data) override { return m_link.WriteBytes(data); }
    bool WriteBytesPaced(const QByteArray& data) override { return m_link.WriteBytesPaced(data); }
    void ReportError() override { m_link.ReportError(); }

    // Both logs in wire order (after the threads have been joined).
    std::vector<Exchange> merged() const
    {
        std::vector<Exchange> all = m_guiLog;
        all.insert(all.end(), m_workerLog.begin(), m_workerLog.end());
        std::sort(all.begin(), all.end(), [](const Exchange& a, const Exchange& b) { return a.order < b.order; });
        return all;
    }
    int guiExchanges() const { return int(m_guiLog.size()); }
    int workerExchanges() const { return int(m_workerLog.size()); }

private:
    std::vector<Exchange>& own() { return std::this_thread::get_id() == m_gui ? m_guiLog : m_workerLog; }

    DriverLink& m_link;
    std::thread::id m_gui;
    std::atomic<int> m_order{0};
    std::vector<Exchange> m_guiLog;
    std::vector<Exchange> m_workerLog;
};

// Shows messages on the user-interface thread only, as the program's notifier
// does: a call from another thread waits until the user-interface thread has
// shown it (in its loop, showPending).
class GuiThreadNotifier final : public Notifier {
public:
    GuiThreadNotifier() : m_gui(std::this_thread::get_id()) { Notifier::setInstance(this); }
    ~GuiThreadNotifier() override { Notifier::setInstance(nullptr); }
    MessageAnswer show(const QString& text, MessageIcon, MessageButtons, MessageAnswer defaultAnswer) override
    {
        std::unique_lock lock(m_mutex);
        if (std::this_thread::get_id() == m_gui) {
            texts << text;
            return defaultAnswer;
        }
        ++fromWorker;
        m_pending << text;
        m_shown.wait(lock, [this] { return m_pending.isEmpty(); });
        return defaultAnswer;
    }
    // On the user-interface thread: shows what other threads wait to show.
    void showPending()
    {
        std::lock_guard lock(m_mutex);
        texts << m_pending;
        m_pending.clear();
        m_shown.notify_all();
    }
    QStringList texts; // written on the user-interface thread only
    std::atomic<int> fromWorker{0};

private:
    std::thread::id m_gui;
    std::mutex m_mutex;
    std::condition_variable m_shown;
    QStringList m_pending;
};

// The link both drivers share: the program's link over RS-232C to the
// simulator's pseudo-terminal (lines end in CR), or a raw socket.
enum class Transport { Serial, Socket };

class CNarlaThreadTest : public NarlaSimTest, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override
    {
        sim::SimulatorOptions o;
        if (GetParam() == Transport::Serial) {
            o.ptyPath = m_dir.filePath(QStringLiteral("ttySim"));
            m_profile.writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), o.ptyPath);
            m_serial.setProfile(&m_profile);
            m_serial.rs232().setReadTimeouts(2000, 2000);
            CInterface::Settings s;
            s.linkKind = 0;
            s.address = 1;
            s.machineKind = MachineKind::Narla;
            m_serial.setSettings(s);
        }
        startSim("narla", nullptr, o);
        sheet =
            tableOf({acStep("100.000", "1.0000", "50.000", "正弦波"), acStep("80.000", "2.0000", "60.000", "正弦波"),
                     acStep("120.000", "1.0000", "55.000", "正弦波")});
        run.steps = stepsOf(sheet);
        run.runFlag = &flag;
        run.values = &values;
        run.monitor.File = 1;
        run.monitor.MonStart = 1;
        run.monitor.Power = 1;
    }

    // Runs work on a worker thread; meanwhile the user-interface thread
    // keeps exchanging with the instrument through the frame's driver and
    // shows what the worker asks it to. Returns the exchanges it made.
    template <typename Work> int whileWorking(Work&& work)
    {
        std::atomic<bool> finished{false};
        std::thread worker([&] {
            work();
            finished = true;
        });
        int exchanges = 0;
        while (!finished) {
            QString reply;
            int status = 0;
            guiResults << frame.MeasureChecked(run) << frame.ReadStatus(status)
                       << frame.SendCommand(QStringLiteral("OUT?"), reply, 1);
            guiStatus << status;
            exchanges += 3;
            notifier.showPending();
        }
        worker.join();
        return exchanges;
    }

    QTemporaryDir m_dir;
    Profile m_profile{m_dir.filePath(QStringLiteral("Mox2.ini"))};
    CInterface m_serial;
    InterfaceDriverLink m_serialLink{m_serial};
    GuiThreadNotifier notifier;
    ExchangeLog log{GetParam() == Transport::Serial ? static_cast<DriverLink&>(m_serialLink) : wire};
    CNarla frame{log};  // the main frame's driver
    CNarla runner{log}; // the continuous runner's own
    StepTable sheet;
    ContinuousRun run;
    std::atomic<int> flag{1};
    MeasuredValues values;
    QList<int> guiResults;
    QList<int> guiStatus;

    // The serial link's own set-up lines after each open are not the drivers'.
    static bool isLinkSetUp(const QByteArray& line)
    {
        return line == "SILENT 1" || line == "TERM 0" || line == "HEAD 0";
    }
    // The instrument's transcript once it holds the drivers' lines.
    QList<sim::TranscriptEntry> transcriptOf(int lines)
    {
        EXPECT_TRUE(eventually([&] {
            const QList<QByteArray> received = simulator().transcript().received();
            return std::count_if(received.begin(), received.end(),
                                 [](const QByteArray& l) { return !isLinkSetUp(l); }) >= lines;
        }));
        return simulator().transcript().entries();
    }
};

TEST_P(CNarlaThreadTest, ContinuousRunOnAWorkerBesideUserInterfaceExchanges)
{
    ASSERT_EQ(runner.EnterSpecialMode(), 1);
    QList<int> workerResults;
    QList<int> polls;
    const int guiExchanges = whileWorking([&] {
        for (int pass = 0; pass < 6; ++pass) {
            workerResults << runner.WriteSequenceOnce(run) << runner.StartRun(run);
            int state = 2;
            while (state == 2) {
                Clock::instance().sleepMs(2000);
                state = runner.PollRunning();
                polls << state;
            }
            workerResults << runner.SelfTestClear();
        }
        workerResults << runner.StopOutputOff();
    });

    EXPECT_FALSE(workerResults.contains(0));
    EXPECT_EQ(polls.count(1), 6); // each pass ran to its end
    EXPECT_FALSE(guiResults.contains(0));
    EXPECT_FALSE(guiResults.contains(-1));
    EXPECT_EQ(guiStatus.count(0), guiStatus.size()); // "MOD?" of an AC source, the self test "OK"
    EXPECT_GT(guiExchanges, 0);
    EXPECT_GT(log.workerExchanges(), 100);
    EXPECT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join(u'\n').toStdString();

    // The wire, exchange by exchange: every line of either thread arrived
    // whole and in its turn, and every query's reply went to the thread that
    // asked.
    const std::vector<ExchangeLog::Exchange> exchanges = log.merged();
    const QList<sim::TranscriptEntry> entries = transcriptOf(int(exchanges.size()));
    const auto skipped = [](const sim::TranscriptEntry& entry) {
        return entry.direction != sim::TranscriptEntry::Direction::Received || isLinkSetUp(entry.text());
    };
    qsizetype e = 0;
    for (const ExchangeLog::Exchange& x : exchanges) {
        while (e < entries.size() && skipped(entries[e])) {
            ++e;
        }
        ASSERT_LT(e, entries.size()) << x.line.toStdString();
        ASSERT_EQ(QString::fromLatin1(entries[e].text()), x.line) << "exchange " << x.order;
        ++e;
        if (x.read) {
            ASSERT_LT(e, entries.size());
            ASSERT_EQ(entries[e].direction, sim::TranscriptEntry::Direction::Sent) << x.line.toStdString();
            EXPECT_EQ(QString::fromLatin1(entries[e].text()), x.reply) << x.line.toStdString();
        }
    }
    // No line reached the instrument in pieces: nothing it did not know.
    QString reply;
    ASSERT_EQ(frame.SendCommand(QStringLiteral("ERR?"), reply, 1), 1);
    EXPECT_EQ(reply, QStringLiteral("000"));
    EXPECT_EQ(runner.LeaveSpecialMode(), 1);
}

TEST_P(CNarlaThreadTest, AWorkersMessageIsShownOnTheUserInterfaceThreadOnceTheLockIsFree)
{
    ASSERT_EQ(runner.EnterSpecialMode(), 1);
    sim::FaultPlan garbled;
    garbled.replies.append(sim::FaultPlan::Reply{"RUNNING?", "RUN"}); // a run state that is no number
    simulator().instrument().setFaults(garbled);
    int poll = -1;
    whileWorking([&] {
        if (runner.WriteSequenceOnce(run) && runner.StartRun(run)) {
            poll = runner.PollRunning();
        }
    });
    EXPECT_EQ(poll, 0);
    EXPECT_GE(notifier.fromWorker.load(), 1);
    // Shown by the user-interface thread (the link it closed may have failed
    // that thread's own exchanges as well).
    EXPECT_EQ(notifier.texts.filter(QStringLiteral("機器の応答が正しくありません。(RUNNING?)")).size(), 1)
        << notifier.texts.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Links, CNarlaThreadTest, ::testing::Values(Transport::Serial, Transport::Socket),
                         [](const ::testing::TestParamInfo<Transport>& param) {
                             return param.param == Transport::Serial ? "Serial" : "Socket";
                         });

} // namespace
} // namespace ivra::test
