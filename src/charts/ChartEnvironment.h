#pragma once
// What the graph controls take from the main frame: the machine kind, the
// frame's settings (mode, time unit, speed, ramp start values, initial values,
// limits, display decimals), the profile holding the graph sections, and the
// run dialog's first sequence graph and ranges. The shell installs one when it
// creates the main frame; tests install their own. Read at the moment of use,
// so a changed setting is seen by the next chart operation.

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"

#include <functional>

namespace ivra {

class Profile;

struct ChartEnvironment {
    int machineKind = MachineKind::Mox;
    const ConfigSettings* settings = nullptr; // null: the defaults
    Profile* profile = nullptr;               // null: graph settings keep their defaults and are not saved

    // Sets the initial value on the run dialog's first sequence graph (the
    // layer of the document's sequence). Empty while no run dialog exists.
    std::function<void(double)> setRunGraphInitialValue;
    // The Duv4w run dialog's current range (3 H, 2 M, other L, -1 none) and
    // voltage range (2 H, other L).
    std::function<int()> runCurrentRange;
    std::function<int()> runVoltageRange;

    // Shorthands over the settings.
    const ConfigSettings& config() const;
    int mode() const { return config().mode.Mode; }
    int unit() const { return config().mode.Unit; }
    int speed() const { return config().series.SeqMode; }
    int rampStartValues() const { return config().mode.bRamp; }
    // The initial value of the current mode when its flag is on.
    bool initialValueInForce(double* value) const;
    // That initial value, or 0 when its flag is off; *inForce (when given)
    // tells which.
    double initialValueOrZero(bool* inForce = nullptr) const;
    // What a chart starts from when it is laid out: initialValueOrZero, also
    // handed to the run dialog's graph when in force.
    double publishInitialValue() const;

    static const ChartEnvironment& current();
    static void setCurrent(const ChartEnvironment& environment);
};

// Installs an environment for the lifetime of the object (tests).
class ScopedChartEnvironment {
public:
    explicit ScopedChartEnvironment(const ChartEnvironment& environment);
    ~ScopedChartEnvironment();
    ScopedChartEnvironment(const ScopedChartEnvironment&) = delete;
    ScopedChartEnvironment& operator=(const ScopedChartEnvironment&) = delete;

private:
    ChartEnvironment m_previous;
};

} // namespace ivra
