#pragma once
// Helpers of the fuzz targets: a failed check, a folder for the files an
// input is written to, and profile files that QSettings does not keep.

#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdlib>

namespace ivra::test {

// A check of a fuzz target: a failure stops the run with the input.
inline void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The template of a QTemporaryDir for an input's files: in memory when
// /dev/shm exists, so that writing them costs next to nothing.
inline QString fuzzFolderTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    return (QDir(shm).exists() ? shm : QDir::tempPath()) + QStringLiteral("/ivra-fuzz-XXXXXX");
}

// Writes an input's bytes to the file the code under test reads.
inline void writeInput(const QString& path, const void* data, std::size_t size)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            file.write(static_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size));
}

// QSettings keeps what it read of a file after the last QSettings on it is
// gone (and reads it again only when its size or time changed) unless the
// file was empty. This removes the file and opens it once more, so that
// nothing read is kept from one input to the next: the next input's file is
// read anew, and libFuzzer's leak check sees no memory kept.
inline void forgetProfile(const QString& path)
{
    QFile::remove(path);
    const Profile empty(path);
}

} // namespace ivra::test
