/*
 * Turns the converter's point table into a chart of step lines and lets the user move two position
 * markers over it. SetupChart lays out the layer, reads colours and grid counts from "Graph4" and
 * builds the grids. LoadData then rebuilds the steps from the rows and places the markers. Mouse
 * handlers hit-test the layer, keep a value tip for Paint, and drag a copy of a marker, moving the
 * real one only on release; marker moves and colours are reported to the host.
 */
#include "charts/ConvGraph.h"

#include "charts/ChartEnvironment.h"
#include "charts/ChartFrame.h"
#include "charts/ChartText.h"
#include "charts/PixelMath.h"
#include "charts/SeqGraphSettings.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/gui/ProfileColor.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {
const QString kSection = QStringLiteral("Graph4");
}

ConvGraph::ConvGraph()
{
    // The profile is taken from the environment current at construction and kept, so installing
    // another environment later does not change where this graph reads and writes.
    m_profile = ChartEnvironment::current().profile;
    if (m_profile != nullptr) {
        bGridY = m_profile->getInt(kSection, QStringLiteral("bGridY"), 0);
        bGridX = m_profile->getInt(kSection, QStringLiteral("bGridX"), 0);
    }
}

ConvGraph::~ConvGraph() = default;

ConvPointRow& ConvGraph::point(int i)
{
    // Rows are made as they are reached; a deque keeps the rows handed out
    // where they are when it grows.
    const auto at = static_cast<std::size_t>(std::clamp(i, 0, kMaxPoints - 1));
    if (m_points.size() <= at) {
        m_points.resize(at + 1);
    }
    return m_points[at];
}

void ConvGraph::SetupChart(const WinRect& client)
{
    clientRect = client;
    // The plot is laid out from the initial value in force; publishInitialValue also hands that
    // value to the run dialog's graph.
    layer.SetPlotRect(client, ChartEnvironment::current().publishInitialValue());
    if (m_profile != nullptr) {
        colorArea = readColorKey(*m_profile, kSection, QStringLiteral("colorArea"), colorArea);
        colorLine = readColorKey(*m_profile, kSection, QStringLiteral("colorLine"), colorLine);
        colorAxis = readColorKey(*m_profile, kSection, QStringLiteral("colorAxis"), colorAxis);
        colorLineY = readColorKey(*m_profile, kSection, QStringLiteral("colorLineY"), colorLineY);
        colorLineCap = readColorKey(*m_profile, kSection, QStringLiteral("colorLineCap"), colorLineCap);
        colorGrid = readColorKey(*m_profile, kSection, QStringLiteral("colorGrid"), colorGrid);
        // Stored counts are held to 1..100; a missing key keeps the current count.
        GridX = m_profile->getInt(kSection, QStringLiteral("GridX"), GridX, kGridCountMin, kGridCountMax);
        GridY = m_profile->getInt(kSection, QStringLiteral("GridY"), GridY, kGridCountMin, kGridCountMax);
        colorLineY1 = readColorKey(*m_profile, kSection, QStringLiteral("colorLineY1"), colorLineY1);
        colorLineY3 = readColorKey(*m_profile, kSection, QStringLiteral("colorLineY3"), colorLineY3);
    }
    layer.BuildGridY(GridY);
    layer.BuildGridX(GridX);
}

void ConvGraph::LoadData(int keepMarkers, int invalidateHostFlag, int /*slot*/)
{
    layer.RemoveAllSteps();
    const ChartEnvironment& env = ChartEnvironment::current();
    const int count = std::clamp(pointCount, 0, kMaxPoints);
    // End times get 3 decimals only when speed is 1 on a Duv4w machine, otherwise 1.
    const int decimals = speed == 1 && env.machineKind == MachineKind::Duv4w ? 3 : 1;
    double t = 0.0;
    // Each end time formats the unrounded running sum, so rounding does not build up. For example,
    // three step times of "0.04" give "0.0", "0.1" and "0.1".
    for (int i = 0; i < count; ++i) {
        t += num::toDouble(point(i).stepTime);
        point(i).endTime = num::fixed(t, decimals);
    }
    // The first step starts at time 0, at the initial value in force or at 0.
    QPoint p = layer.ValueToPoint(0.0, env.initialValueOrZero());
    // The markers go on the steps a third and two thirds of the way through: 10 points give steps
    // 3 and 6. Below 3 points both positions are 0, so only one marker line is added.
    const int startAt = count / 3;
    const int endAt = 2 * (count / 3);
    for (int i = 0; i < count; ++i) {
        const ConvPointRow& r = point(i);
        auto line = std::make_unique<CLine>();
        line->endTime = num::toDouble(r.endTime);
        line->value = num::toDouble(r.value);
        line->duration = num::toDouble(r.stepTime);
        line->kind = num::toInt(r.kind) == 1 ? LineKind::Ramp : LineKind::Step;
        line->textA = r.caption;
        // Each step is appended from the previous step's end, and its own end becomes the next
        // start.
        CLine* added = layer.AppendStepFrom(std::move(line), p);
        if (keepMarkers == 0 && (i == startAt || i == endAt)) {
            layer.AddMarkerLine(*added);
        }
        layer.UpdateAppendArea();
        p = added->End();
    }
    if (invalidateHostFlag == 1) {
        invalidateHost();
    }
}

// ----- Read-outs

double ConvGraph::DataAt(double time) const
{
    // The time is a point position with its fraction dropped: 12.7 reads point 12, and times above
    // -1 but below 0 read point 0. A position outside the table, or no host, gives 0.
    const double position = std::trunc(time);
    if (m_host == nullptr || position < 0.0 || position > kMaxPoints - 1) {
        return 0.0;
    }
    return m_host->DataValue(static_cast<int>(position));
}

QString ConvGraph::FormatAxisReadout(bool xAxis, double time, double value) const
{
    if (xAxis) {
        return str(charttext::XAxisTip) + (pointReadout == 1
                                               ? num::sprintf("No.%.0f", time)
                                               : num::sprintf("%s%.1f[s]", str(charttext::TimeLabel), time));
    }
    return str(charttext::YAxisTip) + (pointReadout == 1 ? num::sprintf("%.3f", value)
                                                         : num::sprintf("%s%.3f[V]", str(charttext::VoltLabel), value));
}

QString ConvGraph::FormatMarkerReadout(int markerIndex, double time) const
{
    // Marker index 1 is labelled as the start marker and any other index as the end marker; the
    // value comes from the host.
    return str(markerIndex == 1 ? charttext::StartPosTip : charttext::EndPosTip) + u' ' +
           num::sprintf("No.%.0f", time) + u' ' + num::sprintf("%.3f", DataAt(time));
}

QString ConvGraph::FormatStepReadoutWithCaption(const CLine& line) const
{
    const ChartEnvironment& env = ChartEnvironment::current();
    QString value;
    // On a Duv4w machine the value text ignores pointReadout: it is volts with 3 decimals when
    // VoltPlace is 1, otherwise 2.
    if (env.machineKind == MachineKind::Duv4w) {
        value = num::sprintf(env.config().display.VoltPlace == 1 ? "%s%.3f[V]" : "%s%.2f[V]", str(charttext::VoltLabel),
                             line.value);
    } else if (pointReadout == 1) {
        value = num::sprintf("%.3f", line.value);
    } else {
        value = num::sprintf("%s%.3f[V]", str(charttext::VoltLabel), line.value);
    }
    // Point read-out numbers from 0, so line index 5 is shown as No.4.
    if (pointReadout == 1) {
        return num::sprintf("[No.%d]", line.index - 1) + u' ' + value;
    }
    return num::sprintf("[%s%d]", str(charttext::LineLabel), line.index) + u' ' + value + u' ' +
           num::sprintf("%s%.1f[s]", str(charttext::IntervalLabel), line.duration) + u' ' + line.textA;
}

// ----- Mouse

WinRect ConvGraph::DrawingRect(const WinRect& client) const
{
    // Compact mode pulls every edge in by 8 pixels; otherwise the client area is shifted down by 1
    // pixel.
    return compact == 1 ? client.inflated(-8, -8) : client.moved(0, 1);
}

void ConvGraph::ShowValueTip(const QString& text, QPoint at)
{
    tipShown = 1;
    tipText = text;
    const QFontMetrics fm(charttext::captionFont(nullptr));
    tipTextRect = WinRect{at.x(), at.y(), at.x() + fm.horizontalAdvance(text), at.y() + fm.height()};
    // The box sits 20 pixels below the cursor and is pushed back when it crosses the right or
    // bottom edge. For example, a box whose right edge is at 320, in an area ending at 300, moves
    // left by 21 to end at 299.
    tipBox = tipTextRect.inflated(1, 1).moved(0, 20);
    // Before the first Paint, drawingRect is empty, so the area is worked out from clientRect.
    const WinRect area = drawingRect.isEmpty() ? DrawingRect(clientRect) : drawingRect;
    if (tipBox.right > area.right) {
        tipBox = tipBox.moved(area.right - 1 - tipBox.right, 0);
    }
    if (tipBox.bottom > area.bottom) {
        tipBox = tipBox.moved(0, area.bottom - 1 - tipBox.bottom);
    }
}

bool ConvGraph::OnMouseMove(int x, int y)
{
    // While dragging, only the copy in dragLine follows the cursor. Both of its ends take x, so it
    // stays vertical, and its time is recomputed from that column.
    if (draggedMarker != nullptr && dragLine.HasTwoPoints()) {
        dragLine.points.first().setX(x);
        dragLine.points.last().setX(x);
        layer.UpdateStepTimeFromPoint(dragLine);
        ShowValueTip(FormatMarkerReadout(dragLine.index, dragLine.endTime), QPoint(x, y));
        invalidate();
        return true;
    }
    bool overMarker = false;
    CLine* hit = layer.HitTestAll(x, y, markersShown == 1, &overMarker);
    if (hit == nullptr) {
        tipShown = 0;
        invalidate();
        return false;
    }
    QString text;
    if (overMarker) {
        text = FormatMarkerReadout(hit->index, hit->endTime);
    } else if (hit->kind == LineKind::VerticalAxis) {
        // The axis end is moved to the cursor, converted to a value, then put back. This reads the
        // value under the cursor without moving the axis.
        const QPoint saved = hit->End();
        hit->points.last().setY(y);
        layer.UpdateStepFromPoints(*hit);
        hit->points.last() = saved;
        text = FormatAxisReadout(false, 0.0, hit->value);
    } else if (hit->kind == LineKind::HorizontalAxis) {
        const QPoint saved = hit->End();
        hit->points.last().setX(x);
        layer.UpdateStepFromPoints(*hit);
        hit->points.last() = saved;
        text = FormatAxisReadout(true, hit->endTime, 0.0);
    } else {
        text = FormatStepReadoutWithCaption(*hit);
    }
    ShowValueTip(text, QPoint(x, y));
    invalidate();
    // The west-east arrows are wanted only over a marker, not over a step or an axis.
    return overMarker;
}

bool ConvGraph::OnLButtonDown(int x, int y)
{
    if (draggedMarker != nullptr || markersShown != 1) {
        return false;
    }
    CLine* hit = layer.HitTestYLines(x, y);
    if (hit == nullptr) {
        hit = layer.HitTestSteps(x, y);
    }
    // Only marker lines, whose kind is Unset, start a drag; steps and axes do not.
    if (hit == nullptr || hit->kind != LineKind::Unset) {
        return false;
    }
    draggedMarker = hit;
    // The drag works on a copy, and the marker stays put until the button is released.
    dragLine.points = hit->points;
    dragLine.index = hit->index;
    invalidate();
    return true;
}

void ConvGraph::MoveMarker(CLine* marker, int position, int x, bool start)
{
    if (marker == nullptr) {
        return;
    }
    // The marker takes the position as its time, and every one of its points moves to column x.
    // The host then updates its own fields in that marker's colour.
    marker->endTime = position;
    for (QPoint& q : marker->points) {
        q.setX(x);
    }
    if (m_host != nullptr) {
        if (start) {
            m_host->MoveStartPosition(position, colorLineY1);
        } else {
            m_host->MoveEndPosition(position, colorLineY3);
        }
    }
}

bool ConvGraph::OnLButtonUp(int x, int /*y*/)
{
    if (draggedMarker == nullptr) {
        return false;
    }
    if (dragLine.HasTwoPoints()) {
        dragLine.points.first().setX(x);
        dragLine.points.last().setX(x);
        layer.UpdateStepTimeFromPoint(dragLine);
        // The time is rounded to a whole position through its "%.0f" text. A position outside
        // 0..9999 leaves the marker where it was, but the drag still ends.
        const double p = num::roundThrough(dragLine.endTime, "%.0f");
        if (p >= 0.0 && p <= kMaxPoints - 1) {
            const bool start = dragLine.index == 1;
            MoveMarker(start ? layer.FirstMarker() : layer.LastMarker(), static_cast<int>(p), x, start);
        }
    }
    dragLine.points.clear();
    draggedMarker = nullptr;
    invalidate();
    return true;
}

void ConvGraph::OnLButtonDblClk(int x, int y, ClickKeys keys)
{
    if (pointReadout != 1) {
        return;
    }
    const CLine* hit = layer.HitTestSteps(x, y);
    if (hit == nullptr || hit->kind != LineKind::Step) {
        return;
    }
    const int n = hit->index;
    if (keys == ClickKeys::Shift || keys == ClickKeys::Control) {
        const bool start = keys == ClickKeys::Shift;
        // Shift moves the start marker and Control the end marker onto the clicked point's 0-based
        // position. A plain or Shift+Control double-click selects the point's grid row in the host
        // instead.
        MoveMarker(start ? layer.FirstMarker() : layer.LastMarker(), n - 1, layer.TimeToX(n - 1), start);
        invalidate();
    } else if (m_host != nullptr) {
        m_host->SelectGridRow(n);
    }
}

// ----- Painting

void ConvGraph::Paint(QPainter& painter, const WinRect& client, const QColor& background)
{
    // The rectangle is kept so ShowValueTip can place tips inside it.
    drawingRect = DrawingRect(client);
    painter.save();
    painter.fillRect(drawingRect.toQRect(), background);
    painter.setClipRect(drawingRect.toQRect());
    // Later items paint over earlier ones, so the order matters: area, grids, zero line, axes,
    // steps, markers, run and drag lines, and the tip on top.
    layer.DrawArea(painter, colorArea);
    if (bGridY == 1) {
        layer.DrawGridY(painter, colorGrid);
    }
    if (bGridX == 1) {
        layer.DrawGridX(painter, colorGrid);
    }
    layer.DrawZeroLine(painter, colorLineY);
    layer.DrawAxes(painter, colorAxis);
    layer.DrawSteps(painter, colorLine);
    if (markersShown == 1) {
        layer.DrawMarkers(painter, colorLineY1, colorLineY3);
    }
    runLine.Draw(painter, colorLineCap);
    dragLine.Draw(painter, colorLineCap);
    if (tipShown == 1) {
        charttext::drawTip(painter, tipBox, tipText, charttext::captionFont(nullptr));
    }
    painter.restore();
}

// ----- Menu commands

void ConvGraph::ApplyGridCount(int gridX, int gridY, int dotX, int dotY)
{
    // The counts are used as given: they are not held to 1..100 here and not written to the
    // profile.
    GridX = gridX;
    GridY = gridY;
    dottedX = dotX;
    dottedY = dotY;
    layer.BuildGridY(GridY);
    layer.BuildGridX(GridX);
    invalidate();
}

void ConvGraph::SetStartMarkerColor(const QColor& color)
{
    colorLineY1 = color;
    if (m_profile != nullptr) {
        // The colour is written to "Graph4" so that the next SetupChart reads it back.
        writeColor(*m_profile, kSection, QStringLiteral("colorLineY1"), color);
    }
    if (m_host != nullptr) {
        m_host->SetStartLampColor(color);
    }
    invalidateHost();
}

void ConvGraph::SetEndMarkerColor(const QColor& color)
{
    colorLineY3 = color;
    if (m_profile != nullptr) {
        writeColor(*m_profile, kSection, QStringLiteral("colorLineY3"), color);
    }
    if (m_host != nullptr) {
        m_host->SetEndLampColor(color);
    }
    invalidateHost();
}

} // namespace ivra
