#include "instrument/link/LinkWaiter.h"

#include "platform/WaitPump.h"

namespace ivra {

// Runs the job directly when no wait pump exists on this thread; otherwise runs it on the helper
// thread while pumping each slice.
int LinkWaiter::run(const std::function<int()>& job)
{
    if (!WaitPump::available()) {
        return job();
    }
    return m_helper.run(
        job, [] { WaitPump::run(); }, kSliceMs);
}

} // namespace ivra
