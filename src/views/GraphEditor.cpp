/*
 * Turns the document's step table into the chart layer's lines and turns mouse input back into
 * edits of that table. RebuildChart clears the layer, recomputes any automatic axis limits and
 * appends one line per row. The mouse works as a small state machine over m_pSelLine, m_capture
 * and m_lineDrag: doubleClick selects, buttonDown starts a drag, mouseMove moves only the
 * m_lineDrag copy and the tip, and buttonUp commits to the cells and the sheet. initialUpdate must
 * run first, because it loads the range and client rectangle that every later layout uses.
 */
#include "views/GraphEditor.h"

#include "charts/NiceCeiling.h"
#include "document/CMainDoc.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "views/DiagramFeed.h"
#include "views/GraphTexts.h"
#include "views/SheetColumns.h"
#include "views/SheetEditor.h"
#include "views/SheetKinds.h"
#include "views/WaveViewLink.h"

#include <algorithm>
#include <cmath>

namespace ivra::views {

namespace {

WinRect toWin(const QRect& r)
{
    return WinRect::fromQRect(r);
}

} // namespace

// Display settings come from the profile only when one is given; otherwise m_display keeps its
// defaults.
GraphEditor::GraphEditor(CMainDoc& doc, ViewSettingsSource settings, GraphHost& host, Profile* profile)
    : m_doc(doc), m_settings(std::move(settings)), m_host(host), m_profile(profile)
{
    if (m_profile != nullptr)
        m_display.load(*m_profile);
}

SheetEditor* GraphEditor::sheet() const
{
    // Null when the document has no grid view or when that view is not a SheetEditor; callers
    // check before use.
    return dynamic_cast<SheetEditor*>(m_doc.GetGridView());
}

QString GraphEditor::title() const
{
    // The suffix is one-based, so sequenceIndex 0 gives 1.
    return num::sprintf("%s%d", str(155), m_doc.sequenceIndex() + 1);
}

void GraphEditor::setClientRect(const QRect& client)
{
    m_rcClient = toWin(client);
    // A resize only lays out the plot again; the step lines are not rebuilt.
    m_layer.SetPlotRect(m_rcClient, settings().initialValue());
}

void GraphEditor::initialUpdate(const QRect& client)
{
    // Each range is kept twice: as the profile's text for display and as a parsed number for
    // layout.
    m_rcClient = toWin(client);
    m_layer.texts.timeMax = m_display.TimeMax;
    m_layer.texts.timeMin = m_display.TimeMin;
    m_layer.texts.valueMax = m_display.ValueMax;
    m_layer.texts.valueMin = m_display.ValueMin;
    m_layer.range.timeMax = num::toDouble(m_display.TimeMax);
    m_layer.range.timeMin = num::toDouble(m_display.TimeMin);
    m_layer.range.valueMax = num::toDouble(m_display.ValueMax);
    m_layer.range.valueMin = num::toDouble(m_display.ValueMin);
    // Texts from the profile: an inverted or infinite range is not taken.
    if (!(m_layer.range.timeMax > m_layer.range.timeMin) || !std::isfinite(m_layer.range.timeMax) ||
        !std::isfinite(m_layer.range.timeMin)) {
        // For example, TimeMin "5" with TimeMax "2" falls back to the window 0 to 10.
        m_layer.range.timeMin = 0;
        m_layer.range.timeMax = 10;
    }
    if (!(m_layer.range.valueMax > m_layer.range.valueMin) || !std::isfinite(m_layer.range.valueMax) ||
        !std::isfinite(m_layer.range.valueMin)) {
        m_layer.range.valueMin = 0;
        m_layer.range.valueMax = 8;
    }
    m_layer.dottedX = m_display.bDotGridX;
    m_layer.dottedY = m_display.bDotGridY;
    // The chart is built first, so any automatic limits it computes are in place before the plot
    // rectangle and grids are laid out.
    RebuildChart(0, true);
    m_layer.SetPlotRect(m_rcClient, settings().initialValue());
    m_layer.BuildGridY(m_display.GridY);
    m_layer.BuildGridX(m_display.GridX);
    RefreshSequence(0);
    m_host.setTitle(title());
}

void GraphEditor::syncRangeTexts()
{
    // Copies the shown texts into m_display, so the display settings hold the range as last drawn.
    m_display.TimeMax = m_layer.texts.timeMax;
    m_display.TimeMin = m_layer.texts.timeMin;
    m_display.ValueMax = m_layer.texts.valueMax;
    m_display.ValueMin = m_layer.texts.valueMin;
}

// ----- Automatic scale and texts

void GraphEditor::keepTimeWindowOrdered()
{
    // The time window never inverts: an automatic maximum below a scrolled
    // minimum pulls the minimum back by the scroll width.
    AxisRange& r = m_layer.range;
    // For example, timeMax 3, timeMin 5 and dGraphDelta 2 give timeMin 1.
    if (r.timeMin >= r.timeMax)
        r.timeMin = std::max(0.0, r.timeMax - m_display.dGraphDelta);
    // Reached when dGraphDelta is zero or negative, or when timeMax is not positive and the clamp
    // to 0 gives no gap.
    if (r.timeMin >= r.timeMax)
        r.timeMin = 0.0;
    // Reached only when timeMax is 0 or negative; the window then gets at least 0.001 of width,
    // e.g. timeMax 0 with step 0 gives 0.001.
    if (r.timeMax <= r.timeMin)
        r.timeMax = r.timeMin + std::max(m_display.dGraphStep, 0.001);
}

void GraphEditor::AutoTimeMax()
{
    const ViewSettings s = settings();
    const StepTable& t = m_doc.cells();
    // Column 0 of the last row is the end time of the whole sequence, rounded up by NiceCeiling.
    // This needs at least one step, which RebuildChart checks before calling.
    m_layer.range.timeMax = NiceCeiling(t.number(t.stepCount() - 1, 0));
    keepTimeWindowOrdered();
    m_layer.texts.timeMax = num::format(graph::timeAxisFormat(s), {m_layer.range.timeMax});
    m_layer.texts.timeUnit = graph::timeUnit(s);
}

void GraphEditor::AutoValueMax()
{
    const ViewSettings s = settings();
    const StepTable& t = m_doc.cells();
    // The initial value is the floor of the search, so the axis always reaches it even when every
    // step is lower.
    double m = s.initialValue();
    for (int r = 0; r < t.stepCount(); ++r) {
        m = std::max(m, t.number(r, 1));
        // With ramps, column 8 (a step's ramp start) can also set the peak.
        if (s.bRamp)
            m = std::max(m, t.number(r, 8));
    }
    // Only the maximum is rounded up; AutoValueMin keeps its exact value.
    m_layer.range.valueMax = NiceCeiling(m);
    m_layer.texts.valueMax = num::format(graph::valueMaxFormat(s), {m_layer.range.valueMax});
    m_layer.texts.valueUnit = graph::valueUnit(s);
}

void GraphEditor::AutoValueMin()
{
    const ViewSettings s = settings();
    const StepTable& t = m_doc.cells();
    // Starting at min(0, initial value) keeps zero inside the axis; for example, initial value 2
    // and step values 1 to 5 give 0.
    double m = std::min(0.0, s.initialValue());
    for (int r = 0; r < t.stepCount(); ++r) {
        m = std::min(m, t.number(r, 1));
        if (s.bRamp)
            m = std::min(m, t.number(r, 8));
    }
    m_layer.range.valueMin = m;
    // A zero line is laid out only when the axis goes below zero.
    if (m < 0)
        m_layer.LayoutZeroLine();
    m_layer.texts.valueMin = num::format(graph::valueMinFormat(s, m), {m});
    m_layer.texts.valueUnit = graph::valueUnit(s);
}

void GraphEditor::UpdateAxisTexts(int)
{
    // Rewrites all six texts and both units from the current numeric range, then copies them into
    // m_display.
    const ViewSettings s = settings();
    if (m_layer.range.valueMin < 0)
        m_layer.LayoutZeroLine();
    const AxisRange& r = m_layer.range;
    m_layer.texts.valueMax = num::format(graph::valueMaxFormat(s), {r.valueMax});
    m_layer.texts.valueMin = num::format(graph::valueMinFormat(s, r.valueMin), {r.valueMin});
    m_layer.texts.valueUnit = graph::valueUnit(s);
    m_layer.texts.timeMax = num::format(graph::timeAxisFormat(s), {r.timeMax});
    m_layer.texts.timeMin = num::format(graph::timeAxisFormat(s), {r.timeMin});
    m_layer.texts.timeUnit = graph::timeUnit(s);
    m_layer.texts.extra = graph::extraCaption(s);
    syncRangeTexts();
}

// ----- Building the chart

void GraphEditor::RebuildChart(int, bool withDiagram)
{
    // The lines are removed first, so the selection would point into freed lines; it is cleared
    // below whatever the drag state.
    m_layer.RemoveAllSteps();
    if (m_pSelLine != nullptr && m_capture) {
        m_capture = false; // a drag of a line that is gone ends with it
        m_lineDrag = CLine();
    }
    m_pSelLine = nullptr;
    const StepTable& t = m_doc.cells();
    const int n = t.stepCount();
    // With no steps, the range and texts keep their previous values and nothing is invalidated.
    if (n == 0)
        return;
    const ViewSettings s = settings();
    // Each automatic flag recomputes its limit on every rebuild, overriding a limit set by
    // scrolling or by the dialog.
    if (m_display.bTimeMax)
        AutoTimeMax();
    if (m_display.bValueMax)
        AutoValueMax();
    if (m_display.bValueMin)
        AutoValueMin();
    m_layer.texts.extra = graph::extraCaption(s);
    syncRangeTexts();

    // The diagram is fed only when asked; the scroll handlers pass false.
    if (withDiagram) {
        if (CDiagramCtl* diagram = m_host.imageDiagram()) {
            feedDiagram(*diagram, t, s, DiagramVariant::Graph);
            m_host.diagramRebuilt();
        }
    }
    for (int r = 0; r < n; ++r) {
        const double v = t.number(r, 1);
        const double e = t.number(r, 0);
        // Column 3 holds 1 for a ramp step and any other value for a plain step.
        const bool ramp = t.integer(r, 3) == 1;
        // A Mox step starts at its ramp start or the step before; the other
        // kinds' at the step before, the first one at the initial value.
        const double start = r > 0                      ? (s.bRamp ? t.number(r, 8) : t.number(r - 1, 1))
                             : s.machineKind == KindMox ? (s.bRamp ? t.number(r, 8) : 0.0)
                                                        : s.initialValue();
        // The line starts at the previous row's end time (0 for the first row) and at the start
        // value computed above.
        const QPoint sp = m_layer.ValueToPoint(r == 0 ? 0.0 : t.number(r - 1, 0), start);
        auto line = std::make_unique<CLine>();
        line->duration = t.number(r, 2);
        line->value = v;
        line->endTime = e;
        line->startValue = start;
        line->kind = ramp ? LineKind::Ramp : LineKind::Step;
        line->textA = t.cell(r, 10);
        line->textB = t.cell(r, 13);
        // Each appended line also gets its Y line, and the append area moves to follow the new
        // last step.
        CLine* added = m_layer.AppendStepFrom(std::move(line), sp);
        m_layer.AddYLine(*added);
        m_layer.UpdateAppendArea();
    }
    m_host.invalidate();
}

void GraphEditor::RefreshSequence(int sequence)
{
    // With no steps, the chart is not rebuilt, but the axis texts, layout and title are still
    // refreshed.
    if (m_doc.stepCount() > 0) {
        if (m_display.bValueMax)
            AutoValueMax();
        if (m_display.bValueMin)
            AutoValueMin();
        RebuildChart(sequence, true);
    }
    UpdateAxisTexts(sequence);
    m_layer.SetPlotRect(m_rcClient, settings().initialValue());
    m_host.setTitle(title());
    // Gives focus back to the sheet's current cell after the view changes.
    if (GridViewHooks* grid = m_doc.GetGridView())
        grid->FocusCurrentCell();
    m_host.invalidate();
}

void GraphEditor::AppendStepLine(int r)
{
    // Appends a single line without clearing the others or recomputing automatic limits. Unlike
    // RebuildChart, the start is always the previous row's value (or the initial value for row 0),
    // whatever the ramp or machine kind, and textB is not set.
    const StepTable& t = m_doc.cells();
    const ViewSettings s = settings();
    const double v = t.number(r, 1);
    const double e = t.number(r, 0);
    const bool ramp = t.integer(r, 3) == 1;
    const QPoint sp = r == 0 ? m_layer.ValueToPoint(0, s.initialValue())
                             : m_layer.ValueToPoint(t.number(r - 1, 0), t.number(r - 1, 1));
    auto line = std::make_unique<CLine>();
    line->duration = t.number(r, 2);
    line->value = v;
    line->endTime = e;
    line->startValue = r == 0 ? s.initialValue() : t.number(r - 1, 1);
    line->kind = ramp ? LineKind::Ramp : LineKind::Step;
    line->textA = t.cell(r, 10);
    CLine* added = m_layer.AppendStepFrom(std::move(line), sp);
    m_layer.AddYLine(*added);
    m_layer.UpdateAppendArea();
    m_host.invalidate();
}

void GraphEditor::OnAutoScaleRefresh()
{
    // All three automatic flags are turned on and the time window starts again at 0. Only the two
    // value flags are written to the profile.
    m_layer.range.timeMin = 0;
    m_display.bTimeMax = m_display.bValueMax = m_display.bValueMin = 1;
    if (m_profile != nullptr) {
        m_display.writeInt(*m_profile, "bValueMax");
        m_display.writeInt(*m_profile, "bValueMin");
    }
    UpdateAxisTexts(0);
    // The rebuild's automatic limits overwrite the texts that UpdateAxisTexts has just written,
    // and syncs them again.
    RebuildChart(0, true);
    m_layer.SetPlotRect(m_rcClient, settings().initialValue());
    if (m_profile != nullptr) {
        // Written after the rebuild, so the profile stores the recomputed value limits as text.
        m_profile->writeString(GraphViewSettings::section(), QStringLiteral("ValueMax"), m_layer.texts.valueMax);
        m_profile->writeString(GraphViewSettings::section(), QStringLiteral("ValueMin"), m_layer.texts.valueMin);
    }
    m_host.invalidate();
}

// ----- Time window

void GraphEditor::scrollTimeMin(int delta)
{
    AxisRange& r = m_layer.range;
    // A negative delta moves the minimum right by dGraphStep and pushes the maximum so the window
    // stays at least dGraphDelta wide. For example, 0..10 with step 2 and width 10 becomes 2..12.
    // A positive delta moves the minimum left, floored at 0.
    if (delta < 0) {
        r.timeMin += m_display.dGraphStep;
        if (r.timeMax < r.timeMin + m_display.dGraphDelta)
            r.timeMax = r.timeMin + m_display.dGraphDelta;
    } else {
        r.timeMin = std::max(0.0, r.timeMin - m_display.dGraphStep);
    }
    // With automatic time max on, the rebuild can reset timeMax, so the window's order is checked
    // only afterwards.
    RebuildChart(0, false);
    keepTimeWindowOrdered();
    UpdateAxisTexts(0);
    m_layer.SetPlotRect(m_rcClient, settings().initialValue());
    m_host.invalidate();
}

void GraphEditor::scrollTimeMax(int delta)
{
    AxisRange& r = m_layer.range;
    // Any manual scroll of the maximum turns automatic time max off, so the rebuild below keeps
    // the new value.
    m_display.bTimeMax = 0;
    if (delta < 0) {
        r.timeMax += m_display.dGraphStep;
    } else {
        r.timeMax -= m_display.dGraphStep;
        // When the window shrinks below dGraphDelta, the minimum follows. For example, 4..10 with
        // step 3 and width 5 becomes 2..7. If the minimum would go below 0, it is clamped to 0,
        // and a non-positive maximum becomes one step.
        if (r.timeMax < r.timeMin + m_display.dGraphDelta) {
            r.timeMin = r.timeMax - m_display.dGraphDelta;
            if (r.timeMin <= 0) {
                r.timeMin = 0;
                if (r.timeMax <= 0)
                    r.timeMax = m_display.dGraphStep;
            }
        }
    }
    keepTimeWindowOrdered();
    UpdateAxisTexts(0);
    RebuildChart(0, false);
    m_layer.SetPlotRect(m_rcClient, settings().initialValue());
    m_host.invalidate();
}

GraphScaleValues GraphEditor::scaleValues() const
{
    GraphScaleValues v;
    v.timeMax = m_layer.range.timeMax;
    v.timeMin = m_layer.range.timeMin;
    v.valueMax = m_layer.range.valueMax;
    v.valueMin = m_layer.range.valueMin;
    v.autoTimeMax = m_display.bTimeMax != 0;
    v.autoValueMax = m_display.bValueMax != 0;
    v.autoValueMin = m_display.bValueMin != 0;
    // The dialog's x ticks are stored as GridY and its y ticks as GridX; applyScale maps them back
    // the same way.
    v.xTicks = m_display.GridY;
    v.yTicks = m_display.GridX;
    v.xDotted = m_display.bDotGridX != 0;
    v.yDotted = m_display.bDotGridY != 0;
    v.scrollStep = m_display.dGraphStep;
    v.scrollWidth = m_display.dGraphDelta;
    return v;
}

void GraphEditor::applyScale(const GraphScaleValues& v)
{
    m_display.dGraphStep = v.scrollStep;
    m_display.dGraphDelta = v.scrollWidth;
    m_layer.range.timeMax = v.timeMax;
    m_layer.range.timeMin = v.timeMin;
    m_layer.range.valueMax = v.valueMax;
    m_layer.range.valueMin = v.valueMin;
    m_display.bTimeMax = v.autoTimeMax;
    m_display.bValueMax = v.autoValueMax;
    m_display.bValueMin = v.autoValueMin;
    m_display.GridY = v.xTicks;
    m_display.GridX = v.yTicks;
    m_display.bDotGridX = v.xDotted;
    m_display.bDotGridY = v.yDotted;
    m_layer.dottedX = v.xDotted;
    m_layer.dottedY = v.yDotted;
    // Only the grid counts, the two automatic value flags and the dotted flags are written as
    // integers. The numeric range is kept only through the value texts written below.
    if (m_profile != nullptr)
        for (const char* key : {"GridY", "GridX", "bValueMax", "bValueMin", "bDotGridX", "bDotGridY"})
            m_display.writeInt(*m_profile, key);
    UpdateAxisTexts(0);
    // The rebuild runs after the dialog's range is set, so any limit with its automatic flag on
    // replaces the dialog's number.
    RebuildChart(0, true);
    m_layer.SetPlotRect(m_rcClient, settings().initialValue());
    // The grids are rebuilt after the plot rectangle is set, using the new tick counts.
    m_layer.BuildGridY(m_display.GridY);
    m_layer.BuildGridX(m_display.GridX);
    if (m_profile != nullptr) {
        m_profile->writeString(GraphViewSettings::section(), QStringLiteral("ValueMax"), m_layer.texts.valueMax);
        m_profile->writeString(GraphViewSettings::section(), QStringLiteral("ValueMin"), m_layer.texts.valueMin);
    }
    m_host.invalidate();
}

// ----- Tips

void GraphEditor::ShowValueTip(const QString& text, int x, int y)
{
    // Only records the tip and requests a repaint; the widget draws it from tipText and tipAnchor.
    m_ptTip = QPoint(x, y);
    m_bTipShown = true;
    m_strTip = text;
    m_host.invalidate();
}

QRect GraphEditor::tipRect(const QSize& textSize, QPoint anchor, int clientRight)
{
    // Half-open box: left, top inside; right, bottom outside.
    int left = anchor.x() - 1;
    // For example, anchor (100,50), text 40×12 and clientRight 130 give left 99, top 69, right 141
    // and bottom 83. The shift of 12 then moves the box to 87..129.
    int top = anchor.y() - 1 + 20;
    int right = anchor.x() + textSize.width() + 1;
    const int bottom = anchor.y() + textSize.height() + 1 + 20;
    if (right > clientRight) {
        const int shift = right - clientRight + 1;
        left -= shift;
        right -= shift;
    }
    return QRect(left, top, right - left, bottom - top);
}

// ----- Mouse

bool GraphEditor::onHandle(int x, int y) const
{
    // The handle's hit box is 6×6 and half-open: for a handle at (50,50), x from 47 to 52 hits.
    return x >= m_ptHandle.x() - 3 && x < m_ptHandle.x() + 3 && y >= m_ptHandle.y() - 3 && y < m_ptHandle.y() + 3;
}

void GraphEditor::dropSelection()
{
    // The line's own selected flag is cleared too, so it is no longer drawn as selected.
    if (m_pSelLine != nullptr)
        m_pSelLine->selected = 0;
    m_pSelLine = nullptr;
    m_host.invalidate();
}

void GraphEditor::doubleClick(int x, int y)
{
    // A double click never replaces an existing selection; a single click elsewhere must drop it
    // first.
    if (m_pSelLine != nullptr)
        return;
    const ViewSettings s = settings();
    CLine* line = nullptr;
    bool isStep = true;
    // Y lines are tried first, only when they are shown and seqMode is not 1; a miss falls back to
    // the steps.
    if (m_display.bLineY && s.seqMode != 1) {
        line = m_layer.HitTestYLines(x, y);
        isStep = false;
    }
    if (line == nullptr) {
        line = m_layer.HitTestSteps(x, y);
        isStep = true;
    }
    // A line with fewer than two points cannot be selected, because its end point becomes the drag
    // handle.
    if (line == nullptr || !line->HasTwoPoints())
        return;
    m_bSelIsStep = isStep ? 1 : 0;
    m_ptHandle = line->End();
    m_pSelLine = line;
    line->selected = 1;
    m_host.invalidate();
}

GraphCursor GraphEditor::buttonDown(int x, int y)
{
    if (m_pSelLine != nullptr) {
        // A press on the handle copies the selected line's points, index and kind into m_lineDrag.
        // The drag then edits only that copy until release. A step drags its value (SizeNS) and a
        // Y line drags its time (SizeWE).
        if (onHandle(x, y)) {
            m_lineDrag = CLine();
            m_lineDrag.points = m_pSelLine->points;
            m_lineDrag.index = m_pSelLine->index;
            m_lineDrag.kind = m_pSelLine->kind;
            m_capture = true;
            return m_bSelIsStep ? GraphCursor::SizeNS : GraphCursor::SizeWE;
        }
        // A press anywhere off the handle drops the selection and starts no drag.
        dropSelection();
        return GraphCursor::Arrow;
    }
    // A new step can start only on the append edge inside the append area. It begins as a
    // zero-length line at the area's left edge, at the press height.
    if (m_layer.PtInAppendArea(x, y) && m_layer.HitAppendEdge(x, y)) {
        const int a = m_layer.appendArea.left;
        m_lineDrag = CLine();
        m_lineDrag.SetPoints(QPoint(a, y), QPoint(a, y));
        m_ptNewStart = QPoint(a, y);
        m_capture = true;
        return GraphCursor::Cross;
    }
    return GraphCursor::Arrow;
}

GraphCursor GraphEditor::mouseMove(int x, int y)
{
    const ViewSettings s = settings();
    // Three drag states are told apart by m_pSelLine and m_capture: a value drag, a time drag, and
    // a new-step drag with no selection.
    if (m_pSelLine != nullptr && m_capture) {
        if (m_bSelIsStep) {
            m_lineDrag.points.last().setY(y);
            // A plain step moves both ends, so it stays flat; a ramp moves only its end, so its
            // start value is kept.
            if (m_lineDrag.kind == LineKind::Step)
                m_lineDrag.points.first().setY(y);
            m_layer.UpdateStepValueFromPoint(m_lineDrag);
            m_lineDrag.value = graph::roundTo(m_lineDrag.value, s.resolutionValue);
            ShowValueTip(graph::valueTip(m_lineDrag.value, s), x, y);
            return GraphCursor::SizeNS;
        }
        // Every point takes the mouse x, so a time drag moves the Y line sideways as a whole.
        for (QPoint& p : m_lineDrag.points)
            p.setX(x);
        m_layer.UpdateStepTimeFromPointRounded(m_lineDrag, s.resolutionTime);
        ShowValueTip(graph::endAndIntervalTip(m_lineDrag.endTime, m_lineDrag.duration, s), x, y);
        return GraphCursor::SizeWE;
    }
    // Without a drag, hovering the handle shows the selected line's stored values rather than
    // values under the mouse.
    if (m_pSelLine != nullptr && !m_capture && onHandle(x, y)) {
        if (m_bSelIsStep) {
            ShowValueTip(graph::valueTip(m_pSelLine->value, s), x, y);
            return GraphCursor::SizeNS;
        }
        ShowValueTip(graph::endAndIntervalTip(m_pSelLine->endTime, m_pSelLine->duration, s), x, y);
        return GraphCursor::SizeWE;
    }
    if (m_capture && m_pSelLine == nullptr) {
        // Outside the append area, a new-step drag freezes: the drag line and tip keep their last
        // state.
        if (!m_layer.PtInAppendArea(x, y))
            return GraphCursor::Arrow;
        m_lineDrag.SetPoints(m_ptNewStart, QPoint(x, y));
        m_layer.UpdateStepFromPointsRounded(m_lineDrag, s.resolutionTime);
        m_lineDrag.value = graph::roundTo(m_lineDrag.value, s.resolutionValue);
        ShowValueTip(graph::newStepTip(m_lineDrag.endTime, m_lineDrag.value, m_lineDrag.duration, s), x, y);
        return GraphCursor::Cross;
    }
    GraphCursor cursor = GraphCursor::Arrow;
    hover(x, y, cursor);
    return cursor;
}

void GraphEditor::hover(int x, int y, GraphCursor& cursor)
{
    const ViewSettings s = settings();
    // Hit priority is Y lines (only when shown), then steps, then axes; each lower test runs only
    // when the higher ones miss.
    CLine* yLine = m_display.bLineY ? m_layer.HitTestYLines(x, y) : nullptr;
    CLine* step = yLine == nullptr ? m_layer.HitTestSteps(x, y) : nullptr;
    CLine* axis = yLine == nullptr && step == nullptr ? m_layer.HitTestAxes(x, y) : nullptr;
    // With nothing under the mouse, the tip is hidden.
    if (yLine == nullptr && step == nullptr && axis == nullptr) {
        m_bTipShown = false;
        m_host.invalidate();
        return;
    }
    QString text;
    if (yLine != nullptr) {
        text =
            str(203) + graph::timeTip(yLine->endTime, s) + QLatin1Char(' ') + graph::valueTip(m_layer.YToValue(y), s);
        if (m_layer.HitAppendEdge(x, y))
            cursor = GraphCursor::Cross;
    } else if (axis == &m_layer.yAxis) {
        text = str(202) + graph::valueTip(m_layer.YToValue(y), s);
        if (m_layer.HitAppendEdge(x, y))
            cursor = GraphCursor::Cross;
    } else if (axis != nullptr) {
        text = str(201) + graph::timeTip(m_layer.XToTime(x), s);
    } else {
        text = graph::lineTip(step->index, step->value, step->duration, s);
        if (s.machineKind == KindMox && s.bAc) {
            // Only a Mox step with textB "1" names a wave; its number comes from textA. Every
            // other step is labelled DC.
            if (step->textB != QLatin1String("1")) {
                text += QStringLiteral(" DC");
            } else {
                const int n = num::toInt(step->textA);
                text += QLatin1Char(' ') + sheet::waveName(n);
                // m_nFollowStep changes only when the mouse reaches a different step, so the wave
                // view is updated once per step. It changes even when no view follows.
                if (step->index != m_nFollowStep) {
                    m_nFollowStep = step->index;
                    WaveViewLink* view = m_host.waveView();
                    if (view != nullptr && view->followOn()) {
                        view->setTitle(waveViewStepTitle(step->index));
                        if (n >= 0 && n <= 18)
                            view->showWave(n);
                        if (SheetEditor* grid = sheet())
                            grid->resetFollow();
                    }
                }
            }
        }
    }
    ShowValueTip(text, x, y);
}

void GraphEditor::buttonUp(int x, int y)
{
    if (!m_capture)
        return;
    // The drag copy and capture are cleared before committing, so each commit works from the
    // release point, not from m_lineDrag.
    m_lineDrag = CLine();
    m_capture = false;
    if (m_pSelLine != nullptr) {
        if (m_bSelIsStep)
            commitValueDrag(x, y);
        else
            commitTimeDrag(x, y);
    } else {
        commitNewStep(x, y);
    }
}

void GraphEditor::commitValueDrag(int x, int y)
{
    // A release outside the plot commits nothing and leaves the line selected, with capture
    // already ended.
    if (!m_layer.PtInPlot(x, y))
        return;
    const ViewSettings s = settings();
    CLine& line = *m_pSelLine;
    m_ptHandle = QPoint(x, y);
    // Applies the same point move as mouseMove, this time to the real line.
    line.points.last().setY(y);
    if (line.kind == LineKind::Step)
        line.points.first().setY(y);
    m_layer.UpdateStepValueFromPoint(line);
    const double v = graph::roundTo(line.value, s.resolutionValue);
    const QString text = num::format(graph::valueCellFormat(s), {v});
    // Line indexes are one-based and table rows are zero-based.
    const int row = line.index - 1;
    StepTable& t = m_doc.cells();
    // The layer takes its value back from the formatted text, so the chart shows the cell's
    // precision.
    t.setCell(row, 1, text);
    const bool hasNext = row + 1 < t.stepCount();
    // For Mox, the next row's column 8 (its ramp start) follows the new value, so the next ramp
    // starts where this step ends.
    if (s.machineKind == KindMox && hasNext)
        t.setCell(row + 1, 8, text);
    m_layer.SetStepValue(num::toDouble(text), row);
    if (SheetEditor* grid = sheet()) {
        grid->setSavedCell(line.index, 1);
        if (s.machineKind == KindMox && hasNext)
            grid->FillRow(row + 1, false);
        grid->FillRow(row, true);
        grid->RestoreCurrentCell();
    }
    m_doc.setModified(true);
    dropSelection();
}

void GraphEditor::commitTimeDrag(int x, int y)
{
    CLine& yLine = *m_pSelLine;
    // The release must fall inside the selected step's own area; otherwise nothing changes.
    if (!m_layer.PtInStepArea(x, y, yLine.index))
        return;
    const ViewSettings s = settings();
    const QVector<QPoint> before = yLine.points;
    m_ptHandle = QPoint(x, y);
    // The step time from the release point, rounded as the mouse moves round it.
    CLine probe;
    // The probe takes the release x with the line's original heights, so computing the time leaves
    // the selected line's points untouched.
    probe.index = yLine.index;
    probe.SetPoints(QPoint(x, before.first().y()), QPoint(x, before.last().y()));
    m_layer.UpdateStepTimeFromPointRounded(probe, s.resolutionTime);
    const QString text = graph::dragTimeText(probe.duration, s);
    // An empty text means dragTimeText refused the duration; the points saved at entry are
    // restored and the selection stays.
    if (text.isEmpty()) {
        yLine.points = before;
        m_host.invalidate();
        return;
    }
    const int row = yLine.index - 1;
    m_doc.cells().setCell(row, 2, text);
    m_layer.SetStepTime(num::toDouble(text), row);
    m_layer.UpdateAppendArea();
    // The end times of this row and the rows after it are recomputed, and the sequence total is
    // returned.
    const double total = m_doc.UpdateCumulativeTimes(row);
    if (GridViewHooks* grid = m_doc.GetGridView())
        grid->RefreshTimes(row);
    m_doc.setModified(true);
    dropSelection();
    // A total past the window widens timeMax. Only with automatic time max on is the chart
    // rebuilt, which also rounds the maximum.
    if (total > m_layer.range.timeMax) {
        m_layer.range.timeMax = total;
        if (m_display.bTimeMax)
            RebuildChart(0, true);
    }
    m_host.invalidate();
}

void GraphEditor::commitNewStep(int x, int y)
{
    if (!m_layer.PtInAppendArea(x, y))
        return;
    const ViewSettings s = settings();
    // At the step limit, the drawn line is dropped and no step is added.
    if (m_layer.GetStepCount() >= graph::stepLimit(s))
        return;
    auto line = std::make_unique<CLine>();
    line->SetPoints(m_ptNewStart, QPoint(x, y));
    line->textA = str(400); // "正弦波"
    // A null result means the layer did not take the line, and nothing else changes.
    CLine* added = m_layer.AddStepRounded(std::move(line), s.resolutionTime);
    if (added == nullptr)
        return;
    // A result of 0 means no valid transition could be formed, so the line just added is taken
    // away again.
    if (m_layer.ResolveNewStepTransition(graph::minimumStepTime(s)) == 0) {
        m_layer.RemoveLastStep();
        return;
    }
    const int count = m_layer.GetStepCount();
    const int row = count - 1;
    CLine& step = *m_layer.StepAt(row);
    // A fast step, a Zok's, and a Narla's in CC or as its first step are steps.
    const bool onlySteps =
        s.seqMode == 1 || s.machineKind == KindZok || (s.machineKind == KindNarla && (s.mode == 1 || row == 0));
    // With onlyStep at 0, every new step is a plain step; otherwise the listed kinds and modes are
    // forced to one.
    if (s.onlyStep == 0 || onlySteps)
        m_layer.SetStepTransition(LineKind::Step, row);
    if (s.seqMode == 1 && s.machineKind != KindMox)
        m_layer.SetStepTime(s.seqTime, row); // a fast step lasts the sequence's interval
    const double v = graph::roundTo(step.value, s.resolutionValue);
    const QString valueText = num::format(graph::valueCellFormat(s), {v});
    const char* timeFmt = graph::drawnTimeFormat(s);
    // A Lom's step in seconds lasts a whole half second, and ends accordingly.
    const bool halfSeconds = s.machineKind == KindLom && s.seqMode == 0 && s.unit == 1;
    const QString durationText = halfSeconds ? intervalTextOf(step.duration, s) : num::format(timeFmt, {step.duration});
    const QString endText =
        num::format(timeFmt, {halfSeconds ? step.endTime - step.duration + num::toDouble(durationText) : step.endTime});
    // A step that rounds to no time is cancelled before it reaches the document.
    if (num::toDouble(durationText) == 0.0) {
        m_layer.RemoveLastStep();
        m_host.invalidate();
        return;
    }
    StepTable& t = m_doc.cells();
    // The step count grows before the cells are written, so the table has room for the new row.
    m_doc.setStepCount(count);
    t.setCell(row, 2, durationText);
    t.setCell(row, 1, valueText);
    t.setCell(row, 0, endText);
    RowCells drawn;
    drawn[1] = valueText;
    RowCells previous;
    // Up to 20 columns of the previous row feed the defaults; the first row passes null instead.
    for (int k = 0; k < 20 && row > 0; ++k)
        previous[static_cast<size_t>(k)] = t.cell(row - 1, k);
    for (const auto& [column, text] : sheet::newStepDefaults(drawn, row > 0 ? &previous : nullptr, s))
        t.setCell(row, column, text);
    // Column 3 is written after the defaults, so the drawn transition overrides any default.
    t.setCell(row, 3, num::sprintf("%d", step.kind == LineKind::Ramp ? 1 : 0));
    m_layer.SetStepValue(num::toDouble(valueText), row);
    m_layer.SetStepTime(num::toDouble(durationText), row);
    m_layer.UpdateAppendArea();
    if (s.mode == 1 && s.bInitCurr) {
        m_layer.SetInitialValue(s.initCurr);
        // When the initial value reaches or passes the value maximum, the chart is rebuilt so
        // automatic scaling can include it.
        if (s.initCurr >= m_layer.range.valueMax)
            RebuildChart(0, true);
    } else if (s.initialValue() != 0.0 && s.initialValue() >= m_layer.range.valueMax) {
        RebuildChart(0, true);
    }
    if (SheetEditor* grid = sheet()) {
        // setSavedCell takes the new step's one-based index, which equals the new count.
        grid->setSavedCell(count, 1);
        grid->FillRow(row, true);
        grid->RestoreCurrentCell();
    }
    m_doc.setModified(true);
    // The first step triggers a full refresh, so the empty chart's scale is replaced.
    if (count == 1)
        RefreshSequence(0);
    m_host.invalidate();
}

// ----- Commands

bool GraphEditor::transitionEnabled() const
{
    const ViewSettings s = settings();
    // These are the cases where commitNewStep forces plain steps, except a Narla's first step.
    return m_pSelLine != nullptr && m_bSelIsStep && s.seqMode != 1 && s.machineKind != KindZok &&
           !(s.machineKind == KindNarla && s.mode == 1);
}

void GraphEditor::OnTransition(int choice)
{
    if (m_pSelLine != nullptr && m_bSelIsStep) {
        const LineKind kind = choice == 1 ? LineKind::Ramp : LineKind::Step;
        // Choosing the line's current kind changes nothing, but the selection is still dropped and
        // the chart refreshed.
        if (kind != m_pSelLine->kind) {
            const int row = m_pSelLine->index - 1;
            m_pSelLine->kind = kind;
            m_doc.cells().setCell(row, 3, choice == 1 ? QStringLiteral("1") : QStringLiteral("0"));
            if (SheetEditor* grid = sheet()) {
                grid->FillRow(row, true);
                grid->RestoreCurrentCell();
            }
            m_layer.SetStepTransition(kind, row);
            m_doc.setModified(true);
        }
    }
    dropSelection();
    RefreshSequence(0);
}

bool GraphEditor::OnDeleteStep()
{
    if (m_pSelLine == nullptr || !m_bSelIsStep)
        return false;
    const int i = m_pSelLine->index;
    // Answering no leaves the table alone, drops the selection and still returns true.
    if (!Notifier::instance().askYesNo(num::sprintf(str(330).toUtf8().constData(), i))) {
        dropSelection();
        return true;
    }
    // The selection is cleared before rows move, because the rebuild below removes its line.
    m_pSelLine = nullptr;
    StepTable& t = m_doc.cells();
    const int n = t.stepCount();
    // s is the value of the step before the deleted one and becomes the ramp start of the row that
    // moves into the gap. For example, with n 4 and i 2, row 0's value goes to column 8 of new row
    // 1. When the first step is deleted, that start is "0.000".
    const QString s = (1 < i && i < n) ? t.cell(i - 2, 1) : QStringLiteral("0.000");
    // Rows i to n-1 move up by one, overwriting the deleted row i-1; deleting the last step moves
    // nothing.
    for (int k = i; k <= n - 1; ++k)
        m_doc.MoveRow(k, k - 1);
    if (i < n)
        t.setCell(i - 1, 8, s);
    m_doc.setStepCount(n - 1);
    // The last row, now a duplicate, is cleared after the count shrinks.
    m_doc.ClearRows(n - 1);
    if (GridViewHooks* grid = m_doc.GetGridView())
        grid->RemoveSheetRows(i, i);
    RebuildChart(0, true);
    m_layer.UpdateAppendArea();
    m_doc.setModified(true);
    m_host.invalidate();
    return true;
}

} // namespace ivra::views
