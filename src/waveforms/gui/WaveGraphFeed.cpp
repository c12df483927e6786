/*
 * Sets layer 0 of the graph to the full sample and point ranges, then loads the points as unit
 * steps.
 */
#include "waveforms/gui/WaveGraphFeed.h"

#include "charts/SeqGraph.h"

namespace ivra {

void loadWaveGraph(SeqGraph& graph, const wave::WavePoints& points, const WinRect& client)
{
    CLineCtl& layer = graph.layer(0);
    layer.range.valueMax = wave::SampleMax;
    layer.range.valueMin = wave::SampleMin;
    layer.range.timeMax = wave::PointCount - 1;
    layer.range.timeMin = 0.0;
    layer.texts.valueMax = QStringLiteral("32767");
    layer.texts.valueMin = QStringLiteral("-32768");
    layer.texts.timeMax = QStringLiteral("1023");
    layer.texts.timeUnit.clear();
    layer.texts.valueUnit.clear();
    graph.settings.bLineY2 = 0;
    // The plot rectangle is laid out again only when the client rectangle differs from the stored
    // one, so repeated loads at one size keep the layout.
    if (!(graph.clientRect == client)) {
        graph.clientRect = client;
        layer.SetPlotRect(client, 0.0);
    }
    layer.BuildZeroLine();
    graph.LoadUnitSteps(0, points.data(), wave::PointCount);
}

} // namespace ivra
