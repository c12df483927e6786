#pragma once
// The chart layer of the waveform graph: the chart layer with captions that
// count the 1024 points of a waveform (0, 512, the maximum) and a value axis
// symmetric about 0.

#include "charts/CLineCtl.h"

namespace ivra {

class CLineCtl3 : public CLineCtl {
public:
    CLineCtl3() : CLineCtl(CaptionStyle::Waveform) {}
};

} // namespace ivra
