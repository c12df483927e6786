/*
 * Reads user waveform files of 1024 integer samples and caches each parsed result by path. A cache
 * entry is reused only while the file's modification time and size stay the same. load returns a
 * cached Result with fresh false, or a newly read one with fresh true. Every Result carries a
 * 1024-sample array, zero-filled where reading stopped, and a problem text when it failed.
 */
#include "views/WaveSampleCache.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace ivra::views {

QString userWavePath(const QString& folder, const QString& title)
{
    // A title with a path separator, "..", or a NUL gives an empty path, so a title cannot name a
    // file outside folder.
    if (title.isEmpty() || title.contains(QLatin1Char('/')) || title.contains(QLatin1Char('\\')) ||
        title.contains(QLatin1String("..")) || title.contains(QChar(0)))
        return QString();
    return QDir(folder).filePath(title + QStringLiteral(".mox"));
}

WaveSampleCache::Result WaveSampleCache::parse(const QStringList& lines)
{
    auto samples = std::make_shared<WaveSamples>();
    samples->fill(0.0);
    Result r;
    r.samples = samples;
    if (lines.isEmpty()) {
        r.problem = str(342);
        return r;
    }
    const QString& first = lines.first();
    // The first line is a header, split on a tab if it has one and on commas otherwise; it must
    // give at least one token. The samples start on the second line.
    const QString sep = first.contains(QLatin1Char('\t')) ? QStringLiteral("\t") : QStringLiteral(",");
    if (num::tokens(first, sep).isEmpty()) {
        r.problem = QStringLiteral("1") + str(306);
        return r;
    }
    for (int k = 0; k < 1024; ++k) {
        const int line = k + 1;
        // With too few lines, the problem names the 1-based number of the first missing sample,
        // and the samples read so far stay in the array.
        if (line >= lines.size()) {
            r.problem = num::sprintf("%d%s", k + 1, str(316));
            return r;
        }
        const long long v = num::toLongLong(lines.at(line));
        // Each sample must fit a signed 16-bit integer.
        if (v < -32768 || v > 32767) {
            r.problem = num::sprintf("%d%s", k + 1, str(316));
            return r;
        }
        (*samples)[static_cast<size_t>(k)] = static_cast<double>(v);
    }
    return r;
}

WaveSampleCache::Result WaveSampleCache::load(const QString& path)
{
    const QFileInfo info(path);
    const bool missing = !info.exists() || !info.isFile();
    const QDateTime modified = missing ? QDateTime() : info.lastModified();
    // A missing file stores size −2 with an invalid time, so its entry matches only while the file
    // stays missing.
    const qint64 size = missing ? -2 : info.size();
    const auto it = m_entries.constFind(path);
    if (it != m_entries.constEnd() && it->modified == modified && it->size == size) {
        Result known = it->result;
        known.fresh = false;
        return known;
    }
    if (missing) {
        Result r;
        auto zero = std::make_shared<WaveSamples>();
        zero->fill(0.0);
        r.samples = zero;
        r.problem = str(305);
        r.fresh = true;
        m_entries.insert(path, Entry{modified, size, r});
        return r;
    }
    // Counts only real disk reads, never cache hits.
    ++m_reads;
    const text::ReadResult read = text::readLines(path);
    Result r;
    if (!read.ok) {
        auto zero = std::make_shared<WaveSamples>();
        zero->fill(0.0);
        r.samples = zero;
        r.problem = str(305);
    } else {
        r = parse(read.lines);
    }
    // Failures are cached too, so an unreadable file is not read again until its time or size
    // changes.
    r.fresh = true;
    m_entries.insert(path, Entry{modified, size, r});
    return r;
}

} // namespace ivra::views
