#pragma once
// Puts 1024 points into a waveform graph: one step per point (one time unit,
// no ramp) in slot 0, the value axis from -32768 to 32767 and the time axis
// from 0 to 1023 with their captions and no unit texts, the Y lines off, laid
// out in the client rectangle. The step lines are made directly from the
// points (the graph's step table is not used), so that a new shape costs little
// more than drawing it.

#include "charts/WinRect.h"
#include "waveforms/WaveShapes.h"

namespace ivra {

class SeqGraph;

void loadWaveGraph(SeqGraph& graph, const wave::WavePoints& points, const WinRect& client);

} // namespace ivra
