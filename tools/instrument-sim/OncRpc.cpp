/*
 * Encodes and decodes ONC RPC messages as XDR, where every item is a big-endian 4-byte word or a
 * length-prefixed byte string padded to 4. parseCall reads a call header and leaves the arguments
 * for the caller to decode from argsOffset; acceptedReply and rpcMismatchReply build the server's
 * answers, callMessage and parseReply the client side. Over TCP each message travels in
 * record-marked fragments: frameRecord sends one as a single last fragment and RecordReader joins
 * incoming fragments back into whole records.
 */
#include "OncRpc.h"

namespace ivra::sim::rpc {
namespace {

constexpr std::uint32_t kCall = 0;
constexpr std::uint32_t kReply = 1;
constexpr std::uint32_t kMsgAccepted = 0;
constexpr std::uint32_t kMsgDenied = 1;
constexpr std::uint32_t kRpcMismatch = 0;
constexpr std::uint32_t kAuthNone = 0;

} // namespace

void XdrWriter::u32(std::uint32_t v)
{
    // Most significant byte first: 0x01020304 is appended as 01 02 03 04.
    m_bytes.append(static_cast<char>(v >> 24));
    m_bytes.append(static_cast<char>(v >> 16));
    m_bytes.append(static_cast<char>(v >> 8));
    m_bytes.append(static_cast<char>(v));
}

void XdrWriter::opaque(const QByteArray& bytes)
{
    u32(static_cast<std::uint32_t>(bytes.size()));
    m_bytes.append(bytes);
    // Pads the whole buffer to a multiple of 4, which matches the item's padding because every
    // write keeps the buffer aligned: a 5-byte opaque adds 4 + 5 + 3 zero bytes.
    while (m_bytes.size() % 4) {
        m_bytes.append('\0');
    }
}

bool XdrReader::u32(std::uint32_t* v)
{
    // Once m_ok is false every later read fails too, so a chain of reads needs only one check at
    // the end.
    if (!m_ok || m_pos + 4 > m_bytes.size()) {
        m_ok = false;
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData() + m_pos);
    *v = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    m_pos += 4;
    return true;
}

bool XdrReader::i32(std::int32_t* v)
{
    std::uint32_t u = 0;
    if (!u32(&u)) {
        return false;
    }
    *v = static_cast<std::int32_t>(u);
    return true;
}

bool XdrReader::boolean(bool* v)
{
    std::uint32_t u = 0;
    if (!u32(&u)) {
        return false;
    }
    *v = u != 0;
    return true;
}

bool XdrReader::opaque(QByteArray* bytes, std::uint32_t maxLength)
{
    std::uint32_t n = 0;
    if (!u32(&n)) {
        return false;
    }
    // Rounds the length up to a multiple of 4 (5 becomes 8); the check needs the padded size
    // present, but only the n real bytes are returned.
    const qsizetype padded = (static_cast<qsizetype>(n) + 3) & ~qsizetype(3);
    if (n > maxLength || m_pos + padded > m_bytes.size()) {
        m_ok = false;
        return false;
    }
    *bytes = m_bytes.mid(m_pos, n);
    m_pos += padded;
    return true;
}

bool parseCall(const QByteArray& message, Call* call, bool* wrongRpcVersion)
{
    *wrongRpcVersion = false;
    XdrReader r(message);
    std::uint32_t type = 0;
    std::uint32_t rpcvers = 0;
    // A reply or any other message type is rejected before the version is read, so wrongRpcVersion
    // is set only for a genuine call.
    if (!r.u32(&call->xid) || !r.u32(&type) || type != kCall || !r.u32(&rpcvers)) {
        return false;
    }
    if (rpcvers != 2) {
        *wrongRpcVersion = true;
        return false;
    }
    std::uint32_t flavor = 0;
    QByteArray body;
    // The credentials and the verifier are read and discarded, each limited to 400 bytes; their
    // flavors are not checked.
    if (!r.u32(&call->program) || !r.u32(&call->version) || !r.u32(&call->procedure) || !r.u32(&flavor) ||
        !r.opaque(&body, 400) || !r.u32(&flavor) || !r.opaque(&body, 400)) {
        return false;
    }
    // The arguments start after the verifier; the caller decodes them from here.
    call->argsOffset = r.position();
    return true;
}

QByteArray acceptedReply(std::uint32_t xid, AcceptStat stat, const QByteArray& results)
{
    XdrWriter w;
    w.u32(xid);
    w.u32(kReply);
    w.u32(kMsgAccepted);
    w.u32(kAuthNone);
    // The verifier is AUTH_NONE with an empty body; the results, already XDR-encoded by the
    // caller, are appended after the status.
    w.opaque({});
    w.u32(static_cast<std::uint32_t>(stat));
    return w.bytes() + results;
}

QByteArray rpcMismatchReply(std::uint32_t xid)
{
    XdrWriter w;
    w.u32(xid);
    w.u32(kReply);
    w.u32(kMsgDenied);
    w.u32(kRpcMismatch);
    // The lowest and the highest RPC version served, both 2.
    w.u32(2);
    w.u32(2);
    return w.bytes();
}

QByteArray callMessage(std::uint32_t xid, std::uint32_t program, std::uint32_t version, std::uint32_t procedure,
                       const QByteArray& args)
{
    XdrWriter w;
    w.u32(xid);
    w.u32(kCall);
    w.u32(2);
    w.u32(program);
    w.u32(version);
    w.u32(procedure);
    w.u32(kAuthNone);
    w.opaque({});
    w.u32(kAuthNone);
    w.opaque({});
    return w.bytes() + args;
}

bool parseReply(const QByteArray& message, std::uint32_t xid, QByteArray* results)
{
    XdrReader r(message);
    std::uint32_t v = 0;
    std::uint32_t type = 0;
    std::uint32_t stat = 0;
    QByteArray verifier;
    // The xid must match, the reply must be accepted and its status success; the verifier is
    // skipped and everything after the status becomes the results.
    if (!r.u32(&v) || v != xid || !r.u32(&type) || type != kReply || !r.u32(&stat) || stat != kMsgAccepted ||
        !r.u32(&v) || !r.opaque(&verifier, 400) || !r.u32(&stat) ||
        stat != static_cast<std::uint32_t>(AcceptStat::Success)) {
        return false;
    }
    *results = message.mid(r.position());
    return true;
}

QByteArray frameRecord(const QByteArray& record)
{
    XdrWriter w;
    // The top bit marks the last fragment and the low 31 bits give the length: a 40-byte record
    // gets the header 0x80000028.
    w.u32(0x80000000u | static_cast<std::uint32_t>(record.size()));
    return w.bytes() + record;
}

QList<QByteArray> RecordReader::feed(const QByteArray& bytes, bool* error)
{
    *error = false;
    QList<QByteArray> out;
    m_buffer.append(bytes);
    for (;;) {
        // Fewer than 4 bytes cannot hold a fragment header; wait for more.
        if (m_buffer.size() < 4) {
            break;
        }
        XdrReader r(m_buffer);
        std::uint32_t header = 0;
        r.u32(&header);
        const qsizetype length = header & 0x7fffffffu;
        // The limit is checked against the declared length before the fragment has arrived, so a
        // huge length is refused at once and both buffers are emptied.
        if (m_record.size() + length > kMaxRecord) {
            *error = true;
            m_buffer.clear();
            m_record.clear();
            break;
        }
        // A fragment still incomplete stays in m_buffer until a later feed brings the rest.
        if (m_buffer.size() < 4 + length) {
            break;
        }
        m_record.append(m_buffer.mid(4, length));
        m_buffer.remove(0, 4 + length);
        // A fragment without the last-fragment bit only adds to m_record; a record is returned
        // when its final fragment arrives.
        if (header & 0x80000000u) {
            out.append(m_record);
            m_record.clear();
        }
    }
    return out;
}

} // namespace ivra::sim::rpc
