#pragma once
// The chart engine of one step chart: plot rectangle, axis range and captions,
// one step line and one vertical Y line per step, grid lines, axes and the zero
// line. Converts between values and pixels, lays every element out again when
// the rectangle or the range changes, draws each element in the colour its
// owner passes, hit-tests points, and offers the operations with which the graph
// view edits steps with the mouse.
//
// The owner builds the steps: for each step it creates a CLine with the two
// points ValueToPoint gives, fills its numbers, calls AppendStep (or
// AppendStepFrom, which lays the two points out) and AddYLine, and finally
// UpdateAppendArea. Members are public: owners write the range, the
// texts, the grid counts and the dotted flags directly.
//
// Operations that take a position ignore a position that does not exist (and
// return false or nullptr where they return something).

#include "charts/ChartFrame.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace ivra {

struct AxisRange {
    double timeMax = 10.0;
    double timeMin = 0.0;
    double valueMax = 8.0;
    double valueMin = 0.0;
};

struct AxisScaleText {
    QString timeMax;
    QString valueMax;
    QString timeMin;
    QString valueMin;
    QString timeUnit;
    QString valueUnit;
    QString extra; // free text in the top right corner
};

class CLineCtl : public ChartFrame {
public:
    CLineCtl();
    ~CLineCtl();
    CLineCtl(const CLineCtl&) = delete;
    CLineCtl& operator=(const CLineCtl&) = delete;

    // How the captions around the plot are written.
    enum class CaptionStyle { Sequence, Waveform, None };

    WinRect appendArea;
    CLine zeroLine;
    LineList yLines;
    LineList steps;
    AxisRange range;
    AxisScaleText texts;

    // ----- Layout
    // The plot becomes rect inset by 40 pixels (50 on the right); every element
    // is laid out again. The initial value is not used by this layer.
    void SetPlotRect(const WinRect& rect, double initialValue = 0.0);
    void BuildZeroLine();
    void LayoutZeroLine();
    void UpdateAppendArea();
    void LayoutSteps();
    void LayoutStepsFrom(double initialValue);

    // ----- Conversion
    QPoint ValueToPoint(double time, double value) const;
    int TimeToX(double time) const;
    // The inverse; an empty plot or range gives the range minimum.
    double XToTime(int x) const;
    double YToValue(int y) const;

    // ----- Steps
    int GetStepCount() const { return static_cast<int>(steps.size()); }
    CLine* StepAt(int position) const;
    // Appends a built step line and numbers it (1-based position).
    CLine* AppendStep(std::unique_ptr<CLine> line);
    // Lays a step line out from `from` to the point of its end time and value
    // (a Ramp straight there, a Step vertically at from's x first) and
    // appends it.
    CLine* AppendStepFrom(std::unique_ptr<CLine> line, QPoint from);
    CLine* AddYLine(const CLine& step);
    CLine* AddStep(std::unique_ptr<CLine> line);
    CLine* AddStepRounded(std::unique_ptr<CLine> line, int decimals);
    void UpdateStepFromPoints(CLine& line) const;
    void UpdateStepFromPointsRounded(CLine& line, int decimals) const;
    void UpdateStepTimeFromPoint(CLine& step) const;
    void UpdateStepTimeFromPointRounded(CLine& step, int decimals) const;
    void UpdateStepValueFromPoint(CLine& step) const;
    bool SetStepTransition(LineKind kind, int position);
    bool SetStepTime(double duration, int position);
    bool SetStepValue(double value, int position);
    void SetInitialValue(double value);
    int ResolveNewStepTransition(double minimumStepTime);
    void RemoveLastStep();
    void RemoveAllSteps();
    void RemoveStep(int position);

    // ----- Hit tests (owner's client coordinates)
    CLine* HitTestSteps(int x, int y) const;
    CLine* HitTestYLines(int x, int y) const;
    // What a mouse over (x, y) points at: a Y line (only when withYLines),
    // else a step, else an axis; null over nothing. *onYLine (when given)
    // tells whether the hit is a Y line.
    CLine* HitTestAll(int x, int y, bool withYLines, bool* onYLine = nullptr);
    bool PtInAppendArea(int x, int y) const;
    bool HitAppendEdge(int x, int y) const;
    bool PtInStepArea(int x, int y, int stepIndex) const;
    WinRect GetStepArea(int stepIndex) const;

    // ----- Drawing, each in the colour the owner passes
    void DrawYLines(QPainter& painter, const QColor& color);
    void DrawZeroLine(QPainter& painter, const QColor& color);
    void DrawSteps(QPainter& painter, const QColor& color);

    // Where the value caption "0" stands for a negative range (top of the text).
    int ZeroCaptionY() const;

protected:
    explicit CLineCtl(CaptionStyle style);
    void SetPlotRectExact(const WinRect& plot);
    void LayoutCommon();
    void DrawCaptions(QPainter& painter);
    void DrawStepLines(QPainter& painter, const QColor& color, bool onlyInside);
    double RoundStep(CLine& line, double previousEnd, bool hasPrevious, int decimals) const;
    static LinePen BluePen(Qt::PenStyle style);
    CaptionStyle m_captionStyle = CaptionStyle::Sequence;
    // Rows of a Y line's pen pattern (DrawYLines), for the geometry below.
    std::vector<int> m_patternRows;
    int m_patternStart = 0;
    int m_patternEnd = 0;
    Qt::PenStyle m_patternStyle = Qt::NoPen;
};

} // namespace ivra
