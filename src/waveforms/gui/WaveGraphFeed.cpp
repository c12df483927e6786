#include "waveforms/gui/WaveGraphFeed.h"

#include "charts/SeqGraph.h"
#include "platform/NumberText.h"

namespace ivra {

void loadWaveGraph(SeqGraph& graph, const wave::WavePoints& points, const WinRect& client)
{
    const QString one = QStringLiteral("1");
    const QString step = QStringLiteral("0");
    for (int k = 0; k < wave::PointCount; ++k) {
        GraphStepRow& row = graph.table.row(0, k);
        row.value = num::sprintf("%d", points[static_cast<std::size_t>(k)]);
        row.stepTime = one;
        row.transition = step;
    }
    graph.table.stepCount[0] = wave::PointCount;
    graph.LoadSlot(1, 0, 0);

    CLineCtl& layer = graph.layer(0);
    layer.range.valueMax = wave::SampleMax;
    layer.range.valueMin = wave::SampleMin;
    layer.texts.valueMax = QStringLiteral("32767");
    layer.texts.valueMin = QStringLiteral("-32768");
    layer.range.timeMax = wave::PointCount - 1;
    layer.texts.timeMax = QStringLiteral("1023");
    layer.texts.timeUnit.clear();
    layer.texts.valueUnit.clear();
    graph.settings.bLineY2 = 0;
    layer.SetPlotRect(client, 0.0);
}

} // namespace ivra
