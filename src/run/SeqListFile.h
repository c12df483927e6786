#pragma once
// The list file of a continuous sequence (".seq"): one line per sequence, in
// run order, no header. Each line holds the judgement ("OK" or "NG"; any
// text is kept), a separator and the full path of a sequence file.
//
// Written in CP932 with CR LF, with "," as the separator when the setting Ivx
// is 1 and TAB otherwise, through a temporary file that replaces the old one
// only after a complete write. Read from CP932 or UTF-8 with CR LF or LF: the
// separator starts as TAB, and the first line without it switches to ","
// for itself and every line after; empty fields are skipped and fields after
// the second ignored. Lines of any length are read whole.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ivra {

struct SeqListEntry {
    QString path;      // full path of the sequence file
    QString name;      // its file name
    QString judgement; // "OK", "NG" or what the file held
    int runNumber = 0; // the line number at reading

    bool operator==(const SeqListEntry&) const = default;
};

class SeqListFile {
public:
    struct ReadResult {
        bool opened = false;
        // The entries before the line that stopped the reading, or all of them.
        QList<SeqListEntry> entries;
        // Why the reading stopped (empty when every line was read).
        QString message;
        // The listed path that is not there, when that stopped the reading.
        QString missing;
        bool complete() const { return opened && message.isEmpty(); }
    };
    struct WriteResult {
        bool ok = false;
        QString message;
    };

    // Reads a list; every listed file must exist (exists is asked for each
    // path; by default the file system). A line without a first field, or
    // without a second one, or naming a file that is not there stops the
    // reading with its message: text 3104 or 3105 with the line number, or
    // the whole line, ":" and text 305.
    static ReadResult read(const QString& path, const std::function<bool(const QString&)>& exists = {});

    // The separator of the setting Ivx: "," for 1, TAB otherwise.
    static QChar separatorFor(int ivx);
    // The lines of the file. A path or judgement that would not read back
    // as written (empty, or holding the separator, a TAB or a line break)
    // is refused: the lines are empty and message names the entry.
    static QStringList lines(const QList<SeqListEntry>& entries, QChar separator, QString* message);
    static WriteResult write(const QString& path, const QList<SeqListEntry>& entries, QChar separator);
};

} // namespace ivra
