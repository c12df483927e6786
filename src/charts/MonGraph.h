#pragma once
// The logic of the live monitor graph control: the three-trace layer, the
// persisted settings, appending samples, the time and value captions, the
// value tip and painting. The widget (CPicMonCtl) adds the window, the menu
// and the dialogs; the run dialog drives it through these operations.

#include "charts/CLinesCtl.h"
#include "charts/MonitorGraphSettings.h"
#include "charts/WinRect.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>

class QPainter;

namespace ivra {

class Profile;

class MonGraph {
public:
    // Reads the grid keys and the colours from section "Graph" of the
    // environment's profile; the destructor writes them back.
    MonGraph();
    virtual ~MonGraph();
    MonGraph(const MonGraph&) = delete;
    MonGraph& operator=(const MonGraph&) = delete;

    CLinesCtl layer;
    int timeUnit = 1; // of the sample times: 0 ms, 1 s, 2 min, 3 h
    int yAxisTrace = TraceCurrent;
    std::array<int, kTraceCount> shown{1, 1, 1};
    std::array<int, kTraceCount> sampled{0, 0, 0};
    MonitorGraphSettings settings;
    int autoSet = 0;
    WinRect tipAnchor;
    WinRect tipRect;
    QString tipText;
    int tipVisible = 0;
    WinRect paintRect;
    int tipDrawn = 0;

    // ----- Operations of the run dialog
    void SetSampledTraces(int current, int voltage, int power);
    void LoadSettings(const WinRect& client, int firstSampleFlag);
    void SaveSettings();
    // Appends one sample to each sampled trace. The first sample of a trace
    // (continue flag 0, or an empty trace) starts at the origin, or as a dot
    // when firstSampleFlag is 1.
    void AddSample(int continueFlag, const std::array<double, kTraceCount>& values, double time, double elapsed,
                   int firstSampleFlag);
    void ClearTraces();
    static double NiceCeiling(double x);
    static double RoundUpDigits(double x, int digits);
    void FormatTimeMaxText();
    void FormatTimeMinText();
    void UpdateMaxCaption();
    void UpdateMinCaption();
    // "%d:%02d:%02d" of a time in the control's time unit; minutes and
    // seconds carry over.
    QString HmsText(double t) const;

    // ----- Tip texts
    QString SampleValueText(int trace, double value) const;
    QString AxisValueText(int trace, double value) const;
    QString SampleTimeText(double elapsedSeconds) const;
    QString AxisTimeText(double t) const;

    // ----- Mouse and painting
    // Updates the tip; true when the control must be repainted.
    bool OnMouseMove(int x, int y);
    void ShowTip(const QString& text, QPoint at);
    void Paint(QPainter& painter, const WinRect& client, const QColor& background);
    // What the graph paints of a client rectangle: the rectangle moved 2
    // pixels left and 13 down. The control lays its traces out in it, so
    // that the two caption lines above the plot lie inside what it paints.
    static WinRect PaintArea(const WinRect& client) { return client.moved(-2, 13); }

    // ----- Effects of the context-menu commands
    void ToggleShown(int trace);
    void SetYAxisTrace(int trace);
    void SetAxisXunit(int unit);
    void ApplyGridCount(int gridX, int gridY, int dottedX, int dottedY);
    void SetMaxCount(int count);
    // Copies the settings' ranges into the layer with their texts and remakes
    // the captions (after the scale dialog).
    void ApplyRanges(int firstSampleFlag);

private:
    // The traces' and the time axis' ranges and range texts from the settings.
    void SetRangesFromSettings();
    QFont TipFont() const;
    Profile* m_profile = nullptr;
};

} // namespace ivra
