/*
 * Serves raw SCPI over TCP. start listens, and accept gives each new socket its own Session with
 * an LF terminator. Each readyRead feeds all available bytes to that session and writes back
 * whatever replies it returns, disconnecting when a reply asks for a drop. The session is shared
 * by the socket's two handlers and goes away with them when the socket is deleted after
 * disconnecting.
 */
#include "TcpTransport.h"

#include "Instrument.h"
#include "Session.h"
#include "platform/NumberText.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace ivra::sim {

TcpTransport::TcpTransport(Instrument& instrument, const QHostAddress& address, quint16 port, QObject* parent)
    : Transport(parent), m_instrument(instrument), m_address(address), m_port(port)
{
}

bool TcpTransport::start(QString* error)
{
    // A child of the transport, so it is destroyed along with it.
    m_server = new QTcpServer(this);
    if (!m_server->listen(m_address, m_port)) {
        if (error) {
            *error = num::sprintf("tcp: cannot listen on %s:%d: %s", m_address.toString(), static_cast<int>(m_port),
                                  m_server->errorString());
        }
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &TcpTransport::accept);
    return true;
}

QString TcpTransport::describe() const
{
    return num::sprintf("tcp %s:%d", m_address.toString(), static_cast<int>(port()));
}

quint16 TcpTransport::port() const
{
    // Before start this is the requested port; after listen it is the bound one, which is how port
    // 0 reports the port the system chose.
    return m_server ? m_server->serverPort() : m_port;
}

void TcpTransport::accept()
{
    // Takes every connection that is waiting, since one signal can stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Turns off Nagle's algorithm so that short replies go out at once.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Captured by both handlers, so it lives as long as the socket's connections do.
        auto session = std::make_shared<Session>(m_instrument, QStringLiteral("tcp"), QByteArray("\n"));
        session->event(QStringLiteral("connected from %1").arg(socket->peerAddress().toString()));
        connect(socket, &QTcpSocket::readyRead, socket, [socket, session] {
            // Data arriving after a drop-triggered disconnect is read and thrown away.
            if (socket->state() != QAbstractSocket::ConnectedState) {
                socket->readAll(); // dropped: nothing more is taken
                return;
            }
            const Session::Output out = session->feed(socket->readAll());
            if (!out.bytes.isEmpty()) {
                socket->write(out.bytes);
            }
            if (out.drop) {
                socket->disconnectFromHost();
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, session] {
            session->event(QStringLiteral("disconnected"));
            // Deferred, because the socket is still emitting its own signal.
            socket->deleteLater();
        });
    }
}

} // namespace ivra::sim
