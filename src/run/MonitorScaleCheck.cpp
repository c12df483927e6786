/*
 * Checks a scale request in a fixed order and stops at the first broken rule, showing that rule's
 * text through the notifier.
 */
#include "run/MonitorScaleCheck.h"

#include "platform/Notifier.h"
#include "platform/StringTable.h"

namespace ivra {

bool MonitorScaleCheck::accept(const MonitorScaleRequest& r, bool powerShown, Notifier& notifier)
{
    auto refuse = [&notifier](int text) {
        notifier.information(str(text));
        return false;
    };
    // Written as !(a < b), so a NaN bound also fails the check.
    if (!(r.timeMin < r.timeMax)) {
        return refuse(356);
    }
    if (!(r.min[0] < r.max[0])) {
        return refuse(357);
    }
    if (!(r.min[1] < r.max[1])) {
        return refuse(358);
    }
    if (powerShown && !(r.min[2] < r.max[2])) {
        return refuse(359);
    }
    if (r.timeMax < 0.0 || r.timeMin < 0.0) {
        return refuse(360);
    }
    // Only the maxima are checked for sign here; the value minima may be negative.
    if (r.max[0] < 0.0 || r.max[1] < 0.0 || (powerShown && r.max[2] < 0.0)) {
        return refuse(361);
    }
    if (r.timeScale < 4.0) {
        return refuse(362);
    }
    return true;
}

} // namespace ivra
