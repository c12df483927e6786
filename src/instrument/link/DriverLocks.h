#pragma once
// One process-wide lock per driver, held around exactly one exchange (a send
// and the read of its reply) so that the user-interface thread and a worker
// thread cannot interleave two exchanges of the same driver. Never held across
// an open, a close, a message box or a pause.

#include <QMutex>

namespace ivra {

enum class DriverLockId { Lom, Rin, Sov, Tiv, Mox, Narla, Narm, Duv4w };

QMutex& driverLock(DriverLockId id);

} // namespace ivra
