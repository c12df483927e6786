/*
 * Serves one ONC RPC program. TCP connections are cut into records by a RecordReader kept per
 * connection, while each UDP datagram counts as one message. Both paths go through answer, which
 * checks the program number and the version range before handing the arguments to the dispatcher
 * given at construction. The dispatcher can ask for a TCP connection to be dropped instead of
 * answered, and the disconnect handler hears when a connection ends. rpcCallTcp is a blocking
 * client that makes one call to localhost.
 */
#include "RpcServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <atomic>
#include <memory>

namespace ivra::sim {

RpcServer::RpcServer(std::uint32_t program, std::uint32_t lowVersion, std::uint32_t highVersion, Dispatcher dispatcher,
                     QObject* parent)
    : QObject(parent), m_program(program), m_low(lowVersion), m_high(highVersion), m_dispatch(std::move(dispatcher))
{
}

bool RpcServer::listenTcp(const QHostAddress& address, quint16 port, QString* error)
{
    m_tcp = new QTcpServer(this);
    if (!m_tcp->listen(address, port)) {
        if (error) {
            *error = m_tcp->errorString();
        }
        // The failed server is deleted and the pointer reset, so tcpPort reports 0.
        delete m_tcp;
        m_tcp = nullptr;
        return false;
    }
    connect(m_tcp, &QTcpServer::newConnection, this, &RpcServer::accept);
    return true;
}

bool RpcServer::listenUdp(const QHostAddress& address, quint16 port, QString* error)
{
    m_udp = new QUdpSocket(this);
    if (!m_udp->bind(address, port)) {
        if (error) {
            *error = m_udp->errorString();
        }
        delete m_udp;
        m_udp = nullptr;
        return false;
    }
    connect(m_udp, &QUdpSocket::readyRead, this, [this] {
        while (m_udp->hasPendingDatagrams()) {
            QHostAddress from;
            quint16 fromPort = 0;
            // The buffer is sized to the pending datagram so the whole datagram is read at once.
            QByteArray datagram(static_cast<int>(m_udp->pendingDatagramSize()), '\0');
            m_udp->readDatagram(datagram.data(), datagram.size(), &from, &fromPort);
            // The connection is null and close is not acted on, since UDP has no connection to
            // drop.
            bool close = false;
            const QByteArray reply = answer(datagram, nullptr, &close);
            // An unparseable message yields an empty reply, and no datagram is sent.
            if (!reply.isEmpty()) {
                m_udp->writeDatagram(reply, from, fromPort);
            }
        }
    });
    return true;
}

quint16 RpcServer::tcpPort() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

void RpcServer::accept()
{
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
        // Parented to the server, so open sockets are destroyed with it.
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Shared by the lambda copies so that a partial record carries over between readyRead
        // signals.
        auto records = std::make_shared<rpc::RecordReader>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, records] {
            // Bytes that arrive after the socket has left the connected state are discarded
            // unanswered.
            if (socket->state() != QAbstractSocket::ConnectedState) {
                socket->readAll();
                return;
            }
            bool tooLong = false;
            for (const QByteArray& message : records->feed(socket->readAll(), &tooLong)) {
                bool close = false;
                const QByteArray reply = answer(message, socket, &close);
                if (close) {
                    // Aborting skips any later messages from the same read.
                    socket->abort();
                    return;
                }
                if (!reply.isEmpty()) {
                    socket->write(rpc::frameRecord(reply));
                }
            }
            // Complete records before the over-long one are still answered; only then is the
            // connection dropped.
            if (tooLong) {
                socket->abort();
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The dispatcher can release state it keyed on this socket pointer; deleteLater is
            // used because the socket is still inside its own signal.
            if (m_onDisconnect) {
                m_onDisconnect(socket);
            }
            socket->deleteLater();
        });
    }
}

QByteArray RpcServer::answer(const QByteArray& message, const void* connection, bool* close)
{
    rpc::Call call;
    bool wrongVersion = false;
    if (!rpc::parseCall(message, &call, &wrongVersion)) {
        // A message that is not a valid call gets no reply; a wrong RPC version gets RPC_MISMATCH
        // carrying the xid read so far.
        return wrongVersion ? rpc::rpcMismatchReply(call.xid) : QByteArray();
    }
    if (call.program != m_program) {
        return rpc::acceptedReply(call.xid, rpc::AcceptStat::ProgUnavail);
    }
    // The reply carries the supported range: with low 1 and high 1, a version 2 call gets
    // PROG_MISMATCH with 1, 1.
    if (call.version < m_low || call.version > m_high) {
        rpc::XdrWriter range;
        range.u32(m_low);
        range.u32(m_high);
        return rpc::acceptedReply(call.xid, rpc::AcceptStat::ProgMismatch, range.bytes());
    }
    rpc::XdrReader args(message, call.argsOffset);
    rpc::XdrWriter results;
    const rpc::AcceptStat stat = m_dispatch(call, args, results, connection, close);
    // Empty return tells the TCP caller to abort.
    if (*close) {
        return {};
    }
    // Results go out only on Success; other statuses send the status alone.
    return rpc::acceptedReply(call.xid, stat, stat == rpc::AcceptStat::Success ? results.bytes() : QByteArray());
}

bool rpcCallTcp(quint16 port, std::uint32_t program, std::uint32_t version, std::uint32_t procedure,
                const QByteArray& args, QByteArray* results, int timeoutMs)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!s.waitForConnected(timeoutMs)) {
        return false;
    }
    // A static atomic gives distinct xids across calls, and across threads, in the process.
    static std::atomic<std::uint32_t> xid{0x51a0000};
    const std::uint32_t id = ++xid;
    s.write(rpc::frameRecord(rpc::callMessage(id, program, version, procedure, args)));
    if (!s.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    rpc::RecordReader reader;
    // Reads until one whole record arrives; a time-out between chunks returns false.
    while (s.waitForReadyRead(timeoutMs)) {
        bool error = false;
        const QList<QByteArray> records = reader.feed(s.readAll(), &error);
        if (error) {
            return false;
        }
        if (!records.isEmpty()) {
            // Only the first record is used, and parseReply checks its xid against the call's.
            return rpc::parseReply(records.first(), id, results);
        }
    }
    return false;
}

} // namespace ivra::sim
