/*
 * Keeps one trace's samples in a MonitorSampleStore and caches an envelope for a given TraceScale:
 * per pixel column, the first, last, lowest and highest row of the polyline there, plus the points
 * just outside the plot. The polyline starts at a head point, which is either a stored origin or
 * the first sample's own point, and then runs through each sample's end point. append and
 * removeOldest patch a valid envelope in place. envelope() rebuilds it from scratch whenever the
 * scale changes, using store ranges per column when canSummarize allows and feeding every point
 * otherwise. draw and the hit tests read the columns only while the envelope is ordered; otherwise
 * they fall back to walking every sample.
 */
#include "charts/MonitorTraceData.h"

#include <QPainter>
#include <QPen>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace ivra {

void MonitorTraceData::append(const MonitorSample& sample)
{
    // Once cleared, the flag is set again only by clear() or when the store empties, so one NaN or
    // backward end time turns off binary searches for the rest of the trace.
    if (std::isnan(sample.endTime) || (!empty() && sample.endTime < m_newestTime)) {
        m_timesOrdered = false;
    }
    m_newestTime = sample.endTime;
    // The store's ranges leave NaN out, so this count decides whether those ranges cover every
    // value (see canSummarize and the run skip in hitTestEnd).
    m_nanValues += std::isnan(sample.value) ? 1 : 0;
    // Taken before push, because push files the sample under the current end().
    const long long number = m_store.end();
    m_store.push(sample);
    // Only a valid envelope is patched; feed adds the point to its column or to the before/after
    // points, and clears ordered if x went backward.
    if (m_env.valid) {
        if (size() == 1) {
            m_env.valid = false; // the head point joins with the first sample
        } else {
            feed(m_env, m_env.scale.point(sample.endTime, sample.value), number);
        }
    }
}

void MonitorTraceData::removeOldest()
{
    if (empty()) {
        return;
    }
    // Read before popFront, since index 0 names a different sample afterwards.
    const double removedTime = timeAt(0);
    const double removedValue = valueAt(0);
    Envelope& env = m_env;
    // Only an ordered envelope can be patched, because the patch below relies on x never
    // decreasing along the polyline.
    const bool track = env.valid && env.ordered;
    // Taken before popFront: with the head dot set, headPoint reads sample 0.
    const QPoint oldHead = track ? headPoint(env.scale) : QPoint();
    m_store.popFront();
    m_nanValues -= std::isnan(removedValue) ? 1 : 0;
    m_headDot = false;
    m_headTime = removedTime;
    m_headValue = removedValue;
    if (empty()) {
        m_timesOrdered = true;
        env.valid = false;
        return;
    }
    if (!track) {
        env.valid = false;
        return;
    }
    // The polyline lost its first point (the old head); the dropped sample's
    // end is the new head.
    const QPoint newHead = env.scale.point(removedTime, removedValue);
    const WinRect& plot = env.scale.plot;
    if (oldHead.x() < plot.left) {
        // With x nondecreasing, a new head at or right of the left edge leaves no point before the
        // plot.
        if (newHead.x() >= plot.left) {
            env.hasBefore = false;
        }
    } else if (oldHead.x() > plot.right) {
        // An old head right of the plot means, being ordered, that every point is there too, so
        // the new head is now the first of them.
        env.afterFirst = newHead;
    } else {
        const int c = oldHead.x() - plot.left;
        Column& col = env.columns[static_cast<std::size_t>(c)];
        // If the new head lies in a later column, the old head was alone in its column, because
        // every later point has x at or beyond the new head.
        if (newHead.x() != oldHead.x()) {
            col.used = false;
        } else {
            // Same column: if the old head set low or high, the bounds may shrink, so the column
            // is rebuilt.
            col.first = newHead.y();
            if (oldHead.y() == col.low || oldHead.y() == col.high) {
                remakeColumn(env, c);
            }
        }
    }
}

void MonitorTraceData::clear()
{
    m_store.clear();
    m_headDot = false;
    m_headTime = 0.0;
    m_headValue = 0.0;
    m_timesOrdered = true;
    m_newestTime = 0.0;
    m_nanValues = 0;
    m_env.valid = false;
}

void MonitorTraceData::setHeadOrigin(double time, double value)
{
    m_headDot = false;
    m_headTime = time;
    m_headValue = value;
    // The polyline's first point moved, so the cached columns no longer hold.
    m_env.valid = false;
}

void MonitorTraceData::setHeadDot()
{
    m_headDot = true;
    m_env.valid = false;
}

QPoint MonitorTraceData::headPoint(const TraceScale& scale) const
{
    if (m_headDot && !empty()) {
        return pointAt(0, scale);
    }
    return scale.point(m_headTime, m_headValue);
}

QPoint MonitorTraceData::endPoint(int position, const TraceScale& scale) const
{
    return pointAt(position, scale);
}

// oldestAt[y - low] holds the number of the oldest sample seen on row y, or -1. Because points
// arrive in order, the first number stored in a row stays. Example: low 10 and y 7 puts three -1
// entries in front, and oldestAt[0] then stands for row 7.
void MonitorTraceData::Column::take(int y, long long number)
{
    if (!used) {
        first = last = low = high = y;
        used = true;
        rows = true;
        oldestAt.assign(1, number);
        return;
    }
    // A column summarized by takeRun keeps bounds only, so later points just widen them.
    if (!rows) {
        low = std::min(low, y);
        high = std::max(high, y);
        last = y;
        return;
    }
    if (y < low) {
        oldestAt.insert(oldestAt.begin(), static_cast<std::size_t>(low - y), -1);
        low = y;
    } else if (y > high) {
        oldestAt.resize(oldestAt.size() + static_cast<std::size_t>(y - high), -1);
        high = y;
    }
    long long& oldest = oldestAt[static_cast<std::size_t>(y - low)];
    if (oldest < 0) {
        oldest = number;
    }
    last = y;
}

// Takes a whole span by its bounds and drops the row list; hitTestColumns calls rescanColumn
// before it reads rows.
void MonitorTraceData::Column::takeRun(int firstY, int lastY, int lowY, int highY)
{
    if (!used) {
        first = firstY;
        low = lowY;
        high = highY;
        used = true;
    } else {
        low = std::min(low, lowY);
        high = std::max(high, highY);
    }
    last = lastY;
    rows = false;
    oldestAt.clear();
}

// Left of the plot only the last point is kept, and right of it only the first, because only those
// reach the plot as segments.
void MonitorTraceData::feed(Envelope& env, QPoint p, long long number) const
{
    if (env.any && p.x() < env.lastX) {
        env.ordered = false;
    }
    env.any = true;
    env.lastX = p.x();
    const WinRect& plot = env.scale.plot;
    if (p.x() < plot.left) {
        env.hasBefore = true;
        env.beforeLast = p;
    } else if (p.x() > plot.right) {
        if (!env.hasAfter) {
            env.hasAfter = true;
            env.afterFirst = p;
        }
    } else {
        env.columns[static_cast<std::size_t>(p.x() - plot.left)].take(p.y(), number);
    }
}

// Rebuilds the column with a row list from the head and every sample whose x equals the column, in
// sample order.
void MonitorTraceData::rescanColumn(Envelope& env, int column) const
{
    const int x = env.scale.plot.left + column;
    Column& col = env.columns[static_cast<std::size_t>(column)];
    col = Column{};
    const QPoint head = headPoint(env.scale);
    if (head.x() == x) {
        col.take(head.y(), -1);
    }
    // x is nondecreasing in index only when times are ordered and the time span is positive;
    // otherwise every sample is scanned.
    const bool searchable = m_timesOrdered && env.scale.timeMax > env.scale.timeMin;
    for (int i = searchable ? lowerBoundX(x, env.scale) : 0; i < size(); ++i) {
        const int sx = xAt(i, env.scale);
        if (sx > x && searchable) {
            break;
        }
        if (sx == x) {
            col.take(env.scale.y(valueAt(i)), m_store.first() + i);
        }
    }
}

bool MonitorTraceData::canSummarize(const TraceScale& scale) const
{
    // Any NaN value rules out summaries, because the store's ranges skip NaN.
    return m_timesOrdered && m_nanValues == 0 && std::isfinite(scale.timeMin) && std::isfinite(scale.timeMax) &&
           scale.timeMax > scale.timeMin && std::isfinite(scale.valueMin) && std::isfinite(scale.valueMax) &&
           scale.plot.width() >= 0;
}

// Needs x(from) <= column and returns the first index after from whose x exceeds the column, or
// to. It probes at from plus the previous column's sample count, gallops with doubling steps, then
// bisects. Example: from 100 and guess 8 probe 108; if that is still in the column, 109, 111, 115
// and so on are tried.
int MonitorTraceData::columnEnd(int from, int to, int column, int guess, const TraceScale& scale) const
{
    // x(lo) <= column < x(hi), with x(to) taken as beyond every column.
    int lo = from;
    int hi = to;
    const int probe = from + std::max(guess, 1);
    if (probe < to) {
        if (xAt(probe, scale) <= column) {
            lo = probe;
            for (int step = 1; lo + step < to; step *= 2) {
                if (xAt(lo + step, scale) > column) {
                    hi = lo + step;
                    break;
                }
                lo += step;
            }
        } else {
            hi = probe;
            for (int step = 1; hi - step > lo; step *= 2) {
                if (xAt(hi - step, scale) <= column) {
                    lo = hi - step;
                    break;
                }
                hi -= step;
            }
        }
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (xAt(mid, scale) <= column) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return hi;
}

void MonitorTraceData::takeSpan(Envelope& env, int column, int from, int to) const
{
    const TraceScale& scale = env.scale;
    // Screen y may fall as the value rises, so the two rows are ordered with min and max below.
    const MonitorSampleStore::Range r = m_store.range(m_store.first() + from, m_store.first() + to);
    const int y1 = scale.y(r.low);
    const int y2 = scale.y(r.high);
    env.columns[static_cast<std::size_t>(column)].takeRun(scale.y(valueAt(from)), scale.y(valueAt(to - 1)),
                                                          std::min(y1, y2), std::max(y1, y2));
}

// Like rescanColumn but from one store range, so the column ends up without rows.
void MonitorTraceData::remakeColumn(Envelope& env, int column) const
{
    if (!canSummarize(env.scale)) {
        rescanColumn(env, column);
        return;
    }
    const int x = env.scale.plot.left + column;
    env.columns[static_cast<std::size_t>(column)] = Column{};
    const QPoint head = headPoint(env.scale);
    if (head.x() == x) {
        env.columns[static_cast<std::size_t>(column)].take(head.y(), -1);
    }
    const int from = lowerBoundX(x, env.scale);
    const int to = lowerBoundX(x + 1, env.scale);
    if (to > from) {
        takeSpan(env, column, from, to);
    }
}

// The same columns as feeding every point, one run of samples per column:
// with x and y monotonic, the rows of a run lie between the rows of its
// lowest and highest value, which the store gives for any span.
void MonitorTraceData::summarize(Envelope& env) const
{
    const TraceScale& scale = env.scale;
    const QPoint head = headPoint(scale);
    feed(env, head, -1);
    const int n = size();
    // A head right of sample 0 makes the line go backward.
    if (head.x() > xAt(0, scale)) {
        env.ordered = false; // drawn line by line; the columns are not used
        return;
    }
    const WinRect& plot = scale.plot;
    const int from = lowerBoundX(plot.left, scale);
    const int to = lowerBoundX(plot.right + 1, scale);
    // Samples before from lie left of the plot; only the last of them draws a segment inward.
    if (from > 0) {
        env.hasBefore = true;
        env.beforeLast = pointAt(from - 1, scale);
    }
    // hasAfter may already hold the head, which then comes first.
    if (to < n && !env.hasAfter) {
        env.hasAfter = true;
        env.afterFirst = pointAt(to, scale);
    }
    const long long first = m_store.first();
    int guess = 1;
    for (int i = from; i < to;) {
        const int x = xAt(i, scale);
        const int j = columnEnd(i, to, x, guess, scale);
        // Assumes the next columns hold about as many samples as this one.
        m_store.prefetch(first + j + 3 * (j - i)); // a few columns ahead
        takeSpan(env, x - plot.left, i, j);
        guess = j - i;
        i = j;
    }
    // Set as feeding every point would have, so a later append compares its x with the newest
    // sample's.
    env.any = true;
    env.lastX = xAt(n - 1, scale);
}

const MonitorTraceData::Envelope& MonitorTraceData::envelope(const TraceScale& scale) const
{
    if (m_env.valid && m_env.scale == scale) {
        return m_env;
    }
    Envelope& env = m_env;
    env = Envelope{};
    env.scale = scale;
    // One column per pixel from plot.left through plot.right inclusive.
    env.columns.assign(static_cast<std::size_t>(std::max(scale.plot.width() + 1, 0)), Column{});
    if (!empty() && scale.plot.width() >= 0) {
        if (canSummarize(scale)) {
            summarize(env);
        } else {
            feed(env, headPoint(scale), -1);
            const long long first = m_store.first();
            // Feeding stops once unordered, since draw then ignores the columns.
            for (int i = 0; i < size() && env.ordered; ++i) {
                feed(env, pointAt(i, scale), first + i);
            }
        }
    }
    env.valid = true;
    return env;
}

void MonitorTraceData::drawAll(QPainter& painter, const TraceScale& scale) const
{
    QVector<QLine> lines;
    lines.reserve(size());
    QPoint previous = headPoint(scale);
    for (int i = 0; i < size(); ++i) {
        const QPoint p = pointAt(i, scale);
        lines.append(QLine(previous, p));
        previous = p;
    }
    painter.drawLines(lines);
}

// Inside a pixel column every row from the lowest to the highest point is
// drawn; the lines between columns are the polyline's own segments. So the
// picture is that of the polyline, give or take the end pixel of a segment
// inside a column.
void MonitorTraceData::draw(QPainter& painter, const TraceScale& scale, const QColor& color) const
{
    if (empty()) {
        return;
    }
    // A cosmetic 1-pixel pen with flat caps keeps the column lines exactly on the rows they name.
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.save();
    painter.setPen(pen);
    const Envelope& env = envelope(scale);
    if (!env.ordered) {
        drawAll(painter, scale);
        painter.restore();
        return;
    }
    QVector<QLine> lines;
    bool hasPrevious = env.hasBefore;
    QPoint previous = env.beforeLast;
    const int left = scale.plot.left;
    for (std::size_t c = 0; c < env.columns.size(); ++c) {
        const Column& col = env.columns[c];
        if (!col.used) {
            continue;
        }
        const int x = left + static_cast<int>(c);
        if (hasPrevious) {
            // Joins the previous column's last point to this column's first, as the polyline's own
            // segment does.
            lines.append(QLine(previous, QPoint(x, col.first)));
        }
        lines.append(QLine(x, col.low, x, col.high + 1)); // rows low..high: a downward line leaves out its end
        hasPrevious = true;
        previous = QPoint(x, col.last);
    }
    if (env.hasAfter && hasPrevious) {
        lines.append(QLine(previous, env.afterFirst));
    }
    painter.drawLines(lines);
    painter.restore();
}

// First index whose x is at least x; this needs x nondecreasing in index.
int MonitorTraceData::lowerBoundX(int x, const TraceScale& scale) const
{
    int lo = 0;
    int hi = size();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (xAt(mid, scale) < x) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// Returns -1 when the columns cannot answer (an unordered envelope, or a reach crossing the plot
// edge), the index of the oldest sample within reach when one is found, and -2 when none is.
int MonitorTraceData::hitTestColumns(int x, int y, const TraceScale& scale) const
{
    const Envelope& env = envelope(scale);
    const int left = scale.plot.left;
    if (!env.ordered || x - 1 < left || x + 2 > scale.plot.right) {
        return -1;
    }
    // Columns x - 1 to x + 2 in order: older samples stand further left.
    for (int cx = x - 1; cx <= x + 2; ++cx) {
        const std::size_t c = static_cast<std::size_t>(cx - left);
        const Column& near = env.columns[c];
        // Rescanning writes m_env, the object env refers to, so col is read afresh below.
        if (near.used && !near.rows && near.high >= y - 1 && near.low <= y + 2) {
            rescanColumn(m_env, static_cast<int>(c)); // made from runs: list its rows now
        }
        long long best = -1;
        // At most two passes: one stale row number triggers a single rescan, and then the column
        // is read again.
        for (int pass = 0; pass < 2; ++pass) {
            const Column& col = env.columns[c];
            if (!col.used || col.high < y - 1 || col.low > y + 2) {
                break;
            }
            best = -1;
            bool stale = false;
            for (int row = std::max(y - 1, col.low); row <= std::min(y + 2, col.high); ++row) {
                const long long n = col.oldestAt[static_cast<std::size_t>(row - col.low)];
                // Rows taken from the head carry -1 and are never a hit.
                if (n < 0) {
                    continue;
                }
                if (n < m_store.first()) {
                    stale = true; // that sample was dropped: read the column again
                    break;
                }
                if (best < 0 || n < best) {
                    best = n;
                }
            }
            if (!stale) {
                break;
            }
            rescanColumn(m_env, static_cast<int>(c));
            best = -1;
        }
        if (best >= 0) {
            return static_cast<int>(best - m_store.first());
        }
    }
    return -2;
}

int MonitorTraceData::hitTestEnd(int x, int y, const TraceScale& scale) const
{
    auto hits = [x, y](QPoint e) { return WinRect{e.x() - 2, e.y() - 2, e.x() + 2, e.y() + 2}.contains(x, y); };
    if (empty()) {
        return -1;
    }
    // Without x nondecreasing, every end point is tried in order and the first hit wins.
    if (!m_timesOrdered || scale.timeMax <= scale.timeMin || scale.plot.width() <= 0) {
        for (int i = 0; i < size(); ++i) {
            if (hits(endPoint(i, scale))) {
                return i;
            }
        }
        return -1;
    }
    // End points within reach have x from x - 1 to x + 2 and y from y - 1 to y + 2.
    const int byColumns = hitTestColumns(x, y, scale);
    if (byColumns != -1) {
        // -2 means the columns saw nothing within reach.
        return byColumns < 0 ? -1 : byColumns;
    }
    const Envelope& env = envelope(scale);
    int i = lowerBoundX(x - 1, scale);
    while (i < size()) {
        const int sx = xAt(i, scale);
        if (sx > x + 2) {
            break;
        }
        const int c = sx - scale.plot.left;
        if (env.ordered && c >= 0 && c < static_cast<int>(env.columns.size())) {
            const Column& col = env.columns[static_cast<std::size_t>(c)];
            if (col.used && (col.high < y - 1 || col.low > y + 2)) {
                // Skips every sample in this column at once.
                i = lowerBoundX(sx + 1, scale); // nothing in this column reaches the point
                continue;
            }
        }
        // A run of 16 whose values all stay out of reach is passed over (its
        // bounds may still cover dropped samples, which only widens them).
        long long runEnd = 0;
        const MonitorSampleStore::Range run = m_store.run16(m_store.first() + i, runEnd);
        const int y1 = scale.y(run.low);
        const int y2 = scale.y(run.high);
        // Only valid without NaN, since run16's bounds leave NaN values out.
        if (m_nanValues == 0 && (std::max(y1, y2) < y - 1 || std::min(y1, y2) > y + 2)) {
            i = static_cast<int>(runEnd - m_store.first());
            continue;
        }
        if (hits(endPoint(i, scale))) {
            return i;
        }
        ++i;
    }
    return -1;
}

} // namespace ivra
