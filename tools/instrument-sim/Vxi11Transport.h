#pragma once
// VXI-11 core channel (program 0x0607AF, version 1) on loopback, so that a
// client reaches the instrument as TCPIP::127.0.0.1::inst0::INSTR. Each link
// (create_link .. destroy_link) has its own message framing and reply queue;
// device_write with END completes a message, device_read returns the reply
// with END. A read while no reply is waiting fails at once with error 15
// (I/O timeout). A client finds the core channel through the port mapper on
// port 111: the transport answers it itself when it can bind that port,
// otherwise registers with the port mapper that holds it (rpcbind). Only one
// simulator on the machine serves a port mapper port at a time: the others
// wait for it (a lock file per port) or fail with a message.

#include "Transport.h"

#include <QHostAddress>
#include <QLockFile>
#include <QMap>

#include <cstdint>
#include <memory>

namespace ivra::sim {

class Instrument;
class PortMapper;
class RpcServer;
class Session;

namespace rpc {
class XdrReader;
class XdrWriter;
struct Call;
enum class AcceptStat : std::uint32_t;
} // namespace rpc

class Vxi11Transport final : public Transport {
    Q_OBJECT
public:
    static constexpr std::uint32_t kCoreProgram = 0x0607AF;
    static constexpr std::uint32_t kAbortProgram = 0x0607B0;

    enum class MapperMode { None, Own, Registered, Rpcbind };

    // corePort 0: a free port. mapperPort: where clients ask (111 normally),
    // -1 for no port mapper at all. mapperWaitMs: how long to wait for another
    // simulator to give up the port mapper port.
    Vxi11Transport(Instrument& instrument, const QHostAddress& address, quint16 corePort, int mapperPort,
                   int mapperWaitMs = 0, QObject* parent = nullptr);
    ~Vxi11Transport() override;
    bool start(QString* error) override;
    QString describe() const override;

    quint16 corePort() const;
    quint16 abortPort() const;
    quint16 mapperPort() const { return m_mapperMode == MapperMode::None ? 0 : m_mapperPort; }
    MapperMode mapperMode() const { return m_mapperMode; }
    int linkCount() const { return static_cast<int>(m_links.size()); }

private:
    struct Link;
    rpc::AcceptStat dispatch(const rpc::Call& call, rpc::XdrReader& args, rpc::XdrWriter& results,
                             const void* connection, bool* close);
    bool startMapper(QString* error);
    void dropConnection(const void* connection);

    Instrument& m_instrument;
    QHostAddress m_address;
    quint16 m_corePortWanted;
    int m_mapperPort;
    int m_mapperWaitMs;
    std::unique_ptr<QLockFile> m_mapperLock; // held while this transport serves or registers the core channel
    MapperMode m_mapperMode = MapperMode::None;
    RpcServer* m_core = nullptr;
    RpcServer* m_abort = nullptr;
    PortMapper* m_mapper = nullptr;
    QMap<std::int32_t, std::shared_ptr<Link>> m_links;
    std::int32_t m_nextLink = 1;
};

} // namespace ivra::sim
