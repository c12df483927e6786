/*
 * Hands out the single process-wide mutex kept for each driver lock id.
 */
#include "instrument/link/DriverLocks.h"

#include <array>

namespace ivra {

QMutex& driverLock(DriverLockId id)
{
    static std::array<QMutex, 8> locks;
    return locks[static_cast<std::size_t>(id)];
}

} // namespace ivra
