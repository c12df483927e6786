#pragma once
// The image view: shows the step diagram scaled down by the zoom and scrolls it
// sideways by whole 120-pixel columns. Double click toggles 100 % and 50 %;
// the context menu offers the zooms, a chosen magnification and the line colour.

#include "views/CDiagramCtl.h"
#include "views/ImageZoom.h"

#include <QAbstractScrollArea>

#include <functional>

namespace ivra {
class Profile;
}

namespace ivra::views {

class CWaveEditVw final : public QAbstractScrollArea {
public:
    // profile may be null (nothing is read or written then).
    explicit CWaveEditVw(Profile* profile, QWidget* parent = nullptr);
    ~CWaveEditVw() override;

    CDiagramCtl& diagram() { return m_diagram; }
    ImageZoom& zoom() { return m_zoom; }

    // Asks the sheet for a diagram rebuild with a top offset; empty while no
    // document is open (zoom changes are then only stored).
    void setRebuildRequest(std::function<void(int topOffset)> request) { m_rebuild = std::move(request); }

    // Lays the scroll area out for the zoom (extents, separator length).
    void SetupExtents();
    // After a rebuild: moves the diagram down when it reaches too high, grows the
    // area when it reaches too low, repaints, and reports file problems once.
    void diagramRebuilt();
    void ApplyZoom();
    void OnMagnification();
    void OnLineColor();
    // Writes the initial colours into the profile (section "Graph3").
    static void resetColours(Profile& profile);
    // Shows the initial colours again (after resetColours).
    void takeInitialColours();

    int areaHeight() const { return m_height; }
    int levelOffset() const { return m_nLevelOffset; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();

    Profile* m_profile;
    CDiagramCtl m_diagram;
    ImageZoom m_zoom;
    int m_height = 300;
    int m_nLevelOffset = 5;
    int m_nHeaderBase = 1500;
    bool m_relayingOut = false;
    std::function<void(int)> m_rebuild;
};

} // namespace ivra::views
