#pragma once
// What the chart controls share as widgets: their set-up, painting the graph
// over the window colour, repainting together with the host, running the
// context menu and picking a colour.

#include "charts/WinRect.h"
#include "charts/gui/ChartMenu.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QPainter>
#include <QWidget>

namespace ivra::chartwidget {

// Mouse tracking for the value tips; the graph paints every pixel itself.
void prepare(QWidget& widget);

// The control's own client rectangle.
WinRect clientRect(const QWidget& widget);

// Schedules a repaint of the control and of the window around it.
void updateWithParent(QWidget& widget);

// Asks for a colour starting from `color`; true (and `color` changed) when
// the user chose one.
bool pickColor(QWidget* parent, QColor& color);

// Paints `graph` (SeqGraph, ConvGraph or MonGraph) into the whole control.
template <class Graph> void paint(QWidget& widget, Graph& graph)
{
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), widget.palette().window());
    graph.Paint(painter, clientRect(widget), widget.palette().window().color());
}

// Opens the control's context menu as it stands now and runs the chosen command.
template <class Control> void runContextMenu(Control& control, const QContextMenuEvent& event)
{
    const int command = control.BuildContextMenu()->exec(event.globalPos());
    if (command != 0) {
        control.OnCommand(command);
    }
}

} // namespace ivra::chartwidget
