/*
 * Lays out, edits, hit-tests and paints a step chart whose points are mapped between time and
 * value and pixels inside plotRect using range. AddStep and AddStepRounded append each step
 * together with a dotted vertical Y line at its end; the layout passes place Y line k at the end
 * of step k. LayoutSteps and LayoutStepsFrom rebuild every point from endTime and value.
 * SetStepTime, SetStepValue and SetStepTransition change points in place and keep neighbouring
 * steps joined. Every conversion reads plotRect and range, so SetPlotRect has to run again after
 * either changes; it also moves appendArea to the right of the last step. Drawing gathers plain
 * steps into column polylines and neighbouring Y lines into row runs.
 */
#include "charts/CLineCtl.h"

#include "charts/ChartText.h"
#include "charts/ColumnPolyline.h"
#include "charts/PixelMath.h"
#include "platform/NumberText.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace ivra {

CLineCtl::CLineCtl() : CLineCtl(CaptionStyle::Sequence)
{
}

CLineCtl::CLineCtl(CaptionStyle style) : m_captionStyle(style)
{
    zeroLine.kind = LineKind::HorizontalAxis;
    zeroLine.SetPen(BluePen(Qt::DotLine));
    // The captions start from the default range: times to 4 decimals, values to 3. extra starts as
    // 16 spaces.
    texts.timeMax = num::fixed(range.timeMax, 4);
    texts.timeMin = num::fixed(range.timeMin, 4);
    texts.valueMax = num::fixed(range.valueMax, 3);
    texts.valueMin = num::fixed(range.valueMin, 3);
    texts.timeUnit = QStringLiteral("[s]");
    texts.valueUnit = QStringLiteral("[V]");
    texts.extra = QString(16, u' ');
}

CLineCtl::~CLineCtl() = default;

LinePen CLineCtl::BluePen(Qt::PenStyle style)
{
    return LinePen{style, 1, QColor(0, 0, 255)};
}

// ----- Layout

void CLineCtl::SetPlotRect(const WinRect& rect, double /*initialValue*/)
{
    // The plot rectangle is set first because the axes, zero line, grids and steps all read it.
    // The steps are laid out before the append area, which starts at the last step's end column.
    SetPlotRectExact(InsetPlot(rect));
    LayoutCommon();
    LayoutSteps();
    UpdateAppendArea();
}

void CLineCtl::SetPlotRectExact(const WinRect& plot)
{
    plotRect = plot;
}

void CLineCtl::LayoutCommon()
{
    LayoutAxes();
    BuildZeroLine();
    LayoutGridY();
    LayoutGridX();
}

void CLineCtl::BuildZeroLine()
{
    // Always on the row of value 0 (the bottom edge unless the range is negative),
    // so a negative range shows its zero line in the right place from the start.
    const int y = ValueToPoint(0.0, 0.0).y();
    // The line spans the full plot width; LayoutZeroLine later moves only its height.
    zeroLine.SetPoints({plotRect.left, y}, {plotRect.right, y});
    zeroLine.kind = LineKind::HorizontalAxis;
    zeroLine.SetPen(BluePen(Qt::DotLine));
}

void CLineCtl::LayoutZeroLine()
{
    // Does nothing until BuildZeroLine has given the line its two points.
    if (zeroLine.points.size() < 2) {
        return;
    }
    const int y = ValueToPoint(0.0, 0.0).y();
    zeroLine.points.first().setY(y);
    zeroLine.points.last().setY(y);
}

void CLineCtl::UpdateAppendArea()
{
    // With no steps, the whole plot is the append area.
    appendArea = plotRect;
    if (!steps.empty() && steps.back()->HasTwoPoints()) {
        appendArea.left = steps.back()->End().x();
    }
}

void CLineCtl::LayoutSteps()
{
    // A step starts where the one before ended: its start column is that end's.
    int x0 = TimeToX(0.0);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        CLine& s = *steps[k];
        const QPoint end = ValueToPoint(s.endTime, s.value);
        // Any kind other than Step starts at the height of its startValue. A Step starts level
        // with its own end, so it is drawn flat.
        const int y0 = s.kind != LineKind::Step ? ValueToPoint(0.0, s.startValue).y() : end.y();
        s.SetPoints(QPoint(x0, y0), end);
        x0 = end.x();
        // Steps beyond the Y line list are laid out without a Y line.
        if (k < yLines.size()) {
            yLines[k]->SetPoints({end.x(), plotRect.bottom}, {end.x(), plotRect.top});
        }
    }
}

void CLineCtl::LayoutStepsFrom(double initialValue)
{
    // Unlike LayoutSteps, each non-Step starts at the previous step's end point, and the first
    // starts at initialValue at time 0.
    QPoint previous = ValueToPoint(0.0, initialValue);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        CLine& s = *steps[k];
        const QPoint end = ValueToPoint(s.endTime, s.value);
        s.SetPoints({previous.x(), s.kind != LineKind::Step ? previous.y() : end.y()}, end);
        previous = end;
        if (k < yLines.size()) {
            yLines[k]->SetPoints({end.x(), plotRect.bottom}, {end.x(), plotRect.top});
        }
    }
}

// ----- Conversion

int CLineCtl::TimeToX(double time) const
{
    return pixel::scaleX(plotRect, range.timeMin, range.timeMax, time);
}

QPoint CLineCtl::ValueToPoint(double time, double value) const
{
    return {TimeToX(time), pixel::scaleY(plotRect, range.valueMin, range.valueMax, value)};
}

double CLineCtl::XToTime(int x) const
{
    return pixel::xToValue(plotRect, range.timeMin, range.timeMax, x);
}

double CLineCtl::YToValue(int y) const
{
    return pixel::yToValue(plotRect, range.valueMin, range.valueMax, y);
}

// ----- Steps

CLine* CLineCtl::StepAt(int position) const
{
    // position is 0-based, while CLine::index is 1-based.
    if (position < 0 || position >= GetStepCount()) {
        return nullptr;
    }
    return steps[static_cast<std::size_t>(position)].get();
}

CLine* CLineCtl::AppendStep(std::unique_ptr<CLine> line)
{
    if (!line) {
        return nullptr;
    }
    steps.push_back(std::move(line));
    // The count after the push, so the first step appended gets index 1.
    steps.back()->index = GetStepCount();
    return steps.back().get();
}

CLine* CLineCtl::AppendStepFrom(std::unique_ptr<CLine> line, QPoint from)
{
    if (!line) {
        return nullptr;
    }
    const QPoint end = ValueToPoint(line->endTime, line->value);
    // A Ramp starts exactly at from. Any other kind starts in from's column at its own end height.
    line->SetPoints(line->kind == LineKind::Ramp ? from : QPoint(from.x(), end.y()), end);
    return AppendStep(std::move(line));
}

CLine* CLineCtl::AddYLine(const CLine& step)
{
    if (!step.HasTwoPoints()) {
        return nullptr;
    }
    const int xe = step.End().x();
    auto line = std::make_unique<CLine>();
    // Spans the plot from bottom to top in the step's end column, and copies the step's timing and
    // value for the hit-test callers.
    line->SetPoints({xe, plotRect.bottom}, {xe, plotRect.top});
    line->duration = step.duration;
    line->endTime = step.endTime;
    line->value = step.value;
    line->SetPen(BluePen(Qt::DotLine));
    yLines.push_back(std::move(line));
    yLines.back()->index = static_cast<int>(yLines.size());
    return yLines.back().get();
}

CLine* CLineCtl::AddStep(std::unique_ptr<CLine> line)
{
    if (!line || !line->HasTwoPoints()) {
        return nullptr;
    }
    // Runs before the append because the duration is measured from the current last step, which
    // must not yet be this one.
    UpdateStepFromPoints(*line);
    CLine* added = AppendStep(std::move(line));
    AddYLine(*added);
    return added;
}

CLine* CLineCtl::AddStepRounded(std::unique_ptr<CLine> line, int decimals)
{
    if (!line || !line->HasTwoPoints()) {
        return nullptr;
    }
    UpdateStepFromPointsRounded(*line, decimals);
    CLine* added = AppendStep(std::move(line));
    AddYLine(*added);
    return added;
}

void CLineCtl::UpdateStepFromPoints(CLine& line) const
{
    if (!line.HasTwoPoints()) {
        return;
    }
    line.endTime = XToTime(line.End().x());
    line.value = YToValue(line.End().y());
    // Example: previous end 2.0 s, end column maps to 2.5 s, so endTime is 2.5 and duration 0.5.
    line.duration = line.endTime - (steps.empty() ? 0.0 : steps.back()->endTime);
}

double CLineCtl::RoundStep(CLine& line, double previousEnd, bool hasPrevious, int decimals) const
{
    // decimals 0 to 3 pick the format. Outside that range nothing is rounded: a first step takes
    // its endTime as duration, and a later step keeps its duration.
    static const char* const formats[] = {"%.0f", "%.1f", "%.2f", "%.3f"};
    if (decimals < 0 || decimals > 3) {
        if (!hasPrevious) {
            line.duration = line.endTime;
        }
        return line.duration;
    }
    const char* fmt = formats[decimals];
    if (hasPrevious) {
        // A later step rounds its duration and rebuilds endTime from the previous end, so rounding
        // does not build up along the chain. A first step rounds endTime itself.
        line.duration = num::roundThrough(line.duration, fmt);
        line.endTime = line.duration + previousEnd;
    } else {
        line.endTime = num::roundThrough(line.endTime, fmt);
        line.duration = line.endTime;
    }
    return line.duration;
}

void CLineCtl::UpdateStepFromPointsRounded(CLine& line, int decimals) const
{
    if (!line.HasTwoPoints()) {
        return;
    }
    UpdateStepFromPoints(line);
    const bool hasPrevious = !steps.empty();
    RoundStep(line, hasPrevious ? steps.back()->endTime : 0.0, hasPrevious, decimals);
}

void CLineCtl::UpdateStepTimeFromPoint(CLine& step) const
{
    if (!step.HasTwoPoints()) {
        return;
    }
    step.endTime = XToTime(step.End().x());
    // index is 1-based, so index - 2 is the 0-based position of the step before. The first step
    // (index 1) is measured from time 0.
    const CLine* previous = step.index > 1 ? StepAt(step.index - 2) : nullptr;
    step.duration = step.endTime - (previous != nullptr ? previous->endTime : 0.0);
}

void CLineCtl::UpdateStepTimeFromPointRounded(CLine& step, int decimals) const
{
    if (!step.HasTwoPoints()) {
        return;
    }
    UpdateStepTimeFromPoint(step);
    const CLine* previous = step.index > 1 ? StepAt(step.index - 2) : nullptr;
    RoundStep(step, previous != nullptr ? previous->endTime : 0.0, step.index > 1, decimals);
}

void CLineCtl::UpdateStepValueFromPoint(CLine& step) const
{
    if (!step.HasTwoPoints()) {
        return;
    }
    step.value = YToValue(step.End().y());
}

bool CLineCtl::SetStepTransition(LineKind kind, int position)
{
    CLine* s = StepAt(position);
    // Only Step and Ramp are accepted as transitions.
    if (s == nullptr || !s->HasTwoPoints() || (kind != LineKind::Step && kind != LineKind::Ramp)) {
        return false;
    }
    s->kind = kind;
    int y = s->End().y();
    // A Ramp starts at the previous step's end height. The first step starts on the zero row when
    // the range goes negative, else on the bottom edge.
    if (kind == LineKind::Ramp) {
        const CLine* previous = StepAt(position - 1);
        if (previous != nullptr && previous->HasTwoPoints()) {
            y = previous->End().y();
        } else if (range.valueMin < 0.0) {
            y = ValueToPoint(0.0, 0.0).y();
        } else {
            y = plotRect.bottom;
        }
    }
    s->points.first().setY(y);
    return true;
}

bool CLineCtl::SetStepTime(double duration, int position)
{
    CLine* s = StepAt(position);
    if (s == nullptr || !s->HasTwoPoints()) {
        return false;
    }
    const CLine* previous = StepAt(position - 1);
    // The new end is the previous end plus the duration. Later steps keep their durations and
    // shift: durations 1, 1, 1 with SetStepTime(2, 0) give ends 2, 3, 4.
    double e = (previous != nullptr ? previous->endTime : 0.0) + duration;
    s->endTime = e;
    s->duration = duration;
    int x = TimeToX(e);
    s->points.last().setX(x);
    // Moves the Y line at the same position as the step, when there is one.
    auto moveYLine = [this](int pos, int px, double endTime) {
        if (pos >= 0 && static_cast<std::size_t>(pos) < yLines.size() && yLines[pos]->HasTwoPoints()) {
            yLines[pos]->points.first().setX(px);
            yLines[pos]->points.last().setX(px);
            yLines[pos]->endTime = endTime;
        }
    };
    moveYLine(position, x, e);
    for (int p = position + 1; p < GetStepCount(); ++p) {
        CLine& later = *steps[static_cast<std::size_t>(p)];
        if (!later.HasTwoPoints()) {
            continue;
        }
        // Each later step starts in the column where the one before now ends.
        later.points.first().setX(x);
        e += later.duration;
        x = TimeToX(e);
        later.points.last().setX(x);
        later.endTime = e;
        moveYLine(p, x, e);
    }
    return true;
}

bool CLineCtl::SetStepValue(double value, int position)
{
    CLine* s = StepAt(position);
    if (s == nullptr || !s->HasTwoPoints()) {
        return false;
    }
    // Only the height is used; the time passed is irrelevant.
    const int y = ValueToPoint(0.0, value).y();
    s->value = value;
    s->points.last().setY(y);
    if (s->kind == LineKind::Step) {
        s->points.first().setY(y);
    }
    // The next step records this value as its start, and moves its start point when it is not a
    // Step.
    if (CLine* next = StepAt(position + 1)) {
        next->startValue = value;
        if (next->kind != LineKind::Step && next->HasTwoPoints()) {
            next->points.first().setY(y);
        }
    }
    return true;
}

void CLineCtl::SetInitialValue(double value)
{
    CLine* first = StepAt(0);
    // Only a first step that is a Ramp starts away from its own end height, so no other case needs
    // a change.
    if (first == nullptr || first->kind != LineKind::Ramp || !first->HasTwoPoints()) {
        return;
    }
    first->points.first().setY(ValueToPoint(0.0, value).y());
}

// Decides the kind of a step just drawn at the end. It returns 0 and leaves the step unchanged
// when the step lasts under half of minimumStepTime: with a minimum of 0.1, a step of 0.04 is left
// as it is.
int CLineCtl::ResolveNewStepTransition(double minimumStepTime)
{
    CLine* last = StepAt(GetStepCount() - 1);
    if (last == nullptr || !last->HasTwoPoints()) {
        return 0;
    }
    const CLine* previous = StepAt(GetStepCount() - 2);
    if (previous != nullptr) {
        if (minimumStepTime * 0.5 > last->endTime - previous->endTime || !previous->HasTwoPoints()) {
            return 0;
        }
    } else if (minimumStepTime * 0.5 > last->endTime) {
        return 0;
    }
    const double startValue = YToValue(last->Start().y());
    // Start and end values within 0.01 of each other make a flat Step; otherwise it becomes a Ramp
    // from the previous end, or from the zero row or bottom edge for a first step.
    if (std::fabs(last->value - startValue) < 0.01) {
        last->kind = LineKind::Step;
        last->points.first().setY(last->End().y());
    } else {
        last->kind = LineKind::Ramp;
        int y = plotRect.bottom;
        if (previous != nullptr) {
            y = previous->End().y();
        } else if (range.valueMin < 0.0) {
            y = ValueToPoint(0.0, 0.0).y();
        }
        last->points.first().setY(y);
    }
    return 1;
}

void CLineCtl::RemoveLastStep()
{
    // Removes the last step and the last Y line together.
    if (!steps.empty()) {
        steps.pop_back();
    }
    if (!yLines.empty()) {
        yLines.pop_back();
    }
}

void CLineCtl::RemoveAllSteps()
{
    steps.clear();
    yLines.clear();
}

void CLineCtl::RemoveStep(int position)
{
    if (position >= 0 && position < GetStepCount()) {
        steps.erase(steps.begin() + position);
    }
}

// ----- Hit tests

CLine* CLineCtl::HitTestSteps(int x, int y) const
{
    // The first hit in list order wins.
    for (const auto& s : steps) {
        if (s->HitTest(x, y) != LineHit::HitNone) {
            return s.get();
        }
    }
    return nullptr;
}

CLine* CLineCtl::HitTestYLines(int x, int y) const
{
    for (const auto& l : yLines) {
        if (l->HitTest(x, y) != LineHit::HitNone) {
            return l.get();
        }
    }
    return nullptr;
}

CLine* CLineCtl::HitTestAll(int x, int y, bool withYLines, bool* onYLine)
{
    // Y lines are tested first, so a point on both a step end and its Y line resolves to the Y
    // line. Then come the steps, then the axes.
    CLine* hit = withYLines ? HitTestYLines(x, y) : nullptr;
    if (onYLine != nullptr) {
        *onYLine = hit != nullptr;
    }
    if (hit == nullptr) {
        hit = HitTestSteps(x, y);
    }
    if (hit == nullptr) {
        hit = HitTestAxes(x, y);
    }
    return hit;
}

bool CLineCtl::PtInAppendArea(int x, int y) const
{
    return appendArea.adjusted(-3, -1, 4, 0).contains(x, y);
}

bool CLineCtl::HitAppendEdge(int x, int y) const
{
    // A strip 4 pixels wide, starting at the append area's left edge.
    return appendArea.left <= x && x <= appendArea.left + 3 && appendArea.top <= y && y <= appendArea.bottom;
}

bool CLineCtl::PtInStepArea(int x, int y, int stepIndex) const
{
    // stepIndex is 1-based. Step n's area starts at Y line n - 1, which sits at the previous
    // step's end: stepIndex 3 reads yLines[1]. The area reaches 31 pixels above the plot.
    int left = plotRect.left;
    if (stepIndex > 1) {
        const std::size_t k = static_cast<std::size_t>(stepIndex - 2);
        if (k >= yLines.size() || !yLines[k]->HasTwoPoints()) {
            return false;
        }
        left = yLines[k]->Start().x();
    }
    return WinRect{left - 1, plotRect.top - 31, plotRect.right + 1, plotRect.bottom + 1}.contains(x, y);
}

WinRect CLineCtl::GetStepArea(int stepIndex) const
{
    WinRect area = plotRect;
    if (stepIndex >= 2) {
        if (const CLine* s = StepAt(stepIndex - 1); s != nullptr && s->HasTwoPoints()) {
            area.left = s->Start().x();
        }
    }
    return area;
}

// ----- Drawing

void CLineCtl::DrawYLines(QPainter& painter, const QColor& color)
{
    // Y lines that stand side by side in neighbouring pixel columns (many
    // steps on a narrow plot) are drawn row by row: each row of the pen's
    // pattern becomes one horizontal run across the neighbouring columns. The
    // pixels are those of drawing every line on its own, but the cost follows
    // the plot's size rather than the number of steps.
    struct Column {
        int x;
        int yStart;
        int yEnd;
        LinePen pen;
    };
    std::vector<Column> columns;
    columns.reserve(yLines.size());
    for (auto& l : yLines) {
        if (!l->HasTwoPoints()) {
            continue;
        }
        const int x0 = l->Start().x();
        const int x1 = l->End().x();
        // Lines whose columns fall outside the plot horizontally are not drawn.
        if (x0 < plotRect.left || x0 > plotRect.right || x1 < plotRect.left || x1 > plotRect.right) {
            continue;
        }
        // A line that is not vertical or has more than two points is drawn on its own.
        if (x0 != x1 || l->points.size() != 2) {
            l->Draw(painter, color);
            continue;
        }
        l->pen.color = color;
        columns.push_back({x0, l->Start().y(), l->End().y(), l->pen});
    }
    auto same = [](const Column& a, const Column& b) {
        return a.yStart == b.yStart && a.yEnd == b.yEnd && a.pen.style == b.pen.style && a.pen.width == b.pen.width;
    };
    // Identical geometry and pen end up next to each other, ordered by x within the group, so runs
    // of neighbouring columns are consecutive.
    std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) {
        if (a.yStart != b.yStart) {
            return a.yStart < b.yStart;
        }
        if (a.yEnd != b.yEnd) {
            return a.yEnd < b.yEnd;
        }
        if (a.pen.style != b.pen.style) {
            return a.pen.style < b.pen.style;
        }
        if (a.pen.width != b.pen.width) {
            return a.pen.width < b.pen.width;
        }
        return a.x < b.x;
    });
    std::size_t k = 0;
    while (k < columns.size()) {
        // One group: the same line geometry and pen.
        std::size_t end = k + 1;
        while (end < columns.size() && same(columns[k], columns[end])) {
            ++end;
        }
        const Column& first = columns[k];
        QPen pen(color, std::max(first.pen.width, 1), first.pen.style, Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        // The rows one such line covers: drawn once into a scratch column
        // (kept while the geometry and pen stay the same).
        const bool thin = first.pen.width <= 1;
        if (thin && (m_patternStart != first.yStart || m_patternEnd != first.yEnd ||
                     m_patternStyle != first.pen.style || m_patternRows.empty())) {
            m_patternRows.clear();
            const int lo = std::min(first.yStart, first.yEnd);
            const int hi = std::max(first.yStart, first.yEnd);
            // Example: yStart 400 and yEnd 100 give lo 100 and 303 scratch rows; scratch row r
            // maps to plot row 99 + r.
            QImage scratch(3, hi - lo + 3, QImage::Format_RGB32);
            scratch.fill(Qt::white);
            {
                QPainter p(&scratch);
                QPen black = pen;
                black.setColor(Qt::black);
                p.setPen(black);
                p.drawLine(QPoint(1, first.yStart - lo + 1), QPoint(1, first.yEnd - lo + 1));
            }
            for (int r = 0; r < scratch.height(); ++r) {
                if (scratch.pixel(1, r) != qRgb(255, 255, 255)) {
                    m_patternRows.push_back(lo - 1 + r);
                }
            }
            m_patternStart = first.yStart;
            m_patternEnd = first.yEnd;
            m_patternStyle = first.pen.style;
        }
        const std::vector<int>& rows = m_patternRows;
        QVector<QRect> runs;
        std::size_t i = k;
        while (i < end) {
            // A run of neighbouring columns (one column drawn once however many lines stand there).
            std::size_t j = i + 1;
            int lastX = columns[i].x;
            while (j < end && columns[j].x <= lastX + 1) {
                lastX = columns[j].x;
                ++j;
            }
            const int x0 = columns[i].x;
            // Wide pens, and runs only one column wide, are drawn with drawLine, once per distinct
            // column.
            if (!thin || lastX == x0) {
                painter.save();
                painter.setPen(pen);
                painter.drawLine(QPoint(x0, first.yStart), QPoint(x0, first.yEnd));
                for (std::size_t m = i + 1; m < j && !thin; ++m) {
                    if (columns[m].x != columns[m - 1].x) {
                        painter.drawLine(QPoint(columns[m].x, first.yStart), QPoint(columns[m].x, first.yEnd));
                    }
                }
                painter.restore();
            } else {
                // A thin run wider than one column becomes one filled rectangle per pattern row,
                // spanning the run.
                for (int r : rows) {
                    runs.append(QRect(x0, r, lastX - x0 + 1, 1));
                }
            }
            i = j;
        }
        for (const QRect& r : runs) {
            painter.fillRect(r, color);
        }
        k = end;
    }
}

void CLineCtl::DrawZeroLine(QPainter& painter, const QColor& color)
{
    // Drawn only when the range is negative, since otherwise value 0 lies on the bottom edge.
    if (range.valueMin < 0.0) {
        zeroLine.Draw(painter, color);
    }
}

void CLineCtl::DrawStepLines(QPainter& painter, const QColor& color, bool onlyInside)
{
    const WinRect& p = plotRect;
    // Edges count as inside.
    auto inside = [&p](QPoint q) { return p.left <= q.x() && q.x() <= p.right && p.top <= q.y() && q.y() <= p.bottom; };
    // Plain steps (two points, solid, one pixel, not selected) and their
    // connectors form chains of points that go by pixel columns; anything else
    // is drawn line by line.
    QVector<QPoint> chain;
    auto flushChain = [&]() {
        drawColumnPolyline(painter, chain.constData(), static_cast<int>(chain.size()), color);
        chain.clear();
    };
    auto plain = [](const CLine& s) {
        return s.points.size() == 2 && !s.selected && s.pen.style == Qt::SolidLine && s.pen.width <= 1;
    };
    QVector<QLine> connectors;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        CLine& s = *steps[k];
        const bool drawn = !onlyInside || (s.HasTwoPoints() && inside(s.Start()) && inside(s.End()));
        if (drawn) {
            s.pen.color = color;
            if (plain(s)) {
                // A step continues the chain only when it starts where the chain ends; otherwise
                // the chain drawn so far is flushed first.
                if (!chain.isEmpty() && chain.last() != s.Start()) {
                    flushChain();
                }
                if (chain.isEmpty()) {
                    chain.append(s.Start());
                }
                chain.append(s.End());
            } else {
                flushChain();
                s.Draw(painter, color);
            }
        } else {
            // A step that is not drawn breaks the chain.
            flushChain();
        }
        if (k + 1 < steps.size()) {
            const CLine& next = *steps[k + 1];
            // A connector joins this step's end to the next step's start when the next step is not
            // a Ramp.
            if (next.kind != LineKind::Ramp && next.HasTwoPoints() && !s.points.isEmpty()) {
                const bool show =
                    !onlyInside || (inside(next.Start()) && p.top <= s.End().y() && s.End().y() <= p.bottom);
                if (show) {
                    // When this step just extended the chain, the connector's end point is
                    // appended instead. The next step then starts at the chain's last point and
                    // carries the chain on.
                    const bool joins = drawn && plain(s) && !chain.isEmpty() && chain.last() == s.End();
                    if (joins) {
                        chain.append(next.Start()); // the connector continues the chain
                    } else {
                        connectors.append(QLine(s.End(), next.Start()));
                    }
                }
            }
        }
    }
    flushChain();
    if (!connectors.isEmpty()) {
        // The remaining connectors go out in one drawLines call, solid and one pixel wide.
        QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLines(connectors);
    }
}

void CLineCtl::DrawSteps(QPainter& painter, const QColor& color)
{
    painter.save();
    // One extra pixel on the right and bottom keeps lines on the plot's right and bottom edges
    // inside the clip.
    painter.setClipRect(plotRect.adjusted(0, 0, 1, 1).toQRect());
    DrawStepLines(painter, color, false);
    painter.restore();
    // Drawn after restore, so the captions outside the plot are not clipped.
    DrawCaptions(painter);
}

int CLineCtl::ZeroCaptionY() const
{
    const double span = range.valueMax - range.valueMin;
    // The zero row sits above the bottom by the value range's share of the height. With height 200
    // and range -5 to 5, the offset is -100, so the caption goes 105 pixels above the bottom.
    const int offset = span != 0.0 ? pixel::clampPixel(plotRect.height() * range.valueMin / span) : 0;
    return plotRect.bottom - 5 + offset;
}

void CLineCtl::DrawCaptions(QPainter& painter)
{
    if (m_captionStyle == CaptionStyle::None) {
        return;
    }
    using charttext::drawTextAt;
    captionFont = charttext::beginCaptions(painter);
    const int L = plotRect.left;
    const int T = plotRect.top;
    const int R = plotRect.right;
    const int B = plotRect.bottom;
    // Without a device, 96 DPI is assumed.
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiX() : 96;
    // The value unit and maximum go beside the axis only for maxima up to 999.999 and under 110
    // DPI; otherwise the unit is joined to the maximum.
    const bool besideAxis = range.valueMax <= 999.999 && dpi < 110;

    drawTextAt(painter, R + 5, B, texts.timeUnit, false);
    if (m_captionStyle == CaptionStyle::Sequence) {
        drawTextAt(painter, R, B + 8, texts.timeMax, true);
        drawTextAt(painter, L, B + 8, texts.timeMin, false);
    } else {
        // The non-Sequence style labels the time axis 0 at the left, "512" in the middle and the
        // maximum 15 pixels past the right edge, and overwrites timeMin with "0".
        drawTextAt(painter, R + 15, B + 8, texts.timeMax, true);
        texts.timeMin = QStringLiteral("0");
        drawTextAt(painter, L, B + 8, texts.timeMin, false);
        drawTextAt(painter, L - 8 + (R - L) / 2, B + 8, QStringLiteral("512"), false);
    }
    if (besideAxis) {
        drawTextAt(painter, L - 12, T - 17, texts.valueUnit, false);
    }
    drawTextAt(painter, R, T - 17, texts.extra, true);
    if (besideAxis) {
        drawTextAt(painter, L - 1, T, texts.valueMax, true);
    } else if (m_captionStyle == CaptionStyle::Sequence) {
        drawTextAt(painter, L - 22, T - 17, texts.valueMax + texts.valueUnit, false);
    } else {
        drawTextAt(painter, L - 1, T - 5, texts.valueMax + texts.valueUnit, true);
    }
    if (m_captionStyle == CaptionStyle::Sequence) {
        if (range.valueMin < 0.0) {
            drawTextAt(painter, L - 5, ZeroCaptionY(), QStringLiteral("0"), true);
        }
        drawTextAt(painter, L - 1, B - 10, texts.valueMin, true);
    } else {
        drawTextAt(painter, L - 1, B - 5, texts.valueMin, true);
        drawTextAt(painter, L - 1, T - 4 + (B - T) / 2, QStringLiteral("0"), true);
    }
    painter.restore();
}

} // namespace ivra
