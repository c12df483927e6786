#pragma once
// The live monitor graph of the run dialog: paints the three traces with the
// monitor layer, shows a value tip under the mouse and offers the context menu
// for shown traces, the Y-axis trace, the time unit, grids, scale, tick
// counts, colours and the maximum number of samples. The logic is MonGraph;
// the run dialog drives it through those operations and implements
// MonitorGraphHost for what the control asks of it.

#include "charts/ChartHosts.h"
#include "charts/MonGraph.h"
#include "charts/gui/ChartWidget.h"

#include <QWidget>

#include <memory>

namespace ivra {

class ChartMenu;

class CPicMonCtl : public QWidget, public MonGraph {
    Q_OBJECT
public:
    explicit CPicMonCtl(QWidget* parent = nullptr);
    ~CPicMonCtl() override;

    void setHost(MonitorGraphHost* host) { m_host = host; }
    WinRect ClientRect() const { return chartwidget::clientRect(*this); }

    // Where the traces are laid out: the area the control paints.
    WinRect PlotArea() const { return PaintArea(ClientRect()); }

    using MonGraph::LoadSettings;
    // With the control's own area (the run dialog passes an empty rectangle).
    void LoadSettings(int firstSampleFlag) { MonGraph::LoadSettings(PlotArea(), firstSampleFlag); }

    std::unique_ptr<ChartMenu> BuildContextMenu() const;
    void OnCommand(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void repaintHost();
    void OnScale();
    void OnMaxCount();
    MonitorGraphHost* m_host = nullptr;
};

} // namespace ivra
