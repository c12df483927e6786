// libFuzzer target over how the real links cut an instrument's byte stream
// into replies: the RS-232C transport's line reader (CRs232: up to LF, the
// CR before it dropped, a line too long or holding a byte no text line holds
// refused), and the VISA transport's reading of a message in pieces with its
// trimming (CVisaUsb on a library whose reads hand the bytes out as the
// built-in backends do: a stream cut at LF or where the buffer filled, as the
// socket and serial backends' line buffer does, or whole messages as usbtmc
// and VXI-11 give them). The first byte picks the link and the piece size;
// the rest is what the instrument sends. Nothing may crash, leak or trip a
// sanitizer; every reply read is a line: no LF in it, no blank at either end
// of a VISA reply and none of them empty.

#include "instrument/link/CRs232.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/VisaBackend.h"
#include "instrument/link/VisaLibrary.h"
#include "support/FakeClock.h"
#include "support/FuzzSupport.h"
#include "support/SilentNotifier.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using ivra::test::require;
namespace visa = ivra::visa;

// What the fake library reads from: the input, and how it hands it out.
struct Stream {
    QByteArray bytes;
    qsizetype pos = 0;
    bool messages = false; // whole messages (usbtmc, VXI-11); else a byte stream
    int piece = 1;         // bytes per read of the stream, or per message
    visa::LineBuffer buffer;
};

Stream& stream()
{
    static Stream s;
    return s;
}

// A VISA library with one instrument that sends the stream.
class StreamLibrary final : public visa::Library {
public:
    visa::Status openDefaultRM(visa::Session* rm) override
    {
        *rm = 1;
        return visa::kSuccess;
    }
    visa::Status open(visa::Session, const QByteArray&, std::uint32_t, std::uint32_t, visa::Session* vi) override
    {
        *vi = 2;
        return visa::kSuccess;
    }
    visa::Status setAttribute(visa::Session, std::uint32_t, std::uint64_t) override { return visa::kSuccess; }
    visa::Status write(visa::Session, const char*, std::uint32_t count, std::uint32_t* written) override
    {
        *written = count;
        return visa::kSuccess;
    }
    visa::Status read(visa::Session, char* data, std::uint32_t count, std::uint32_t* received) override
    {
        Stream& s = stream();
        *received = 0;
        if (s.messages) {
            // One message per read, ending at the piece (or where the buffer filled).
            if (s.pos >= s.bytes.size()) {
                return visa::kErrorTimeout;
            }
            const qsizetype n = std::min<qsizetype>({qsizetype(s.piece), s.bytes.size() - s.pos, qsizetype(count)});
            std::memcpy(data, s.bytes.constData() + s.pos, size_t(n));
            s.pos += n;
            *received = std::uint32_t(n);
            return n == qsizetype(count) ? visa::kSuccessMaxCount : visa::kSuccess;
        }
        // A stream: what arrived so far, a piece at a time, cut at LF.
        while (!s.buffer.hasMessage(count) && s.pos < s.bytes.size()) {
            const qsizetype n = std::min<qsizetype>(s.piece, s.bytes.size() - s.pos);
            s.buffer.append(s.bytes.mid(s.pos, n));
            s.pos += n;
        }
        if (s.buffer.isEmpty()) {
            return visa::kErrorTimeout;
        }
        return s.buffer.take(data, count, received);
    }
    visa::Status close(visa::Session) override { return visa::kSuccess; }
    visa::Status findResources(visa::Session, const QByteArray&, visa::Session*, std::uint32_t*, QByteArray*) override
    {
        return visa::kErrorResourceNotFound;
    }
    visa::Status findNext(visa::Session, QByteArray*) override { return visa::kErrorResourceNotFound; }
    QString name() const override { return QStringLiteral("fuzz"); }
};

struct Bench {
    Bench()
    {
        ivra::Clock::setInstance(&clock);
        visa::Library::setLoader([] { return std::make_unique<StreamLibrary>(); });
        link.setResource(0, QStringLiteral("TCPIP::127.0.0.1::5025::SOCKET"));
    }
    ivra::test::SilentNotifier notifier;
    ivra::test::FakeClock clock;
    ivra::CVisaUsb link;
};

Bench& bench()
{
    static Bench b;
    return b;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

void fuzzSerial(const QByteArray& bytes)
{
    ivra::CRs232::LineReader line;
    qsizetype taken = 0;
    for (const char c : bytes) {
        ++taken;
        const ivra::CRs232::LineReader::Step step = line.add(c);
        if (step == ivra::CRs232::LineReader::Step::More) {
            continue;
        }
        QString reply;
        if (step == ivra::CRs232::LineReader::Step::Done && line.reply(reply)) {
            require(!reply.contains(u'\n') && reply.size() < ivra::CRs232::kMaxLine);
        }
        require(step == ivra::CRs232::LineReader::Step::Done || taken >= ivra::CRs232::kMaxLine);
        line = ivra::CRs232::LineReader();
        taken = 0;
    }
}

void fuzzVisa(const QByteArray& bytes, bool messages, int piece)
{
    Stream& s = stream();
    s.bytes = bytes;
    s.pos = 0;
    s.messages = messages;
    s.piece = piece;
    s.buffer.clear();
    ivra::CVisaUsb& link = bench().link;
    require(link.Open() == 1);
    QString reply;
    // Every read takes at least one byte of the stream, so this ends.
    while (link.ReadLine(reply) == 1) {
        require(!reply.isEmpty() && !isBlank(reply.front()) && !isBlank(reply.back()));
        if (!messages) {
            require(!reply.contains(u'\n'));
        }
    }
    link.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const int mode = data[0] % 3;
    const int piece = 1 + data[0] / 3;
    if (mode == 0) {
        fuzzSerial(bytes);
    } else {
        fuzzVisa(bytes, mode == 2, piece);
    }
    return 0;
}
