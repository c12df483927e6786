#pragma once
// What every chart layer has around its data: the plot rectangle, the two
// axes and the grid lines, with their layout, drawing and hit tests. The step
// layers and the monitor layer build on it.

#include "charts/CLine.h"
#include "charts/WinRect.h"

#include <QColor>
#include <QFont>

#include <memory>
#include <vector>

class QPainter;

namespace ivra {

using LineList = std::vector<std::unique_ptr<CLine>>;

// The grid counts the tick-count dialog allows, and to which every stored
// count is held where the profile is read.
inline constexpr int kGridCountMin = 1;
inline constexpr int kGridCountMax = 100;

class ChartFrame {
public:
    ChartFrame();
    ~ChartFrame();
    ChartFrame(const ChartFrame&) = delete;
    ChartFrame& operator=(const ChartFrame&) = delete;

    WinRect plotRect;
    CLine xAxis;         // along the bottom edge, left to right
    CLine yAxis;         // along the left edge, bottom to top
    QFont captionFont;   // set each time the captions are drawn
    int GridX = 5;       // horizontal grid lines (divide the value range)
    int GridY = 5;       // vertical grid lines (divide the time range)
    LineList gridLinesV; // vertical grid lines, built by BuildGridY
    LineList gridLinesH; // horizontal grid lines, built by BuildGridX
    int dottedX = 0;     // 1: horizontal grid lines dotted
    int dottedY = 0;     // 1: vertical grid lines dotted

    // Replaces the grid lines: count lines, the last on the top (right) edge,
    // none on the bottom (left) edge; a count of 0 or less gives none.
    void BuildGridX(int count);
    void BuildGridY(int count);
    // Moves the existing grid lines to the current rectangle.
    void LayoutGridX();
    void LayoutGridY();
    void LayoutAxes();

    // The Y axis, else the X axis, else nullptr.
    CLine* HitTestAxes(int x, int y);
    // In the plot widened by 1 pixel on each side.
    bool PtInPlot(int x, int y) const;

    void DrawArea(QPainter& painter, const QColor& color) const;
    void DrawAxes(QPainter& painter, const QColor& color);
    void DrawGridX(QPainter& painter, const QColor& color);
    void DrawGridY(QPainter& painter, const QColor& color);

    // The usual plot inside an owner's rectangle: 40 pixels in on each side and
    // 10 more on the right.
    static WinRect InsetPlot(const WinRect& rect) { return rect.adjusted(40, 40, -50, -40); }

protected:
    LinePen GridPen(int dotted) const;
};

} // namespace ivra
