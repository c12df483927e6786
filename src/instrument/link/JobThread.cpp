/*
 * One mutex and one condition variable carry every hand-over. run stores a pointer to the job and
 * clears m_done. serve takes that pointer, runs the job unlocked, then stores the result and sets
 * m_done. The destructor sets m_stop and waits for the thread to return. The thread is created on
 * the first run.
 */
#include "instrument/link/JobThread.h"

#include <QString>
#include <QThread>

#include <chrono>

namespace ivra {

JobThread::JobThread(const char* name) : m_name(name)
{
}

JobThread::~JobThread()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // No job ever ran, so there is no thread to end.
        if (!m_thread) {
            return;
        }
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread->wait();
}

bool JobThread::isCurrent() const
{
    return QThread::currentThread() == m_running.load();
}

int JobThread::run(const std::function<int()>& job, const std::function<void()>& whileWaiting, int sliceMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread) {
        // A QThread, not a plain thread: Qt gives it the event dispatcher
        // that a port's notifiers register with.
        m_thread.reset(QThread::create([this] { serve(); }));
        m_thread->setObjectName(QString::fromLatin1(m_name));
        m_thread->start();
        m_running = m_thread.get();
    }
    // Only a pointer is kept, so job must stay alive until its result is taken; the waits below
    // ensure that.
    m_job = &job;
    m_done = false;
    m_changed.notify_all();
    if (!whileWaiting) {
        m_changed.wait(lock, [this] { return m_done; });
        return m_result;
    }
    // After each sliceMs without m_done, the lock is released while whileWaiting runs, so the
    // worker can store its result meanwhile.
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(sliceMs), [this] { return m_done; })) {
        lock.unlock();
        whileWaiting();
        lock.lock();
    }
    return m_result;
}

void JobThread::serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_job != nullptr; });
        if (m_job == nullptr) {
            return; // stopped, with no job left waiting
        }
        // The pointer is cleared before unlocking so that each hand-over runs the job once.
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
