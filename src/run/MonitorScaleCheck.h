#pragma once
// The checks of the monitor graph's scale dialog: every axis's minimum below
// its maximum, no negative time or maximum, a scrolling window of at least 4.
// The power row is checked only when the dialog shows it: a pair the user
// cannot see or change never keeps the dialog from closing.

#include "charts/ChartHosts.h"

namespace ivra {

class Notifier;

class MonitorScaleCheck {
public:
    // False, after the message (texts 356 to 362), when the dialog stays open.
    static bool accept(const MonitorScaleRequest& r, bool powerShown, Notifier& notifier);
};

} // namespace ivra
