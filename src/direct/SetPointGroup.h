#pragma once
// One set-point group of a direct-control dialog (a DC value, an AC
// amplitude, a frequency ...): its limits and step, whether a value was set,
// and the value last set, which is what the group's level bar shows. A value
// is set when the instrument accepted it, or, for a series that has no
// command for the group, when the user set it; a value that failed to reach
// the instrument changes none of these.

#include <QList>

namespace ivra {

// The tick scale beside a level bar: the scale's range and its ticks, in
// hundredths of the group's unit.
struct TickScale {
    int low = 0;
    int high = 0;
    QList<int> ticks;
    bool operator==(const TickScale&) const = default;
};

class SetPointGroup {
public:
    // What the bar shows before any value was set: far below any scale,
    // so the bar stays empty.
    static constexpr double kNoValue = -10000.0;
    // At most this many ticks: a step far below the scale's span gives a
    // scale of ticks, not a hung dialog.
    static constexpr int kMaxTicks = 1000;

    double value = 0.0; // the value in the group's edit
    double maximum = 0.0;
    double minimum = 0.0;
    double step = 0.0;

    // Above the maximum: the maximum; then below the minimum: the minimum.
    double clamp(double v) const;
    // v plus or minus the step, held at the limit it passed.
    double stepped(double v, bool up) const;

    // The value is set (accepted by the instrument, or kept without one).
    void accept(double accepted);
    // The user switched the output on without a value sent.
    void waive() { m_set = true; }

    bool isSet() const { return m_set; }
    bool hasBarValue() const { return m_barSet; }
    double barValue() const { return m_barValue; }

    // The scale of the group's limits and step: range trunc(minimum) x 100 to
    // trunc(maximum) x 100; ticks at trunc(maximum x 100 - k x step x 100),
    // k = 1, 2 ..., while above minimum x 100; one tick at 0 for a step of 0
    // or less.
    TickScale tickScale() const;

private:
    bool m_set = false;
    bool m_barSet = false;
    double m_barValue = kNoValue;
};

} // namespace ivra
