#include "MessageFramer.h"

namespace ivra::sim {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the block header at pos ("#" digit count, digits) and the data
// length; 0 when the bytes there do not (yet) form a definite-length header.
// *incomplete is set when more bytes are needed to tell.
int blockHeader(const QByteArray& b, qsizetype pos, qsizetype* dataLength, bool* incomplete)
{
    *incomplete = false;
    if (pos + 1 >= b.size()) {
        *incomplete = true;
        return 0;
    }
    const char d = b[pos + 1];
    if (!isDigit(d) || d == '0') {
        return 0; // "#0" indefinite block or "#H.." number: ordinary text
    }
    const int digits = d - '0';
    if (pos + 2 + digits > b.size()) {
        *incomplete = true;
        return 0;
    }
    qsizetype len = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = b[pos + 2 + i];
        if (!isDigit(c)) {
            return 0;
        }
        len = len * 10 + (c - '0');
    }
    *dataLength = len;
    return 2 + digits;
}

} // namespace

QList<QByteArray> MessageFramer::feed(const QByteArray& bytes)
{
    m_buffer.append(bytes);
    return scan(false);
}

QList<QByteArray> MessageFramer::endOfMessage()
{
    return scan(true);
}

bool MessageFramer::takeOverflow()
{
    const bool o = m_overflow;
    m_overflow = false;
    return o;
}

void MessageFramer::reset()
{
    m_buffer.clear();
    m_afterCr = false;
}

QList<QByteArray> MessageFramer::scan(bool atEnd)
{
    QList<QByteArray> out;
    qsizetype start = 0;
    qsizetype i = 0;
    char quote = 0;
    const qsizetype n = m_buffer.size();
    if (m_crEnds && m_afterCr && n > 0 && m_buffer[0] == '\n') {
        // The LF of a CR LF whose CR ended the last message.
        start = i = 1;
    }
    m_afterCr = false;
    while (i < n) {
        const char c = m_buffer[i];
        if (m_crEnds && c == '\r') {
            quote = 0;
            const bool pair = i + 1 < n && m_buffer[i + 1] == '\n';
            const qsizetype end = i + (pair ? 2 : 1);
            out.append(m_buffer.mid(start, end - start));
            start = i = end;
            m_afterCr = !pair && end == n;
            continue;
        }
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\n') {
                quote = 0; // an unterminated string ends with its message
                out.append(m_buffer.mid(start, i + 1 - start));
                start = i + 1;
            }
            ++i;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            ++i;
            continue;
        }
        if (c == '\n') {
            out.append(m_buffer.mid(start, i + 1 - start));
            start = i + 1;
            ++i;
            continue;
        }
        if (c == '#') {
            qsizetype dataLength = 0;
            bool incomplete = false;
            const int header = blockHeader(m_buffer, i, &dataLength, &incomplete);
            if (incomplete && !atEnd) {
                break; // wait for the rest of the header
            }
            if (header > 0) {
                if (dataLength > kMaxMessage) {
                    m_overflow = true;
                    m_buffer.clear();
                    return out;
                }
                const qsizetype end = i + header + dataLength;
                if (end > n) {
                    break; // wait for the rest of the block
                }
                // The data is taken whole; the message goes on to its
                // terminator (or the transport's end mark) like any other.
                i = end;
                continue;
            }
        }
        ++i;
    }
    m_buffer.remove(0, start);
    if (atEnd && !m_buffer.isEmpty()) {
        out.append(m_buffer);
        m_buffer.clear();
    }
    if (m_buffer.size() > kMaxMessage) {
        m_overflow = true;
        m_buffer.clear();
    }
    return out;
}

} // namespace ivra::sim
