/*
 * Drives the axes and traces of MonGraph from the run's samples. open sets the automatic value
 * limits from the sequence's range and resets the time axis. clear empties the traces for a new
 * run. add widens the time axis, then the value ranges, before handing the sample to AddSample, so
 * every sample is laid out on axes that already hold it. Each axis change sets m_repaint, which
 * takeRepaint reads and clears.
 */
#include "run/MonitorGraphFeed.h"

#include "charts/MonGraph.h"
#include "platform/NumberText.h"

#include <array>
#include <cmath>

namespace ivra {

namespace {

// A value printed with "%.0f" and read back: to the nearest whole number,
// halves to even, as printf rounds.
double whole(double v)
{
    // Uses the current rounding mode, which by default is to nearest with halves to even: 2.5
    // gives 2, 3.5 gives 4.
    return std::nearbyint(v);
}

// Each axis change moves or stretches the axis in these steps; a sample far
// past the end (a long monitor interval) takes as many as it needs.
constexpr int kMaxAxisSteps = 100000;

// The automatic maxima and minima of current, voltage and power.
std::array<int, kTraceCount> autoMaxima(const MonitorGraphSettings& s)
{
    // The flags are in trace order, indices 0 to 2. The value 1 means the end is automatic.
    return {s.AutoCurr, s.AutoVolt, s.AutoPower};
}

std::array<int, kTraceCount> autoMinima(const MonitorGraphSettings& s)
{
    return {s.AutoCurr2, s.AutoVolt2, s.AutoPower2};
}

} // namespace

void MonitorGraphFeed::open(double sequenceMax, double sequenceMin)
{
    MonGraph& g = m_graph;
    CLinesCtl& l = g.layer;
    const MonitorGraphSettings& s = g.settings;
    const std::array<int, kTraceCount> autoMax = autoMaxima(s);
    const std::array<int, kTraceCount> autoMin = autoMinima(s);
    for (int i = 0; i < kTraceCount; ++i) {
        // Only the traces whose end is automatic take the sequence's range; the other ends keep
        // theirs.
        if (autoMax[static_cast<std::size_t>(i)] == 1) {
            l.valueMax[i] = sequenceMax;
            l.valueMaxTexts[i] = num::fixed(sequenceMax, 3);
        }
        if (autoMin[static_cast<std::size_t>(i)] == 1) {
            l.valueMin[i] = sequenceMin;
            l.valueMinTexts[i] = num::fixed(sequenceMin, 3);
        }
    }
    if (s.AutoTime == 1) {
        g.FormatTimeMaxText();
    }
    // The minimum is always reset to 0. The maximum's text is only reformatted when the time axis
    // is automatic.
    l.timeMin = 0.0;
    g.FormatTimeMinText();
    // AxisXunit 1 labels the axis with the layer's seconds unit; any other value gives "[h:m:s]".
    l.timeUnit = s.AxisXunit == 1 ? l.secondsUnit : QStringLiteral("[h:m:s]");
    g.UpdateMinCaption();
    g.UpdateMaxCaption();
    g.ClearTraces();
    m_repaint = true;
}

void MonitorGraphFeed::clear()
{
    m_graph.ClearTraces();
    m_graph.layer.SetTimeRange(0.0, m_graph.settings.MonTimeMax);
    m_graph.FormatTimeMinText();
    m_graph.FormatTimeMaxText();
    m_repaint = true;
}

void MonitorGraphFeed::widenTime(double g, int firstSampleFlag)
{
    MonGraph& graph = m_graph;
    CLinesCtl& l = graph.layer;
    const MonitorGraphSettings& s = graph.settings;
    // Nothing happens when the time axis is not automatic or g is within it. The negated
    // comparison also returns for a NaN g.
    if (s.AutoTime != 1 || !(g > l.timeMax)) {
        return;
    }
    for (int step = 0; step < kMaxAxisSteps && g > l.timeMax; ++step) {
        // When RollMode is non-zero the axis stretches (and may scroll); when it is zero, both
        // ends move on by 2.
        if (s.RollMode != 0) {
            const double span = l.timeMax - l.timeMin;
            // Scrolling keeps a window of MonTimeScale: with minimum 0, maximum 100 and scale 60,
            // the minimum becomes 40.
            if (s.Scroll == 1 && s.MonTimeScale <= span && g > l.timeMax - s.MonTimeScale) {
                l.timeMin = whole(l.timeMax - s.MonTimeScale);
            }
            // With autoSet the span grows by MonAutoSet: minimum 0, maximum 100 and MonAutoSet 1.5
            // give 150. Without it, the maximum becomes NiceCeiling(g).
            const double next =
                graph.autoSet != 0 ? whole(l.timeMin + (l.timeMax - l.timeMin) * s.MonAutoSet) : graph.NiceCeiling(g);
            // A step that does not raise the maximum would loop forever, so NiceCeiling(g) is
            // taken once and the loop ends.
            if (!(next > l.timeMax)) {
                l.timeMax = graph.NiceCeiling(g); // a stretch that cannot grow the axis
                break;
            }
            l.timeMax = next;
        } else {
            // For example, an axis 0 to 60 and g = 65 need three steps and end at 6 to 66.
            l.timeMin = whole(l.timeMin + 2.0);
            l.timeMax = whole(l.timeMax + 2.0);
        }
    }
    graph.FormatTimeMinText();
    graph.FormatTimeMaxText();
    // Only traces that already hold samples are laid out again.
    for (int i = 0; i < kTraceCount; ++i) {
        if (graph.sampled[i] == 1) {
            l.LayoutTrace(0.0, i, firstSampleFlag);
        }
    }
    m_repaint = true;
}

void MonitorGraphFeed::widenValues(const RunSample& sample)
{
    MonGraph& graph = m_graph;
    CLinesCtl& l = graph.layer;
    const MonitorGraphSettings& s = graph.settings;
    const std::array<int, kTraceCount> autoMax = autoMaxima(s);
    const std::array<int, kTraceCount> autoMin = autoMinima(s);
    for (int i = 0; i < kTraceCount; ++i) {
        if (graph.sampled[i] != 1) {
            continue;
        }
        const double v = sample.values[static_cast<std::size_t>(i)];
        // The lower end uses the negated NiceCeiling of the negated value, so the same rounding
        // serves both ends.
        if (autoMin[static_cast<std::size_t>(i)] == 1 && v <= l.valueMin[i]) {
            l.valueMin[i] = -graph.NiceCeiling(-v);
            l.valueMinTexts[i] = num::fixed(l.valueMin[i], 3);
            l.LayoutTrace(0.0, i, sample.startFlag);
            graph.UpdateMinCaption();
            m_repaint = true;
        }
        if (autoMax[static_cast<std::size_t>(i)] == 1 && v >= l.valueMax[i]) {
            l.valueMax[i] = graph.NiceCeiling(v);
            l.valueMaxTexts[i] = num::fixed(l.valueMax[i], 3);
            l.LayoutTrace(0.0, i, sample.startFlag);
            graph.UpdateMaxCaption();
            m_repaint = true;
        }
    }
}

void MonitorGraphFeed::add(const RunSample& sample)
{
    if (!sample.atStart) {
        widenTime(sample.graphTime, sample.startFlag);
    }
    widenValues(sample);
    // A start sample does not widen the time axis and is plotted at time 0. The elapsed time goes
    // in seconds: 1500 ms gives 1.5.
    const double time = sample.atStart ? 0.0 : sample.graphTime;
    m_graph.AddSample(sample.index, sample.values, time, static_cast<double>(sample.elapsedMs) / 1000.0,
                      sample.startFlag);
}

} // namespace ivra
