#include "charts/ChartText.h"

#include "platform/StringTable.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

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

QFont beginCaptions(QPainter& painter)
{
    QFont font = captionFont(painter.device());
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    return font;
}

void drawTextAt(QPainter& painter, int x, int y, const QString& text, bool alignRight)
{
    if (text.isEmpty()) {
        return;
    }
    const QFontMetrics fm(painter.font(), painter.device());
    // A right-aligned caption wider than the room left of x (a "-32768" in a
    // wide font) starts at the chart's left edge instead of losing its sign.
    const int left = alignRight ? std::max(0, x - fm.horizontalAdvance(text)) : x;
    painter.drawText(left, y + fm.ascent(), text);
}

void drawTip(QPainter& painter, const WinRect& box, const QString& text, const QFont& font)
{
    painter.setFont(font);
    painter.fillRect(box.toQRect(), QColor(255, 255, 220));
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(box.toQRect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    const WinRect f = box.inflated(1, 1);
    painter.fillRect(QRect(f.left, f.top, f.width(), 1), QColor(0, 0, 0));
    painter.fillRect(QRect(f.left, f.bottom - 1, f.width(), 1), QColor(0, 0, 0));
    painter.fillRect(QRect(f.left, f.top, 1, f.height()), QColor(0, 0, 0));
    painter.fillRect(QRect(f.right - 1, f.top, 1, f.height()), QColor(0, 0, 0));
}

} // namespace ivra::charttext
