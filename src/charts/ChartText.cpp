#include "charts/ChartText.h"

#include "platform/StringTable.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

namespace ivra::charttext {

QFont captionFont(const QPaintDevice* device)
{
    QFont font(str(FaceNameText));
    const int dpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    // MulDiv(9, dpi, 72): rounded to the nearest pixel.
    font.setPixelSize(qMax(1, (9 * dpi + 36) / 72));
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void drawTextAt(QPainter& painter, int x, int y, const QString& text, bool alignRight)
{
    if (text.isEmpty()) {
        return;
    }
    const QFontMetrics fm(painter.font(), painter.device());
    const int left = alignRight ? x - fm.horizontalAdvance(text) : x;
    painter.drawText(left, y + fm.ascent(), text);
}

}  // namespace ivra::charttext
