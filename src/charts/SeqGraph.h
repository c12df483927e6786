#pragma once
// The logic of the sequence graph control (and of the waveform graph control,
// its variant): the graph's own step table, eight chart layers (one per slot),
// building a slot's chart with its automatic range, the run line and its
// one-second tick, the value tips and their texts, painting, and the effects of
// the context-menu commands. The widgets (CPicCtl, CPicCtl3) add the window,
// the timer, the menu and the dialogs and call into this class.

#include "charts/CLine.h"
#include "charts/CLineCtl.h"
#include "charts/GraphStepTable.h"
#include "charts/SeqGraphSettings.h"
#include "charts/WinRect.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <memory>

class QPainter;
class QPaintDevice;

namespace ivra {

class Profile;
class StepTable;

// The steps of a continuous-sequence entry, as its editor or runner keeps them.
class ChainStepSource {
public:
    virtual ~ChainStepSource() = default;
    virtual int stepCount() const = 0;
    virtual int mode() const = 0;
    virtual int speed() const = 0;
    virtual int timeUnit() const = 0;
    virtual QString value(int step) const = 0;
    virtual QString stepTime(int step) const = 0;
    virtual QString transition(int step) const = 0;
    virtual QString waveNumber(int step) const = 0;
};

class SeqGraph {
public:
    enum class Variant { Sequence, Waveform };
    static constexpr int kSlots = GraphStepTable::kSlots;

    // A sequence graph reads its settings from section "Graph" of the
    // environment's profile and writes them back when destroyed; a waveform
    // graph starts from its own defaults and leaves the profile to its host.
    explicit SeqGraph(Variant variant = Variant::Sequence);
    virtual ~SeqGraph();
    SeqGraph(const SeqGraph&) = delete;
    SeqGraph& operator=(const SeqGraph&) = delete;

    Variant variant() const { return m_variant; }

    GraphStepTable table;
    SeqGraphSettings settings;
    int mode = 0;           // 0 CV, 1 CC, 2 CP, 3 CR
    int speed = 0;          // 0 normal, 1 fast (ms), 2 the third speed
    int timeUnit = 1;       // 0 ms, 1 s, 2 min, 3 h
    int elapsedSeconds = 0; // counted by the run line's tick
    int runLinePaused = 0;  // 1: the tick does not advance the run line
    int acReadout = 0;      // 1: step tips name the AC waveform or " DC"
    std::array<double, kSlots> totalSeconds{};
    int displayedSlot = 0; // painted, hit-tested and carrying the run line
    int pointReadout = 0;  // tips number the points
    int rowSelection = 0;  // with point read-out: a double-click selects the host's row
    int compact = 0;       // the chart fills the client rectangle less 8 pixels
    WinRect clientRect;
    CLine runLine;
    int bValueMax = 1; // 1: the value maximum is found automatically
    int bValueMin = 1;
    QString tipText;
    int tipShown = 0;
    WinRect tipTextRect;
    WinRect tipBox;
    WinRect drawingRect;

    CLineCtl& layer(int slot);
    const CLineCtl& layer(int slot) const;
    CLineCtl& currentLayer() { return layer(displayedSlot); }

    // ----- Operations the hosts call
    int CopySequence(const StepTable& cells, int slot);
    void LoadValueRange(int ask);
    void SetupChart(const WinRect& client);
    void LoadSlot(int autoRange, int invalidateHostFlag, int slot);
    // Slot `slot` as `count` steps of one time unit each, without ramps, at
    // the given values: the step lines LoadSlot would build from such a table,
    // made directly and laid out in the present range (the lines already there
    // are reused). The step table and the range are left as they are. The
    // waveform hosts show their 1024 points this way.
    void LoadUnitSteps(int slot, const int* values, int count);
    void ComputeRange(int slot);
    void SetCurrentLayer(int slot);
    int StartRunLine();
    void MoveRunLine(double elapsed);
    int StopRunLine();
    // One tick of the run-line timer.
    void OnTimer();
    static double NiceCeiling(double x);
    static double RoundUpDigits(double x, int digits);

    // Continuous-sequence entries go into slot 0.
    int CopySequenceFromSeqs(const ChainStepSource& source);
    void LoadSlotFromSeqs(int autoRange, int invalidateHostFlag);
    void ComputeRangeFromSeqs();
    int CopySequenceFromSeqsData(const ChainStepSource& s) { return CopySequenceFromSeqs(s); }
    int CopySequenceFromSeqsRun(const ChainStepSource& s) { return CopySequenceFromSeqs(s); }
    void LoadSlotFromSeqsData(int a, int i) { LoadSlotFromSeqs(a, i); }
    void LoadSlotFromSeqsRun(int a, int i) { LoadSlotFromSeqs(a, i); }

    // ----- Read-outs
    QString FormatTimeText(double t) const;
    QString FormatValueText(double v) const;
    QString FormatIntervalText(double d, int stepIndex) const;
    // kind 0: time on the X axis; 1: value on the Y axis; 2: a Y line's time and value.
    QString FormatAxisReadout(int kind, double time, double value) const;
    QString FormatStepReadout(int index, double duration, double value) const;
    QString FormatStepReadoutWithCaption(int index, double duration, double value, const QString& caption) const;

    // ----- Mouse and painting
    // Updates the tip for the mouse at (x, y); the caller repaints.
    void OnMouseMove(int x, int y);
    // A double-click: the 1-based step index that the host's row selection
    // gets, or 0.
    int OnLButtonDblClk(int x, int y);
    void ShowValueTip(const QString& text, QPoint at);
    WinRect DrawingRect(const WinRect& client) const;
    // Paints the chart of the displayed slot into the client rectangle.
    void Paint(QPainter& painter, const WinRect& client, const QColor& background);

    // ----- Effects of the context-menu commands
    void ToggleYLines() { settings.bLineY2 = settings.bLineY2 ? 0 : 1; }
    void ToggleGridY() { settings.bGridY2 = settings.bGridY2 ? 0 : 1; }
    void ToggleGridX() { settings.bGridX2 = settings.bGridX2 ? 0 : 1; }
    // Stores the tick counts and styles and rebuilds the grids of every layer.
    void ApplyGridCount(int gridX, int gridY, int dottedX, int dottedY);

protected:
    // Window hooks, implemented by the widget.
    virtual void startRunTimer() {}
    virtual void stopRunTimer() {}
    virtual void invalidate() {}
    virtual void invalidateHost() {}

private:
    double InitialValueForSlot(int slot, bool* inForce) const;
    double RunLineTime(double elapsed) const;
    void ApplyGrids(CLineCtl& l) const;
    void BuildSlot(int slot, double initialValue, bool chained, bool writeCaption);
    void ComputeRangeOf(int slot, double initialValue, bool inForce, bool valuesOnly, const char* minFormat);
    QString ValueUnitText() const;
    QFont TipFont() const;
    quint64 FrameFingerprint(const QPaintDevice* device, const QColor& background) const;
    quint64 BaseFingerprint(quint64 frame) const;
    // The picture under the lines (background, area, grids), then the rest.
    void PaintFrame(QPainter& painter, const QColor& background);
    void PaintOverFrame(QPainter& painter);

    Variant m_variant;
    Profile* m_profile = nullptr;
    std::array<std::unique_ptr<CLineCtl>, kSlots> m_layers;
    // The base picture of the last paint (everything but the run line and
    // the tip) and the fingerprint of what it shows.
    QImage m_base;
    quint64 m_baseFingerprint = 0;
    // The part of the base picture that a change of the steps leaves alone.
    QImage m_frame;
    quint64 m_frameFingerprint = 0;
    // What the last paint showed when it drew without keeping a base picture:
    // a picture is kept only once the same content is painted a second time.
    quint64 m_shownFingerprint = 0;
};

} // namespace ivra
