#pragma once
// Cuts the byte stream of one connection into program messages. A message
// ends at LF (or at a CR, CR LF counting once, when CR ends messages too), or
// where the transport marks its end (VXI-11 END). A definite-length block
// ("#42048" and 2048 bytes) is taken whole, whatever bytes it holds; the
// message it is part of still ends only at its terminator, as an instrument
// reads it.

#include <QByteArray>
#include <QList>

namespace ivra::sim {

class MessageFramer {
public:
    // Largest message or block accepted; longer input is dropped and reported.
    static constexpr int kMaxMessage = 1 << 20;

    // Adds bytes and returns the messages completed by them, each with its
    // terminator as received.
    QList<QByteArray> feed(const QByteArray& bytes);
    // The end of a message marked by the transport (VXI-11 END): whatever is
    // pending is one message.
    QList<QByteArray> endOfMessage();
    // True once since the last call when input was dropped for being too long.
    bool takeOverflow();
    bool pending() const { return !m_buffer.isEmpty(); }
    void reset();
    // A CR alone ends a message too (the legacy command set over a serial
    // line); an LF right after it belongs to the same ending.
    void setCrEnds(bool on) { m_crEnds = on; }

private:
    QList<QByteArray> scan(bool atEnd);

    QByteArray m_buffer;
    bool m_overflow = false;
    bool m_crEnds = false;
    bool m_afterCr = false; // the last message ended at a CR
};

} // namespace ivra::sim
