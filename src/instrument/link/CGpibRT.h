#pragma once
// GPIB through the Ratoc REX-5052 card's library ("GPLIB2K"): the USB
// adapter's transport over another library.

#include "instrument/link/CGpibRTUsb.h"

namespace ivra {

class CGpibRT final : public CGpibRTUsb {
public:
    CGpibRT() : CGpibRTUsb(QStringLiteral("GPLIB2K")) {}
};

} // namespace ivra
