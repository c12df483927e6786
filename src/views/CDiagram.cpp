/*
 * Builds one step's polyline in pixels by waveform code: codes 1 to 3 draw a built-in shape from
 * 61 points, 4 to 19 draw three passes over 1024 samples, and any other code draws a flat line or
 * a ramp. Each draw also sets m_dRight and m_dDrawnEnd, which the caller reads afterwards. Since y
 * grows downwards, a positive ramp moves points up.
 */
#include "views/CDiagram.h"

#include <array>
#include <cmath>

namespace ivra::views {

namespace {

// Truncates toward zero, not down: -2.5 becomes -2.
int trunc(double v)
{
    return static_cast<int>(v);
}

// x of point i (0..60) relative to the column's left edge.
int shapeX(int i, int freqTrend)
{
    // Every case reaches 120 at i = 60. With a negative trend, the spacing goes 3, then 2, then 1
    // pixels: i = 20 gives 60, i = 40 gives 100. A positive trend reverses this: i = 20 gives 20,
    // i = 40 gives 60.
    if (freqTrend < 0)
        return i < 20 ? 3 * i : i < 40 ? 2 * i + 20 : i + 60;
    if (freqTrend > 0)
        return i < 20 ? i : i <= 40 ? 2 * i - 20 : 3 * i - 60;
    return 2 * i;
}

} // namespace

QVector<QPoint> CDiagram::Draw()
{
    if (m_nWaveCode >= 1 && m_nWaveCode <= 3)
        return DrawShape();
    if (m_nWaveCode >= 4 && m_nWaveCode <= 19)
        return DrawSamples();
    return DrawDcLine();
}

QVector<QPoint> CDiagram::DrawDcLine()
{
    // A ramp ends 30 pixels from its start, upwards (smaller y) for a positive direction and
    // downwards for a negative one.
    m_dDrawnEnd = m_nRampDir == 0 ? m_dStart : m_nRampDir > 0 ? m_dStart - 30 : m_dStart + 30;
    m_dRight = m_dLeft + 120;
    return {QPoint(trunc(m_dLeft), trunc(m_dStart)), QPoint(trunc(m_dLeft + 120), trunc(m_dDrawnEnd))};
}

// sin(0.314156 i) for the 61 points of three periods.
static const std::array<double, 61>& sineTable()
{
    // Filled once on first use; the initialisation of a function-local static runs only once, even
    // across threads.
    static const std::array<double, 61> table = [] {
        std::array<double, 61> t{};
        for (int i = 0; i <= 60; ++i)
            t[static_cast<size_t>(i)] = std::sin(0.314156 * i);
        return t;
    }();
    return table;
}

QVector<QPoint> CDiagram::DrawShape()
{
    const bool sine = m_nWaveCode == 1;
    const bool square = m_nWaveCode == 3;
    const std::array<double, 61>& sines = sineTable();
    // The sine shrinks by quarter pixels, the other shapes by whole ones.
    const auto amplitude = [this, sine](int i) -> double {
        // Sine: a negative trend goes from 30 at i = 0 to 15 at i = 60, a positive one from 14.75
        // to 29.75. Other shapes step in whole pixels: a negative trend gives 15 at i = 60, a
        // positive one 15 at i = 0.
        if (m_nAmpTrend == 0)
            return 30;
        if (sine)
            return 30 - (m_nAmpTrend < 0 ? i : 61 - i) * 0.25;
        const int wholeSteps = (m_nAmpTrend < 0 ? i : 60 - i) / 4;
        return 30 - wholeSteps;
    };
    const auto offset = [&](int i) -> double {
        const double a = amplitude(i);
        if (sine)
            return -sines[static_cast<size_t>(i)] * a;
        // High (upwards) on points 0–10, 21–30 and 41–50 and low on the rest, which makes three
        // periods.
        if (square)
            return ((i <= 10) || (i >= 21 && i <= 30) || (i >= 41 && i <= 50)) ? -a : a;
        if (i == 60)
            return 0;
        // Triangle with a period of 20 points: k = 5 is at -a, k = 10 crosses 0, k = 15 is at +a,
        // and k = 20 returns to 0.
        const int k = i % 20;
        if (k <= 5)
            return -k * a / 5;
        if (k <= 15)
            return (k - 10) * a / 5;
        return (20 - k) * a / 5;
    };
    // One pixel of drift every two points, so i = 60 is 30 pixels off, the same as a DC ramp.
    const int driftSign = m_nRampDir > 0 ? -1 : m_nRampDir < 0 ? 1 : 0;

    // 61 points plus the leading start point, or for a square 61 points plus 5 edge points and no
    // start point.
    QVector<QPoint> pts(square ? 66 : 62);
    QPoint* out = pts.data();
    if (!square)
        *out++ = QPoint(trunc(m_dLeft), trunc(m_dStart));
    int lastX = 0;
    for (int i = 0; i <= 60; ++i) {
        const int x = trunc(m_dLeft + shapeX(i, m_nFreqTrend));
        const int drift = driftSign * (i / 2); // whole pixels
        const int y = trunc(m_dStart + offset(i) + drift);
        // The added point keeps the previous x with the new y, so the jump to the next half period
        // is drawn vertically.
        if (square && (i == 11 || i == 21 || i == 31 || i == 41 || i == 51)) {
            const int previousX = (out - 1)->x();
            *out++ = QPoint(previousX, y); // vertical edge to the next half period
        }
        *out++ = QPoint(x, y);
        lastX = x;
    }
    // Taken from the last offset alone, without the drift term.
    m_dDrawnEnd = trunc(m_dStart + offset(60));
    // A square's right edge is fixed at left + 120; other shapes use the last point's truncated x.
    m_dRight = square ? m_dLeft + 120 : lastX;
    return pts;
}

QVector<QPoint> CDiagram::DrawSamples()
{
    QVector<QPoint> pts;
    // One point per sample in each of three passes, plus the start point.
    pts.reserve(3 * 1024 + 1);
    pts << QPoint(trunc(m_dLeft), trunc(m_dStart));
    const int qRising[3] = {15, 30, 60};
    const int qFalling[3] = {60, 30, 15};
    int xBase = 0;
    double level = m_dStart;
    int x = trunc(m_dLeft);
    for (int p = 0; p < 3; ++p) {
        // q is the number of samples per pixel, so a pass spans 1023 / q pixels: 68 for q = 15, 34
        // for 30, 17 for 60. Either trend totals 119 pixels; 25 gives 40 per pass, 120 in all.
        const int q = m_nFreqTrend < 0 ? qRising[p] : m_nFreqTrend > 0 ? qFalling[p] : 25;
        int lastRel = 0;
        for (int k = 0; k < 1024; ++k) {
            double amp = 30;
            if (m_nAmpTrend < 0)
                amp = (30 - 5 * p) - std::floor(5.0 * k / 1023);
            else if (m_nAmpTrend > 0)
                amp = (20 + 5 * p) + trunc((5.0 * k - 5115) / 1023);
            // Without samples the line stays at the start level plus drift.
            const double sample = m_samples ? (*m_samples)[static_cast<size_t>(k)] : 0.0;
            const int dir = m_nRampDir > 0 ? -1 : m_nRampDir < 0 ? 1 : 0;
            // 10 pixels per pass plus one per 100 samples: the last sample of pass 2 is 20 + 10 =
            // 30 pixels off.
            const int drift = dir * (10 * p + k / 100); // whole pixels
            // A positive sample moves up; full scale moves nearly amp pixels.
            level = m_dStart - amp * sample / 32768 + drift;
            lastRel = k / q;
            x = trunc(m_dLeft) + xBase + lastRel;
            pts << QPoint(x, trunc(level));
        }
        // The next pass starts where this pass's last x ended.
        xBase += lastRel;
    }
    m_dDrawnEnd = trunc(level);
    m_dRight = x;
    return pts;
}

} // namespace ivra::views
