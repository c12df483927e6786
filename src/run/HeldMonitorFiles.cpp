/*
 * Moves the monitor files left in a holding folder into the monitor folder at start-up. For each
 * file, move opens it, takes the file lock, and removes it if it holds no record. If the monitor
 * folder is missing it keeps the file; otherwise it hands the open file to
 * MonitorFileWriter::moveOpenFile. recover runs move and then reports the moved and kept files to
 * the user.
 */
#include "run/HeldMonitorFiles.h"

#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "run/MonitorFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ivra {

namespace {

enum Text {
    TextNoFolder = 258,
    TextMoved = 646,
    TextKept = 647,
};

// Whether the file holds a line after its header: a record.
bool holdsRecords(QFile& file)
{
    // The first line is the header; a record exists only if that line ends in a newline and at
    // least one more byte follows. "t,V\n" alone gives false, and "t,V\n1" gives true.
    const QByteArray header = file.readLine();
    const bool any = header.endsWith('\n') && !file.read(1).isEmpty();
    // Rewinds the file so that whatever reads it next starts from the header.
    file.seek(0);
    return any;
}

} // namespace

HeldMonitorFiles::Result HeldMonitorFiles::move(const QString& holdingFolder, const QString& monitorFolder)
{
    Result r;
    const QDir holding(holdingFolder);
    if (holdingFolder.isEmpty() || !holding.exists()) {
        return r;
    }
    // The monitor folder is checked once for the whole batch, not once per file.
    const bool folderThere = Folders::exists(monitorFolder);
    // Files are visited in name order; subfolders are ignored.
    for (const QFileInfo& info : holding.entryInfoList(QDir::Files, QDir::Name)) {
        File f;
        f.from = info.filePath();
        QFile file(f.from);
        // A file that cannot even be opened is kept, with the path and Qt's error text as the
        // reason.
        if (!file.open(QIODevice::ReadOnly)) {
            f.error = QDir::toNativeSeparators(f.from) + QStringLiteral(": ") + file.errorString();
            r.kept << f;
            continue;
        }
        // Held from here until it has moved: two copies starting at once
        // never both take it.
        const filelock::Result lock = filelock::tryLock(file);
        if (lock == filelock::Result::InUse) {
            // Such a file is only counted, and it appears in neither list, so recover says nothing
            // about it.
            ++r.inUse;
            continue;
        }
        if (lock == filelock::Result::Gone) {
            continue; // another copy moved it meanwhile
        }
        // A file with a header but no record, or with nothing at all, is deleted rather than
        // moved.
        if (!holdsRecords(file)) {
            QFile::remove(f.from);
            continue;
        }
        if (!folderThere) {
            // The reason is text 258 followed by the missing folder's native path.
            f.error = str(TextNoFolder) + u'\n' + QDir::toNativeSeparators(monitorFolder);
            r.kept << f;
            continue;
        }
        // moveOpenFile is given the already locked file, so the lock is held until the move is
        // over; it fills f.to or f.error.
        if (MonitorFileWriter::moveOpenFile(file, monitorFolder, f.to, f.error)) {
            r.moved << f;
        } else {
            r.kept << f;
        }
    }
    return r;
}

HeldMonitorFiles::Result HeldMonitorFiles::recover(const QString& monitorFolder, const QString& holdingFolder)
{
    // An empty holdingFolder selects the program's own holding folder.
    const Result r = move(holdingFolder.isEmpty() ? Folders::monitorHoldingFolder() : holdingFolder, monitorFolder);
    Notifier& n = Notifier::instance();
    if (!r.moved.isEmpty()) {
        QStringList paths;
        for (const File& f : r.moved) {
            paths << QDir::toNativeSeparators(f.to);
        }
        // Text 646 is used as a printf-style format, with the moved files' new paths, one per
        // line, as its argument.
        n.information(num::sprintf(str(TextMoved).toUtf8().constData(), paths.join(u'\n')));
    }
    if (!r.kept.isEmpty()) {
        QStringList lines;
        for (const File& f : r.kept) {
            lines << QDir::toNativeSeparators(f.from) + u'\n' + f.error;
        }
        // Each kept file is shown as its path and the reason on the next line, with a blank line
        // between files.
        n.warning(num::sprintf(str(TextKept).toUtf8().constData(), lines.join(QStringLiteral("\n\n"))));
    }
    return r;
}

} // namespace ivra
