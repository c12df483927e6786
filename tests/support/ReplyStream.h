#pragma once
// What the fuzz targets over a driver's replies share: an instrument that
// sends the bytes it was given whatever it is asked, read the way a socket is
// read (lines up to LF, blocks by their length, in pieces of a given size),
// and the process pieces every such target sets up once (a notifier that
// shows nothing, a fake clock so that no pause takes time).

#include "instrument/link/BlockRead.h"
#include "instrument/link/LinkTransport.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "support/FakeClock.h"
#include "support/FuzzSupport.h"
#include "support/SilentNotifier.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ivra::test {

class StreamTransport final : public LinkTransport {
public:
    void reset(const QByteArray& bytes, int piece)
    {
        m_in = bytes;
        m_pos = 0;
        m_piece = std::max(piece, 1);
        m_open = false;
    }

    int Open() override
    {
        m_open = true;
        return 1;
    }
    int OpenAlternate() override { return Open(); }
    int Close() override
    {
        m_open = false;
        return 1;
    }
    int SendLine(const QString& command) override
    {
        QByteArray bytes;
        if (!m_open || !encodeCommand(command, bytes)) {
            setError(LinkErrorKind::Io, 1, QStringLiteral("send"));
            return 0;
        }
        return 1;
    }
    int ReadLine(QString& reply) override
    {
        if (!m_open || m_pos >= m_in.size()) {
            setError(LinkErrorKind::TimeOut, 2, QStringLiteral("time-out"));
            return 0;
        }
        const qsizetype lf = m_in.indexOf('\n', m_pos);
        const qsizetype end = lf < 0 ? m_in.size() : lf + 1;
        reply = decodeLine(m_in.mid(m_pos, end - m_pos));
        m_pos = end;
        return 1;
    }
    int ReadBytes(char* buffer, int length, int& received) override
    {
        received = 0;
        if (!m_open) {
            setError(LinkErrorKind::Io, 3, QStringLiteral("closed"));
            return 0;
        }
        const auto readSome = [this](char* data, int count, int& got, bool& end) {
            got = int(std::min<qsizetype>({qsizetype(count), qsizetype(m_piece), m_in.size() - m_pos}));
            std::memcpy(data, m_in.constData() + m_pos, size_t(got));
            m_pos += got;
            end = m_pos >= m_in.size();
            return true;
        };
        const BlockRead::Outcome outcome = BlockRead::read(readSome, buffer, length);
        received = outcome.received;
        // A complete block is exactly its declared length, within the room.
        require(!outcome.complete() || (outcome.received == outcome.expected && outcome.received <= length));
        return outcome.complete() ? 1 : failBlock(outcome, 4);
    }
    int WriteBytes(const char*, int) override { return m_open ? 1 : 0; }
    bool isOpen() const override { return m_open; }

private:
    QByteArray m_in;
    qsizetype m_pos = 0;
    int m_piece = 1;
    bool m_open = false;
};

// Made once per process: the notifier, the clock and the instrument.
struct ReplyBench {
    ReplyBench() { Clock::setInstance(&clock); }
    SilentNotifier notifier;
    FakeClock clock;
    StreamTransport transport;
};

inline bool isFiniteNumber(const QString& text)
{
    return num::isNumber(text) && std::isfinite(num::toDouble(text));
}

} // namespace ivra::test
