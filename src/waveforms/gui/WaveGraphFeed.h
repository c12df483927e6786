#pragma once
// Puts 1024 points into a waveform graph: one step per point (value "%d",
// step time "1", no ramp) in slot 0, the value axis from -32768 to 32767 and
// the time axis from 0 to 1023 with their captions and no unit texts, the Y
// lines off, laid out in the client rectangle.

#include "charts/WinRect.h"
#include "waveforms/WaveShapes.h"

namespace ivra {

class SeqGraph;

void loadWaveGraph(SeqGraph& graph, const wave::WavePoints& points, const WinRect& client);

} // namespace ivra
