#pragma once
// The drawing primitive of every chart: a polyline in device pixels with its
// own pen, carrying the numbers of the step or sample it stands for. Chart
// layers own lists of them; the graph view also uses a free line as the rubber
// band while the user draws a new step.

#include <QColor>
#include <QPoint>
#include <QString>
#include <QVector>
#include <Qt>

class QPainter;

namespace ivra {

enum class LineKind : int {
    Step = 0,           // level at its own value from its start to its end time
    Ramp = 1,           // from the value before to its own value
    Unset = 2,          // Y lines, grid lines
    VerticalAxis = 3,   // the Y axis
    HorizontalAxis = 4, // the X axis and the zero line
};

enum class LineHit : int {
    HitNone = 0,
    HitSegment = 1,
    HitStart = 2,
    HitEnd = 3,
};

// The parts of a Windows LOGPEN the charts use.
struct LinePen {
    Qt::PenStyle style = Qt::SolidLine;
    int width = 1;
    QColor color = QColor(0, 0, 0);
};

class CLine {
public:
    CLine() = default;

    int index = 0;          // 1-based position in the owner's list, or the sample number
    QVector<QPoint> points; // start and end for every line but a free polyline
    LinePen pen;
    double endTime = 0.0;  // cumulative time at the end of the step
    double duration = 0.0; // the step time
    double value = 0.0;    // the value at the end of the step
    LineKind kind = LineKind::Unset;
    int selected = 0;        // 1: Draw adds the end marker
    QString textA;           // waveform number of a sequence step
    int traceCount = 0;      // monitor samples: trace length right after appending
    double startValue = 0.0; // where a Ramp starts
    QString textB;           // AC-on flag of a sequence step

    void SetPen(const LinePen& p);

    // Draws in the given colour, which also becomes the pen colour. Returns 0
    // and draws nothing without points.
    int Draw(QPainter& painter, const QColor& color);

    // Inverts the 7 x 7 square centred on the last point; twice restores the
    // picture. Returns 0 with fewer than two points.
    int DrawEndMarker(QPainter& painter) const;

    // Hit test of a point against the first and last point (end wins over
    // start, both over the segment).
    LineHit HitTest(int x, int y) const;

    // HitEnd when the point lies within 2 pixels of the last point.
    LineHit HitTestEnd(int x, int y) const;

    // Convenience for owners: sets exactly two points.
    void SetPoints(QPoint start, QPoint end);
    bool HasTwoPoints() const { return points.size() >= 2; }
    QPoint Start() const { return points.isEmpty() ? QPoint() : points.first(); }
    QPoint End() const { return points.isEmpty() ? QPoint() : points.last(); }
};

} // namespace ivra
