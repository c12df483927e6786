#include "shell/core/Placement.h"

#include <algorithm>

namespace ivra {

QRect placeableRect(const QRect& stored, const QRect& area, const QSize& minimum)
{
    QRect r = stored;
    r.setWidth(std::max(r.width(), minimum.width()));
    r.setHeight(std::max(r.height(), minimum.height()));
    if (area.isEmpty()) {
        return r;
    }
    // Keep enough of the window inside the area to reach its title bar.
    const QRect seen = r.intersected(area);
    if (seen.width() < minimum.width() / 2 || seen.height() < minimum.height() / 2 || r.top() < area.top()) {
        r.moveTopLeft(QPoint(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - minimum.width())),
                             std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - minimum.height()))));
    }
    return r;
}

} // namespace ivra
