#pragma once
// How a long transfer shows its progress and keeps the window alive: the
// transfer dialog plugs in its progress bar and the frame's message pump.

namespace ivra {

class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    virtual void setPosition(int position) = 0;
    // Dispatches at most one pending message of the user-interface thread.
    virtual void pump() = 0;
};

} // namespace ivra
