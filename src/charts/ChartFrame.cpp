/*
 * Gives a chart layer its plot rectangle, axes and grid lines. BuildGridX and BuildGridY make the
 * grid lines with their pen and then place them. After plotRect changes, LayoutAxes, LayoutGridX
 * and LayoutGridY move the existing lines without making new ones. The Draw methods only paint
 * lines already laid out, and HitTestAxes looks at the two axes alone.
 */
#include "charts/ChartFrame.h"

#include <QPainter>

namespace ivra {

ChartFrame::ChartFrame()
{
    xAxis.kind = LineKind::HorizontalAxis;
    yAxis.kind = LineKind::VerticalAxis;
}

ChartFrame::~ChartFrame() = default;

LinePen ChartFrame::GridPen(int dotted) const
{
    // Every grid line is the same light grey; only dotted == 1 changes its style. The pen is set
    // when a line is built, so a changed dottedX or dottedY shows only after the next build.
    return LinePen{dotted == 1 ? Qt::DotLine : Qt::SolidLine, 1, QColor(240, 240, 240)};
}

void ChartFrame::LayoutAxes()
{
    const WinRect& p = plotRect;
    xAxis.SetPoints({p.left, p.bottom}, {p.right, p.bottom});
    xAxis.kind = LineKind::HorizontalAxis;
    yAxis.SetPoints({p.left, p.bottom}, {p.left, p.top});
    yAxis.kind = LineKind::VerticalAxis;
}

void ChartFrame::BuildGridX(int count)
{
    gridLinesH.clear();
    GridX = count;
    for (int i = 1; i <= count; ++i) {
        auto line = std::make_unique<CLine>();
        line->SetPen(GridPen(dottedX));
        gridLinesH.push_back(std::move(line));
    }
    LayoutGridX();
}

void ChartFrame::BuildGridY(int count)
{
    gridLinesV.clear();
    GridY = count;
    for (int i = 1; i <= count; ++i) {
        auto line = std::make_unique<CLine>();
        line->SetPen(GridPen(dottedY));
        gridLinesV.push_back(std::move(line));
    }
    LayoutGridY();
}

void ChartFrame::LayoutGridX()
{
    const WinRect& p = plotRect;
    // The GridX > 0 test keeps a count of 0 or less from dividing by zero.
    for (std::size_t k = 0; k < gridLinesH.size() && GridX > 0; ++k) {
        const int i = static_cast<int>(k) + 1;
        // Each offset is divided on its own rather than stepped by a rounded spacing, so rounding
        // errors do not add up. For example, height 200 with GridX 3 gives offsets 66, 133 and
        // 200, the last at the full height.
        const int y = p.bottom - (i * p.height()) / GridX;
        gridLinesH[k]->SetPoints({p.left, y}, {p.right, y});
    }
}

void ChartFrame::LayoutGridY()
{
    const WinRect& p = plotRect;
    for (std::size_t k = 0; k < gridLinesV.size() && GridY > 0; ++k) {
        const int i = static_cast<int>(k) + 1;
        const int x = p.left + (i * p.width()) / GridY;
        gridLinesV[k]->SetPoints({x, p.bottom}, {x, p.top});
    }
}

CLine* ChartFrame::HitTestAxes(int x, int y)
{
    // The Y axis is tried first, so where both axes meet at the bottom-left corner the Y axis
    // wins.
    if (yAxis.HitTest(x, y) != LineHit::HitNone) {
        return &yAxis;
    }
    if (xAxis.HitTest(x, y) != LineHit::HitNone) {
        return &xAxis;
    }
    return nullptr;
}

bool ChartFrame::PtInPlot(int x, int y) const
{
    return plotRect.inflated(1, 1).contains(x, y);
}

void ChartFrame::DrawArea(QPainter& painter, const QColor& color) const
{
    painter.fillRect(plotRect.toQRect(), color);
}

void ChartFrame::DrawAxes(QPainter& painter, const QColor& color)
{
    xAxis.Draw(painter, color);
    yAxis.Draw(painter, color);
}

void ChartFrame::DrawGridX(QPainter& painter, const QColor& color)
{
    for (auto& l : gridLinesH) {
        l->Draw(painter, color);
    }
}

void ChartFrame::DrawGridY(QPainter& painter, const QColor& color)
{
    for (auto& l : gridLinesV) {
        l->Draw(painter, color);
    }
}

} // namespace ivra
