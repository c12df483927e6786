/*
 * Fills the whole control with the stored colour on each paint; because the widget is opaque, Qt
 * can skip erasing the background first.
 */
#include "controls/CStatusStaic.h"

#include <QPainter>

namespace ivra {

CStatusStaic::CStatusStaic(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStatusStaic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

} // namespace ivra
