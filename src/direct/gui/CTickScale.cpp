/*
 * Paints a narrow fixed-width strip with a line at the top and bottom edges and a short mark at
 * each tick that lies within the scale's range, mapping the scale's high end to the top row and
 * its low end to the bottom row.
 */
#include "direct/gui/CTickScale.h"

#include <QPainter>

#include <cmath>

namespace ivra {

CTickScale::CTickScale(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(12);
}

void CTickScale::setScale(const TickScale& scale)
{
    m_scale = scale;
    update();
}

void CTickScale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int last = height() - 1;
    const double span = double(m_scale.high) - double(m_scale.low);
    auto rowOf = [&](double position) {
        // Example: low 0, high 100 and height 121 give last 120; tick 25 lands at row
        // (100−25)/100·120 = 90. An empty or inverted span puts every tick on the bottom row.
        return span > 0 ? int(std::lround((double(m_scale.high) - position) / span * last)) : last;
    };
    // The ends, then the ticks.
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, last, width() - 1, last);
    for (int tick : m_scale.ticks) {
        if (tick >= m_scale.low && tick <= m_scale.high) {
            const int y = rowOf(tick);
            p.drawLine(2, y, width() - 3, y);
        }
    }
}

} // namespace ivra
