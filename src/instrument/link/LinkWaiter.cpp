#include "instrument/link/LinkWaiter.h"

#include "platform/WaitPump.h"

#include <chrono>

namespace ivra {

LinkWaiter::~LinkWaiter()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

int LinkWaiter::run(const std::function<int()>& job)
{
    if (!WaitPump::available()) {
        return job();
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { serve(); });
    }
    m_job = &job;
    m_done = false;
    m_changed.notify_all();
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(kSliceMs), [this] { return m_done; })) {
        lock.unlock();
        WaitPump::run();
        lock.lock();
    }
    return m_result;
}

void LinkWaiter::serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_job != nullptr; });
        if (m_stop) {
            return;
        }
        const std::function<int()>* job = m_job;
        m_job = nullptr;
        lock.unlock();
        const int result = (*job)();
        lock.lock();
        m_result = result;
        m_done = true;
        m_changed.notify_all();
    }
}

} // namespace ivra
