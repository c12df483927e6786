#pragma once
// A dialog's progress bar as the progress of a value-by-value slot transfer:
// shown with the range 0 to 1024 while the transfer runs, hidden after it,
// and the frame's message pump between values.

#include "instrument/roles/TransferProgress.h"

#include <functional>

class QProgressBar;

namespace ivra {

class SlotProgress final : public TransferProgress {
public:
    SlotProgress(QProgressBar* bar, std::function<void()> pump);
    ~SlotProgress() override;
    SlotProgress(const SlotProgress&) = delete;
    SlotProgress& operator=(const SlotProgress&) = delete;

    void setPosition(int position) override;
    void pump() override;

private:
    QProgressBar* m_bar;
    std::function<void()> m_pump;
};

} // namespace ivra
