#include "support/LinkSupport.h"

#include <QTcpSocket>

#include <cstdio>

namespace ivra::bench {

MessageAnswer CountingNotifier::show(const QString& text, MessageIcon, MessageButtons, MessageAnswer answer)
{
    std::fprintf(stderr, "message: %s\n", qUtf8Printable(text));
    ++count;
    return answer;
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
            while (!reply.endsWith('\n')) {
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
    pending.remove(0, pending.indexOf('\n') + 1);
    return true;
}

} // namespace

void replaySessions(benchmark::State& state, quint16 port, const QList<ReplaySession>& sessions)
{
    for (auto _ : state) {
        for (const ReplaySession& session : sessions) {
            QTcpSocket socket;
            socket.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (!socket.waitForConnected(3000)) {
                state.SkipWithError("no connection");
                return;
            }
            // As the link's socket: each line leaves at once.
            socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QByteArray pending;
            for (const ReplayLine& message : session) {
                socket.write(message.line + '\n');
                socket.flush();
                if (message.query && !readReply(socket, pending)) {
                    state.SkipWithError("no reply");
                    return;
                }
            }
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState) {
                socket.waitForDisconnected(3000);
            }
        }
    }
}

} // namespace ivra::bench
