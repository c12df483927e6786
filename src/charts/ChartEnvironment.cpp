/*
 * Keeps one process-wide ChartEnvironment in a function-local static and answers the charts'
 * questions from it: which settings apply, and which initial value the current mode has in force.
 * setCurrent copies a whole environment into the slot, callbacks included. ScopedChartEnvironment
 * saves a copy of the one in place and copies it back when destroyed, so nested scopes unwind in
 * reverse order.
 */
#include "charts/ChartEnvironment.h"

namespace ivra {

namespace {
ChartEnvironment& slot()
{
    static ChartEnvironment environment;
    return environment;
}
} // namespace

const ConfigSettings& ChartEnvironment::config() const
{
    static const ConfigSettings defaults;
    // With no settings installed, every shorthand reads a default-constructed ConfigSettings that
    // lives as long as the program, so the reference never dangles.
    return settings != nullptr ? *settings : defaults;
}

bool ChartEnvironment::initialValueInForce(double* value) const
{
    const InitialValueSettings& init = config().initial;
    int flag = 0;
    double v = 0.0;
    // Modes 0 to 3 pick voltage, current, power and resistance. Any other mode leaves flag at 0,
    // so no initial value is in force.
    switch (mode()) {
    case 0:
        flag = init.bInitVolt;
        v = init.InitVolt;
        break;
    case 1:
        flag = init.bInitCurr;
        v = init.InitCurr;
        break;
    case 2:
        flag = init.bInitPower;
        v = init.InitPower;
        break;
    case 3:
        flag = init.bInitRes;
        v = init.InitRes;
        break;
    default:
        break;
    }
    // Only a flag of exactly 1 counts. When the result is false, *value is left as it was.
    if (flag == 1) {
        if (value != nullptr) {
            *value = v;
        }
        return true;
    }
    return false;
}

double ChartEnvironment::initialValueOrZero(bool* inForce) const
{
    double v = 0.0;
    const bool on = initialValueInForce(&v);
    if (inForce != nullptr) {
        *inForce = on;
    }
    return on ? v : 0.0;
}

double ChartEnvironment::publishInitialValue() const
{
    bool inForce = false;
    const double v = initialValueOrZero(&inForce);
    if (inForce && setRunGraphInitialValue) {
        setRunGraphInitialValue(v);
    }
    return v;
}

const ChartEnvironment& ChartEnvironment::current()
{
    return slot();
}

void ChartEnvironment::setCurrent(const ChartEnvironment& environment)
{
    slot() = environment;
}

ScopedChartEnvironment::ScopedChartEnvironment(const ChartEnvironment& environment)
    : m_previous(ChartEnvironment::current())
{
    ChartEnvironment::setCurrent(environment);
}

ScopedChartEnvironment::~ScopedChartEnvironment()
{
    ChartEnvironment::setCurrent(m_previous);
}

} // namespace ivra
