#include "waveforms/WaveShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ivra::wave {

namespace {

// The angle step of one point: the constant as the instrument's tools write it,
// not a longer 2 pi, times 1/1024.
constexpr double TwoPi = 6.283185307;
constexpr double PerPoint = 0.0009765625;

// Positive parts scale with 32767, negative ones with 32768.
constexpr int Pos = SampleMax;
constexpr int Neg = -SampleMin;

// A count of points from a duty in percent of `span` points, rounded half up;
// held to 0..span so that the cast cannot overflow.
int dutyCount(double duty, int span)
{
    const double v = duty * span / 100 + 0.5;
    if (!(v >= 0.0)) {
        return 0;
    }
    return v >= span ? span : static_cast<int>(v);
}

} // namespace

double samplePercent(int v)
{
    return v >= 0 ? v * 100.0 / SampleMax : v * 100.0 * 0.000030517578125;
}

double pointPhase(int k)
{
    return k * 360 * PerPoint;
}

int squareCount(double duty)
{
    return dutyCount(duty, PointCount);
}

int halfPeriodCount(double duty)
{
    return dutyCount(duty, HalfCount);
}

WavePoints MakeSquare(int count)
{
    const int n = std::clamp(count, 0, PointCount);
    WavePoints p;
    std::fill(p.begin(), p.begin() + n, SampleMax);
    std::fill(p.begin() + n, p.end(), SampleMin);
    return p;
}

WavePoints MakeTriangle(int rise)
{
    const int a = std::clamp(rise, 0, HalfCount);
    const int b = HalfCount - a;
    WavePoints p{};
    // Rising from 0 at point 0 towards 32767 at point a.
    for (int k = 0; k < a; ++k) {
        p[k] = k * Pos / a;
    }
    // Falling from 32767 at point a to 0 at point 512.
    for (int m = 0; m <= HalfCount - a; ++m) {
        p[a + m] = b != 0 ? (HalfCount - a - m) * Pos / b : Pos;
    }
    // Falling from 0 at point 512 towards -32768 ...
    for (int m = 0; m < b; ++m) {
        p[HalfCount + m] = -(m * Neg / b);
    }
    // ... and rising from -32768 at point 512 + b towards 0.
    for (int m = 0; HalfCount + b + m < PointCount; ++m) {
        p[HalfCount + b + m] = -((a - m) * Neg / a);
    }
    return p;
}

WavePoints MakeTrapezoid(int rise, int top)
{
    const int a = std::clamp(rise, 0, HalfCount);
    const int b = std::clamp(top, 0, HalfCount - a);
    const int c = HalfCount - a - b;
    WavePoints p{};
    for (int k = 0; k < a; ++k) {
        p[k] = k * Pos / a;
    }
    for (int k = a; k < a + b; ++k) {
        p[k] = Pos;
    }
    const int d = a + b;
    for (int m = 0; m <= HalfCount - d; ++m) {
        p[d + m] = c != 0 ? (HalfCount - d - m) * Pos / c : Pos;
    }
    for (int m = 0; m < c; ++m) {
        p[HalfCount + m] = -(m * Neg / c);
    }
    for (int k = HalfCount + c; k < HalfCount + c + b; ++k) {
        p[k] = SampleMin;
    }
    const int i = HalfCount + c + b;
    for (int m = 0; i + m < PointCount; ++m) {
        p[i + m] = -((PointCount - i - m) * Neg / a);
    }
    return p;
}

std::optional<WavePoints> MakePeakClip(double crest, int negativeScale)
{
    if (!(crest > 0.0) || !std::isfinite(crest)) {
        return std::nullopt;
    }
    const double g = 1.41 / crest;
    std::array<double, PointCount> s{};
    double peak = 0.0;
    for (int k = 0; k < PointCount; ++k) {
        s[k] = std::sin(k * TwoPi * PerPoint) * g;
        peak = std::max(peak, std::fabs(s[k]));
    }
    WavePoints p;
    for (int k = 0; k < PointCount; ++k) {
        const double v = std::clamp(s[k], -1.0, 1.0) / peak;
        p[k] = v >= 0.0 ? static_cast<int>(v * Pos) : static_cast<int>(v * negativeScale);
    }
    return p;
}

std::optional<WavePoints> MakeHarmonics(const QList<HarmonicRow>& rows)
{
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    std::array<double, PointCount> sum{};
    std::array<double, PointCount> base{};
    for (const HarmonicRow& row : rows) {
        if (row.degree < 1) {
            return std::nullopt;
        }
        const int n = row.degree;
        double peak = 0.0;
        for (int k = 0; k < PointCount; ++k) {
            base[k] = std::sin(n * TwoPi * k * PerPoint);
            peak = std::max(peak, std::fabs(base[k]));
        }
        // The phase moves the row by a share of 1023 points (not 1024), and a
        // point past 1023 wraps by 1023. A phase outside a turn keeps wrapping.
        const double shifted = std::trunc(row.phase / 360 / n * 1023 + 0.5);
        if (!std::isfinite(shifted)) {
            return std::nullopt;
        }
        int shift = 0;
        if (shifted >= 0.0 && shifted <= 1023.0) {
            shift = static_cast<int>(shifted);
        } else {
            const double r = std::fmod(shifted, 1023.0);
            shift = static_cast<int>(r < 0.0 ? r + 1023.0 : r);
        }
        for (int k = 0; k < PointCount; ++k) {
            int j = shift + k;
            if (j > 1023) {
                j -= 1023;
            }
            sum[k] += base[j] / peak * row.amplitude / 100;
        }
    }
    double m = 0.0;
    for (double v : sum) {
        m = std::max(m, std::fabs(v));
    }
    if (!(m > 0.0) || !std::isfinite(m)) {
        return std::nullopt;
    }
    WavePoints p;
    for (int k = 0; k < PointCount; ++k) {
        const double v = sum[k] / m;
        p[k] = static_cast<int>(std::lround(v * (v >= 0.0 ? Pos : Neg)));
    }
    return p;
}

std::optional<WavePoints> Synthesize(const WavePoints& a, const WavePoints& b, bool subtract)
{
    std::array<long long, PointCount> r{};
    long long m = 0;
    for (int k = 0; k < PointCount; ++k) {
        r[k] = subtract ? static_cast<long long>(a[k]) - b[k] : static_cast<long long>(a[k]) + b[k];
        m = std::max(m, std::llabs(r[k]));
    }
    if (m <= 3277) {
        return std::nullopt;
    }
    WavePoints p;
    for (int k = 0; k < PointCount; ++k) {
        p[k] = static_cast<int>(r[k] >= 0 ? r[k] * Pos / m : r[k] * Neg / m);
    }
    return p;
}

} // namespace ivra::wave
