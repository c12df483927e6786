#pragma once
// The thread a serial port lives on. A QSerialPort takes part in the event
// loop of the thread it belongs to: its read and write notifiers need a
// thread that Qt started, and may be touched only there. The link uses its
// port with blocking calls from whichever thread holds the driver's lock (the
// user-interface thread, the link's reply waiter, a continuous run's worker),
// so the port is made, used and destroyed on this one thread instead, and
// every call is handed to it and waited for. Nothing runs there between
// calls: the port reads only inside a call, as a blocking port does.

#include "instrument/link/JobThread.h"

#include <functional>
#include <mutex>

namespace ivra {

class PortThread {
public:
    PortThread() = default;
    ~PortThread(); // waits for the call in progress
    PortThread(const PortThread&) = delete;
    PortThread& operator=(const PortThread&) = delete;

    // Runs job on the port's thread (started at the first call) and returns
    // its result once it has ended; called on that thread, runs it at once.
    // Calls from several threads run one after the other.
    int run(const std::function<int()>& job);

private:
    std::mutex m_callMutex; // one call at a time
    JobThread m_thread{"serial port"};
};

} // namespace ivra
