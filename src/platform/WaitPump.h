#pragma once
// Keeps the windows painting while the user-interface thread waits for an
// instrument. The main frame installs its guarded message pump here; the link
// runs it between short waits for a reply. Only the thread that installed the
// pump runs it; elsewhere (worker threads, tools, tests without a frame) a
// wait simply blocks.

#include <functional>

namespace ivra {

class WaitPump {
public:
    // Installs pump for the calling thread; an empty function removes it.
    static void install(std::function<void()> pump);
    // True when the calling thread installed the pump and is not inside it.
    static bool available();
    // Runs the pump once when it is available.
    static void run();
    // True while the pump runs: what it dispatches must not start anything
    // that waits for the instrument or shows a message loop.
    static bool running();
};

} // namespace ivra
