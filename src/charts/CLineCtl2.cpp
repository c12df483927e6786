/*
 * Lays out and draws the converter chart on top of the common chart layer. SetPlotRect takes the
 * owner's rectangle unchanged, rebuilds the shared geometry, chains the steps from an initial
 * value and then moves the markers and the append area. Markers live in the inherited Y-line list:
 * AddMarkerLine appends one per step, and LayoutMarkers moves each one to the x of its own end
 * time. Drawing leaves out lines outside the plot instead of clipping the painter.
 */
#include "charts/CLineCtl2.h"

#include "platform/NumberText.h"

namespace ivra {

CLineCtl2::CLineCtl2() : CLineCtl(CaptionStyle::None)
{
    // Only the time texts are set here, with one decimal; the value texts keep the base class
    // defaults.
    texts.timeMax = num::fixed(range.timeMax, 1);
    texts.timeMin = num::fixed(range.timeMin, 1);
    texts.extra.clear();
}

void CLineCtl2::SetPlotRect(const WinRect& rect, double initialValue)
{
    SetPlotRectExact(rect);
    LayoutCommon();
    // Markers and the append area depend on the new plot and range, so the steps and markers are
    // laid out before the append area is updated.
    LayoutStepsFrom(initialValue);
    LayoutMarkers();
    UpdateAppendArea();
}

CLine* CLineCtl2::AddMarkerLine(const CLine& step)
{
    if (step.points.isEmpty()) {
        return nullptr;
    }
    const int xs = step.Start().x();
    auto marker = std::make_unique<CLine>();
    // Spans the plot from bottom to top at the step's start x; the next LayoutMarkers moves it to
    // the x of the copied end time.
    marker->SetPoints({xs, plotRect.bottom}, {xs, plotRect.top});
    marker->duration = step.duration;
    marker->endTime = step.endTime;
    marker->value = step.value;
    marker->SetPen(LinePen{Qt::SolidLine, 1, QColor(0, 0, 255)});
    yLines.push_back(std::move(marker));
    // The 1-based index equals the marker's position only while markers are appended at the end
    // and never removed from the middle.
    yLines.back()->index = static_cast<int>(yLines.size());
    return yLines.back().get();
}

void CLineCtl2::LayoutMarkers()
{
    for (auto& m : yLines) {
        const int x = ValueToPoint(m->endTime, m->value).x();
        m->SetPoints({x, plotRect.bottom}, {x, plotRect.top});
    }
}

void CLineCtl2::DrawSteps(QPainter& painter, const QColor& color)
{
    DrawStepLines(painter, color, true);
}

void CLineCtl2::DrawMarkers(QPainter& painter, const QColor& first, const QColor& second)
{
    // The colour flips only after a marker is drawn, so skipped markers don't break the
    // alternation: with A outside and B, C inside, B gets first and C gets second.
    bool useFirst = true;
    for (auto& m : yLines) {
        if (!m->HasTwoPoints()) {
            continue;
        }
        const int x0 = m->Start().x();
        const int x1 = m->End().x();
        // Only the x of both ends is checked against the plot; the markers always span bottom to
        // top.
        if (x0 < plotRect.left || x0 > plotRect.right || x1 < plotRect.left || x1 > plotRect.right) {
            continue;
        }
        m->Draw(painter, useFirst ? first : second);
        useFirst = !useFirst;
    }
}

} // namespace ivra
