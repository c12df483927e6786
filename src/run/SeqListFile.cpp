/*
 * Reads and writes a sequence list file with one entry per line: the judgement, a separator, then
 * the path. read returns at the first bad line or missing file, with a message and the entries
 * read so far, and each entry's run number is its line number. write first builds every line with
 * lines and writes nothing if any entry could not be written as one line.
 */
#include "run/SeqListFile.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "run/ContinuousTexts.h"

#include <QFile>
#include <QFileInfo>

namespace ivra {

namespace {

// Existence test by opening the file read-only; the QFile closes it when it goes out of scope.
bool opens(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

// Such a field could not be read back as the same two fields on one line.
bool breaksLine(const QString& text, QChar separator)
{
    return text.isEmpty() || text.contains(separator) || text.contains(u'\t') || text.contains(u'\r') ||
           text.contains(u'\n');
}

} // namespace

// ivx 1 selects comma-separated lines; any other value selects tabs.
QChar SeqListFile::separatorFor(int ivx)
{
    return ivx == 1 ? QChar(u',') : QChar(u'\t');
}

SeqListFile::ReadResult SeqListFile::read(const QString& path, const std::function<bool(const QString&)>& exists)
{
    ReadResult result;
    const text::TextResult file = text::readText(path);
    if (!file.ok) {
        result.message = str(seqstext::kFileMissing);
        return result;
    }
    result.opened = true;
    QChar separator = u'\t';
    int n = 0;
    for (const QStringView line : text::lineViews(file.text)) {
        ++n;
        // The switch only goes one way: from the first line without a tab onward, every later line
        // is split on commas, even one that has tabs.
        if (separator == u'\t' && !line.contains(u'\t')) {
            separator = u',';
        }
        const QStringList f = num::tokens(line, QStringView(&separator, 1));
        const QString number = num::sprintf("%d", n);
        // n is the 1-based line number shown in the message; e.g. a bad third line reports "3".
        if (f.isEmpty()) {
            result.message = num::format(str(seqstext::kBadListLine).toUtf8().constData(), {number});
            return result;
        }
        if (f.size() < 2) {
            result.message = num::format(str(seqstext::kBadListPath).toUtf8().constData(), {number});
            return result;
        }
        const QString& listed = f[1];
        // A caller may pass its own existence check. Without one, the file must open for reading.
        if (!(exists ? exists(listed) : opens(listed))) {
            result.message = line.toString() + u':' + str(seqstext::kFileMissing);
            result.missing = listed;
            return result;
        }
        // Fields after the second are ignored. The run number is the line number n, so a fresh
        // read numbers rows 1, 2, 3.
        result.entries.append({listed, QFileInfo(listed).fileName(), f[0], n});
    }
    return result;
}

// Returns an empty list at the first entry that breaks a line, with the message only when message
// is not null. An empty entries list also returns an empty list, but with no message.
QStringList SeqListFile::lines(const QList<SeqListEntry>& entries, QChar separator, QString* message)
{
    QStringList out;
    out.reserve(entries.size());
    for (const SeqListEntry& e : entries) {
        if (breaksLine(e.path, separator) || breaksLine(e.judgement, separator)) {
            if (message) {
                *message = e.judgement + u' ' + e.path + u':' + str(seqstext::kUnlistableName);
            }
            return {};
        }
        out << e.judgement + separator + e.path;
    }
    return out;
}

SeqListFile::WriteResult SeqListFile::write(const QString& path, const QList<SeqListEntry>& entries, QChar separator)
{
    QString message;
    const QStringList l = lines(entries, separator, &message);
    // Only the message tells a bad entry from an empty list, so an empty list is still written, as
    // an empty file.
    if (!message.isEmpty()) {
        return {false, message};
    }
    const text::WriteResult written = text::writeLines(path, l);
    if (!written.ok) {
        return {false, str(seqstext::kCreateFailed) + u'\n' + written.error};
    }
    return {true, QString()};
}

} // namespace ivra
