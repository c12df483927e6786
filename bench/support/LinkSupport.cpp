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

} // namespace ivra::bench
