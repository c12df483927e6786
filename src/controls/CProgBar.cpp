/*
 * Vertical bar gauge. m_scale turns the maximum, minimum and value into pixel rows for a filled
 * band and an optional zero line; paintEvent only draws from those rows. A "0" label beside the
 * zero line lives on the parent widget, not on the bar. It is created the first time it is needed
 * and placed again after every value, range, size, position or visibility change. Negative values
 * are drawn in a colour derived from the bar colour.
 */
#include "controls/CProgBar.h"

#include "platform/StringTable.h"
#include "platform/gui/ProfileColor.h"

#include <QLabel>
#include <QPainter>

namespace ivra {

namespace {
// The "0" label's font: 9 points, the program's UI face.
QFont zeroLabelFont()
{
    // The face comes from the string table, with a fixed face when the table gives none.
    const QString face = StringTable::text(109);
    QFont f(face.isEmpty() ? QStringLiteral("MS UI Gothic") : face);
    f.setPointSize(9);
    f.setWeight(QFont::Normal);
    return f;
}
} // namespace

CProgBar::CProgBar(QWidget* parent)
    : QWidget(parent), m_negative(toQColor(ProgBarScale::negativeColor(toColorRef(m_bar))))
{
    // paintEvent covers the whole rectangle with the background first, so Qt need not erase it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CProgBar::~CProgBar()
{
    // The label is a child of the parent widget, so Qt would not delete it together with the bar.
    delete m_zeroLabel;
}

void CProgBar::Init(double maximum, double minimum, double value, const QColor& barColor, const QColor& backColor)
{
    m_bar = barColor;
    m_back = backColor;
    // The negative colour always follows the bar colour passed here; SetBarColor does not change
    // it.
    m_negative = toQColor(ProgBarScale::negativeColor(toColorRef(barColor)));
    // The range is mapped onto rows 0 to the current height; resizeEvent redoes this when the
    // height changes.
    m_scale.init(maximum, minimum, value, 0, height());
    placeZeroLabel();
    update();
}

void CProgBar::SetValue(double value)
{
    m_scale.setValue(value);
    placeZeroLabel();
    update();
}

void CProgBar::SetMax(double maximum, int reapply)
{
    // reapply is an int, and only the value 1 counts as true.
    m_scale.setMaximum(maximum, reapply == 1);
    placeZeroLabel();
    // The parent, which carries the zero label, is repainted along with the bar.
    repaintParent();
}

void CProgBar::SetMin(double minimum, int reapply)
{
    m_scale.setMinimum(minimum, reapply == 1);
    placeZeroLabel();
    repaintParent();
}

void CProgBar::SetBarColor(const QColor& color)
{
    m_bar = color;
    update();
}

void CProgBar::repaintParent()
{
    if (parentWidget()) {
        parentWidget()->update();
    }
    update();
}

void CProgBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    const int top = m_scale.bandTop();
    const int bottom = m_scale.bandBottom();
    // A band with no height, where top equals bottom, draws nothing.
    if (bottom > top) {
        p.fillRect(QRect(0, top, width(), bottom - top), m_scale.negative() ? m_negative : m_bar);
    }
    if (m_scale.hasZeroLine()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawLine(0, m_scale.zeroRow(), width() - 1, m_scale.zeroRow());
    }
}

void CProgBar::resizeEvent(QResizeEvent* event)
{
    // The rows follow the control's height; the scale and the value stay.
    const double value = m_scale.value();
    // setValue is called again only when the band had a height before the resize.
    const bool shown = m_scale.bandTop() != m_scale.bandBottom();
    m_scale.init(m_scale.maximum(), m_scale.minimum(), value, 0, height());
    if (shown) {
        m_scale.setValue(value);
    }
    placeZeroLabel();
    QWidget::resizeEvent(event);
}

void CProgBar::moveEvent(QMoveEvent* event)
{
    placeZeroLabel();
    QWidget::moveEvent(event);
}

void CProgBar::showEvent(QShowEvent* event)
{
    placeZeroLabel();
    QWidget::showEvent(event);
}

void CProgBar::hideEvent(QHideEvent* event)
{
    if (m_zeroLabel) {
        m_zeroLabel->hide();
    }
    QWidget::hideEvent(event);
}

void CProgBar::placeZeroLabel()
{
    QWidget* host = parentWidget();
    if (!host) {
        return;
    }
    if (!m_zeroLabel) {
        m_zeroLabel = new QLabel(QStringLiteral("0"), host);
        m_zeroLabel->setFont(zeroLabelFont());
        m_zeroLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_zeroLabel->adjustSize();
        m_zeroLabel->hide();
    }
    // The label is hidden whenever there is no zero line or the bar itself is not visible.
    if (!m_scale.hasZeroLine() || !isVisible()) {
        m_zeroLabel->hide();
        return;
    }
    // The label goes 20 pixels left of the bar and 4 pixels above the zero row. x() and y() are in
    // the parent's coordinates, the same space the label lives in.
    m_zeroLabel->move(x() - 20, y() + m_scale.zeroRow() - 4);
    m_zeroLabel->show();
}

} // namespace ivra
