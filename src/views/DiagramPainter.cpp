/*
 * Draws a CDiagramCtl in the painter's current transform, saving and restoring the painter state.
 * It first draws the dotted separators with step headers for the columns the clip covers, then the
 * polyline of each step near the clip.
 */
#include "views/DiagramPainter.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "views/CDiagramCtl.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace ivra::views {

void paintDiagram(QPainter& painter, const CDiagramCtl& diagram, const QRect& clip)
{
    painter.save();
    const int width = diagram.m_nColumnWidth;
    // Columns run from max(1, left/width) to min(kColumns, right/width + 1): width 120 and clip
    // 250..700 give columns 2..6.
    const int firstColumn = std::max(1, clip.left() / width);
    const int lastColumn = std::min(CDiagramCtl::kColumns, clip.right() / width + 1);
    QPen columnPen(diagram.m_colorColumn, 0, Qt::DotLine);
    painter.setPen(columnPen);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(12);
    painter.setFont(font);
    const QString stepWord = str(189); // "ステップ"
    for (int i = firstColumn; i <= lastColumn; ++i) {
        const int x = width * i;
        painter.drawLine(x, 0, x, diagram.m_nColumnLength + diagram.m_nTopOffset);
        // Each header sits 90 pixels left of its separator and 17 pixels down.
        painter.drawText(QPoint(x - 90, 5 + 12), num::sprintf("%s%d", stepWord, i));
    }
    painter.setPen(QPen(diagram.m_colorLine, 0));
    for (int i = 0; i < diagram.stepCount(); ++i) {
        const CDiagram& step = diagram.step(i);
        // Skips steps that start right of the clip or end, one column width later, before it.
        if (step.m_dLeft > clip.right() || step.m_dLeft + width < clip.left())
            continue;
        painter.drawPolyline(diagram.polyline(i));
    }
    painter.restore();
}

} // namespace ivra::views
