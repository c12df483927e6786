#pragma once
// The samples of one monitor trace, oldest first, and a per-pixel-column
// summary of the polyline through them (first, last, lowest and highest row of
// each column) so that a trace of a million samples paints and hit-tests in
// time that follows the plot's width, not the sample count. The column summary
// is made again after a change of scale, from the store's min/max runs in time
// that follows the columns, and kept up to date as samples arrive and the
// oldest one is dropped.
//
// The polyline starts at the head point (where the oldest sample's line
// starts: a chosen origin, the oldest sample itself for a trace that begins with
// a dot, or the sample dropped last) and runs through every sample's end point.

#include "charts/MonitorSampleStore.h"
#include "charts/PixelMath.h"
#include "charts/WinRect.h"

#include <QColor>
#include <QPoint>

#include <vector>

class QPainter;

namespace ivra {

struct MonitorSample {
    double endTime = 0.0; // the sample's time on the graph's time axis
    double value = 0.0;
    double duration = 0.0; // elapsed seconds, for the value tip
    int index = 0;         // the trace's sample counter when it was appended
    int traceCount = 0;    // the trace's length right after it was appended
};

// Where a trace is plotted: the plot rectangle, the time range and the trace's
// value range.
struct TraceScale {
    WinRect plot;
    double timeMin = 0.0;
    double timeMax = 0.0;
    double valueMin = 0.0;
    double valueMax = 0.0;

    int x(double t) const { return pixel::scaleX(plot, timeMin, timeMax, t); }
    int y(double v) const { return pixel::scaleY(plot, valueMin, valueMax, v); }
    QPoint point(double t, double v) const { return {x(t), y(v)}; }
    friend bool operator==(const TraceScale& a, const TraceScale& b)
    {
        return a.plot == b.plot && a.timeMin == b.timeMin && a.timeMax == b.timeMax && a.valueMin == b.valueMin &&
               a.valueMax == b.valueMax;
    }
};

class MonitorTraceData {
public:
    int size() const { return static_cast<int>(m_store.size()); }
    bool empty() const { return m_store.empty(); }
    // The samples are kept packed; these give copies.
    MonitorSample at(int position) const { return m_store.sample(m_store.first() + position); }
    MonitorSample oldest() const { return at(0); }
    MonitorSample newest() const { return at(size() - 1); }

    void append(const MonitorSample& sample);
    // Drops the oldest sample; the line of the next one then starts where the
    // dropped one ended.
    void removeOldest();
    void clear();

    // The trace starts with a line from (time, value), or with a dot at its
    // oldest sample.
    void setHeadOrigin(double time, double value);
    void setHeadDot();

    QPoint headPoint(const TraceScale& scale) const;
    QPoint endPoint(int position, const TraceScale& scale) const;

    // Paints the polyline in the colour (pen width 1); the caller clips.
    void draw(QPainter& painter, const TraceScale& scale, const QColor& color) const;

    // Position of the oldest sample whose end point lies within 2 pixels of
    // (x, y) (the Windows rectangle from end - 2 to end + 2), or -1.
    int hitTestEnd(int x, int y, const TraceScale& scale) const;

private:
    // One pixel column of the polyline: the segments inside it cover every
    // row from its lowest to its highest point. For the hit test it can also
    // keep, per row, the number of the oldest sample ending there (-1: none);
    // a column made from the min/max runs gets them when a hit test needs them.
    struct Column {
        int first = 0; // row of the first point in the column
        int last = 0;  // row of the last point
        int low = 0;   // smallest row
        int high = 0;  // largest row
        bool used = false;
        bool rows = false;               // oldestAt holds every point of the column
        std::vector<long long> oldestAt; // index: row - low
        // number: the sample's absolute number, -1 for the head point.
        void take(int y, long long number);
        // A run of points: its first and last row and its row range.
        void takeRun(int firstY, int lastY, int lowY, int highY);
    };
    struct Envelope {
        bool valid = false;
        bool ordered = true; // points arrived with non-decreasing x
        TraceScale scale;
        std::vector<Column> columns; // x = plot.left + index, up to plot.right
        bool hasBefore = false;
        QPoint beforeLast; // last point left of the plot
        bool hasAfter = false;
        QPoint afterFirst; // first point right of the plot
        int lastX = 0;
        bool any = false;
    };

    double timeAt(int position) const { return m_store.time(m_store.first() + position); }
    double valueAt(int position) const { return m_store.value(m_store.first() + position); }
    int xAt(int position, const TraceScale& scale) const { return scale.x(timeAt(position)); }
    QPoint pointAt(int position, const TraceScale& scale) const
    {
        return scale.point(timeAt(position), valueAt(position));
    }

    const Envelope& envelope(const TraceScale& scale) const;
    // The columns from the min/max runs: for ordered times without NaN values
    // on a finite scale whose x and y never turn back.
    bool canSummarize(const TraceScale& scale) const;
    void summarize(Envelope& env) const;
    // First position in (from, to] whose x lies right of column (x of `from`
    // is at most column); `guess` is the expected run length.
    int columnEnd(int from, int to, int column, int guess, const TraceScale& scale) const;
    void feed(Envelope& env, QPoint p, long long number) const;
    // The samples [from, to), all in the column, as one run.
    void takeSpan(Envelope& env, int column, int from, int to) const;
    // The column point by point, with its rows.
    void rescanColumn(Envelope& env, int column) const;
    // The column again, from the runs where they serve.
    void remakeColumn(Envelope& env, int column) const;
    void drawAll(QPainter& painter, const TraceScale& scale) const;
    // Hit test through the columns' row tables; -1 when it cannot answer
    // (window outside the plot), -2 for no hit.
    int hitTestColumns(int x, int y, const TraceScale& scale) const;
    // First position whose end x is at least x (times ordered, time range valid).
    int lowerBoundX(int x, const TraceScale& scale) const;

    MonitorSampleStore m_store;
    bool m_headDot = false;
    double m_headTime = 0.0;
    double m_headValue = 0.0;
    bool m_timesOrdered = true; // no time below the one before, no NaN time
    double m_newestTime = 0.0;
    int m_nanValues = 0; // NaN values among the samples kept
    mutable Envelope m_env;
};

} // namespace ivra
