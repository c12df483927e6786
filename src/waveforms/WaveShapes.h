#pragma once
// The 1024 points of a user waveform made from a few parameters. Every
// function is pure: the same parameters give the same samples, which are what
// the instrument's user slots receive, so the integer truncations, the
// roundings and the choice of 32767 or 32768 are part of the result.
//
// A sample is an int from -32768 to 32767. Positive parts of a shape scale
// with 32767 and negative parts with 32768, so full scale is reached in both
// directions.

#include <QList>

#include <array>
#include <optional>

namespace ivra::wave {

inline constexpr int PointCount = 1024;
inline constexpr int HalfCount = 512;
inline constexpr int SampleMax = 32767;
inline constexpr int SampleMin = -32768;

using WavePoints = std::array<int, PointCount>;

// One row of a harmonic table: degree, amplitude in percent of full scale,
// phase in degrees.
struct HarmonicRow {
    int degree = 1;
    double amplitude = 100.0;
    double phase = 0.0;
    bool operator==(const HarmonicRow&) const = default;
};

// The share of full scale of a sample, in percent: v * 100 / 32767 for
// v >= 0, v * 100 / 32768 below.
double samplePercent(int v);
// The phase of point k in degrees: k * 360 / 1024.
double pointPhase(int k);

// Point counts from the duty parameters (percent), rounded half up:
// the square's high points (of 1024), the triangle's and the trapezoid's
// rising points and the trapezoid's top (of the half period's 512).
int squareCount(double duty);
int halfPeriodCount(double duty);

// Points 0 to count-1 at 32767, the rest at -32768 (count held to 0..1024).
WavePoints MakeSquare(int count);

// A positive half from point 0 to point 512 rising over `rise` points and
// falling over the other 512 - rise, and a negative half that mirrors it
// point-symmetrically about point 512. rise is held to 0..512.
WavePoints MakeTriangle(int rise);

// The positive half rises over `rise` points, stays at full scale for `top`
// points and falls over the rest of the 512; the negative half is the
// positive half reversed in time and negated. rise is held to 0..512 and top
// to what remains of the half period.
WavePoints MakeTrapezoid(int rise, int top);

// A sine of 1024 points whose peaks are clipped at crest / 1.41 of full
// scale; crest 1.41 gives the plain sine. Negative points scale with
// negativeScale (32768, or 32767 for the first-generation editor's
// symmetric sine). Empty when the crest factor is not a positive finite
// number.
std::optional<WavePoints> MakePeakClip(double crest, int negativeScale = -SampleMin);

// The sum of the rows' sines, normalised so that its largest magnitude is
// full scale. Empty when the table cannot be normalised: no rows, a degree
// below 1, or a sum that is zero everywhere or not finite.
std::optional<WavePoints> MakeHarmonics(const QList<HarmonicRow>& rows);

// The sum (subtract false) or difference of two waveforms, scaled so that its
// largest magnitude becomes full scale. Empty when that magnitude is 3277 or
// less (a tenth of full scale): the result would be mostly rounding.
std::optional<WavePoints> Synthesize(const WavePoints& a, const WavePoints& b, bool subtract);

} // namespace ivra::wave
