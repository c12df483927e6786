#pragma once
// GPIB through the Contec network adapter's library ("RpGpib1"): opened only
// in its alternate form, at the host the link hands it.

#include "instrument/link/CGpibCT.h"

namespace ivra {

class CGpibCTNet final : public CGpibCT {
public:
    CGpibCTNet() : CGpibCT(QStringLiteral("RpGpib1"), true) {}
};

} // namespace ivra
