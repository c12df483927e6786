/*
 * Connects the converter chart logic to Qt. Widget events become ConvGraph calls with plain x and
 * y. Painting and the context menu go through the shared chartwidget helpers. Menu commands change
 * marker colours, marker and grid visibility and tick counts through the shared dialogs. After a
 * toggle, invalidateHost repaints the parent window as well as the control.
 */
#include "charts/gui/CPicCtl2.h"

#include "charts/gui/ChartDialogs.h"
#include "charts/gui/ChartMenu.h"
#include "charts/gui/ChartWidget.h"
#include "config/CommandIds.h"

#include <QMouseEvent>

namespace ivra {

CPicCtl2::CPicCtl2(QWidget* parent) : QWidget(parent)
{
    chartwidget::prepare(*this);
}

CPicCtl2::~CPicCtl2() = default;

void CPicCtl2::invalidateHost()
{
    chartwidget::updateWithParent(*this);
}

void CPicCtl2::paintEvent(QPaintEvent* /*event*/)
{
    chartwidget::paint(*this, *this);
}

void CPicCtl2::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The size cursor shows while OnMouseMove returns true and is removed otherwise, so it follows
    // the pointer on every move.
    if (OnMouseMove(p.x(), p.y())) {
        setCursor(Qt::SizeHorCursor);
    } else {
        unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void CPicCtl2::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Only the left button can start a drag, and only when OnLButtonDown accepts the point.
    if (event->button() == Qt::LeftButton && OnLButtonDown(p.x(), p.y())) {
        setCursor(Qt::SizeHorCursor); // the press holds the mouse until the release
    }
    QWidget::mousePressEvent(event);
}

void CPicCtl2::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The cursor returns to normal only when OnLButtonUp reports that it handled the release.
    if (event->button() == Qt::LeftButton && OnLButtonUp(p.x(), p.y())) {
        unsetCursor();
    }
    QWidget::mouseReleaseEvent(event);
}

void CPicCtl2::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Only Shift and Control count here; other modifiers are masked off, so Shift+Alt reads as
    // Shift and Alt alone as None.
    const Qt::KeyboardModifiers m = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    ClickKeys keys = ClickKeys::None;
    if (m == Qt::ShiftModifier) {
        keys = ClickKeys::Shift;
    } else if (m == Qt::ControlModifier) {
        keys = ClickKeys::Control;
    } else if (m == (Qt::ShiftModifier | Qt::ControlModifier)) {
        keys = ClickKeys::Both;
    }
    OnLButtonDblClk(p.x(), p.y(), keys);
    QWidget::mouseDoubleClickEvent(event);
}

std::unique_ptr<ChartMenu> CPicCtl2::BuildContextMenu() const
{
    // While pointReadout is 1 the menu offers only the two marker colours. Otherwise it offers the
    // marker and grid toggles, checked from the current flags, and the tick-count item. The
    // numbers 159 and 152 pick each menu's texts in the string table.
    if (pointReadout == 1) {
        auto menu = std::make_unique<ChartMenu>(159);
        menu->add(cmd::ConvStartColor);
        menu->add(cmd::ConvEndColor);
        return menu;
    }
    auto menu = std::make_unique<ChartMenu>(152);
    menu->add(cmd::ChartLineY, markersShown == 1 ? 1 : 0);
    menu->add(cmd::ChartGridY, bGridY == 1 ? 1 : 0);
    menu->add(cmd::ChartGridX, bGridX == 1 ? 1 : 0);
    menu->add(cmd::GridCount);
    return menu;
}

void CPicCtl2::contextMenuEvent(QContextMenuEvent* event)
{
    chartwidget::runContextMenu(*this, *event);
}

void CPicCtl2::OnCommand(int command)
{
    switch (command) {
    case cmd::ConvStartColor:
        // The colour dialog opens on colorLineY1 for the start marker and colorLineY3 for the end
        // marker; Cancel leaves the marker colour as it was.
        if (const auto c = ChartDialogs::instance().chooseColor(this, colorLineY1)) {
            SetStartMarkerColor(*c);
        }
        break;
    case cmd::ConvEndColor:
        if (const auto c = ChartDialogs::instance().chooseColor(this, colorLineY3)) {
            SetEndMarkerColor(*c);
        }
        break;
    case cmd::ChartLineY:
        // Each toggle is followed by invalidateHost, which repaints the parent as well as the
        // control.
        ToggleMarkers();
        invalidateHost();
        break;
    case cmd::ChartGridY:
        ToggleGridY();
        invalidateHost();
        break;
    case cmd::ChartGridX:
        ToggleGridX();
        invalidateHost();
        break;
    case cmd::GridCount: {
        // The dialog starts from the current counts and dotted flags, and ApplyGridCount runs only
        // on OK.
        GridCountValues v{GridX, GridY, dottedX, dottedY};
        if (ChartDialogs::instance().editGridCount(this, v)) {
            ApplyGridCount(v.countX, v.countY, v.dottedX, v.dottedY);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace ivra
