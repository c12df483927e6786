/*
 * Serves the VXI-11 instrument protocol over ONC RPC. One RpcServer carries the core channel and
 * sends every call to dispatch, and a second one answers the abort channel. startMapper makes the
 * core port findable by serving a port mapper itself, registering with the one already on that
 * port, or, on port 111, registering with the system's rpcbind. The mode chosen is recorded so
 * that the destructor can undo it. Each link made by CreateLink holds its own Session and a buffer
 * of pending replies: DeviceWrite fills the buffer and DeviceRead drains it. Links belong to the
 * RPC connection that created them and are removed when that connection closes.
 */
#include "Vxi11Transport.h"

#include "Instrument.h"
#include "OncRpc.h"
#include "PortMapper.h"
#include "RpcServer.h"
#include "Session.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QRegularExpression>

#include <netinet/in.h>
#include <rpc/pmap_clnt.h>

namespace ivra::sim {
namespace {

// Device_ErrorCode values.
constexpr std::int32_t kNoError = 0;
constexpr std::int32_t kDeviceNotAccessible = 3;
constexpr std::int32_t kInvalidLink = 4;
constexpr std::int32_t kNotSupported = 8;
constexpr std::int32_t kIoTimeout = 15;

// Device_Flags and read reasons.
constexpr std::int32_t kFlagEnd = 0x08;
constexpr std::int32_t kFlagTermChar = 0x80;
constexpr std::int32_t kReasonRequestCount = 1;
constexpr std::int32_t kReasonChar = 2;
constexpr std::int32_t kReasonEnd = 4;

// 1 MiB: reported to clients by CreateLink and used as the cap on the data of a single
// DeviceWrite.
constexpr std::uint32_t kMaxRecvSize = 1 << 20;

enum Procedure : std::uint32_t {
    Null = 0,
    CreateLink = 10,
    DeviceWrite = 11,
    DeviceRead = 12,
    DeviceReadStb = 13,
    DeviceTrigger = 14,
    DeviceClear = 15,
    DeviceRemote = 16,
    DeviceLocal = 17,
    DeviceLock = 18,
    DeviceUnlock = 19,
    DeviceEnableSrq = 20,
    DeviceDocmd = 22,
    DestroyLink = 23,
    CreateIntrChan = 25,
    DestroyIntrChan = 26,
};

} // namespace

// The reply bytes waiting for DeviceRead, plus the connection key that dropConnection matches on.
struct Vxi11Transport::Link {
    std::unique_ptr<Session> session;
    QByteArray output;
    const void* connection = nullptr;
};

Vxi11Transport::Vxi11Transport(Instrument& instrument, const QHostAddress& address, quint16 corePort, int mapperPort,
                               int mapperWaitMs, QObject* parent)
    : Transport(parent), m_instrument(instrument), m_address(address), m_corePortWanted(corePort),
      m_mapperPort(mapperPort), m_mapperWaitMs(mapperWaitMs)
{
}

Vxi11Transport::~Vxi11Transport()
{
    // Undoes whatever registration startMapper made, according to the recorded mode.
    switch (m_mapperMode) {
    case MapperMode::Registered:
        unregisterMapping(static_cast<quint16>(m_mapperPort), kCoreProgram, 1);
        break;
    case MapperMode::Rpcbind:
        pmap_unset(kCoreProgram, 1);
        break;
    case MapperMode::None:
    case MapperMode::Own:
        break;
    }
    // The port mapper closes its port before the lock that guards the port is
    // given up, so that the next simulator finds the port free.
    delete m_mapper;
    m_mapper = nullptr;
}

bool Vxi11Transport::start(QString* error)
{
    // Every core-channel call goes to dispatch, with the connection key it arrived on.
    m_core = new RpcServer(
        kCoreProgram, 1, 1,
        [this](const rpc::Call& call, rpc::XdrReader& args, rpc::XdrWriter& results, const void* connection,
               bool* close) { return dispatch(call, args, results, connection, close); },
        this);
    // When a client's connection closes, all the links it created are discarded.
    m_core->setDisconnectHandler([this](const void* connection) { dropConnection(connection); });
    QString why;
    // A wanted port of 0 lets the system choose; clients reach the core port through the port
    // mapper.
    if (!m_core->listenTcp(m_address, m_corePortWanted, &why)) {
        if (error) {
            *error = QStringLiteral("vxi11: cannot listen for the core channel: %1").arg(why);
        }
        return false;
    }
    // Accepts the null procedure and procedure 1. For procedure 1 it reads the link id and answers
    // with no error without looking the link up.
    m_abort = new RpcServer(
        kAbortProgram, 1, 1,
        [](const rpc::Call& call, rpc::XdrReader& args, rpc::XdrWriter& results, const void*, bool*) {
            if (call.procedure == 0) {
                return rpc::AcceptStat::Success;
            }
            std::int32_t lid = 0;
            if (call.procedure != 1) {
                return rpc::AcceptStat::ProcUnavail;
            }
            if (!args.i32(&lid)) {
                return rpc::AcceptStat::GarbageArgs;
            }
            results.i32(kNoError); // nothing is ever in progress to abort
            return rpc::AcceptStat::Success;
        },
        this);
    // Any free port; clients learn it from the CreateLink reply.
    if (!m_abort->listenTcp(m_address, 0, &why)) {
        if (error) {
            *error = QStringLiteral("vxi11: cannot listen for the abort channel: %1").arg(why);
        }
        return false;
    }
    // A negative mapper port means no port mapper is used, and start succeeds without one.
    return m_mapperPort < 0 || startMapper(error);
}

bool Vxi11Transport::startMapper(QString* error)
{
    const auto port = static_cast<quint16>(m_mapperPort);
    // One simulator at a time: a second one could neither serve the port nor
    // register the core channel with the first. A lock left by a process that
    // has ended is taken over; a lock folder that cannot be written is no lock.
    m_mapperLock = std::make_unique<QLockFile>(QDir::tempPath() +
                                               num::sprintf("/ivra-sim-portmapper-%d.lock", static_cast<int>(port)));
    m_mapperLock->setStaleLockTime(0); // held as long as the simulator runs
    // Waits up to m_mapperWaitMs; at 0, a lock held elsewhere fails at once.
    if (!m_mapperLock->tryLock(m_mapperWaitMs)) {
        if (m_mapperLock->error() == QLockFile::LockFailedError) {
            if (error) {
                *error = num::sprintf("vxi11: another simulator on this machine holds the port mapper on port %d",
                                      static_cast<int>(port));
            }
            return false;
        }
        // Any lock error other than another holder, such as an unwritable folder, carries on
        // without holding a lock.
        m_mapperLock.reset();
    }
    QString ownError;
    m_mapper = new PortMapper(this);
    // First choice: serve the port mapper here and map the core program straight to the core port.
    if (m_mapper->listen(m_address, port, &ownError)) {
        m_mapper->set(kCoreProgram, 1, PortMapper::kTcp, corePort());
        m_mapperMode = MapperMode::Own;
        return true;
    }
    delete m_mapper;
    m_mapper = nullptr;
    // Second choice: a port mapper already answers on that port, so register the core channel with
    // it.
    if (registerMapping(port, kCoreProgram, 1, corePort())) {
        m_mapperMode = MapperMode::Registered;
        return true;
    }
    // Last choice, only for port 111: register over TCP with the system's rpcbind.
    if (port == 111 && pmap_set(kCoreProgram, 1, IPPROTO_TCP, corePort())) {
        m_mapperMode = MapperMode::Rpcbind;
        return true;
    }
    // Released so that another simulator can try this port.
    m_mapperLock.reset();
    if (error) {
        *error = num::sprintf("vxi11: no port mapper on port %d: cannot serve it (%s) and the one there "
                              "refused the core channel (another VXI-11 instrument is registered?)",
                              static_cast<int>(port), ownError);
    }
    return false;
}

QString Vxi11Transport::describe() const
{
    // Indexed by MapperMode's numeric value, so these names must follow the order of its
    // enumerators.
    static const char* const modes[] = {"no port mapper", "own port mapper", "registered with the port mapper",
                                        "registered with rpcbind"};
    return num::sprintf("vxi11 %s:%d (inst0; %s on port %d)", m_address.toString(), static_cast<int>(corePort()),
                        modes[static_cast<int>(m_mapperMode)], m_mapperPort);
}

quint16 Vxi11Transport::corePort() const
{
    // 0 before start has created the server.
    return m_core ? m_core->tcpPort() : 0;
}

quint16 Vxi11Transport::abortPort() const
{
    return m_abort ? m_abort->tcpPort() : 0;
}

void Vxi11Transport::dropConnection(const void* connection)
{
    // One connection can own several links, so the whole map is scanned, erasing as it goes.
    for (auto it = m_links.begin(); it != m_links.end();) {
        if (it.value()->connection == connection) {
            it.value()->session->event(num::sprintf("link %d closed with its connection", it.key()));
            it = m_links.erase(it);
        } else {
            ++it;
        }
    }
}

rpc::AcceptStat Vxi11Transport::dispatch(const rpc::Call& call, rpc::XdrReader& args, rpc::XdrWriter& results,
                                         const void* connection, bool* close)
{
    using rpc::AcceptStat;
    // Shared by all the cases; u receives fields that are read and then ignored.
    std::int32_t lid = 0;
    std::int32_t flags = 0;
    std::uint32_t u = 0;
    // Gives a null pointer for an unknown id, which the cases answer with kInvalidLink.
    auto link = [this](std::int32_t id) { return m_links.value(id); };

    switch (call.procedure) {
    case Null:
        return AcceptStat::Success;
    case CreateLink: {
        std::int32_t clientId = 0;
        bool lock = false;
        QByteArray device;
        if (!args.i32(&clientId) || !args.boolean(&lock) || !args.u32(&u) || !args.string(&device, 1024)) {
            return AcceptStat::GarbageArgs;
        }
        // Accepts names such as "inst0" or "INST3" and rejects "inst" or any other device name.
        static const QRegularExpression inst(QStringLiteral("^inst\\d+$"), QRegularExpression::CaseInsensitiveOption);
        if (!inst.match(QString::fromLatin1(device)).hasMatch()) {
            // An error answer still fills every result field: zeros for the link id, the abort
            // port and the size.
            results.i32(kDeviceNotAccessible);
            results.i32(0);
            results.u32(0);
            results.u32(0);
            return AcceptStat::Success;
        }
        const std::int32_t id = m_nextLink++;
        auto l = std::make_shared<Link>();
        // Each link frames its input on its own, so partial messages on different links never mix.
        l->session = std::make_unique<Session>(m_instrument, QStringLiteral("vxi11"), QByteArray("\n"));
        l->connection = connection;
        l->session->event(num::sprintf("link %d to %s created", id, QString::fromLatin1(device)));
        m_links.insert(id, l);
        results.i32(kNoError);
        results.i32(id);
        results.u32(abortPort());
        results.u32(kMaxRecvSize);
        return AcceptStat::Success;
    }
    case DeviceWrite: {
        QByteArray data;
        std::uint32_t ioTimeout = 0;
        if (!args.i32(&lid) || !args.u32(&ioTimeout) || !args.u32(&u) || !args.i32(&flags) ||
            !args.opaque(&data, kMaxRecvSize)) {
            return AcceptStat::GarbageArgs;
        }
        const auto l = link(lid);
        if (!l) {
            results.i32(kInvalidLink);
            results.u32(0);
            return AcceptStat::Success;
        }
        // Without the END flag, bytes that lack a terminator wait in the framer for a later write;
        // with it they form a message now.
        Session::Output out = l->session->feed(data);
        if (!out.drop && (flags & kFlagEnd)) {
            const Session::Output end = l->session->endOfMessage();
            out.bytes += end.bytes;
            out.drop = end.drop;
        }
        // Replies build up across writes until DeviceRead takes them, and this happens even when
        // the link is dropping.
        l->output += out.bytes;
        if (out.drop) {
            *close = true;
            return AcceptStat::Success;
        }
        results.i32(kNoError);
        // All the data is reported as written, since the session takes the whole chunk.
        results.u32(static_cast<std::uint32_t>(data.size()));
        return AcceptStat::Success;
    }
    case DeviceRead: {
        std::uint32_t requestSize = 0;
        std::uint32_t ioTimeout = 0;
        std::uint32_t termChar = 0;
        if (!args.i32(&lid) || !args.u32(&requestSize) || !args.u32(&ioTimeout) || !args.u32(&u) || !args.i32(&flags) ||
            !args.u32(&termChar)) {
            return AcceptStat::GarbageArgs;
        }
        const auto l = link(lid);
        // With nothing pending, the read answers kIoTimeout at once rather than waiting for the
        // requested timeout.
        if (!l || l->output.isEmpty()) {
            results.i32(l ? kIoTimeout : kInvalidLink);
            results.i32(0);
            results.opaque({});
            return AcceptStat::Success;
        }
        // For pending "1.5\n2\n", a 4-byte request with termination char LF returns "1.5\n" with
        // reason 2. A following 1-byte read without it returns "2" with reason 1.
        qsizetype n = std::min<qsizetype>(requestSize, l->output.size());
        std::int32_t reason = 0;
        if (flags & kFlagTermChar) {
            // Only the low byte of termChar is compared, and only within the n bytes already
            // allowed.
            const qsizetype at = l->output.left(n).indexOf(static_cast<char>(termChar & 0xff));
            if (at >= 0) {
                n = at + 1;
                reason |= kReasonChar;
            }
        }
        const QByteArray data = l->output.left(n);
        l->output.remove(0, n);
        // Draining the buffer sets END, which can combine with the termination char: reason 6.
        if (l->output.isEmpty()) {
            reason |= kReasonEnd;
        } else if (!(reason & kReasonChar)) {
            reason |= kReasonRequestCount;
        }
        results.i32(kNoError);
        results.i32(reason);
        results.opaque(data);
        return AcceptStat::Success;
    }
    case DeviceReadStb: {
        // Reads the link id and flags, then two more u32 fields into u that are ignored.
        if (!args.i32(&lid) || !args.i32(&flags) || !args.u32(&u) || !args.u32(&u)) {
            return AcceptStat::GarbageArgs;
        }
        const auto l = link(lid);
        results.i32(l ? kNoError : kInvalidLink);
        results.u32(l && !l->output.isEmpty() ? 0x10 : 0); // MAV: a reply is waiting
        return AcceptStat::Success;
    }
    case DeviceTrigger:
    case DeviceClear:
    case DeviceRemote:
    case DeviceLocal: {
        if (!args.i32(&lid) || !args.i32(&flags) || !args.u32(&u) || !args.u32(&u)) {
            return AcceptStat::GarbageArgs;
        }
        const auto l = link(lid);
        // Device clear discards pending replies and gives the link a new session, so a partly
        // received message is lost too.
        if (l && call.procedure == DeviceClear) {
            l->output.clear();
            l->session = std::make_unique<Session>(m_instrument, QStringLiteral("vxi11"), QByteArray("\n"));
            l->session->event(QStringLiteral("device clear"));
        }
        // Trigger, remote and local only report whether the link exists.
        results.i32(l ? kNoError : kInvalidLink);
        return AcceptStat::Success;
    }
    case DeviceLock:
        if (!args.i32(&lid) || !args.i32(&flags) || !args.u32(&u)) {
            return AcceptStat::GarbageArgs;
        }
        // No lock is kept; only the link id is checked.
        results.i32(link(lid) ? kNoError : kInvalidLink);
        return AcceptStat::Success;
    case DeviceUnlock:
    case DestroyLink:
        if (!args.i32(&lid)) {
            return AcceptStat::GarbageArgs;
        }
        if (!link(lid)) {
            results.i32(kInvalidLink);
            return AcceptStat::Success;
        }
        // For DeviceUnlock only the link's existence is checked.
        if (call.procedure == DestroyLink) {
            m_links.value(lid)->session->event(num::sprintf("link %d destroyed", lid));
            m_links.remove(lid);
        }
        results.i32(kNoError);
        return AcceptStat::Success;
    case DeviceEnableSrq: {
        bool enable = false;
        QByteArray handle;
        // The handle is read, up to 40 bytes, and the enable flag is read, but neither is kept.
        if (!args.i32(&lid) || !args.boolean(&enable) || !args.opaque(&handle, 40)) {
            return AcceptStat::GarbageArgs;
        }
        results.i32(link(lid) ? kNoError : kInvalidLink);
        return AcceptStat::Success;
    }
    case DeviceDocmd:
        // The call's arguments are not read; the reply is the error code and empty data.
        results.i32(kNotSupported);
        results.opaque({});
        return AcceptStat::Success;
    case CreateIntrChan:
    case DestroyIntrChan:
        results.i32(kNotSupported);
        return AcceptStat::Success;
    default:
        // Any other procedure number, 21 and 24 included, is refused as unavailable.
        return AcceptStat::ProcUnavail;
    }
}

} // namespace ivra::sim
