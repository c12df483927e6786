/*
 * Moves text files between bytes and QString. decode takes UTF-8 for a BOM, pure ASCII or valid
 * UTF-8, else converts from CP932 through iconv. appendCp932 copies ASCII straight and hands the
 * whole text to iconv at the first other character. lineViews splits decoded text into views that
 * splitLines copies; readText and readLines open and decode. writeLines encodes each line with CR
 * LF and passes the bytes to writeBytes, which writes through QSaveFile.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace ivra::text {
namespace {

// Owns one iconv conversion descriptor and closes it on destruction; copying is deleted so it is
// closed once.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open reports failure as (iconv_t)-1.
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); } // NOLINT(performance-no-int-to-ptr)

    // Converts all of in; on an invalid sequence either stops (strict) or
    // substitutes the replacement and skips one byte.
    std::optional<QByteArray> run(const QByteArray& in, bool strict, const QByteArray& replacement)
    {
        if (!valid()) {
            return std::nullopt;
        }
        QByteArray out;
        // Only a reserve, and out still grows as needed; 100 input bytes reserve 216.
        out.reserve(in.size() * 2 + 16);
        // The cast only meets iconv's char** parameter; iconv advances the pointer over the input.
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        char buf[4096];
        // Each pass converts into the 4096-byte buffer and appends what was produced, while iconv
        // advances src and lowers srcLeft.
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<qsizetype>(dst - buf));
            if (r == static_cast<size_t>(-1)) {
                // E2BIG only means buf filled up: loop to append it and go on where iconv stopped.
                if (errno == E2BIG) {
                    continue;
                }
                // Any other error, an invalid or incomplete sequence at src, ends a strict
                // conversion with nullopt.
                if (strict) {
                    return std::nullopt;
                }
                out.append(replacement);
                // Lenient mode steps over one byte after the replacement and tries again from the
                // next.
                ++src;
                --srcLeft;
                // Resets the conversion state so the skipped byte leaves no partial state behind.
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        // With null input iconv writes any closing shift sequence into buf.
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

namespace {

// Tests eight bytes per step by checking every byte's high bit at once, then the tail byte by
// byte; 11 bytes take one word and three single checks.
bool isAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, p + i, sizeof word);
        if (word & 0x8080808080808080ULL) {
            return false;
        }
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

QString decode(const QByteArray& bytes, Encoding* used)
{
    QByteArrayView data = bytes;
    // A UTF-8 BOM: its three bytes are dropped and the rest is decoded as UTF-8 whatever follows.
    if (data.startsWith("\xEF\xBB\xBF")) {
        if (used) {
            *used = Encoding::Utf8;
        }
        return QString::fromUtf8(data.sliced(3));
    }
    // Plain ASCII is valid UTF-8 and reads the same either way.
    if (isAscii(data)) {
        if (used) {
            *used = Encoding::Utf8;
        }
        // fromLatin1 gives the same characters as UTF-8 for bytes below 0x80.
        return QString::fromLatin1(data);
    }
    // Stateless, so hasError reports any invalid sequence within this one call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString asUtf8 = utf8.decode(data);
    if (!utf8.hasError()) {
        if (used) {
            *used = Encoding::Utf8;
        }
        return asUtf8;
    }
    // The encoding is reported as CP932 even when iconv then cannot open and the bytes are read as
    // Latin-1.
    if (used) {
        *used = Encoding::Cp932;
    }
    Iconv cd("UTF-16LE", "CP932");
    // Lenient run: each byte iconv rejects is replaced by the given two-byte UTF-16LE unit and
    // skipped.
    const std::optional<QByteArray> wide = cd.run(bytes, false, QByteArray("\xFD\xFF", 2));
    if (!wide) {
        // Only when iconv cannot open the conversion; each byte then becomes one character.
        return QString::fromLatin1(data);
    }
    // Two bytes per QChar; an odd final byte is left out by the division.
    return QString(reinterpret_cast<const QChar*>(wide->constData()), wide->size() / 2);
}

bool appendCp932(QByteArray& out, QStringView text)
{
    // Where out ended, so that a failure can cut it back to exactly this size.
    const qsizetype at = out.size();
    const qsizetype n = text.size();
    const char16_t* src = text.utf16();
    // Fast path: one byte per character, filled while every character stays below 0x80.
    out.resize(at + n);
    char* dst = out.data() + at;
    for (qsizetype i = 0; i < n; ++i) {
        // At the first non-ASCII character the whole text, including the prefix already copied, is
        // converted strictly by iconv; for a three-character text with a non-ASCII third, the two
        // copied bytes are dropped and all three characters are converted.
        if (src[i] >= 0x80) {
            out.resize(at);
            const QByteArray wide(reinterpret_cast<const char*>(src), n * 2);
            Iconv cd("CP932", "UTF-16LE");
            const std::optional<QByteArray> encoded = cd.run(wide, true, {});
            // out was already cut back to at, so a failure leaves it as it was.
            if (!encoded) {
                return false;
            }
            out.append(*encoded);
            return true;
        }
        dst[i] = static_cast<char>(src[i]);
    }
    return true;
}

std::optional<QByteArray> encodeCp932(const QString& text)
{
    QByteArray out;
    // One byte per character, enough when the text is all ASCII.
    out.reserve(text.size());
    if (!appendCp932(out, text)) {
        return std::nullopt;
    }
    return out;
}

QList<QStringView> lineViews(QStringView text)
{
    // Searched for LF first, then for CRs inside each LF-ended piece: both
    // searches run over whole blocks at a time.
    QList<QStringView> lines;
    const qsizetype n = text.size();
    // A guess of one line per 64 characters.
    lines.reserve(n / 64 + 1);
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = text.indexOf(u'\n', start);
        const bool lf = end >= 0;
        if (!lf) {
            end = n;
        }
        bool crLf = false;
        // Each CR in the piece up to the LF ends a line; a CR just before the LF ends the line of
        // that CR LF and the LF adds none. For "a\rb\r\n" this gives "a" and "b".
        for (qsizetype cr = 0; (cr = text.sliced(start, end - start).indexOf(u'\r')) >= 0;) {
            lines.append(text.sliced(start, cr));
            start += cr + 1;
            if (start == end && lf) {
                crLf = true; // CR LF ends one line
                break;
            }
        }
        // The rest up to the LF is a line; without an LF only when text remains, so a final line
        // end adds nothing. "a\n" gives "a"; "a\n\n" gives "a" and an empty line.
        if (!crLf && (lf || start < end)) {
            lines.append(text.sliced(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

QStringList splitLines(const QString& text)
{
    const QList<QStringView> views = lineViews(text);
    QStringList lines;
    lines.reserve(views.size());
    for (QStringView line : views) {
        lines.append(line.toString());
    }
    return lines;
}

TextResult readText(const QString& path)
{
    TextResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    // Reading can fail after a successful open, so the error is checked after readAll.
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.text = decode(bytes, &result.encoding);
    result.ok = true;
    return result;
}

ReadResult readLines(const QString& path)
{
    TextResult file = readText(path);
    ReadResult result;
    result.ok = file.ok;
    result.error = std::move(file.error);
    result.encoding = file.encoding;
    if (file.ok) {
        result.lines = splitLines(file.text);
    }
    return result;
}

WriteResult writeBytes(const QString& path, const QByteArray& bytes)
{
    WriteResult result;
    // QSaveFile writes to a temporary file and only commit replaces path, so any failure leaves
    // the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.write(bytes) != bytes.size()) {
        result.error = file.errorString();
        // Discards the temporary file; path keeps its old contents.
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult writeLines(const QString& path, const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines) {
        // Two more bytes per line for CR LF; exact when every line is ASCII.
        size += line.size() + 2;
    }
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString& line : lines) {
        // The first line with a character CP932 lacks ends the write before anything reaches the
        // file.
        if (!appendCp932(bytes, line)) {
            return {false, QStringLiteral("A character cannot be written in Shift-JIS.")};
        }
        bytes.append("\r\n", 2);
    }
    return writeBytes(path, bytes);
}

} // namespace ivra::text
