#pragma once
// Text files as Windows users of the same files expect them: written in
// Shift-JIS (CP932) with CR LF line ends, read from CP932 or UTF-8 with CR LF or
// LF. Writes go to a temporary file that replaces the old one only after a
// complete, checked write.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace ivra::text {

enum class Encoding { Cp932, Utf8 };

struct ReadResult {
    bool ok = false;
    QStringList lines; // without line ends
    QString error;     // the system's reason when !ok
    Encoding encoding = Encoding::Cp932;
};

// Decodes bytes: UTF-8 when they are valid UTF-8 (a BOM is dropped), else CP932.
QString decode(const QByteArray& bytes, Encoding* used = nullptr);

// Encodes to CP932. Returns nullopt when a character has no CP932 form.
std::optional<QByteArray> encodeCp932(const QString& text);
// Appends text in CP932 to out. False, with out unchanged, when a character has
// no CP932 form. Plain ASCII is copied without a conversion.
bool appendCp932(QByteArray& out, QStringView text);

// Splits at CR LF, LF or a lone CR. A final line end does not add an empty line.
QStringList splitLines(const QString& text);
// The same lines as views into text, which must outlive them.
QList<QStringView> lineViews(QStringView text);

// The whole file decoded, for readers that split it themselves.
struct TextResult {
    bool ok = false;
    QString text;
    QString error;
    Encoding encoding = Encoding::Cp932;
};
TextResult readText(const QString& path);

ReadResult readLines(const QString& path);

struct WriteResult {
    bool ok = false;
    QString error;
};

// Writes every line followed by CR LF, in CP932, atomically.
WriteResult writeLines(const QString& path, const QStringList& lines);

// Writes bytes atomically (temporary file, checked write, then rename).
WriteResult writeBytes(const QString& path, const QByteArray& bytes);

} // namespace ivra::text
