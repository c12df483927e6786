/*
 * Keeps up to three monitor traces on one shared time axis, each with its own value range, sample
 * counter and captions. SetPlotRect insets the owner's rectangle, lays out axes and grids and then
 * places the head of one trace. AddPoint numbers each sample, trims the oldest one past the
 * maximum, and the last-sample and hit queries return pointers into per-trace copy slots.
 * UpdateSample methods turn an edited line's end point back into numbers, reading values by the
 * Y-axis trace's range. DrawTraces clips the shown traces to the plot and then writes the
 * captions.
 */
#include "charts/CLinesCtl.h"

#include "charts/ChartText.h"
#include "charts/PixelMath.h"
#include "platform/NumberText.h"

#include <QPainter>

namespace ivra {

CLinesCtl::CLinesCtl()
    : timeMaxText(num::fixed(10.0, 3)), timeMinText(num::fixed(0.0, 3)), timeUnit(QStringLiteral("[s]")),
      maxCaption(QStringLiteral("[V]")), rightCaption1(QStringLiteral("OVP5.4[A]")),
      rightCaption2(QStringLiteral("OVP5.4[A]"))
{
    for (int i = 0; i < kTraceCount; ++i) {
        // Each trace starts with a 0 to 8 range, so these texts read with three decimals.
        valueMaxTexts[i] = num::fixed(valueMax[i], 3);
        valueMinTexts[i] = num::fixed(valueMin[i], 3);
    }
}

CLinesCtl::~CLinesCtl() = default;

std::mutex& CLinesCtl::traceLock()
{
    // A function-local static, so a single mutex is shared by every instance and created on first
    // use.
    static std::mutex lock;
    return lock;
}

void CLinesCtl::SetPlotRect(const WinRect& rect, double startValue, int trace, int firstSampleFlag)
{
    plotRect = InsetPlot(rect);
    LayoutAxes();
    LayoutGridY();
    LayoutGridX();
    // Only the trace that was passed gets its head laid out again; the other traces keep theirs.
    LayoutTrace(startValue, trace, firstSampleFlag);
}

void CLinesCtl::LayoutTrace(double startValue, int trace, int firstSampleFlag)
{
    if (!validTrace(trace) || traces[trace].empty()) {
        return;
    }
    // Only exactly 1 puts a dot at the first sample; any other flag starts the trace at time 0 and
    // startValue.
    if (firstSampleFlag == 1) {
        traces[trace].setHeadDot();
    } else {
        traces[trace].setHeadOrigin(0.0, startValue);
    }
}

void CLinesCtl::UpdateEndLine(int trace)
{
    // Without samples the end area is the whole plot; otherwise it runs from the newest sample's x
    // to the right edge.
    endArea = plotRect;
    if (const MonitorSample* last = GetLastSample(trace)) {
        endArea.left = ValueToPoint(last->endTime, last->value, trace).x();
    }
}

void CLinesCtl::SetTraceRange(int trace, double minimum, double maximum)
{
    if (validTrace(trace)) {
        valueMin[trace] = minimum;
        valueMax[trace] = maximum;
    }
}

void CLinesCtl::SetTimeRange(double minimum, double maximum)
{
    timeMin = minimum;
    timeMax = maximum;
}

TraceScale CLinesCtl::Scale(int trace) const
{
    // An invalid trace number falls back to trace 0's range instead of failing.
    const int t = validTrace(trace) ? trace : 0;
    return TraceScale{plotRect, timeMin, timeMax, valueMin[t], valueMax[t]};
}

QPoint CLinesCtl::ValueToPoint(double time, double value, int trace) const
{
    return Scale(trace).point(time, value);
}

void CLinesCtl::AddPoint(const MonitorSample& sample, int trace)
{
    if (!validTrace(trace)) {
        return;
    }
    MonitorTraceData& data = traces[trace];
    MonitorSample s = sample;
    // The count is taken before trimming: with a maximum of 3 and 3 stored samples, the new one
    // gets 4 > 3, so the oldest is dropped and 3 remain. The index keeps rising until ClearTrace
    // resets the counter.
    s.traceCount = data.size() + 1;
    s.index = ++sampleCounters[trace];
    data.append(s);
    if (static_cast<unsigned int>(s.traceCount) > maxSampleCount) {
        // Only the removal of the oldest sample is locked; the append above is not.
        std::lock_guard<std::mutex> guard(traceLock());
        data.removeOldest();
    }
}

const MonitorSample* CLinesCtl::GetLastSample(int trace) const
{
    if (!validTrace(trace) || traces[trace].empty()) {
        return nullptr;
    }
    // Each call overwrites the slot of this trace, which keeps the earlier pointer valid only
    // until the next call.
    m_lastSample[trace] = traces[trace].newest();
    return &m_lastSample[trace];
}

void CLinesCtl::ClearTrace(int trace)
{
    if (validTrace(trace)) {
        traces[trace].clear();
        sampleCounters[trace] = 0;
    }
}

CLine CLinesCtl::SampleLine(int trace, int position) const
{
    CLine line;
    if (!validTrace(trace) || position < 0 || position >= traces[trace].size()) {
        // An invalid trace or position gives a default CLine with no points.
        return line;
    }
    const MonitorTraceData& data = traces[trace];
    const TraceScale scale = Scale(trace);
    const MonitorSample& s = data.at(position);
    line.kind = LineKind::Ramp;
    line.endTime = s.endTime;
    line.value = s.value;
    line.duration = s.duration;
    line.index = s.index;
    line.traceCount = s.traceCount;
    // The first sample starts at the trace head and every later one at the previous sample's end,
    // so consecutive lines join.
    const QPoint start = position == 0 ? data.headPoint(scale) : data.endPoint(position - 1, scale);
    line.SetPoints(start, data.endPoint(position, scale));
    return line;
}

void CLinesCtl::UpdateSampleFromPoints(CLine& line, int trace) const
{
    if (!line.HasTwoPoints()) {
        return;
    }
    // Time comes from the shared range, but the value always comes from the Y-axis trace's range,
    // whatever trace is passed.
    const TraceScale y = Scale(yAxisTrace);
    line.endTime = pixel::xToValue(plotRect, timeMin, timeMax, line.End().x());
    line.value = pixel::yToValue(plotRect, y.valueMin, y.valueMax, line.End().y());
    const MonitorSample* last = GetLastSample(trace);
    // The duration is measured from the trace's newest sample, or from 0 when it is empty: newest
    // end 2.5 and point time 4.0 give 1.5.
    line.duration = line.endTime - (last != nullptr ? last->endTime : 0.0);
}

void CLinesCtl::UpdateSampleValueFromPoint(CLine& line) const
{
    if (!line.HasTwoPoints()) {
        return;
    }
    const TraceScale y = Scale(yAxisTrace);
    line.value = pixel::yToValue(plotRect, y.valueMin, y.valueMax, line.End().y());
}

const MonitorSample* CLinesCtl::HitTestTraceEnds(int x, int y, int trace) const
{
    if (!validTrace(trace)) {
        return nullptr;
    }
    const int position = traces[trace].hitTestEnd(x, y, Scale(trace));
    if (position < 0) {
        return nullptr;
    }
    m_hitSample[trace] = traces[trace].at(position);
    return &m_hitSample[trace];
}

void CLinesCtl::DrawTraces(QPainter& painter, const std::array<QColor, kTraceCount>& colors,
                           const std::array<int, kTraceCount>& shown)
{
    painter.save();
    // The clip reaches one pixel below the plot's bottom edge.
    painter.setClipRect(plotRect.adjusted(0, 0, 0, 1).toQRect());
    for (int i = 0; i < kTraceCount; ++i) {
        // Only a shown flag of exactly 1 draws its trace.
        if (shown[i] == 1) {
            traces[i].draw(painter, Scale(i), colors[i]);
        }
    }
    painter.restore();
    DrawCaptions(painter);
}

QString CLinesCtl::MaximaCaptionText() const
{
    if (minCaption.isEmpty()) {
        return maxCaption;
    }
    // For example "[V]" with minima "[A]" gives "[V] ([A])".
    return maxCaption + QStringLiteral(" (") + minCaption + u')';
}

void CLinesCtl::DrawCaptions(QPainter& painter)
{
    using charttext::drawTextAt;
    captionFont = charttext::beginCaptions(painter);
    const int L = plotRect.left;
    const int T = plotRect.top;
    const int R = plotRect.right;
    const int B = plotRect.bottom;
    // The captions sit at fixed offsets from the plot's corners; the second right caption stands
    // 14 pixels above the first.
    drawTextAt(painter, R + 5, B, timeUnit, false);
    drawTextAt(painter, R, B + 8, timeMaxText, true);
    drawTextAt(painter, L, B + 8, timeMinText, false);
    drawTextAt(painter, L - 30, T - 17, MaximaCaptionText(), false);
    drawTextAt(painter, R, T - 17, rightCaption1, true);
    drawTextAt(painter, R, T - 31, rightCaption2, true);
    painter.restore();
}

} // namespace ivra
