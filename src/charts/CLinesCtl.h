#pragma once
// The chart engine of the live monitor graph: up to three traces (current,
// voltage, power) against one time axis, each with its own value range, a
// maximum number of samples per trace with trimming of the oldest sample, and
// its own captions. Plot geometry, grids and axes are those of every chart.

#include "charts/ChartFrame.h"
#include "charts/MonitorTraceData.h"

#include <QString>

#include <array>
#include <mutex>

namespace ivra {

enum MonitorTrace : int {
    TraceCurrent = 0, // "[A]"
    TraceVoltage = 1, // "[V]"
    TracePower = 2,   // "[W]"
};
constexpr int kTraceCount = 3;

class CLinesCtl : public ChartFrame {
public:
    CLinesCtl();
    ~CLinesCtl();

    WinRect endArea;
    std::array<MonitorTraceData, kTraceCount> traces;
    double timeMax = 10.0;
    double timeMin = 0.0;
    std::array<double, kTraceCount> valueMax{8.0, 8.0, 8.0};
    std::array<double, kTraceCount> valueMin{0.0, 0.0, 0.0};
    QString timeMaxText;
    std::array<QString, kTraceCount> valueMaxTexts;
    QString timeMinText;
    std::array<QString, kTraceCount> valueMinTexts;
    QString timeUnit;
    QString maxCaption;
    QString minCaption;
    QString secondsUnit;
    QString rightCaption1;
    QString rightCaption2;
    int yAxisTrace = TraceCurrent;
    unsigned int maxSampleCount = 9999999;
    std::array<int, kTraceCount> sampleCounters{0, 0, 0};

    // ----- Layout and scale
    void SetPlotRect(const WinRect& rect, double startValue, int trace, int firstSampleFlag);
    // Where the trace starts: at (time 0, startValue), or with a dot at its
    // first sample when firstSampleFlag is 1. Nothing for an empty trace.
    void LayoutTrace(double startValue, int trace, int firstSampleFlag);
    void UpdateEndLine(int trace);
    void SetTraceRange(int trace, double minimum, double maximum);
    void SetTimeRange(double minimum, double maximum);
    QPoint ValueToPoint(double time, double value, int trace) const;
    TraceScale Scale(int trace) const;

    // ----- Samples
    // Appends and trims the trace to the maximum (one sample at most per call).
    void AddPoint(const MonitorSample& sample, int trace);
    // The newest sample; nullptr for an empty trace. The samples are kept
    // packed: the answer is a copy, good until the next call for the trace.
    const MonitorSample* GetLastSample(int trace) const;
    void ClearTrace(int trace);
    // A sample as a line with its start and end point (for owners and tests).
    CLine SampleLine(int trace, int position) const;
    // The time and value under an axis line's end point (by the Y-axis trace).
    void UpdateSampleFromPoints(CLine& line, int trace) const;
    void UpdateSampleValueFromPoint(CLine& line) const;

    // ----- Hit tests
    // Oldest sample of the trace within 2 pixels of its end point; nullptr if
    // none. A copy, good until the next call for the trace.
    const MonitorSample* HitTestTraceEnds(int x, int y, int trace) const;

    // ----- Drawing
    // The maxima caption, with the minima caption in parentheses when there is one.
    QString MaximaCaptionText() const;
    void DrawTraces(QPainter& painter, const std::array<QColor, kTraceCount>& colors,
                    const std::array<int, kTraceCount>& shown);

    // Serialises dropping the oldest sample of a trace.
    static std::mutex& traceLock();

private:
    static bool validTrace(int trace) { return trace >= 0 && trace < kTraceCount; }
    mutable std::array<MonitorSample, kTraceCount> m_lastSample{};
    mutable std::array<MonitorSample, kTraceCount> m_hitSample{};
    void DrawCaptions(QPainter& painter);
};

} // namespace ivra
