#pragma once
// Text files as Windows users of the same files expect them: written in
// Shift-JIS (CP932) with CR LF line ends, read from CP932 or UTF-8 with CR LF or
// LF. Writes go to a temporary file that replaces the old one only after a
// complete, checked write.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace ivra::text {

enum class Encoding { Cp932, Utf8 };

struct ReadResult {
    bool ok = false;
    QStringList lines;     // without line ends
    QString error;         // the system's reason when !ok
    Encoding encoding = Encoding::Cp932;
};

// Decodes bytes: UTF-8 when they are valid UTF-8 (a BOM is dropped), else CP932.
QString decode(const QByteArray& bytes, Encoding* used = nullptr);

// Encodes to CP932. Returns nullopt when a character has no CP932 form.
std::optional<QByteArray> encodeCp932(const QString& text);

// Splits at CR LF, LF or a lone CR. A final line end does not add an empty line.
QStringList splitLines(const QString& text);

ReadResult readLines(const QString& path);

struct WriteResult {
    bool ok = false;
    QString error;
};

// Writes every line followed by CR LF, in CP932, atomically.
WriteResult writeLines(const QString& path, const QStringList& lines);

// Writes bytes atomically (temporary file, checked write, then rename).
WriteResult writeBytes(const QString& path, const QByteArray& bytes);

}  // namespace ivra::text
