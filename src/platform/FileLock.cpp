#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <sys/file.h>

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
        return Result::Locked;
    }
    return errno == EWOULDBLOCK ? Result::InUse : Result::Failed;
}

} // namespace ivra::filelock
