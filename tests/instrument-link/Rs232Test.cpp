// The RS-232C transport and the link over it, against a pseudo-terminal.

#include "FakeInstrument.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/CRs232.h"
#include "platform/Profile.h"
#include "platform/WaitPump.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace ivra;
using ivra::test::Answer;

namespace {

// Each test gets a fresh pseudo-terminal instrument, a profile in a temporary directory whose
// ComPath3 points at the pty's slave side, and a CInterface set for address 3 as a Mox.
class Rs232Link : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a slave path the pty did not open, so the test stops before an empty path is
        // written into the profile.
        ASSERT_FALSE(pty.slavePath().isEmpty());
        profile = std::make_unique<Profile>(dir.filePath(QStringLiteral("Mox2.ini")));
        // The key's number follows the address: ComPath3 here for address 3, and ComPath12 further
        // down for address 12.
        profile->writeString(QStringLiteral("Config"), QStringLiteral("ComPath3"), pty.slavePath());
        link.setProfile(profile.get());
        // These short read time-outs keep the silent cases quick; the 500 given to the SLOW?
        // answer below lies past both, so that reply comes only after ReadLine has given up.
        link.rs232().setReadTimeouts(300, 200);
        CInterface::Settings s;
        // Kind 0 is the serial transport in these tests: every failure checked below carries a
        // CRs232 code and an RS-232C message.
        s.linkKind = 0;
        s.address = 3;
        s.machineKind = MachineKind::Mox;
        link.setSettings(s);
    }

    // The handler sees each command without its line ending, while pty.lines() keeps it; an empty
    // Answer sends nothing back.
    void answer(std::function<Answer(const QByteArray&)> h) { pty.setHandler(std::move(h)); }

    test::FakeClock clock;
    // Installs the fake clock for the fixture's lifetime, so sleptMs() can count the wait that
    // Open takes.
    test::ScopedClock scoped{&clock};
    // Collects the texts that ReportError and a failed Open show.
    test::RecordingNotifier notifier;
    test::FakePtyInstrument pty;
    QTemporaryDir dir;
    std::unique_ptr<Profile> profile;
    // Declared last so it is destroyed first, before the profile it points to and the pty it may
    // still hold open.
    CInterface link;
};

TEST(Rs232Settings, PortPathAndLineSettingsByMachineKind)
{
    // Without a profile, COM n maps to /dev/ttyUSB(n-1): 1 gives ttyUSB0 and 12 gives ttyUSB11.
    EXPECT_EQ(CRs232::portPath(1, nullptr), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(CRs232::portPath(12, nullptr), QStringLiteral("/dev/ttyUSB11"));

    struct Row {
        int kind, flag, baud, stop;
    };
    // Kind 3 drops to 9600 baud when the flag is 1, while kind 8 with flag 1 stays at 19200; kinds
    // 0, 2 and 4 run at 9600 with two stop bits, and kind 5 at 19200 with two.
    const Row rows[] = {{3, 1, 9600, 1},  {3, 0, 19200, 1}, {5, 0, 19200, 2}, {6, 0, 19200, 1}, {7, 0, 19200, 1},
                        {8, 1, 19200, 1}, {0, 0, 9600, 2},  {2, 0, 9600, 2},  {4, 0, 9600, 2}};
    for (const Row& r : rows) {
        const auto s = CRs232::lineSettings(r.kind, r.flag);
        EXPECT_EQ(s.baud, r.baud) << "kind " << r.kind;
        EXPECT_EQ(s.stopBits, r.stop) << "kind " << r.kind;
    }
}

TEST_F(Rs232Link, MoxExchangeEndsInLfAndRepliesLoseOnlyTheirOwnEnding)
{
    answer([](const QByteArray& line) -> Answer {
        if (line == "*IDN?")
            return {"TORVANE,MOX1,12345678,2.20\r\n"};
        if (line == "EMPTY?")
            return {"\r\n"};
        if (line == "LF?")
            return {"1\n"};
        return {};
    });
    // Open, SendLine, ReadLine and Close return 1 on success and 0 on failure throughout these
    // tests.
    ASSERT_EQ(link.Open(), 1);
    // With the fake clock, the only wait counted during Open is kOpenCloseWaitMs.
    EXPECT_EQ(clock.sleptMs(), CRs232::kOpenCloseWaitMs);
    QString reply;
    ASSERT_EQ(link.SendLine(QStringLiteral("*IDN?")), 1);
    ASSERT_EQ(link.ReadLine(reply), 1);
    EXPECT_EQ(reply, QStringLiteral("TORVANE,MOX1,12345678,2.20"));
    ASSERT_EQ(link.SendLine(QStringLiteral("EMPTY?")), 1);
    ASSERT_EQ(link.ReadLine(reply), 1);
    // A bare CR LF reads as an empty string and counts as success, not as missing data.
    EXPECT_EQ(reply, QString());
    ASSERT_EQ(link.SendLine(QStringLiteral("LF?")), 1);
    ASSERT_EQ(link.ReadLine(reply), 1);
    EXPECT_EQ(reply, QStringLiteral("1")); // only its own LF goes, not the digit
    EXPECT_EQ(link.Close(), 1);

    // The Mox gets no post-open command from Open; every line ends in LF.
    EXPECT_EQ(pty.lines(), (QList<QByteArray>{"*IDN?\n", "EMPTY?\n", "LF?\n"}));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(Rs232Link, PostOpenCommandsByMachineKind)
{
    struct Row {
        int kind;
        bool alternate;
        QList<QByteArray> lines;
    };
    // Kind 8 sends with LF and only on the alternate open; kinds 0 and 6 end lines in CR, and kind
    // 6 says TRM where kind 0 says TERM; kind 5 sends nothing either way; kind 7 sends the same
    // line on both opens.
    const QList<Row> rows = {
        {8, false, {}},
        {8, true, {"SILENT 1\n", "TERM 0\n", "HEAD 0\n"}},
        {0, false, {"SILENT 1\r", "TERM 0\r", "HEAD 0\r"}},
        {6, false, {"SILENT 1\r", "TRM 0\r", "HEAD 0\r"}},
        {7, false, {"SYST:REM:STAT REM\n"}},
        {5, false, {}},
        {5, true, {}},
        {7, true, {"SYST:REM:STAT REM\n"}},
    };
    for (const Row& r : rows) {
        // A fresh pty per row, so each row's lines are counted from zero; the profile is repointed
        // to it before the open.
        test::FakePtyInstrument fresh;
        profile->writeString(QStringLiteral("Config"), QStringLiteral("ComPath3"), fresh.slavePath());
        link.setMachineKind(r.kind);
        ASSERT_EQ(r.alternate ? link.OpenAlternate() : link.Open(), 1) << r.kind;
        // Waiting for the row's count of lines before Close ensures the comparison sees every line
        // that was sent.
        fresh.waitForLines(static_cast<int>(r.lines.size()));
        link.Close();
        EXPECT_EQ(fresh.lines(), r.lines) << "kind " << r.kind << (r.alternate ? " alternate" : "");
    }
}

TEST_F(Rs232Link, EachReadFailureHasItsOwnMessage)
{
    answer([](const QByteArray& line) -> Answer {
        if (line == "GARBAGE?")
            return {QByteArray("\x01\x02\xff\x10zz\r\n", 8)};
        if (line == "LONG?")
            return {QByteArray(CRs232::kMaxLine, 'x') + "\n"};
        if (line == "FITS?")
            return {QByteArray(CRs232::kMaxLine - 1, 'y') + "\n"};
        return {}; // silent
    });
    ASSERT_EQ(link.Open(), 1);
    // Preset so that each row can show a failed read leaves the caller's string untouched.
    QString reply = QStringLiteral("unchanged");

    struct Row {
        const char* command;
        int code;
        const char* text;
    };
    const Row rows[] = {
        {"SILENT?", CRs232::NoData, "RS-232C:データ受信に失敗しました(データなし)。"},
        {"GARBAGE?", CRs232::InvalidData, "RS-232C:データ受信に失敗しました(無効データ)。"},
        {"LONG?", CRs232::Overrun, "RS-232C:データ受信に失敗しました(データオーバー)。"},
    };
    for (const Row& r : rows) {
        // Cleared per row, so last() is this row's report.
        notifier.clear();
        ASSERT_EQ(link.SendLine(QString::fromLatin1(r.command)), 1);
        EXPECT_EQ(link.ReadLine(reply), 0) << r.command;
        EXPECT_EQ(reply, QStringLiteral("unchanged"));
        EXPECT_EQ(link.lastError().code, r.code) << r.command;
        // ReportError turns the stored lastError into the notifier text checked next.
        link.ReportError();
        EXPECT_EQ(notifier.last(), QString::fromUtf8(r.text));
    }
    // A line of 8190 bytes and its LF is still accepted.
    ASSERT_EQ(link.SendLine(QStringLiteral("FITS?")), 1);
    ASSERT_EQ(link.ReadLine(reply), 1);
    // kMaxLine-1 characters come back, with the LF dropped.
    EXPECT_EQ(reply.size(), CRs232::kMaxLine - 1);
}

TEST_F(Rs232Link, WhatThePortStillHoldsDoesNotAnswerTheNextQuery)
{
    answer([](const QByteArray& line) -> Answer {
        // The second field false keeps the connection open; the 500 delays the reply past both
        // read time-outs.
        if (line == "SLOW?")
            return {"slow\r\n", false, 500};
        if (line == "A?")
            return {"a\r\nnotice\r\n"}; // the reply and a line nobody asked for
        if (line == "FAST?")
            return {"fast\r\n"};
        return {};
    });
    ASSERT_EQ(link.Open(), 1);
    QString reply;
    // A reply that came after the time-out.
    ASSERT_EQ(link.SendLine(QStringLiteral("SLOW?")), 1);
    // This read times out; the late "slow" must not then be taken as the answer to FAST?.
    EXPECT_EQ(link.ReadLine(reply), 0);
    ASSERT_TRUE(pty.waitForSent(1, 5000)); // the late reply is on the line
    ASSERT_EQ(link.SendLine(QStringLiteral("FAST?")), 1);
    ASSERT_EQ(link.ReadLine(reply), 1);
    EXPECT_EQ(reply, QStringLiteral("fast"));
    // A line the instrument sent by itself after a reply.
    ASSERT_EQ(link.SendLine(QStringLiteral("A?")), 1);
    ASSERT_EQ(link.ReadLine(reply), 1);
    // The unasked "notice" stays behind in the port; the next FAST? still gets "fast".
    EXPECT_EQ(reply, QStringLiteral("a"));
    ASSERT_EQ(link.SendLine(QStringLiteral("FAST?")), 1);
    ASSERT_EQ(link.ReadLine(reply), 1);
    EXPECT_EQ(reply, QStringLiteral("fast"));
}

TEST_F(Rs232Link, DroppedConnectionIsAReadFailureNotATimeOut)
{
    answer([](const QByteArray& line) -> Answer {
        // The second field true closes the pty, so the link meets end of input rather than
        // silence.
        if (line == "BYE?")
            return {QByteArray(), true};
        return {};
    });
    ASSERT_EQ(link.Open(), 1);
    QString reply;
    ASSERT_EQ(link.SendLine(QStringLiteral("BYE?")), 1);
    EXPECT_EQ(link.ReadLine(reply), 0);
    // A drop gives ReadFailed of kind Dropped, kept apart from the NoData that silence gives.
    EXPECT_EQ(link.lastError().code, CRs232::ReadFailed);
    EXPECT_EQ(link.lastError().kind, LinkErrorKind::Dropped);
    // The message tells of the drop, not of whatever the system said last.
    link.ReportError();
    EXPECT_EQ(notifier.last(), QString::fromUtf8("RS-232C:データ受信に失敗しました。\n相手側が接続を閉じました。"));
    // A send on the dropped link says the same.
    EXPECT_EQ(link.SendLine(QStringLiteral("*IDN?")), 0);
    EXPECT_EQ(link.lastError().code, CRs232::WriteFailed);
    EXPECT_EQ(link.lastError().kind, LinkErrorKind::Dropped);
    EXPECT_EQ(link.lastError().detail, QString::fromUtf8("相手側が接続を閉じました。"));
    link.Close();
    EXPECT_FALSE(link.isOpen());
}

TEST_F(Rs232Link, OpenFailuresAndPortRules)
{
    // An unreachable path makes Open fail; the message's first line is fixed and the path follows
    // on later lines.
    profile->writeString(QStringLiteral("Config"), QStringLiteral("ComPath3"), QStringLiteral("/nonexistent/tty"));
    EXPECT_EQ(link.Open(), 0);
    EXPECT_EQ(notifier.last().section(QLatin1Char('\n'), 0, 0),
              QString::fromUtf8("RS-232C:COMポートのオープンに失敗しました。"));
    EXPECT_TRUE(notifier.last().contains(QStringLiteral("/nonexistent/tty")));
    // Close on a link that never opened still returns 1.
    EXPECT_EQ(link.Close(), 1);

    // The alternate open reaches COM1 to COM9 only.
    link.setAddress(12);
    profile->writeString(QStringLiteral("Config"), QStringLiteral("ComPath12"), pty.slavePath());
    // With address 12, the alternate open fails while a plain Open reaches ComPath12.
    EXPECT_EQ(link.OpenAlternate(), 0);
    EXPECT_EQ(link.Open(), 1);
    link.Close();

    // Raw blocks are not offered: nothing moves, the result is success.
    char block[4] = {};
    // Preset to -1 so the check shows ReadBytes really wrote 0.
    int received = -1;
    EXPECT_EQ(link.ReadBytes(block, 4, received), 1);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(link.WriteBytes(block, 4), 1);
    EXPECT_EQ(link.WriteBytesPaced(block, 4), 1);
}

TEST_F(Rs232Link, CommandThatWouldSmuggleASecondLineIsRefused)
{
    ASSERT_EQ(link.Open(), 1);
    // The embedded LF would reach the instrument as two lines; SendLine refuses it with
    // WriteFailed, and the empty pty.lines() check below confirms nothing was written.
    EXPECT_EQ(link.SendLine(QStringLiteral("VOLT 1\nOUTP 1")), 0);
    EXPECT_EQ(link.lastError().code, CRs232::WriteFailed);
    link.Close();
    EXPECT_TRUE(pty.lines().isEmpty());
}

// What Qt tells of its own while a test runs (every thread).
class QtMessages {
public:
    // Replaces the process-wide handler and keeps the previous one for the destructor; copying is
    // deleted, so only one object restores it.
    QtMessages() { s_previous = qInstallMessageHandler(&QtMessages::record); }
    ~QtMessages() { qInstallMessageHandler(s_previous); }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;
    static QStringList texts()
    {
        // Returns a copy under the lock, since worker threads may record at the same time.
        const std::lock_guard<std::mutex> lock(s_mutex);
        return s_texts;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        s_texts << text;
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_texts;
    static inline QtMessageHandler s_previous = nullptr;
};

// A serial link leaves Qt nothing to say: opened and used on the thread that
// waits with the windows painting (the reply read on the link's waiter), on
// a plain worker thread (as a continuous run's), and on both in turn.
TEST_F(Rs232Link, OpenExchangeAndCloseLeaveNoQtMessage)
{
    answer([](const QByteArray& line) -> Answer {
        return line == "*IDN?" ? Answer{"TORVANE,MOX1,12345678,2.20\r\n"} : Answer{};
    });
    // Constructed before any exchange, so messages from every thread are caught.
    const QtMessages messages;
    const auto exchange = [this] {
        QString reply;
        const bool ok = link.Open() == 1 && link.SendLine(QStringLiteral("*IDN?")) == 1 && link.ReadLine(reply) == 1;
        link.Close();
        return ok && reply == QStringLiteral("TORVANE,MOX1,12345678,2.20");
    };
    // The pump runs processEvents while the link waits, as on the painting thread; the empty
    // install afterwards removes it before the worker run.
    WaitPump::install([] { QCoreApplication::processEvents(); });
    EXPECT_TRUE(exchange());
    WaitPump::install({});
    bool workerOk = false;
    // A plain std::thread with no event loop of its own.
    std::thread worker([&] { workerOk = exchange(); });
    worker.join();
    EXPECT_TRUE(workerOk);
    // Opened on the worker, used and closed here.
    std::thread([this] { EXPECT_EQ(link.Open(), 1); }).join();
    QString reply;
    EXPECT_EQ(link.SendLine(QStringLiteral("*IDN?")), 1);
    EXPECT_EQ(link.ReadLine(reply), 1);
    link.Close();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

} // namespace
