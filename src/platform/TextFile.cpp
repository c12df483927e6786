#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace ivra::text {
namespace {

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

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in; on an invalid sequence either stops (strict) or
    // substitutes the replacement and skips one byte.
    std::optional<QByteArray> run(const QByteArray& in, bool strict, const QByteArray& replacement)
    {
        if (!valid()) {
            return std::nullopt;
        }
        QByteArray out;
        out.reserve(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<qsizetype>(dst - buf));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) {
                    continue;
                }
                if (strict) {
                    return std::nullopt;
                }
                out.append(replacement);
                ++src;
                --srcLeft;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        return out;
    }

private:
    iconv_t m_cd;
};

}  // namespace

QString decode(const QByteArray& bytes, Encoding* used)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
        if (used) {
            *used = Encoding::Utf8;
        }
        return QString::fromUtf8(data);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(data);
    if (!utf8.hasError()) {
        if (used) {
            *used = Encoding::Utf8;
        }
        return asUtf8;
    }
    if (used) {
        *used = Encoding::Cp932;
    }
    Iconv cd("UTF-16LE", "CP932");
    const std::optional<QByteArray> wide = cd.run(data, false, QByteArray("\xFD\xFF", 2));
    if (!wide) {
        return QString::fromLatin1(data);
    }
    return QString(reinterpret_cast<const QChar*>(wide->constData()), wide->size() / 2);
}

std::optional<QByteArray> encodeCp932(const QString& text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return text.toLatin1();
    }
    const QByteArray wide(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    Iconv cd("CP932", "UTF-16LE");
    return cd.run(wide, true, {});
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < n) {
        lines.append(text.mid(start));
    }
    return lines;
}

ReadResult readLines(const QString& path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.lines = splitLines(decode(bytes, &result.encoding));
    result.ok = true;
    return result;
}

WriteResult writeBytes(const QString& path, const QByteArray& bytes)
{
    WriteResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.write(bytes) != bytes.size()) {
        result.error = file.errorString();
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
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    const std::optional<QByteArray> bytes = encodeCp932(text);
    if (!bytes) {
        return {false, QStringLiteral("A character cannot be written in Shift-JIS.")};
    }
    return writeBytes(path, *bytes);
}

}  // namespace ivra::text
