#pragma once
// Monitor files a run left in the holding folder, where a buffered monitor
// file grows until its run has ended: the program ended before the file was
// moved (killed, or the power went), or its save failed and the user left it
// there. At the next start they go to the monitor folder, where the user
// looks for them, under their own names.
//
// A file that another running copy of the program still writes is held
// locked by it and stays (that copy moves it itself). A name taken in the
// monitor folder gets "_2", "_3" ... (no file is ever replaced). A file that
// cannot be moved (the monitor folder is missing, the disk is full) stays
// where it is for the next start, and the user is told where it is. A file
// without a single record holds no data: it is removed.
//
//   HeldMonitorFiles::recover(config.monitor.Folder); // at start-up

#include <QList>
#include <QString>

namespace ivra {

class HeldMonitorFiles {
public:
    struct File {
        QString from;  // where it waited
        QString to;    // where it went (moved)
        QString error; // why it stays (kept)
    };
    struct Result {
        QList<File> moved;
        QList<File> kept;
        int inUse = 0; // still written by another copy
    };

    // Moves every file that waits in holdingFolder into monitorFolder.
    static Result move(const QString& holdingFolder, const QString& monitorFolder);
    // The same with the program's holding folder (empty: Folders::
    // monitorHoldingFolder), then tells the user where the files went
    // (text 646) and which stay where (text 647).
    static Result recover(const QString& monitorFolder, const QString& holdingFolder = QString());
};

} // namespace ivra
