/*
 * Serves the port mapper program over RpcServer and keeps one table of ports keyed by program,
 * version and protocol. Version 2 calls carry the protocol and the port as numbers; versions 3 and
 * 4 carry netid and a universal address string, translated to the same keys on the way in and out.
 * listen() opens TCP and then UDP on the port TCP actually got, so asking for port 0 gives both
 * the same free port. registerMapping and unregisterMapping are the client side: version 2 SET and
 * UNSET calls over TCP to a mapper on loopback.
 */
#include "PortMapper.h"

#include "platform/NumberText.h"

namespace ivra::sim {
namespace {

// Version 2 procedures.
constexpr std::uint32_t kNull = 0;
constexpr std::uint32_t kSet = 1;
constexpr std::uint32_t kUnset = 2;
constexpr std::uint32_t kGetPort = 3;
constexpr std::uint32_t kDump = 4;
// Versions 3 and 4.
constexpr std::uint32_t kGetAddr = 3;
// GETADDR has the number 3 like GETPORT; dispatch tells them apart by the call's version.
constexpr std::uint32_t kGetVersAddr = 9;

std::uint32_t protocolOfNetid(const QByteArray& netid)
{
    // Any other netid gives protocol 0, which no TCP or UDP mapping matches.
    if (netid == "tcp" || netid == "tcp6") {
        return PortMapper::kTcp;
    }
    if (netid == "udp" || netid == "udp6") {
        return PortMapper::kUdp;
    }
    return 0;
}

// The universal address "h1.h2.h3.h4.p1.p2" of 127.0.0.1 and a port.
QByteArray universalAddress(quint16 port)
{
    // The host part is always loopback: port 1024 gives "127.0.0.1.4.0".
    return num::sprintf("127.0.0.1.%d.%d", port >> 8, port & 0xff).toLatin1();
}

// The port of a universal address; 0 when it cannot be read.
quint16 portOfUniversal(const QByteArray& addr)
{
    // Only the last two parts are read, each masked to 8 bits: "127.0.0.1.4.0" gives 4 × 256 + 0 =
    // 1024; fewer than three parts give 0.
    const QList<QByteArray> parts = addr.split('.');
    if (parts.size() < 3) {
        return 0;
    }
    const int hi = num::toInt(QString::fromLatin1(parts[parts.size() - 2]));
    const int lo = num::toInt(QString::fromLatin1(parts.last()));
    return static_cast<quint16>(((hi & 0xff) << 8) | (lo & 0xff));
}

} // namespace

PortMapper::PortMapper(QObject* parent) : QObject(parent)
{
    // One server answers versions 2 to 4; the handler's last two arguments are not used.
    m_server = new RpcServer(
        kProgram, 2, 4,
        [this](const rpc::Call& call, rpc::XdrReader& args, rpc::XdrWriter& results, const void*, bool*) {
            return dispatch(call, args, results);
        },
        this);
}

bool PortMapper::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (!m_server->listenTcp(address, port, error)) {
        return false;
    }
    // UDP takes the port TCP got, so an ephemeral port is shared by both.
    return m_server->listenUdp(address, m_server->tcpPort(), error);
}

bool PortMapper::set(std::uint32_t program, std::uint32_t version, std::uint32_t protocol, quint16 port)
{
    const Key key{program, version, protocol};
    // A second mapping of the same key is refused, and so is port 0, so a version 3 or 4 SET whose
    // address cannot be read fails.
    if (m_map.contains(key) || port == 0) {
        return false;
    }
    m_map.insert(key, port);
    return true;
}

bool PortMapper::unset(std::uint32_t program, std::uint32_t version)
{
    bool any = false;
    // The protocol is ignored: every mapping of the program and version goes, for TCP and UDP
    // alike.
    for (auto it = m_map.begin(); it != m_map.end();) {
        if (std::get<0>(it.key()) == program && std::get<1>(it.key()) == version) {
            it = m_map.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

quint16 PortMapper::lookup(std::uint32_t program, std::uint32_t version, std::uint32_t protocol) const
{
    // 0 means not registered.
    return m_map.value(Key{program, version, protocol}, 0);
}

rpc::AcceptStat PortMapper::dispatch(const rpc::Call& call, rpc::XdrReader& args, rpc::XdrWriter& results)
{
    // The null procedure answers success with empty results in every version.
    if (call.procedure == kNull) {
        return rpc::AcceptStat::Success;
    }
    if (call.version == 2) {
        std::uint32_t prog = 0;
        std::uint32_t vers = 0;
        std::uint32_t prot = 0;
        std::uint32_t port = 0;
        switch (call.procedure) {
        case kSet:
        case kUnset:
        case kGetPort:
            // All four fields are read for each of the three procedures, even UNSET, which uses
            // only program and version.
            if (!args.u32(&prog) || !args.u32(&vers) || !args.u32(&prot) || !args.u32(&port)) {
                return rpc::AcceptStat::GarbageArgs;
            }
            if (call.procedure == kSet) {
                // A port above 16 bits answers false instead of being truncated.
                results.boolean(port <= 0xffff && set(prog, vers, prot, static_cast<quint16>(port)));
            } else if (call.procedure == kUnset) {
                results.boolean(unset(prog, vers));
            } else {
                results.u32(lookup(prog, vers, prot));
            }
            return rpc::AcceptStat::Success;
        case kDump:
            // Each entry is preceded by true and the list ends with false, the XDR form of an
            // optional list; entries come in the map's key order.
            for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
                results.boolean(true);
                results.u32(std::get<0>(it.key()));
                results.u32(std::get<1>(it.key()));
                results.u32(std::get<2>(it.key()));
                results.u32(it.value());
            }
            results.boolean(false);
            return rpc::AcceptStat::Success;
        default:
            return rpc::AcceptStat::ProcUnavail;
        }
    }
    // Versions 3 and 4: rpcb { prog, vers, netid, addr, owner }.
    std::uint32_t prog = 0;
    std::uint32_t vers = 0;
    QByteArray netid;
    QByteArray addr;
    QByteArray owner;
    // The rpcb fields are read before the procedure is known; GETADDR and GETVERSADDR need them
    // just as SET and UNSET do.
    const bool read = args.u32(&prog) && args.u32(&vers) && args.string(&netid, 255) && args.string(&addr, 255) &&
                      args.string(&owner, 255);
    switch (call.procedure) {
    case kSet:
        if (!read) {
            return rpc::AcceptStat::GarbageArgs;
        }
        results.boolean(set(prog, vers, protocolOfNetid(netid), portOfUniversal(addr)));
        return rpc::AcceptStat::Success;
    case kUnset:
        if (!read) {
            return rpc::AcceptStat::GarbageArgs;
        }
        results.boolean(unset(prog, vers));
        return rpc::AcceptStat::Success;
    case kGetAddr:
    case kGetVersAddr: {
        if (!read) {
            return rpc::AcceptStat::GarbageArgs;
        }
        // An empty netid is looked up as TCP.
        const std::uint32_t protocol = protocolOfNetid(netid.isEmpty() ? QByteArray("tcp") : netid);
        const quint16 port = lookup(prog, vers, protocol);
        // An unknown mapping answers an empty address string.
        results.string(port ? universalAddress(port) : QByteArray());
        return rpc::AcceptStat::Success;
    }
    default:
        return rpc::AcceptStat::ProcUnavail;
    }
}

bool registerMapping(quint16 mapperPort, std::uint32_t program, std::uint32_t version, quint16 port)
{
    rpc::XdrWriter args;
    args.u32(program);
    args.u32(version);
    args.u32(PortMapper::kTcp);
    args.u32(port);
    QByteArray results;
    if (!rpcCallTcp(mapperPort, PortMapper::kProgram, 2, kSet, args.bytes(), &results)) {
        return false;
    }
    rpc::XdrReader r(results);
    bool ok = false;
    // True only when the call got a successful reply and its boolean result is true.
    return r.boolean(&ok) && ok;
}

bool unregisterMapping(quint16 mapperPort, std::uint32_t program, std::uint32_t version)
{
    rpc::XdrWriter args;
    args.u32(program);
    args.u32(version);
    args.u32(PortMapper::kTcp);
    args.u32(0);
    QByteArray results;
    // UNSET ignores the protocol and port sent; the result is whether the call got a successful
    // reply, even if nothing was removed.
    return rpcCallTcp(mapperPort, PortMapper::kProgram, 2, kUnset, args.bytes(), &results);
}

} // namespace ivra::sim
