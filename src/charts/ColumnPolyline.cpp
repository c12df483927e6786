#include "charts/ColumnPolyline.h"

#include <QLine>
#include <QPainter>
#include <QPen>
#include <QVector>

#include <algorithm>
#include <cstdlib>

namespace ivra {

void drawColumnPolyline(QPainter& painter, const QPoint* points, int count, const QColor& color)
{
    if (count <= 0) {
        return;
    }
    // Spans go into the same batch as lines from their top row to one past
    // their bottom row (a downward line leaves out its last pixel).
    QVector<QLine> lines;
    lines.reserve(2 * count);
    bool ordered = true;
    for (int i = 1; i < count && ordered; ++i) {
        ordered = points[i].x() >= points[i - 1].x();
    }
    if (!ordered) {
        for (int i = 1; i < count; ++i) {
            lines.append(QLine(points[i - 1], points[i]));
        }
    } else {
        int i = 0;
        bool hasPrevious = false;
        QPoint previous;
        while (i < count) {
            const int x = points[i].x();
            int low = points[i].y();
            int high = low;
            const int first = low;
            int j = i + 1;
            while (j < count && points[j].x() == x) {
                low = std::min(low, points[j].y());
                high = std::max(high, points[j].y());
                ++j;
            }
            // A segment into the neighbouring column that moves at most one
            // row touches only its two ends, which the spans already cover.
            const bool covered = hasPrevious && x == previous.x() + 1 && std::abs(first - previous.y()) <= 1;
            if (hasPrevious && !covered) {
                lines.append(QLine(previous, QPoint(x, first)));
            }
            lines.append(QLine(x, low, x, high + 1));
            previous = QPoint(x, points[j - 1].y());
            hasPrevious = true;
            i = j;
        }
    }
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.save();
    painter.setPen(pen);
    painter.drawLines(lines);
    painter.restore();
}

} // namespace ivra
