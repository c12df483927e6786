/*
 * Turns one connection's raw bytes into messages, records them in the instrument's shared
 * transcript and collects the instrument's replies. Both feed and endOfMessage hand what the
 * framer completed to handle. handle logs every message as received, passes each non-blank one to
 * the instrument and appends each reply plus the transport's terminator to one output. A drop
 * response ends the batch, so messages framed after it in the same call are neither logged nor
 * answered.
 */
#include "Session.h"

#include "Instrument.h"

namespace ivra::sim {
namespace {

// True when the bytes hold a definite-length block header ("#" and a digit 1-9).
bool holdsBlock(const QByteArray& bytes)
{
    // Checks each adjacent pair; "#15hello" matches at index 0, while "#0" (indefinite length) and
    // a lone trailing "#" never do.
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '#' && bytes[i + 1] >= '1' && bytes[i + 1] <= '9') {
            return true;
        }
    }
    return false;
}

} // namespace

Session::Session(Instrument& instrument, QString transport, QByteArray terminator)
    : m_instrument(instrument), m_transport(std::move(transport)), m_terminator(std::move(terminator))
{
}

Session::Output Session::feed(const QByteArray& bytes)
{
    // Read again on every chunk, so a change to the instrument's setting applies from the next
    // chunk on.
    m_framer.setCrEnds(m_instrument.crEndsMessage());
    Output out = handle(m_framer.feed(bytes));
    // Checked after handle, so the overflow event follows the received entries of the messages
    // that were framed in this chunk.
    if (m_framer.takeOverflow()) {
        event(QStringLiteral("input too long, dropped"));
        m_instrument.reportOverflow();
    }
    return out;
}

Session::Output Session::endOfMessage()
{
    return handle(m_framer.endOfMessage());
}

void Session::event(const QString& text)
{
    TranscriptEntry e;
    e.direction = TranscriptEntry::Direction::Event;
    e.time = m_instrument.wallTime();
    e.ms = m_instrument.elapsedMs();
    e.bytes = text.toUtf8();
    e.transport = m_transport;
    m_instrument.transcript().add(std::move(e));
}

Session::Output Session::handle(const QList<QByteArray>& messages)
{
    Output out;
    for (const QByteArray& message : messages) {
        TranscriptEntry in;
        in.direction = TranscriptEntry::Direction::Received;
        in.time = m_instrument.wallTime();
        in.ms = m_instrument.elapsedMs();
        in.bytes = message;
        in.block = holdsBlock(message);
        in.transport = m_transport;
        m_instrument.transcript().add(std::move(in));
        // A blank message still appears in the transcript as received, but it never reaches the
        // instrument.
        if (message.trimmed().isEmpty()) {
            continue; // an empty line is no command
        }
        const Instrument::Response r = m_instrument.handle(message);
        if (r.hasReply) {
            TranscriptEntry sent;
            sent.direction = TranscriptEntry::Direction::Sent;
            sent.time = m_instrument.wallTime();
            sent.ms = m_instrument.elapsedMs();
            // The terminator is added for the wire and the transcript, but the block check looks
            // at the reply alone.
            sent.bytes = r.reply + m_terminator;
            sent.block = holdsBlock(r.reply);
            sent.transport = m_transport;
            // Replies to several messages framed from one chunk are concatenated in order.
            out.bytes += sent.bytes;
            m_instrument.transcript().add(std::move(sent));
        }
        if (r.drop) {
            event(QStringLiteral("connection dropped (fault)"));
            out.drop = true;
            break;
        }
    }
    return out;
}

} // namespace ivra::sim
