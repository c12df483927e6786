#pragma once
// Driver of the Duv3w electronic loads: the load's row of the legacy memory
// series (CV, CC, CP and CR, "LOAD ON"/"LOAD OFF", "CCCR", power measured as
// well). It plays the command, program and run roles.

#include "instrument/legacy/LegacyDriver.h"

namespace ivra {

class CDuv final : public LegacyDriver {
public:
    static LegacySeries Series();

    explicit CDuv(DriverLink& link) : LegacyDriver(link, Series()) {}
    explicit CDuv(CInterface& link) : LegacyDriver(link, Series()) {}
};

} // namespace ivra
