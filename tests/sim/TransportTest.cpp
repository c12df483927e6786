/*
 * Runs a Simulator whose raw TCP port and pseudo-terminal serve as clients would use them, and
 * checks the replies, the recorded transcript and the planned faults. SetUp starts each test's own
 * simulator, with its pty and transcript log in a fresh temporary directory and an identity whose
 * firmware is 2.31, which the *IDN? replies then show. TCP tests send through exchange, which
 * waits for as many LF-ended lines as it expects. Pty tests use PtyClient, a raw serial client
 * that reads byte by byte.
 */
#include "instrument-sim/MoxDialect.h"
#include "instrument-sim/Simulator.h"

#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace ivra::sim {
namespace {

// A raw serial client on the pseudo-terminal, as a COM port user would open it.
class PtyClient {
public:
    explicit PtyClient(const QString& path)
    {
        // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process.
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (m_fd >= 0) {
            termios tio{};
            ::tcgetattr(m_fd, &tio);
            ::cfmakeraw(&tio);
            ::cfsetspeed(&tio, B19200);
            // Raw mode at 19200 baud with XON/XOFF flow control in both directions; the tcgetattr
            // and tcsetattr results are not checked.
            tio.c_iflag |= IXON | IXOFF;
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~PtyClient()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    bool isOpen() const { return m_fd >= 0; }
    // True only when one write call takes the whole buffer; a short write counts as a failure.
    bool send(const QByteArray& bytes) { return ::write(m_fd, bytes.constData(), bytes.size()) == bytes.size(); }
    // Bytes up to and including LF; empty after the time-out or a hang-up.
    QByteArray readLine(int timeoutMs = 3000)
    {
        QByteArray line;
        // Reads one byte at a time so nothing past the LF is taken; the time-out applies to each
        // byte, not to the whole line.
        while (!line.endsWith('\n')) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) {
                return {};
            }
            char c = 0;
            if (::read(m_fd, &c, 1) != 1) {
                return {};
            }
            line.append(c);
        }
        return line;
    }

private:
    int m_fd = -1;
};

// Sends the bytes and reads as many reply lines as they hold queries.
QByteArray exchange(QTcpSocket& s, const QByteArray& bytes, int replies = -1)
{
    s.write(bytes);
    s.waitForBytesWritten(3000);
    if (replies < 0) {
        // By default a message with any '?' expects one reply line, so "OUTP 1\nOUTP?\n" expects
        // one and "A?;B?" also expects one; callers pass other counts themselves.
        replies = bytes.contains('?') ? 1 : 0;
    }
    QByteArray reply = s.readAll();
    // With zero replies expected, this returns at once with whatever readAll already held, often
    // nothing.
    while (reply.count('\n') < replies && s.waitForReadyRead(3000)) {
        reply += s.readAll();
    }
    return reply;
}

class SimTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SimulatorOptions o;
        // Port 0 lets the system choose a free port, which tcpPort() reports.
        o.tcpPort = 0;
        o.ptyPath = m_dir.filePath(QStringLiteral("ttyMOX"));
        o.transcriptFile = m_dir.filePath(QStringLiteral("transcript.log"));
        o.identity.firmware = QStringLiteral("2.31");
        m_sim = std::make_unique<Simulator>(o);
        QString error;
        ASSERT_TRUE(m_sim->start(&error)) << qPrintable(error);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Simulator> m_sim;
};

TEST_F(SimTransport, RawTcpAnswersWithLfAndRecordsTheTranscript)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_sim->tcpPort());
    ASSERT_TRUE(s.waitForConnected(3000));
    EXPECT_EQ(exchange(s, "*IDN?\n"), "TORVANE,MOX40-10,SIM00001,2.31\n");
    exchange(s, "NOPE\n");
    EXPECT_EQ(exchange(s, "SYST:ERR?\n"), "-113,\"Undefined header\"\n");
    // Two messages in one segment, and one split over two.
    EXPECT_EQ(exchange(s, "OUTP 1\nOUTP?\nFUNC:", 0), "");
    // Two lines: "1" from the earlier OUTP? and "CV" from FUNC:MODE?, whose header was split
    // across the two writes.
    EXPECT_EQ(exchange(s, "MODE?\n", 2), "1\nCV\n");

    const QList<QByteArray> in = m_sim->transcript().received();
    // Messages are recorded without their terminator, and the split one is recorded whole.
    EXPECT_EQ(in, (QList<QByteArray>{"*IDN?", "NOPE", "SYST:ERR?", "OUTP 1", "OUTP?", "FUNC:MODE?"}));
    const auto entries = m_sim->transcript().entries();
    const auto first = std::find_if(entries.begin(), entries.end(), [](const TranscriptEntry& e) {
        return e.direction == TranscriptEntry::Direction::Received;
    });
    ASSERT_NE(first, entries.end());
    EXPECT_EQ(first->bytes, "*IDN?\n"); // terminator kept as received

    QFile log(m_dir.filePath(QStringLiteral("transcript.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The log escapes the LF as \n and marks the direction and transport: << for received and >>
    // for sent.
    EXPECT_TRUE(text.contains("<< tcp *IDN?\\n\n"));
    EXPECT_TRUE(text.contains(">> tcp TORVANE,MOX40-10,SIM00001,2.31\\n\n"));
}

TEST_F(SimTransport, TestsReachTheModelWhileClientsTalk)
{
    ASSERT_TRUE(
        m_sim->withDialect<MoxDialect>([](MoxDialect& d) { d.model().slotTitle(5) = QStringLiteral("PRESET"); }));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_sim->tcpPort());
    ASSERT_TRUE(s.waitForConnected(3000));
    EXPECT_EQ(exchange(s, "USER5:TITL?\n"), "\"PRESET\"\n");
    exchange(s, "PROG:NAME \"2\";:PROG:EDIT:ADD 3\n");
    // The *OPC? round trip means the previous line has been handled before the test reads the
    // model.
    EXPECT_EQ(exchange(s, "*OPC?\n"), "1\n");
    int steps = 0;
    m_sim->withDialect<MoxDialect>(
        [&steps](MoxDialect& d) { steps = static_cast<int>(d.model().program(2).steps.size()); });
    EXPECT_EQ(steps, 3);
}

TEST_F(SimTransport, TcpConnectionDropsAfterNMessagesAndAcceptsANewOne)
{
    FaultPlan f;
    // After the second line (*CLS, then *IDN?) the server closes the connection, but the reply to
    // the second line still arrives.
    f.dropAfterLines = 2;
    m_sim->instrument().setFaults(f);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_sim->tcpPort());
    ASSERT_TRUE(s.waitForConnected(3000));
    exchange(s, "*CLS\n");
    EXPECT_EQ(exchange(s, "*IDN?\n").left(8), "TORVANE,");
    EXPECT_TRUE(s.state() == QAbstractSocket::UnconnectedState || s.waitForDisconnected(3000));

    QTcpSocket again;
    again.connectToHost(QHostAddress::LocalHost, m_sim->tcpPort());
    ASSERT_TRUE(again.waitForConnected(3000));
    EXPECT_EQ(exchange(again, "OUTP?\n"), "0\n");
}

TEST_F(SimTransport, PtyRepliesEndWithCrLfAndFlowControlBytesAreNoData)
{
    PtyClient port(m_sim->ptyPath());
    ASSERT_TRUE(port.isOpen());
    ASSERT_TRUE(port.send("*IDN?\n"));
    EXPECT_EQ(port.readLine(), "TORVANE,MOX40-10,SIM00001,2.31\r\n");
    // XOFF (0x13) and XON (0x11) around the query are taken as flow control, so the transcript
    // shows plain "OUTP?".
    ASSERT_TRUE(port.send("\x13OUTP?\x11\n"));
    EXPECT_EQ(port.readLine(), "0\r\n");
    EXPECT_EQ(m_sim->transcript().received().last(), "OUTP?");
}

TEST_F(SimTransport, SilentPtyThenDroppedPtyComesBackAtTheSamePath)
{
    FaultPlan f;
    f.noReply = {true, "*IDN"};
    f.dropOn = {true, "PROG:EDIT:ADD"};
    m_sim->instrument().setFaults(f);
    {
        PtyClient port(m_sim->ptyPath());
        ASSERT_TRUE(port.isOpen());
        port.send("*IDN?\n");
        EXPECT_TRUE(port.readLine(300).isEmpty()); // silent
        port.send("PROG:EDIT:ADD 1\n");
        EXPECT_TRUE(port.readLine(1000).isEmpty()); // hung up
    }
    QByteArray reply;
    // The pty comes back at the same path some time after the hang-up, so the test retries every
    // 50 ms, up to 50 times.
    for (int attempt = 0; attempt < 50 && reply.isEmpty(); ++attempt) {
        ::usleep(50'000);
        PtyClient port(m_sim->ptyPath());
        if (port.isOpen() && port.send("OUTP?\n")) {
            reply = port.readLine(500);
        }
    }
    EXPECT_EQ(reply, "0\r\n");
}

} // namespace
} // namespace ivra::sim
