/*
 * Binds the monitor chart logic to a Qt widget. Painting and the context menu go through the
 * chartwidget helpers, and a mouse move repaints only when the graph reports a change. Each menu
 * command changes a trace, axis, unit, grid, colour, scale or sample-count setting and then
 * repaints. The scale and sample-count dialogs are run by the host set with setHost; without a
 * host those two commands do nothing. Changes that touch the legend or the ranges repaint through
 * the host, while colour and tick-count changes repaint only the control.
 */
#include "charts/gui/CPicMonCtl.h"

#include "charts/gui/ChartDialogs.h"
#include "charts/gui/ChartMenu.h"
#include "charts/gui/ChartWidget.h"
#include "config/CommandIds.h"

#include <QMouseEvent>

namespace ivra {

CPicMonCtl::CPicMonCtl(QWidget* parent) : QWidget(parent)
{
    chartwidget::prepare(*this);
}

CPicMonCtl::~CPicMonCtl() = default;

// When a host is set, the host repaints itself; otherwise the parent widget is updated. The
// control itself is updated in either case.
void CPicMonCtl::repaintHost()
{
    if (m_host != nullptr) {
        m_host->repaintHost();
    } else if (parentWidget() != nullptr) {
        parentWidget()->update();
    }
    update();
}

void CPicMonCtl::paintEvent(QPaintEvent* /*event*/)
{
    chartwidget::paint(*this, *this);
}

void CPicMonCtl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Repaints only when OnMouseMove returns true, so moves that change nothing cost no paint.
    if (OnMouseMove(p.x(), p.y())) {
        update();
    }
    QWidget::mouseMoveEvent(event);
}

std::unique_ptr<ChartMenu> CPicMonCtl::BuildContextMenu() const
{
    // Show and axis items for traces that were not sampled are disabled. The time unit is a pair
    // of checks: seconds when AxisXunit is 1, and the hours form for any other value. Submenu
    // indexes 0 to 3 select the submenu titles for menu 154 in the string table.
    auto menu = std::make_unique<ChartMenu>(154);
    QMenu* show = menu->addSubmenu(0);
    menu->add(show, cmd::MonitorShowCurrent, shown[TraceCurrent] == 1 ? 1 : 0, sampled[TraceCurrent] == 1);
    menu->add(show, cmd::MonitorShowVoltage, shown[TraceVoltage] == 1 ? 1 : 0, sampled[TraceVoltage] == 1);
    QMenu* axis = menu->addSubmenu(1);
    menu->add(axis, cmd::MonitorAxisCurrent, yAxisTrace == TraceCurrent ? 1 : 0, sampled[TraceCurrent] == 1);
    menu->add(axis, cmd::MonitorAxisVoltage, yAxisTrace == TraceVoltage ? 1 : 0, sampled[TraceVoltage] == 1);
    QMenu* unit = menu->addSubmenu(2);
    menu->add(unit, cmd::MonitorUnitSeconds, settings.AxisXunit == 1 ? 1 : 0);
    menu->add(unit, cmd::MonitorUnitHms, settings.AxisXunit != 1 ? 1 : 0);
    menu->add(cmd::MonitorGridY, settings.bGridY3 == 1 ? 1 : 0);
    menu->add(cmd::MonitorGridX, settings.bGridX3 == 1 ? 1 : 0);
    menu->addSeparator();
    menu->add(cmd::MonitorScale);
    menu->add(cmd::GridCount);
    QMenu* colors = menu->addSubmenu(3);
    menu->add(colors, cmd::ColorArea);
    menu->add(colors, cmd::MonitorColorCurrent);
    menu->add(colors, cmd::MonitorColorVoltage);
    menu->add(colors, cmd::ColorAxis);
    menu->add(colors, cmd::ColorGrid);
    menu->add(cmd::MonitorMaxCount);
    return menu;
}

void CPicMonCtl::contextMenuEvent(QContextMenuEvent* event)
{
    chartwidget::runContextMenu(*this, *event);
}

void CPicMonCtl::OnScale()
{
    if (m_host == nullptr) {
        return;
    }
    MonitorScaleRequest r;
    // While a run is on, the dialog starts from the live layer's minima, maxima and time span;
    // when stopped, it starts from the saved settings.
    const bool running = m_host->runOn();
    for (int i = 0; i < kTraceCount; ++i) {
        r.max[i] = running ? layer.valueMax[i] : settings.MonMax[i];
        r.min[i] = running ? layer.valueMin[i] : settings.MonMin[i];
        r.sampled[i] = sampled[i];
    }
    r.timeMax = running ? layer.timeMax : settings.MonTimeMax;
    r.timeMin = running ? layer.timeMin : settings.MonTimeMin;
    // autoMax has four entries, the fourth for time; autoMin has only three.
    r.autoMax[0] = settings.AutoCurr;
    r.autoMax[1] = settings.AutoVolt;
    r.autoMax[2] = settings.AutoPower;
    r.autoMax[3] = settings.AutoTime;
    r.autoMin[0] = settings.AutoCurr2;
    r.autoMin[1] = settings.AutoVolt2;
    r.autoMin[2] = settings.AutoPower2;
    r.rollMode = settings.RollMode;
    r.scroll = settings.Scroll;
    r.timeScale = settings.MonTimeScale;
    r.autoSet = settings.MonAutoSet;
    // Cancel leaves every setting untouched.
    if (!m_host->runScaleDialog(r)) {
        return;
    }
    // On OK every field but the sampled flags is copied back. ApplyRanges runs only after that, so
    // it sees the new values.
    settings.AutoCurr = r.autoMax[0];
    settings.AutoVolt = r.autoMax[1];
    settings.AutoPower = r.autoMax[2];
    settings.AutoTime = r.autoMax[3];
    settings.AutoCurr2 = r.autoMin[0];
    settings.AutoVolt2 = r.autoMin[1];
    settings.AutoPower2 = r.autoMin[2];
    settings.RollMode = r.rollMode;
    settings.Scroll = r.scroll;
    settings.MonTimeScale = r.timeScale;
    settings.MonAutoSet = r.autoSet;
    for (int i = 0; i < kTraceCount; ++i) {
        settings.MonMax[i] = r.max[i];
        settings.MonMin[i] = r.min[i];
    }
    settings.MonTimeMax = r.timeMax;
    settings.MonTimeMin = r.timeMin;
    ApplyRanges(m_host->firstSampleFlag());
    repaintHost();
}

void CPicMonCtl::OnMaxCount()
{
    if (m_host == nullptr) {
        return;
    }
    // The count is capped at 1000000 before the int cast. A layer maximum of 5000000 therefore
    // shows as 1000000, and a value above INT_MAX cannot turn negative.
    int count = static_cast<int>(std::min<unsigned int>(layer.maxSampleCount, 1000000u));
    // The dialog is told whether a run is on; SetMaxCount runs only when the dialog returns true.
    if (m_host->runMaxCountDialog(count, m_host->runOn())) {
        SetMaxCount(count);
    }
}

void CPicMonCtl::OnCommand(int command)
{
    // pickColor writes a chosen colour into the setting it is given and returns true.
    // pickTraceColor also passes the new colour to the host's legend and repaints through the
    // host.
    auto pickColor = [this](QColor& color) { return chartwidget::pickColor(this, color); };
    auto pickTraceColor = [this, &pickColor](int trace) {
        if (pickColor(settings.colorLine[trace])) {
            if (m_host != nullptr) {
                m_host->setLegendColor(trace, settings.colorLine[trace]);
            }
            repaintHost();
        }
    };
    switch (command) {
    case cmd::MonitorShowCurrent:
    case cmd::MonitorShowVoltage:
    case cmd::MonitorShowPower:
        // The trace index is the offset from the first command of the group, which relies on
        // consecutive ids: MonitorShowVoltage 32865 minus 32864 gives trace 1.
        ToggleShown(command - cmd::MonitorShowCurrent);
        repaintHost();
        break;
    case cmd::MonitorAxisCurrent:
    case cmd::MonitorAxisVoltage:
    case cmd::MonitorAxisPower:
        // Axis commands map the same way: 32852 minus 32851 selects trace 1.
        SetYAxisTrace(command - cmd::MonitorAxisCurrent);
        break;
    case cmd::MonitorUnitSeconds:
        SetAxisXunit(1);
        repaintHost();
        break;
    case cmd::MonitorUnitHms:
        SetAxisXunit(0);
        repaintHost();
        break;
    case cmd::MonitorGridY:
        // Any nonzero value counts as on and becomes 0; 0 becomes 1.
        settings.bGridY3 = settings.bGridY3 ? 0 : 1;
        repaintHost();
        break;
    case cmd::MonitorGridX:
        settings.bGridX3 = settings.bGridX3 ? 0 : 1;
        repaintHost();
        break;
    case cmd::MonitorScale:
        OnScale();
        break;
    case cmd::GridCount: {
        // Tick counts, like the area, axis and grid colours below, repaint only the control and
        // not the host.
        GridCountValues v{settings.GridX3, settings.GridY3, settings.bDotGridX3, settings.bDotGridY3};
        if (ChartDialogs::instance().editGridCount(this, v)) {
            ApplyGridCount(v.countX, v.countY, v.dottedX, v.dottedY);
            update();
        }
        break;
    }
    case cmd::ColorArea:
        if (pickColor(settings.colorArea3)) {
            update();
        }
        break;
    case cmd::MonitorColorCurrent:
    case cmd::MonitorColorVoltage:
    case cmd::MonitorColorPower:
        // Colour commands map to traces the same way: 32869 minus 32868 is trace 1.
        pickTraceColor(command - cmd::MonitorColorCurrent);
        break;
    case cmd::ColorAxis:
        if (pickColor(settings.colorAxis3)) {
            update();
        }
        break;
    case cmd::ColorGrid:
        if (pickColor(settings.colorGrid3)) {
            update();
        }
        break;
    case cmd::MonitorMaxCount:
        OnMaxCount();
        break;
    default:
        break;
    }
}

} // namespace ivra
