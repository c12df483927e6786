#pragma once
// Paints the step diagram: the dotted column separators with their headers
// ("ステップ1" to "ステップ1024") and every step's polyline, in the diagram's
// own pixel units. Only columns that meet the clip rectangle are drawn.

class QPainter;
class QRect;

namespace ivra::views {

class CDiagramCtl;

void paintDiagram(QPainter& painter, const CDiagramCtl& diagram, const QRect& logicalClip);

} // namespace ivra::views
