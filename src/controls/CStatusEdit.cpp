/*
 * Paints a read-only QLineEdit in its own colours and sizes it to the measured text line.
 * applyColors writes the background and text colours into each colour group of the palette.
 * fitText raises the line edit's height hints to the text line plus the room around it. paintEvent
 * draws the panel and then the text itself, centred vertically in textRect, and each text change
 * calls updateGeometry so that layouts ask for the hints again.
 */
#include "controls/CStatusEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace ivra {

CStatusEdit::CStatusEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    applyColors();
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
}

void CStatusEdit::SetBkColor(const QColor& color)
{
    m_back = color;
    applyColors();
}

void CStatusEdit::SetTextColor(const QColor& color)
{
    m_text = color;
    applyColors();
}

void CStatusEdit::SetPointFont(int tenthsOfPoint, const QString& face)
{
    QFont f(face);
    f.setPointSizeF(tenthsOfPoint / 10.0);
    setFont(f);
}

void CStatusEdit::applyColors()
{
    QPalette p = palette();
    // All three groups get the colours, so an inactive or disabled box looks the same as an active
    // one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, m_back);
        p.setColor(group, QPalette::Window, m_back);
        p.setColor(group, QPalette::Text, m_text);
    }
    setPalette(p);
}

int CStatusEdit::textLineHeight() const
{
    // An empty text is measured as a blank, so the height stays that of one line.
    const QString shown = text().isEmpty() ? QStringLiteral(" ") : text();
    // The very large box keeps wrapping and clipping out of the measurement.
    const QRect line = fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextSingleLine, shown);
    return std::max(line.height(), fontMetrics().height());
}

QSize CStatusEdit::fitText(QSize size) const
{
    // The line edit's own height holds the face's line; the room around it
    // stays, the line is the text's.
    const int around = QLineEdit::sizeHint().height() - fontMetrics().height();
    // For example, a hint of 22 with a 16-pixel face leaves 6 around the line; a text line
    // measured at 24 makes the height 30.
    size.setHeight(std::max(size.height(), textLineHeight() + around));
    return size;
}

QSize CStatusEdit::sizeHint() const
{
    return fitText(QLineEdit::sizeHint());
}

QSize CStatusEdit::minimumSizeHint() const
{
    return fitText(QLineEdit::minimumSizeHint());
}

QRect CStatusEdit::textRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

void CStatusEdit::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
    // Only the horizontal part of the box's alignment is kept; the text is always centred
    // vertically.
    painter.drawText(textRect(), static_cast<int>(across | Qt::AlignVCenter | Qt::TextSingleLine), text());
}

} // namespace ivra
