#pragma once
// How the link waits for a reply without freezing the windows: on the thread
// that has the wait pump (the user-interface thread of the program), the
// blocking transport call runs on a helper thread of the link while the
// calling thread runs the pump every kSliceMs until the call ends. Anywhere
// else the call runs where it is.

#include "instrument/link/JobThread.h"

#include <functional>

namespace ivra {

class LinkWaiter {
public:
    static constexpr int kSliceMs = 50;

    // Runs job and returns its result (see above).
    int run(const std::function<int()>& job);

private:
    JobThread m_helper{"link waiter"}; // started at the first call that pumps
};

} // namespace ivra
