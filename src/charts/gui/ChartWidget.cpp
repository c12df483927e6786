/*
 * Holds the set-up, client-rectangle, repaint and colour helpers that the chart controls share.
 */
#include "charts/gui/ChartWidget.h"

#include "charts/gui/ChartDialogs.h"

namespace ivra::chartwidget {

void prepare(QWidget& widget)
{
    // Tracking delivers moves without a pressed button. The opaque flag makes Qt skip erasing the
    // background, since paint fills the whole rectangle.
    widget.setMouseTracking(true);
    widget.setAttribute(Qt::WA_OpaquePaintEvent);
}

WinRect clientRect(const QWidget& widget)
{
    return WinRect{0, 0, widget.width(), widget.height()};
}

void updateWithParent(QWidget& widget)
{
    if (widget.parentWidget() != nullptr) {
        widget.parentWidget()->update();
    }
    widget.update();
}

bool pickColor(QWidget* parent, QColor& color)
{
    if (const std::optional<QColor> chosen = ChartDialogs::instance().chooseColor(parent, color)) {
        // color changes only when a colour was actually chosen.
        color = *chosen;
        return true;
    }
    return false;
}

} // namespace ivra::chartwidget
