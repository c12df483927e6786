#pragma once
// Samples of the user-waveform files that the step diagram draws, read once per
// file and kept while the file's size and modification time stay the same (a
// missing file is remembered as missing until it appears).
// Problems are returned as texts for the caller to report once; nothing here
// opens a message box.

#include "views/CDiagram.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>

namespace ivra::views {

class WaveSampleCache {
public:
    struct Result {
        std::shared_ptr<const WaveSamples> samples; // what could be read (unread samples are 0)
        QString problem;                            // empty when the file was read completely
        bool fresh = false;                         // the file was read (or found missing) just now
    };

    Result load(const QString& path);

    // Number of times a file was actually read (for tests and benchmarks).
    int readCount() const { return m_reads; }
    void clear() { m_entries.clear(); }

    // Parses the text lines of a waveform file.
    static Result parse(const QStringList& lines);

private:
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        Result result;
    };
    QHash<QString, Entry> m_entries;
    int m_reads = 0;
};

// The waveform file of user slot title in folder, or an empty text when the
// title could leave the folder (a separator, "..") or is empty.
QString userWavePath(const QString& folder, const QString& title);

} // namespace ivra::views
