#pragma once
// A port mapper (program 100000, versions 2 to 4) on loopback, for VXI-11
// clients that ask port 111 where the core channel listens. It keeps the
// mappings registered with it (SET/UNSET) and refuses a second mapping of the
// same program, version and protocol, as rpcbind does.

#include "RpcServer.h"

#include <QMap>
#include <QObject>

#include <cstdint>
#include <tuple>

namespace ivra::sim {

class PortMapper final : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint32_t kProgram = 100000;
    static constexpr std::uint32_t kTcp = 6;
    static constexpr std::uint32_t kUdp = 17;

    explicit PortMapper(QObject* parent = nullptr);
    // Listens on TCP and UDP at the address and port (111 for clients that
    // use the standard one).
    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const { return m_server->tcpPort(); }

    bool set(std::uint32_t program, std::uint32_t version, std::uint32_t protocol, quint16 port);
    bool unset(std::uint32_t program, std::uint32_t version);
    quint16 lookup(std::uint32_t program, std::uint32_t version, std::uint32_t protocol) const;

private:
    rpc::AcceptStat dispatch(const rpc::Call& call, rpc::XdrReader& args, rpc::XdrWriter& results);

    using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>; // program, version, protocol
    QMap<Key, quint16> m_map;
    RpcServer* m_server;
};

// Registers a TCP mapping with the port mapper listening on 127.0.0.1:mapperPort
// (the version 2 SET call): true when accepted.
bool registerMapping(quint16 mapperPort, std::uint32_t program, std::uint32_t version, quint16 port);
bool unregisterMapping(quint16 mapperPort, std::uint32_t program, std::uint32_t version);

} // namespace ivra::sim
