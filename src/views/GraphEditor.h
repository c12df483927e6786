#pragma once
// The graph view's logic: builds the chart layer's step lines from the
// document's cells with automatic scaling, formats the axis texts, scrolls the
// time window, and turns the mouse into edits: selecting a step or Y line,
// dragging a value or a step time, drawing a new step from the append edge,
// switching a transition and deleting a step. Every edit writes the cells at
// once and has the sheet rewrite its row. The widget (CGraphView) paints,
// sets cursors, holds the mouse capture and shows menus.

#include "charts/CLineCtl.h"
#include "document/ViewHooks.h"
#include "views/GraphScaleValues.h"
#include "views/GraphViewSettings.h"
#include "views/ViewSettings.h"

#include <QPoint>
#include <QRect>
#include <QString>

namespace ivra {
class CMainDoc;
class Profile;
} // namespace ivra

namespace ivra::views {

class CDiagramCtl;
class SheetEditor;
class WaveViewLink;

class GraphHost {
public:
    virtual ~GraphHost() = default;
    virtual void invalidate() = 0;
    virtual void setTitle(const QString&) {}
    virtual CDiagramCtl* imageDiagram() { return nullptr; }
    virtual void diagramRebuilt() {}
    virtual WaveViewLink* waveView() { return nullptr; }
};

enum class GraphCursor { Arrow, SizeNS, SizeWE, Cross };

class GraphEditor final : public GraphViewHooks {
public:
    GraphEditor(CMainDoc& doc, ViewSettingsSource settings, GraphHost& host, Profile* profile);

    CLineCtl& layer() { return m_layer; }
    GraphViewSettings& display() { return m_display; }
    const GraphViewSettings& display() const { return m_display; }
    ViewSettings settings() const { return m_settings(); }
    void setSettingsSource(ViewSettingsSource source) { m_settings = std::move(source); }

    // Applies the profile's range texts and dotted flags to the layer and builds the chart.
    void initialUpdate(const QRect& client);
    void setClientRect(const QRect& client);

    // ----- Operations other parts call
    void RebuildChart(int sequence, bool withDiagram) override;
    void RefreshSequence(int sequence) override;
    void UpdateAxisTexts(int sequence) override;
    void AppendStepLine(int row) override;
    void OnAutoScaleRefresh() override;
    QString title() const;

    // ----- Time window (the two up-down controls); negative delta = right arrow
    void scrollTimeMin(int delta);
    void scrollTimeMax(int delta);

    // Applies the scale dialog's values.
    void applyScale(const GraphScaleValues& v);
    GraphScaleValues scaleValues() const;

    // ----- Mouse (client coordinates); each returns the cursor to show
    void doubleClick(int x, int y);
    GraphCursor buttonDown(int x, int y);
    GraphCursor mouseMove(int x, int y);
    void buttonUp(int x, int y);
    bool hasCapture() const { return m_capture; }
    bool hasSelection() const { return m_pSelLine != nullptr; }
    bool selectionIsStep() const { return m_bSelIsStep != 0; }
    const CLine* selection() const { return m_pSelLine; }
    QPoint handle() const { return m_ptHandle; }
    CLine& dragLine() { return m_lineDrag; }

    // ----- Commands
    bool transitionEnabled() const;
    void OnTransition(int choice); // 1 ramp, 0 step
    bool OnDeleteStep();           // false when nothing was selected
    void dropSelection();

    // ----- Value tip
    bool tipShown() const { return m_bTipShown; }
    const QString& tipText() const { return m_strTip; }
    QPoint tipAnchor() const { return m_ptTip; }
    void hideTip() { m_bTipShown = false; }
    // The tip box: the text box at the anchor grown by 1 pixel, 20 pixels down,
    // shifted left to end one pixel inside the client's right edge.
    static QRect tipRect(const QSize& textSize, QPoint anchor, int clientRight);

    int m_nFollowStep = 0;

private:
    void AutoTimeMax();
    void keepTimeWindowOrdered();
    void AutoValueMax();
    void AutoValueMin();
    void ShowValueTip(const QString& text, int x, int y);
    void hover(int x, int y, GraphCursor& cursor);
    void commitValueDrag(int x, int y);
    void commitTimeDrag(int x, int y);
    void commitNewStep(int x, int y);
    SheetEditor* sheet() const;
    bool onHandle(int x, int y) const;
    void syncRangeTexts();

    CMainDoc& m_doc;
    ViewSettingsSource m_settings;
    GraphHost& m_host;
    Profile* m_profile;
    CLineCtl m_layer;
    GraphViewSettings m_display;
    WinRect m_rcClient;
    CLine m_lineDrag;
    QPoint m_ptNewStart;
    CLine* m_pSelLine = nullptr;
    QPoint m_ptHandle;
    int m_bSelIsStep = 1;
    bool m_capture = false;
    QString m_strTip = QStringLiteral("T.Orlo");
    QPoint m_ptTip;
    bool m_bTipShown = false;
};

} // namespace ivra::views
