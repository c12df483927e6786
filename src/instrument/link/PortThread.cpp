#include "instrument/link/PortThread.h"

#include <QThread>

namespace ivra {

PortThread::PortThread() = default;

PortThread::~PortThread()
{
    const std::lock_guard<std::mutex> call(m_callMutex);
    if (!m_thread) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread->wait();
}

int PortThread::run(const std::function<int()>& job)
{
    if (QThread::currentThread() == m_running.load()) {
        return job();
    }
    const std::lock_guard<std::mutex> call(m_callMutex);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread) {
        // A QThread, not a plain thread: Qt gives it the event dispatcher the
        // port's notifiers register with.
        m_thread.reset(QThread::create([this] { serve(); }));
        m_thread->setObjectName(QStringLiteral("serial port"));
        m_thread->start();
        m_running = m_thread.get();
    }
    m_job = &job;
    m_done = false;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_done; });
    return m_result;
}

void PortThread::serve()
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
