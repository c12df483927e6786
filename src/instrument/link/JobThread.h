#pragma once
// A thread that runs one job at a time for its callers: a job is handed to
// it, and the caller waits until the job has ended and takes its result. The
// thread is a QThread (started at the first job), so that Qt objects made and
// used there have an event dispatcher to register with. The link uses it
// twice: to keep the windows painting while a blocking call waits for the
// instrument (LinkWaiter), and to give a serial port the one thread it may be
// touched from (PortThread).

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

QT_BEGIN_NAMESPACE
class QThread;
QT_END_NAMESPACE

namespace ivra {

class JobThread {
public:
    explicit JobThread(const char* name);
    ~JobThread(); // waits for the job in progress, then ends the thread
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Whether the calling thread is this one.
    bool isCurrent() const;
    // Runs job there and returns its result once it has ended. While it
    // runs, the caller runs whileWaiting (when given) every sliceMs.
    int run(const std::function<int()>& job, const std::function<void()>& whileWaiting = {}, int sliceMs = 0);

private:
    void serve();

    const char* m_name;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<int()>* m_job = nullptr;
    int m_result = 0;
    bool m_done = false;
    bool m_stop = false;
    std::unique_ptr<QThread> m_thread;
    std::atomic<QThread*> m_running{nullptr}; // m_thread once started, for isCurrent()
};

} // namespace ivra
