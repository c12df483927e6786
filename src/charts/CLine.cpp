/*
 * Draws, marks and hit-tests one line held as device-pixel points. Draw builds a cosmetic pen from
 * the line's own style and width, at least one pixel wide, in the caller's colour, and puts the
 * painter's previous pen back afterwards. Both hit tests read only the first and last point, so
 * the middle points of a free polyline are never tested.
 */
#include "charts/CLine.h"

#include "charts/WinRect.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ivra {

void CLine::SetPen(const LinePen& p)
{
    pen.style = p.style;
    pen.width = p.width;
    pen.color = p.color;
}

void CLine::SetPoints(QPoint start, QPoint end)
{
    points.resize(2);
    points[0] = start;
    points[1] = end;
}

// The colour passed in is stored as the line's own pen colour. A single point still sets the pen
// and returns 1, but nothing is drawn.
int CLine::Draw(QPainter& painter, const QColor& color)
{
    if (points.isEmpty()) {
        return 0;
    }
    pen.color = color;
    const QPen previous = painter.pen();
    QPen qpen(pen.color, std::max(pen.width, 1), pen.style, Qt::FlatCap, Qt::MiterJoin);
    qpen.setCosmetic(true);
    painter.setPen(qpen);
    if (points.size() >= 2) {
        painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
    }
    if (selected) {
        DrawEndMarker(painter);
    }
    painter.setPen(previous);
    return 1;
}

int CLine::DrawEndMarker(QPainter& painter) const
{
    if (points.size() < 2) {
        return 0;
    }
    const QPoint e = points.last();
    const QPainter::CompositionMode previous = painter.compositionMode();
    // The black brush only supplies a fill; with RasterOp_NotDestination each covered pixel
    // becomes the inverse of what is beneath it, whatever the brush colour.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(QRect(e.x() - 3, e.y() - 3, 7, 7), Qt::black);
    painter.setCompositionMode(previous);
    return 1;
}

LineHit CLine::HitTest(int x, int y) const
{
    if (points.size() < 2) {
        return LineHit::HitNone;
    }
    const int x0 = points.first().x();
    const int y0 = points.first().y();
    const int x1 = points.last().x();
    const int y1 = points.last().y();

    LineHit hit = LineHit::HitNone;
    // The band runs from x0 - 2 to x1 + 2 across and spans both end heights with 2 pixels spare,
    // so only points near the box around the line go on to the slope test.
    const bool inBand = x0 - 2 <= x && x <= x1 + 2 && std::min(y0, y1) - 2 <= y && y <= std::max(y0, y1) + 2;
    if (inBand) {
        if (x1 == x0) {
            hit = LineHit::HitSegment;
        } else {
            // The line through the end point is y = y1 + (x - x1) * s, truncated. The tolerance
            // widens as the slope gets steeper: ±2 when |s| < 1, ±10 when |s| < 10, else ±20.
            // Example: (0,0) to (10,50) gives s = 5, so at x = 4 the line is at 20 and any y from
            // 10 to 30 hits.
            const double s = static_cast<double>(y1 - y0) / static_cast<double>(x1 - x0);
            const int yl = static_cast<int>(std::trunc(y1 - x1 * s + x * s));
            const double as = std::fabs(s);
            const int t = as < 1.0 ? 2 : (as < 10.0 ? 10 : 20);
            if (yl - t <= y && y <= yl + t) {
                hit = LineHit::HitSegment;
            }
        }
    }
    // Checked after the segment, with the end last, so a point near both ends of a very short line
    // reports HitEnd.
    if (WinRect{x0 - 1, y0 - 1, x0 + 1, y0 + 1}.contains(x, y)) {
        hit = LineHit::HitStart;
    }
    if (WinRect{x1 - 1, y1 - 1, x1 + 1, y1 + 1}.contains(x, y)) {
        hit = LineHit::HitEnd;
    }
    return hit;
}

LineHit CLine::HitTestEnd(int x, int y) const
{
    if (points.size() < 2) {
        return LineHit::HitNone;
    }
    const QPoint e = points.last();
    return WinRect{e.x() - 2, e.y() - 2, e.x() + 2, e.y() + 2}.contains(x, y) ? LineHit::HitEnd : LineHit::HitNone;
}

} // namespace ivra
