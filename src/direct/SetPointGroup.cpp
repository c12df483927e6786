/*
 * Keeps one set point's limits and step and whether, and to what, it was set. It clamps and steps
 * values within the limits and builds the level bar's tick scale in hundredths of the unit. accept
 * marks a value set and moves the bar to it, while waive marks it set without moving the bar.
 */
#include "direct/SetPointGroup.h"

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {

// A scale position as an int; limits a profile may hold beyond the int range
// are held at its ends.
int position(double hundredths)
{
    // Clamping first keeps the double-to-int conversion within int's range.
    return int(std::clamp(hundredths, -2.0e9, 2.0e9));
}

} // namespace

double SetPointGroup::clamp(double v) const
{
    // The maximum is applied first, so if the minimum lies above the maximum the minimum wins: min
    // 80, max 70 and v 100 give 80.
    if (maximum < v) {
        v = maximum;
    }
    if (minimum > v) {
        v = minimum;
    }
    return v;
}

double SetPointGroup::stepped(double v, bool up) const
{
    if (up) {
        const double sum = v + step;
        return sum > maximum ? maximum : sum;
    }
    const double difference = v - step;
    return difference < minimum ? minimum : difference;
}

void SetPointGroup::accept(double accepted)
{
    m_set = true;
    m_barSet = true;
    m_barValue = accepted;
}

TickScale SetPointGroup::tickScale() const
{
    TickScale scale;
    scale.low = position(std::trunc(minimum) * 100.0);
    scale.high = position(std::trunc(maximum) * 100.0);
    // Without this guard, a step of 0 would repeat the maximum's tick up to kMaxTicks times.
    if (step <= 0.0) {
        scale.ticks << 0;
        return scale;
    }
    for (int k = 1; k <= kMaxTicks; ++k) {
        // For example, max 120, min 80 and step 5 give ticks 11500, 11000, down to 8500; 8000 is
        // not above 8000, so the loop stops after 7 ticks.
        const double tick = std::trunc(maximum * 100.0 - k * step * 100.0);
        if (!(tick > minimum * 100.0)) {
            break;
        }
        scale.ticks << position(tick);
    }
    return scale;
}

} // namespace ivra
