#pragma once
// The parts of ONC RPC (RFC 5531) and XDR (RFC 4506) that the VXI-11 core
// channel and the port mapper need: encoding, decoding, call and reply
// headers, and TCP record marking.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <functional>

namespace ivra::sim::rpc {

class XdrWriter {
public:
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void boolean(bool v) { u32(v ? 1 : 0); }
    void opaque(const QByteArray& bytes); // variable length, padded to 4
    void string(const QByteArray& text) { opaque(text); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class XdrReader {
public:
    explicit XdrReader(const QByteArray& bytes, qsizetype offset = 0) : m_bytes(bytes), m_pos(offset) {}
    // Each reader gives false (and stays false) once the data run out.
    bool u32(std::uint32_t* v);
    bool i32(std::int32_t* v);
    bool boolean(bool* v);
    bool opaque(QByteArray* bytes, std::uint32_t maxLength = 0x7fffffff);
    bool string(QByteArray* text, std::uint32_t maxLength = 0x7fffffff) { return opaque(text, maxLength); }
    bool ok() const { return m_ok; }
    qsizetype position() const { return m_pos; }

private:
    QByteArray m_bytes;
    qsizetype m_pos;
    bool m_ok = true;
};

enum class AcceptStat : std::uint32_t {
    Success = 0,
    ProgUnavail = 1,
    ProgMismatch = 2,
    ProcUnavail = 3,
    GarbageArgs = 4,
    SystemErr = 5,
};

struct Call {
    std::uint32_t xid = 0;
    std::uint32_t program = 0;
    std::uint32_t version = 0;
    std::uint32_t procedure = 0;
    qsizetype argsOffset = 0; // where the arguments start in the message
};

// Reads a call header; false when the message is no RPC version 2 call.
bool parseCall(const QByteArray& message, Call* call, bool* wrongRpcVersion);

// A reply message: accepted with the given status and results. For
// ProgMismatch, results hold the lowest and highest version.
QByteArray acceptedReply(std::uint32_t xid, AcceptStat stat, const QByteArray& results = {});
// A reply refusing the RPC version (only 2 is spoken).
QByteArray rpcMismatchReply(std::uint32_t xid);
// A call message with no credentials.
QByteArray callMessage(std::uint32_t xid, std::uint32_t program, std::uint32_t version, std::uint32_t procedure,
                       const QByteArray& args);
// Reads a reply: false unless accepted with success; *results gets the rest.
bool parseReply(const QByteArray& message, std::uint32_t xid, QByteArray* results);

// TCP record marking: one record as one last fragment, and the reassembly
// of incoming fragments into records.
QByteArray frameRecord(const QByteArray& record);

class RecordReader {
public:
    static constexpr qsizetype kMaxRecord = 16 << 20;
    // Adds bytes; returns the records completed. *error set for a record
    // larger than allowed (the connection should then close).
    QList<QByteArray> feed(const QByteArray& bytes, bool* error);

private:
    QByteArray m_buffer;
    QByteArray m_record;
};

} // namespace ivra::sim::rpc
