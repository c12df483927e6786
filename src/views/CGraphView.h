#pragma once
// The graph view: the open sequence as a step chart that the user edits with
// the mouse (double click selects, drag moves a value or a step time, drawing
// from the append edge adds a step), with a value tip, two time-window
// controls, the display and colour commands and the context menu. The logic is
// GraphEditor's; this widget paints, holds the mouse capture and shows menus.
//
// Hosting: construct it with the document (it attaches its editor as the
// document's graph view and lays the chart out on its first show), put it into
// the graph child frame and follow windowTitleChanged; give it the image view
// and the waveform view through the setters when they exist. The main window
// builds its sequence popup already adapted, so it does not call
// AdaptSequenceMenu.

#include "config/CommandTarget.h"
#include "platform/gui/ViewPrinting.h"
#include "views/GraphEditor.h"

#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QToolButton;

namespace ivra {
class CMainDoc;
class Profile;
struct ConfigSettings;
} // namespace ivra

namespace ivra::views {

class CWaveEditVw;
class WaveViewLink;

class CGraphView final : public QWidget, public GraphHost, public CommandTarget, public PrintableView {
public:
    CGraphView(CMainDoc& doc, Profile* profile, QWidget* parent = nullptr);
    ~CGraphView() override;

    GraphEditor& editor() { return *m_editor; }
    void setSettingsSource(ViewSettingsSource source) { m_editor->setSettingsSource(std::move(source)); }
    void setImageView(std::function<CWaveEditVw*()> source) { m_imageView = std::move(source); }
    void setWaveView(std::function<WaveViewLink*()> source) { m_waveView = std::move(source); }

    // Commands.
    void OnScale();
    void OnCopyChart();
    void OnAutoScaleRefresh() { m_editor->OnAutoScaleRefresh(); }
    void OnDeleteStep() { m_editor->OnDeleteStep(); }
    void OnTransition(int choice) { m_editor->OnTransition(choice); }
    // Printing (Ctrl+P with the print dialog, FilePrintDirect without it, the preview):
    // the page shows the chart as the window does, scaled to the paper.
    void OnFilePrint(bool withDialog);
    void OnFilePrintPreview();

    // Paints the whole chart into the client rectangle; the window's paint and
    // the printed page both draw with it. Printing leaves out the value tip.
    void OnDraw(QPainter& painter, bool printing) override;
    QSize printSize() const override { return size(); }

    // Builds the view's menu (the same items as its context menu).
    void fillMenu(QMenu& menu);

    // The view's commands (config/CommandIds.h): ramp, step, delete, scale,
    // resolutions, always step, copy, automatic scale, Y lines, grids, colours
    // and printing.
    bool onCommand(int command) override;
    bool updateCommand(int command, CommandState& state) override;

    // Edits the main window's sequence popup once per run: drops the
    // continuous-sequence items and the options item, and turns the
    // continuous-run item into the protection-settings command. The
    // popup's actions carry their command numbers as data.
    static void AdaptSequenceMenu(QMenu* sequencePopup);
    static void resetMenuAdaptation();

    QToolButton* timeMinButton(bool right) const { return right ? m_minRight : m_minLeft; }
    QToolButton* timeMaxButton(bool right) const { return right ? m_maxRight : m_maxLeft; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // GraphHost
    void invalidate() override;
    void setTitle(const QString& title) override;
    CDiagramCtl* imageDiagram() override;
    void diagramRebuilt() override;
    WaveViewLink* waveView() override;

    bool runCommand(int command);
    // Gives the mouse back when the editor's drag ended without a release.
    void releaseEndedDrag();
    void applyCursor(GraphCursor c);
    void placeSpinButtons();
    void chooseColor(QColor& color, const char* key);
    void toggle(int& flag, const char* key);
    ConfigSettings* config() const;

    CMainDoc& m_doc;
    Profile* m_profile;
    std::unique_ptr<GraphEditor> m_editor;
    QToolButton* m_minLeft;
    QToolButton* m_minRight;
    QToolButton* m_maxLeft;
    QToolButton* m_maxRight;
    bool m_initialised = false;
    std::function<CWaveEditVw*()> m_imageView;
    std::function<WaveViewLink*()> m_waveView;
};

} // namespace ivra::views
