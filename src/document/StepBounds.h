#pragma once
// The values the sheet's editor takes in the step columns, by machine kind.
// The transfer checks every cell against the same bounds before anything
// goes to the instrument, so a cell from a file or a read-back cannot send
// what the editor would refuse.

#include "config/MachineKind.h"

namespace ivra::StepBounds {

struct Range {
    double low;
    double high;
    bool contains(double v) const { return v >= low && v <= high; }
};

// Value, ramp start, amplitudes and frequencies.
inline constexpr Range Value{-1000.0, 300000.0};
// Phase in whole degrees.
inline constexpr Range Phase{0.0, 359.0};
// Duty of the square wave in percent.
inline constexpr Range Duty{0.1, 99.9};
// Program number of a step (the group split).
inline constexpr Range Program{1.0, 16.0};
// Frequency of an AC source's step (Narla).
inline constexpr Range Frequency{1.0, 999.9};

// The step time in the time unit (0 ms, 1 s, 2 min, 3 h; another unit as ms).
inline constexpr Range interval(int unit)
{
    switch (unit) {
    case 1:
        return {0.0001, 99999.9999};
    case 2:
        return {0.1, 9999.9};
    case 3:
        return {0.1, 999.9};
    default:
        return {0.1, 9999999.9};
    }
}

// The step time a kind's sheet takes in the unit (0 ms, 1 s, 2 min, 3 h).
inline constexpr Range interval(int machineKind, int unit)
{
    // The Zok has no millisecond unit: a unit of ms takes the usual bounds.
    if (machineKind == MachineKind::Zok && unit != 0) {
        switch (unit) {
        case 1:
            return {0.01, 999.99};
        case 3:
            return {0.1, 99.0};
        default:
            return {0.001, 999.9};
        }
    }
    if (unit == 1) {
        switch (machineKind) {
        case MachineKind::Lom:
            return {0.5, 999.5};
        case MachineKind::Duv4w:
            return {0.001, 99999.999};
        case MachineKind::Narla:
            return {0.001, 999.999};
        default:
            break;
        }
    }
    return interval(unit);
}

} // namespace ivra::StepBounds
