#pragma once
// An advisory lock on an open file that the system holds for this process
// until the file is closed or the process ends, however it ends (a killed
// process holds nothing): another copy of the program that tries the same
// file learns that it is being written. Files on the local disk.
//
// A file opened before another copy moved or removed it (it held the lock
// meanwhile) is no longer the one its name gives: the lock says so, and
// nothing is written to or moved from a file that is gone.

class QFile;

namespace ivra::filelock {

enum class Result {
    Locked, // this process holds the file now
    InUse,  // another open of the file holds it
    Gone,   // no longer at its name (moved or removed since it was opened)
    Failed, // the file system takes no such lock (nothing is known)
};

// Tries to lock the open file at once, without waiting.
Result tryLock(QFile& file);

} // namespace ivra::filelock
