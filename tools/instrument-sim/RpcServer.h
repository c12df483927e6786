#pragma once
// A small ONC RPC server for one program over TCP (record marking) and,
// optionally, UDP. Calls are answered in the simulator's thread.

#include "OncRpc.h"

#include <QHostAddress>
#include <QObject>

#include <functional>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace ivra::sim {

class RpcServer final : public QObject {
    Q_OBJECT
public:
    // connection identifies the caller's TCP connection (null for UDP); the
    // dispatcher sets *close to drop that connection instead of replying.
    using Dispatcher = std::function<rpc::AcceptStat(const rpc::Call& call, rpc::XdrReader& args,
                                                     rpc::XdrWriter& results, const void* connection, bool* close)>;

    RpcServer(std::uint32_t program, std::uint32_t lowVersion, std::uint32_t highVersion, Dispatcher dispatcher,
              QObject* parent = nullptr);

    bool listenTcp(const QHostAddress& address, quint16 port, QString* error);
    bool listenUdp(const QHostAddress& address, quint16 port, QString* error);
    quint16 tcpPort() const;
    // Called when a TCP connection ends.
    void setDisconnectHandler(std::function<void(const void* connection)> handler)
    {
        m_onDisconnect = std::move(handler);
    }

private:
    void accept();
    // The reply to one call message; empty when the connection is to close.
    QByteArray answer(const QByteArray& message, const void* connection, bool* close);

    std::uint32_t m_program;
    std::uint32_t m_low;
    std::uint32_t m_high;
    Dispatcher m_dispatch;
    std::function<void(const void*)> m_onDisconnect;
    QTcpServer* m_tcp = nullptr;
    QUdpSocket* m_udp = nullptr;
};

// Sends one call over TCP to 127.0.0.1:port and returns its results; false
// when the call fails (no server, refused, time-out).
bool rpcCallTcp(quint16 port, std::uint32_t program, std::uint32_t version, std::uint32_t procedure,
                const QByteArray& args, QByteArray* results, int timeoutMs = 2000);

} // namespace ivra::sim
