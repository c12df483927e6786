#include "charts/MonitorTraceData.h"

#include "charts/PixelMath.h"

#include <QPainter>
#include <QPen>
#include <QVector>

#include <algorithm>

namespace ivra {

int TraceScale::x(double t) const
{
    return pixel::scaleX(plot, timeMin, timeMax, t);
}

int TraceScale::y(double v) const
{
    return pixel::scaleY(plot, valueMin, valueMax, v);
}

void MonitorTraceData::append(const MonitorSample& sample)
{
    if (!m_samples.empty() && sample.endTime < m_samples.back().endTime) {
        m_timesOrdered = false;
    }
    m_samples.push_back(sample);
    const long long number = m_firstNumber + static_cast<long long>(m_samples.size()) - 1;
    const std::size_t block = static_cast<std::size_t>((number - m_firstBlockNumber) / kBlock);
    if (block >= m_blocks.size()) {
        m_blocks.push_back({sample.value, sample.value});
    } else {
        m_blocks[block].low = std::min(m_blocks[block].low, sample.value);
        m_blocks[block].high = std::max(m_blocks[block].high, sample.value);
    }
    if (m_env.valid) {
        if (m_samples.size() == 1) {
            m_env.valid = false; // the head point joins with the first sample
        } else {
            feed(m_env, m_env.scale.point(sample.endTime, sample.value), number);
        }
    }
}

void MonitorTraceData::removeOldest()
{
    if (m_samples.empty()) {
        return;
    }
    const MonitorSample removed = m_samples.front();
    Envelope& env = m_env;
    const bool track = env.valid && env.ordered;
    const QPoint oldHead = track ? headPoint(env.scale) : QPoint();
    m_samples.pop_front();
    ++m_firstNumber;
    if (m_firstNumber - m_firstBlockNumber >= kBlock && !m_blocks.empty()) {
        m_blocks.pop_front();
        m_firstBlockNumber += kBlock;
    }
    m_headDot = false;
    m_headTime = removed.endTime;
    m_headValue = removed.value;
    if (m_samples.empty()) {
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
    const QPoint newHead = env.scale.point(removed.endTime, removed.value);
    const WinRect& plot = env.scale.plot;
    if (oldHead.x() < plot.left) {
        if (newHead.x() >= plot.left) {
            env.hasBefore = false;
        }
    } else if (oldHead.x() > plot.right) {
        env.afterFirst = newHead;
    } else {
        const int c = oldHead.x() - plot.left;
        Column& col = env.columns[static_cast<std::size_t>(c)];
        if (newHead.x() != oldHead.x()) {
            col.used = false;
        } else {
            col.first = newHead.y();
            if (oldHead.y() == col.low || oldHead.y() == col.high) {
                rescanColumn(env, c);
            }
        }
    }
}

void MonitorTraceData::clear()
{
    m_samples.clear();
    m_blocks.clear();
    m_firstNumber = 0;
    m_firstBlockNumber = 0;
    m_headDot = false;
    m_headTime = 0.0;
    m_headValue = 0.0;
    m_timesOrdered = true;
    m_env.valid = false;
}

void MonitorTraceData::setHeadOrigin(double time, double value)
{
    m_headDot = false;
    m_headTime = time;
    m_headValue = value;
    m_env.valid = false;
}

void MonitorTraceData::setHeadDot()
{
    m_headDot = true;
    m_env.valid = false;
}

QPoint MonitorTraceData::headPoint(const TraceScale& scale) const
{
    if (m_headDot && !m_samples.empty()) {
        return scale.point(m_samples.front().endTime, m_samples.front().value);
    }
    return scale.point(m_headTime, m_headValue);
}

QPoint MonitorTraceData::endPoint(int position, const TraceScale& scale) const
{
    const MonitorSample& s = at(position);
    return scale.point(s.endTime, s.value);
}

void MonitorTraceData::Column::take(int y, long long number)
{
    if (!used) {
        first = last = low = high = y;
        used = true;
        oldestAt.assign(1, number);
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

void MonitorTraceData::rescanColumn(Envelope& env, int column) const
{
    const int x = env.scale.plot.left + column;
    Column& col = env.columns[static_cast<std::size_t>(column)];
    col = Column{};
    const QPoint head = headPoint(env.scale);
    if (head.x() == x) {
        col.take(head.y(), -1);
    }
    const bool searchable = m_timesOrdered && env.scale.timeMax > env.scale.timeMin;
    for (int i = searchable ? lowerBoundX(x, env.scale) : 0; i < size(); ++i) {
        const MonitorSample& s = at(i);
        const int sx = env.scale.x(s.endTime);
        if (sx > x && searchable) {
            break;
        }
        if (sx == x) {
            col.take(env.scale.y(s.value), m_firstNumber + i);
        }
    }
}

const MonitorTraceData::Envelope& MonitorTraceData::envelope(const TraceScale& scale) const
{
    if (m_env.valid && m_env.scale == scale) {
        return m_env;
    }
    Envelope& env = m_env;
    env = Envelope{};
    env.scale = scale;
    env.columns.assign(static_cast<std::size_t>(std::max(scale.plot.width() + 1, 0)), Column{});
    if (!m_samples.empty() && scale.plot.width() >= 0) {
        feed(env, headPoint(scale), -1);
        long long number = m_firstNumber;
        for (const MonitorSample& s : m_samples) {
            feed(env, scale.point(s.endTime, s.value), number++);
            if (!env.ordered) {
                break;
            }
        }
    }
    env.valid = true;
    return env;
}

void MonitorTraceData::drawAll(QPainter& painter, const TraceScale& scale) const
{
    QVector<QLine> lines;
    lines.reserve(static_cast<int>(m_samples.size()));
    QPoint previous = headPoint(scale);
    for (const MonitorSample& s : m_samples) {
        const QPoint p = scale.point(s.endTime, s.value);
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
    if (m_samples.empty()) {
        return;
    }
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

int MonitorTraceData::lowerBoundX(int x, const TraceScale& scale) const
{
    auto it = std::partition_point(m_samples.begin(), m_samples.end(),
                                   [&scale, x](const MonitorSample& s) { return scale.x(s.endTime) < x; });
    return static_cast<int>(it - m_samples.begin());
}

bool MonitorTraceData::blockMayHit(int position, int yFrom, int yTo, const TraceScale& scale) const
{
    const std::size_t block = static_cast<std::size_t>((m_firstNumber + position - m_firstBlockNumber) / kBlock);
    if (block >= m_blocks.size()) {
        return true;
    }
    const int y1 = scale.y(m_blocks[block].low);
    const int y2 = scale.y(m_blocks[block].high);
    return std::max(y1, y2) >= yFrom && std::min(y1, y2) <= yTo;
}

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
        long long best = -1;
        for (int pass = 0; pass < 2; ++pass) {
            const Column& col = env.columns[c];
            if (!col.used || col.high < y - 1 || col.low > y + 2) {
                break;
            }
            best = -1;
            bool stale = false;
            for (int row = std::max(y - 1, col.low); row <= std::min(y + 2, col.high); ++row) {
                const long long n = col.oldestAt[static_cast<std::size_t>(row - col.low)];
                if (n < 0) {
                    continue;
                }
                if (n < m_firstNumber) {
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
            return static_cast<int>(best - m_firstNumber);
        }
    }
    return -2;
}

int MonitorTraceData::hitTestEnd(int x, int y, const TraceScale& scale) const
{
    auto hits = [x, y](QPoint e) { return WinRect{e.x() - 2, e.y() - 2, e.x() + 2, e.y() + 2}.contains(x, y); };
    if (m_samples.empty()) {
        return -1;
    }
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
        return byColumns < 0 ? -1 : byColumns;
    }
    const Envelope& env = envelope(scale);
    int i = lowerBoundX(x - 1, scale);
    while (i < size()) {
        const int sx = scale.x(at(i).endTime);
        if (sx > x + 2) {
            break;
        }
        const int c = sx - scale.plot.left;
        if (env.ordered && c >= 0 && c < static_cast<int>(env.columns.size())) {
            const Column& col = env.columns[static_cast<std::size_t>(c)];
            if (col.used && (col.high < y - 1 || col.low > y + 2)) {
                i = lowerBoundX(sx + 1, scale); // nothing in this column reaches the point
                continue;
            }
        }
        if (!blockMayHit(i, y - 1, y + 2, scale)) {
            // No sample of this run reaches the mouse: go on after the run.
            const long long number = m_firstNumber + i;
            const long long next = m_firstBlockNumber + ((number - m_firstBlockNumber) / kBlock + 1) * kBlock;
            i = static_cast<int>(next - m_firstNumber);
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
