#pragma once
// The converter graph control: the column of numbers the converter is about to
// turn into a waveform, with the start and end markers that the user drags or
// sets by double-clicking a point (Shift: start, Ctrl: end). The logic is
// ConvGraph; the converter implements ConverterGraphHost.

#include "charts/ConvGraph.h"
#include "charts/gui/ChartWidget.h"

#include <QWidget>

#include <memory>

namespace ivra {

class ChartMenu;

class CPicCtl2 : public QWidget, public ConvGraph {
    Q_OBJECT
public:
    explicit CPicCtl2(QWidget* parent = nullptr);
    ~CPicCtl2() override;

    WinRect ClientRect() const { return chartwidget::clientRect(*this); }
    using ConvGraph::SetupChart;
    void SetupChart() { ConvGraph::SetupChart(ClientRect()); }

    std::unique_ptr<ChartMenu> BuildContextMenu() const;
    void OnCommand(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void invalidate() override { update(); }
    void invalidateHost() override;
};

} // namespace ivra
