/*
 * Hosts SeqGraph in a widget. Paint, mouse and context-menu events go to the chartwidget helpers
 * and to SeqGraph's own handlers. A one-second timer drives OnTimer. Menu commands are turned into
 * changes of the settings, after which the widget, and for the toggles its parent as well, is
 * repainted.
 */
#include "charts/gui/CPicCtl.h"

#include "charts/gui/ChartDialogs.h"
#include "charts/gui/ChartMenu.h"
#include "charts/gui/ChartWidget.h"
#include "config/CommandIds.h"

#include <QMouseEvent>

namespace ivra {

// Delegates with the sequence variant, so the profile-backed settings apply.
CPicCtl::CPicCtl(QWidget* parent) : CPicCtl(Variant::Sequence, parent)
{
}

CPicCtl::CPicCtl(Variant variant, QWidget* parent) : QWidget(parent), SeqGraph(variant)
{
    chartwidget::prepare(*this);
    // The interval matches the run line's one-second tick; the timer is only set up here and calls
    // OnTimer on each timeout once started.
    m_runTimer.setInterval(1000);
    connect(&m_runTimer, &QTimer::timeout, this, [this]() { OnTimer(); });
}

CPicCtl::~CPicCtl() = default;

WinRect CPicCtl::ClientRect() const
{
    return chartwidget::clientRect(*this);
}

void CPicCtl::SetupChart()
{
    SeqGraph::SetupChart(ClientRect());
}

void CPicCtl::invalidateHost()
{
    chartwidget::updateWithParent(*this);
}

void CPicCtl::paintEvent(QPaintEvent* /*event*/)
{
    chartwidget::paint(*this, *this);
}

void CPicCtl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnMouseMove(p.x(), p.y());
    QWidget::mouseMoveEvent(event);
}

void CPicCtl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A result of 0 means no row; a row is passed on only when a row host has been set.
    const int row = OnLButtonDblClk(p.x(), p.y());
    if (row > 0 && m_rowHost != nullptr) {
        m_rowHost->SelectGridRow(row);
    }
    QWidget::mouseDoubleClickEvent(event);
}

std::unique_ptr<ChartMenu> CPicCtl::BuildContextMenu() const
{
    // Point read-out mode uses menu 158 and drops the Y-line toggle and the run-line and Y-line
    // colour entries.
    const bool points = pointReadout == 1;
    auto menu = std::make_unique<ChartMenu>(points ? 158 : 152);
    if (!points) {
        // An entry is checked only when its flag is exactly 1.
        menu->add(cmd::ChartLineY, settings.bLineY2 == 1 ? 1 : 0);
    }
    menu->add(cmd::ChartGridY, settings.bGridY2 == 1 ? 1 : 0);
    menu->add(cmd::ChartGridX, settings.bGridX2 == 1 ? 1 : 0);
    menu->add(cmd::GridCount);
    menu->addSeparator();
    QMenu* colors = menu->addSubmenu(0);
    menu->add(colors, cmd::ColorArea);
    menu->add(colors, cmd::ColorLine);
    if (!points) {
        menu->add(colors, cmd::ColorRunLine);
        menu->add(colors, cmd::ColorLineY);
    }
    menu->add(colors, cmd::ColorAxis);
    menu->add(colors, cmd::ColorGrid);
    return menu;
}

void CPicCtl::contextMenuEvent(QContextMenuEvent* event)
{
    chartwidget::runContextMenu(*this, *event);
}

void CPicCtl::PickColor(QColor& color)
{
    // The widget repaints only when pickColor reports a chosen colour; a cancelled pick changes
    // nothing.
    if (chartwidget::pickColor(this, color)) {
        update();
    }
}

void CPicCtl::OnCommand(int command)
{
    switch (command) {
    case cmd::ChartLineY:
        ToggleYLines();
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
        // The dialog is seeded from the present settings, and the grids are rebuilt only when it
        // is accepted.
        GridCountValues v{settings.GridX2, settings.GridY2, settings.bDotGridX2, settings.bDotGridY2};
        if (ChartDialogs::instance().editGridCount(this, v)) {
            ApplyGridCount(v.countX, v.countY, v.dottedX, v.dottedY);
        }
        break;
    }
    case cmd::ColorArea:
        PickColor(settings.colorArea2);
        break;
    // ColorLine edits colorLineRun, which colours the step lines, and ColorRunLine below edits
    // colorLineCap2, which colours the run line.
    case cmd::ColorLine:
        PickColor(settings.colorLineRun);
        break;
    case cmd::ColorRunLine:
        PickColor(settings.colorLineCap2);
        break;
    case cmd::ColorLineY:
        PickColor(settings.colorLineY2);
        break;
    case cmd::ColorAxis:
        PickColor(settings.colorAxis2);
        break;
    case cmd::ColorGrid:
        PickColor(settings.colorGrid2);
        break;
    // Commands this widget does not know are ignored.
    default:
        break;
    }
}

} // namespace ivra
