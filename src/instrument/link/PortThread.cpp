/*
 * Serialises calls onto the port's thread; a call made on that thread runs inline instead of
 * waiting on itself.
 */
#include "instrument/link/PortThread.h"

namespace ivra {

PortThread::~PortThread()
{
    // Taking the call lock waits out a call in progress before the members are destroyed.
    const std::lock_guard<std::mutex> call(m_callMutex);
}

int PortThread::run(const std::function<int()>& job)
{
    if (m_thread.isCurrent()) {
        return job();
    }
    const std::lock_guard<std::mutex> call(m_callMutex);
    return m_thread.run(job);
}

} // namespace ivra
