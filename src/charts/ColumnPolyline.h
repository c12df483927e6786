#pragma once
// Draws a polyline whose x never decreases by pixel columns: inside a column
// every row from its lowest to its highest point, between columns the
// polyline's own segment. The picture is the polyline's, give or take the end
// pixel of a segment inside a column, and the cost follows the number of
// columns, not of points.

#include <QColor>
#include <QPoint>

class QPainter;

namespace ivra {

void drawColumnPolyline(QPainter& painter, const QPoint* points, int count, const QColor& color);

} // namespace ivra
