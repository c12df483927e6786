/*
 * Holds the shared parts of the loopback benchmarks: a notifier that counts messages, a hold on
 * processor wake-up latency, and two ways of timing a plain socket. One measures a fixed request
 * repeated; the other replays recorded sessions. Each connect, read or write waits at most 3 s.
 */
#include "support/LinkSupport.h"

#include <QTcpSocket>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ivra::bench {

MessageAnswer CountingNotifier::show(const QString& text, MessageIcon, MessageButtons, MessageAnswer answer)
{
    std::fprintf(stderr, "message: %s\n", qUtf8Printable(text));
    // Each message counts, whatever the answer; benchmarks read count as zero meaning nothing went
    // wrong.
    ++count;
    return answer;
}

WakeLatencyHold::WakeLatencyHold() : m_fd(::open("/dev/cpu_dma_latency", O_WRONLY | O_CLOEXEC))
{
    // The value 0 µs is written as a 32-bit integer. The kernel keeps the request only while this
    // descriptor stays open.
    const std::int32_t none = 0;
    // errno comes from whichever call failed, the open or the write.
    if (m_fd < 0 || ::write(m_fd, &none, sizeof none) != static_cast<ssize_t>(sizeof none)) {
        std::fprintf(stderr, "the processors' wake-up latency is not held (%s): figures may vary with the load\n",
                     std::strerror(errno));
    }
}

WakeLatencyHold::~WakeLatencyHold()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void bareRoundTrips(benchmark::State& state, quint16 port, const QByteArray& request, int perIteration)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(3000)) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < perIteration; ++i) {
            socket.write(request);
            QByteArray reply;
            // A reply may arrive in pieces, so reads append until the data ends with LF.
            while (!reply.endsWith('\n')) {
                // Bytes already buffered are used first, because waitForReadyRead waits only for
                // new data.
                if (!socket.bytesAvailable() && !socket.waitForReadyRead(3000)) {
                    state.SkipWithError("no reply");
                    return;
                }
                reply += socket.readAll();
            }
        }
    }
}

namespace {

// Reads up to the end of one reply line; false after the time-out.
bool readReply(QTcpSocket& socket, QByteArray& pending)
{
    while (!pending.contains('\n')) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(3000)) {
            return false;
        }
        pending += socket.readAll();
    }
    // Only the first line is dropped. Bytes after its LF stay pending for the next query, so
    // replies that arrive together are not lost.
    pending.remove(0, pending.indexOf('\n') + 1);
    return true;
}

} // namespace

bool replayOnce(quint16 port, const QList<ReplaySession>& sessions)
{
    for (const ReplaySession& session : sessions) {
        QTcpSocket socket;
        // As the link's socket: blocking calls only, so no thread and no
        // notifiers of an event loop; each line leaves at once.
        socket.moveToThread(nullptr);
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!socket.waitForConnected(3000)) {
            return false;
        }
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QByteArray pending;
        for (const ReplayLine& message : session) {
            socket.write(message.line + '\n');
            // Each line is fully handed to the kernel before the next one is written or a reply is
            // awaited.
            while (socket.bytesToWrite() > 0) {
                if (!socket.waitForBytesWritten(3000)) {
                    return false;
                }
            }
            if (message.query && !readReply(socket, pending)) {
                return false;
            }
        }
        // abort closes the connection at once without flushing. The next session opens a fresh
        // connection.
        socket.abort();
    }
    return true;
}

} // namespace ivra::bench
