#pragma once
// Driver of the Kev DC supplies: the Sov's command set at normal speed only,
// without chains, direct control or a lock. It plays the command, program and
// run roles.

#include "instrument/legacy/LegacyDriver.h"

namespace ivra {

class CKev final : public LegacyDriver {
public:
    static LegacySeries Series();

    explicit CKev(DriverLink& link) : LegacyDriver(link, Series()) {}
    explicit CKev(CInterface& link) : LegacyDriver(link, Series()) {}
};

} // namespace ivra
