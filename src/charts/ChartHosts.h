#pragma once
// What the graph controls call back into their host dialogs for. Each host
// implements the small interface of the control it owns and hands it over
// with the control's setHost; a control without a host does nothing of this.

#include <QColor>

namespace ivra {

// The waveform editors (and any host of a sequence or waveform graph that
// turns on point read-out and row selection): a double-click on a step.
class GraphRowHost {
public:
    virtual ~GraphRowHost() = default;
    // Focuses the host's point grid on point n (1-based step index).
    virtual void SelectGridRow(int n) = 0;
};

// The values of the monitor graph's scale dialog, in and out.
struct MonitorScaleRequest {
    int autoMax[4] = {1, 1, 1, 1}; // current, voltage, power, time
    int autoMin[3] = {0, 0, 0};    // current, voltage, power
    double max[3] = {10.0, 10.0, 10.0};
    double min[3] = {0.0, 0.0, 0.0};
    double timeMax = 10.0;
    double timeMin = 0.0;
    int rollMode = 0;
    int scroll = 0;
    double timeScale = 30.0;
    double autoSet = 1.5;       // passed through unchanged
    int sampled[3] = {0, 0, 0}; // in only: rows of traces not sampled are disabled
};

// The run dialog, host of the live monitor graph.
class MonitorGraphHost {
public:
    virtual ~MonitorGraphHost() = default;
    virtual bool runOn() const = 0;          // a program is running
    virtual int firstSampleFlag() const = 0; // passed on to the trace layout
    // The legend lamp of a trace takes the trace's new colour.
    virtual void setLegendColor(int trace, const QColor& color) = 0;
    virtual void repaintHost() = 0;
    // The scale dialog; false when cancelled.
    virtual bool runScaleDialog(MonitorScaleRequest& request) = 0;
    // The maximum-count dialog (10000 to 1000000; OK locked while locked is
    // true); false when cancelled.
    virtual bool runMaxCountDialog(int& count, bool locked) = 0;
};

// The text-data converter, host of the converter graph.
class ConverterGraphHost {
public:
    virtual ~ConverterGraphHost() = default;
    // The data value at a position 0..9999.
    virtual double DataValue(int position) const = 0;
    virtual int StartPosition() const = 0;
    virtual int EndPosition() const = 0;
    // A marker moved to position p: the host whitens the grid row of the old
    // position, takes p, shows it in its position edit and "Y= %.3f" of the
    // value at p in its label, colours the grid row of p with markerColor and
    // shows that row.
    virtual void MoveStartPosition(int p, const QColor& markerColor) = 0;
    virtual void MoveEndPosition(int p, const QColor& markerColor) = 0;
    // The lamps beside the position fields take a marker's new colour.
    virtual void SetStartLampColor(const QColor& color) = 0;
    virtual void SetEndLampColor(const QColor& color) = 0;
    // A plain double-click on point n (1-based).
    virtual void SelectGridRow(int n) = 0;
};

} // namespace ivra
