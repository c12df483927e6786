#pragma once
// The chart layer of the converter graph: the chart layer's geometry, lines,
// hit tests and drawing of area, axes, grids and zero line, but the plot is the
// owner's rectangle unchanged, steps chain from an initial value, the Y-line
// list holds the position markers, nothing is clipped and no captions are
// written.

#include "charts/CLineCtl.h"

namespace ivra {

class CLineCtl2 : public CLineCtl {
public:
    CLineCtl2();

    // The plot becomes rect itself; steps are chained from initialValue and
    // the markers stand at their own end times.
    void SetPlotRect(const WinRect& rect, double initialValue = 0.0);

    // A marker at the start x of the step; it carries the step's numbers.
    CLine* AddMarkerLine(const CLine& step);
    void LayoutMarkers();
    int GetMarkerCount() const { return static_cast<int>(yLines.size()); }
    CLine* FirstMarker() const { return yLines.empty() ? nullptr : yLines.front().get(); }
    CLine* LastMarker() const { return yLines.empty() ? nullptr : yLines.back().get(); }

    // Draws only lines lying wholly inside the plot, then the connectors.
    void DrawSteps(QPainter& painter, const QColor& color);
    // Markers inside the plot alternate between the two colours.
    void DrawMarkers(QPainter& painter, const QColor& first, const QColor& second);
};

} // namespace ivra
