#pragma once
// How the link waits for a reply without freezing the windows: on the thread
// that has the wait pump (the user-interface thread of the program), the
// blocking transport call runs on a helper thread of the link while the
// calling thread runs the pump every kSliceMs until the call ends. Anywhere
// else the call runs where it is.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ivra {

class LinkWaiter {
public:
    static constexpr int kSliceMs = 50;

    LinkWaiter() = default;
    ~LinkWaiter();
    LinkWaiter(const LinkWaiter&) = delete;
    LinkWaiter& operator=(const LinkWaiter&) = delete;

    // Runs job and returns its result (see above).
    int run(const std::function<int()>& job);

private:
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<int()>* m_job = nullptr;
    int m_result = 0;
    bool m_done = false;
    bool m_stop = false;
    std::thread m_thread; // started at the first call that pumps
};

} // namespace ivra
