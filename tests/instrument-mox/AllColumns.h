#pragma once
// Mode settings with every optional step column switched on, for the driver
// tests that write and read whole programs.

#include "config/ConfigSettings.h"

namespace ivra::test {

inline MoxModeSettings allColumns()
{
    MoxModeSettings m;
    m.bRamp = m.bOut = m.bTrig = m.bPause = m.bAc = m.bAmp = m.bFreq = m.bPhase = m.bDuty = 1;
    return m;
}

} // namespace ivra::test
