#pragma once
// Sheet rows and settings for the legacy drivers' tests.

#include "config/ConfigSettings.h"
#include "support/StepRows.h"

namespace ivra::test {

// Sequence settings: operation mode, speed, time unit.
inline ConfigSettings settingsOf(int mode, int seqMode, int unit)
{
    ConfigSettings c;
    c.mode.Mode = mode;
    c.mode.Unit = unit;
    c.mode.Repeat = 1;
    c.series.SeqMode = seqMode;
    c.series.SeqTime = 10.0;
    c.series.Memory = 0;
    c.iface.Interface = 2;
    return c;
}

} // namespace ivra::test
