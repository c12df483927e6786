/*
 * Takes a non-blocking exclusive flock on an open file, then checks that the file's name still
 * leads to the same device and inode.
 */
#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>

namespace ivra::filelock {

Result tryLock(QFile& file)
{
    const int fd = file.handle();
    if (fd < 0) {
        return Result::Failed;
    }
    int r = 0;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        struct stat opened {};
        struct stat named {};
        const QByteArray path = QFile::encodeName(file.fileName());
        if (::fstat(fd, &opened) == 0 &&
            (::stat(path.constData(), &named) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)) {
            ::flock(fd, LOCK_UN);
            return Result::Gone;
        }
        return Result::Locked;
    }
    // Any error other than EWOULDBLOCK is reported as Failed.
    return errno == EWOULDBLOCK ? Result::InUse : Result::Failed;
}

} // namespace ivra::filelock
