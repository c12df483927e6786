#pragma once
// The sequence graph control: a window in a dialog that shows a sequence as a
// step chart with its run line, value tips and a context menu for the Y lines,
// grids, tick counts and colours. The chart logic is SeqGraph; this widget
// adds painting, the mouse, the run-line timer (1000 ms), the menu and the
// dialogs. Hosts call the SeqGraph operations on it directly.

#include "charts/ChartHosts.h"
#include "charts/SeqGraph.h"

#include <QTimer>
#include <QWidget>

namespace ivra {

class ChartMenu;

class CPicCtl : public QWidget, public SeqGraph {
    Q_OBJECT
public:
    explicit CPicCtl(QWidget* parent = nullptr);
    ~CPicCtl() override;

    // The host whose grid row a double-click selects (point read-out with row
    // selection); may be null.
    void setRowHost(GraphRowHost* host) { m_rowHost = host; }
    // The run line's tick; 1000 ms unless a test changes it.
    void setRunLineInterval(int ms) { m_runTimer.setInterval(ms); }
    QTimer& runTimer() { return m_runTimer; }

    using SeqGraph::SetupChart;
    // Lays the chart out in the control's own client rectangle (what every
    // host does: an empty rectangle and the use-client flag).
    void SetupChart();
    WinRect ClientRect() const;

    // Builds the context menu as it would open now (checks and items).
    std::unique_ptr<ChartMenu> BuildContextMenu() const;
    // Runs a context-menu command.
    void OnCommand(int command);

protected:
    CPicCtl(Variant variant, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    void startRunTimer() override { m_runTimer.start(); }
    void stopRunTimer() override { m_runTimer.stop(); }
    void invalidate() override { update(); }
    void invalidateHost() override;

private:
    void PickColor(QColor& color);
    QTimer m_runTimer;
    GraphRowHost* m_rowHost = nullptr;
};

} // namespace ivra
