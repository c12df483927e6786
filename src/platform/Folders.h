#pragma once
// Every folder the program uses, computed in one place. Folder texts end with
// "/" where the program appends file names directly (the data folder and the
// folders derived from it); the user-waveform folder has no trailing "/".
// Only createDefaultFolders creates folders; nothing changes the process's
// current directory.

#include <QString>

namespace ivra {

class Folders {
public:
    // The per-series data folder: the user's documents folder + "IvraMox/".
    static QString dataFolder();
    // The default folder of the waveform files: the data folder + "data/".
    static QString defaultWaveFolder();
    // The per-user folder of the user waveforms: the generic data folder +
    // "Torvane/QX517-MOX/mox". Empty when the system gives no data folder.
    static QString userWaveFolder();
    // The per-user folder where a buffered monitor file grows until its run
    // has ended: the generic data folder + "Torvane/QX517-MOX/monitor".
    static QString monitorHoldingFolder();
    // The per-user folder of the converter's work file: the generic data
    // folder + "Torvane/QX517-MOX/temp".
    static QString converterWorkFolder();
    // The folder of the program file (where IvraOpt and the manuals lie).
    static QString programFolder();
    // The program's short sound files.
    static QString soundFolder();
    // The default-shape and preview waveform files that come with the program.
    static QString shapeFolder();
    // The folder of the single-instance lock.
    static QString runtimeFolder();

    // Creates the program's default folders that are missing: the data folder,
    // its waveform folder and the user-waveform folder, so that a first start
    // finds what its settings and file dialogs name. False when one of them
    // cannot be made (the program then reports the missing folder where it
    // needs it).
    static bool createDefaultFolders();

    // A folder text joined with a file name, with one "/" between them.
    static QString join(const QString& folder, const QString& name);
    // True when the folder exists (never by changing into it).
    static bool exists(const QString& folder);
    // True when name can stand as one file name inside a folder: not empty,
    // no folder separator ("/" or "\\"), no "..", no NUL. Names and titles
    // that come from data and become part of a path must pass it.
    static bool isPlainFileName(const QString& name);
};

} // namespace ivra
