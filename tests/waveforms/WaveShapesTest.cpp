// The points of every kind at chosen indexes. Each expected value is worked
// out by hand from the shape's formula (the working is in the row's comment);
// the divisions of the straight-line shapes are integer divisions that
// truncate toward zero.

#include "waveforms/WaveShapes.h"

#include "waveforms/DefaultShapes.h"
#include "waveforms/WaveGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace ivra;
using wave::WavePoints;

namespace {

ArbWaveRecord recordOf(int kind)
{
    ArbWaveRecord r;
    r.kind = kind;
    return r;
}

WavePoints generated(ArbWaveRecord r)
{
    const WaveGenerator::Result g = WaveGenerator::generate(r);
    EXPECT_TRUE(g.ok) << g.message.toStdString();
    return g.points;
}

struct PointCase {
    const char* shape;
    std::function<WavePoints()> make;
    int index;
    int expected;
};

WavePoints square(double duty)
{
    ArbWaveRecord r = recordOf(ArbWaveKind::Square);
    r.squareDuty = duty;
    return generated(r);
}

WavePoints triangle(double duty)
{
    ArbWaveRecord r = recordOf(ArbWaveKind::Triangle);
    r.triangleDuty = duty;
    return generated(r);
}

WavePoints trapezoid(double d1, double d2)
{
    ArbWaveRecord r = recordOf(ArbWaveKind::Trapezoid);
    r.d1 = d1;
    r.d2 = d2;
    return generated(r);
}

WavePoints peakClip(double crest)
{
    ArbWaveRecord r = recordOf(ArbWaveKind::PeakClip);
    r.crest = crest;
    return generated(r);
}

WavePoints harmonics(QList<wave::HarmonicRow> rows)
{
    ArbWaveRecord r = recordOf(ArbWaveKind::Harmonics);
    r.harmonics = std::move(rows);
    return generated(r);
}

TEST(WaveShapes, PointsAtChosenIndexes)
{
    const auto sq50 = [] { return square(50); };
    const auto tri50 = [] { return triangle(50); };
    const auto tri0 = [] { return triangle(0); };
    const auto tri100 = [] { return triangle(100); };
    const auto trap = [] { return trapezoid(30, 40); };
    const auto sine = [] { return peakClip(1.41); };
    const auto clip = [] { return peakClip(1.10); };
    const auto h2 = [] { return harmonics({{1, 100, 0}, {100, 4.95, 0}}); };
    const auto h90 = [] { return harmonics({{1, 100, 90}}); };
    const auto h1 = [] { return harmonics({{1, 100, 0}}); };
    const PointCase cases[] = {
        // Square duty 50: n = (int)(50 * 1024 / 100 + 0.5) = (int)512.5 = 512 high points.
        {"square 50", sq50, 511, 32767},
        {"square 50", sq50, 512, -32768},
        // 0.01 gives (int)(0.1024 + 0.5) = 0 high points; 99.99 gives (int)(1023.9 + 0.5) = 1024.
        {"square 0.01", [] { return square(0.01); }, 0, -32768},
        {"square 99.99", [] { return square(99.99); }, 1023, 32767},
        // Triangle duty 50: a = (int)(50 * 512 / 100 + 0.5) = 256, b = 256.
        {"triangle 50", tri50, 0, 0},        // 0 * 32767 / 256
        {"triangle 50", tri50, 1, 127},      // 32767 / 256 = 127.99
        {"triangle 50", tri50, 255, 32639},  // 255 * 32767 / 256 = 8355585 / 256 = 32639.0
        {"triangle 50", tri50, 256, 32767},  // fall m = 0: 256 * 32767 / 256
        {"triangle 50", tri50, 511, 127},    // fall m = 255: 1 * 32767 / 256
        {"triangle 50", tri50, 512, 0},      // -(0 * 32768 / 256)
        {"triangle 50", tri50, 513, -128},   // -(1 * 32768 / 256)
        {"triangle 50", tri50, 767, -32640}, // -(255 * 32768 / 256)
        {"triangle 50", tri50, 768, -32768}, // rise m = 0: -(256 * 32768 / 256)
        {"triangle 50", tri50, 1023, -128},  // rise m = 255: -(1 * 32768 / 256)
        // Triangle duty 0: a = 0, b = 512, a falling ramp.
        {"triangle 0", tri0, 0, 32767},     // (512 - 0) * 32767 / 512
        {"triangle 0", tri0, 511, 63},      // 1 * 32767 / 512 = 63.99
        {"triangle 0", tri0, 512, 0},       // -(0 * 32768 / 512)
        {"triangle 0", tri0, 1023, -32704}, // -(511 * 32768 / 512) = -32704
        // Triangle duty 100: a = 512, b = 0, a rising ramp; point 512 ends at -32768.
        {"triangle 100", tri100, 511, 32703},  // 511 * 32767 / 512 = 32703.0
        {"triangle 100", tri100, 512, -32768}, // -(512 * 32768 / 512)
        {"triangle 100", tri100, 1023, -64},   // -((512 - 511) * 32768 / 512)
        // Trapezoid 30 : 40 : 30: a = (int)(153.6 + 0.5) = 154, b = (int)(204.8 + 0.5) = 205,
        // c = 512 - 359 = 153.
        {"trapezoid", trap, 1, 212},     // 32767 / 154 = 212.77
        {"trapezoid", trap, 153, 32554}, // 153 * 32767 / 154 = 5013351 / 154 = 32554.2
        {"trapezoid", trap, 154, 32767}, // top: points 154 .. 358
        {"trapezoid", trap, 358, 32767},
        {"trapezoid", trap, 359, 32767},  // fall m = 0: 153 * 32767 / 153
        {"trapezoid", trap, 511, 214},    // fall m = 152: 1 * 32767 / 153 = 214.16
        {"trapezoid", trap, 513, -214},   // -(1 * 32768 / 153) = -214.17
        {"trapezoid", trap, 664, -32553}, // -(152 * 32768 / 153) = -32553.8
        {"trapezoid", trap, 665, -32768}, // bottom: points 665 .. 869
        {"trapezoid", trap, 869, -32768},
        {"trapezoid", trap, 870, -32768}, // rise: -((1024 - 870) * 32768 / 154)
        {"trapezoid", trap, 1023, -212},  // -(1 * 32768 / 154) = -212.78
        // Peak clip 1.41: g = 1, M = sin(256 * 6.283185307 / 1024) = 1 (to 1e-21).
        {"sine", sine, 0, 0},
        {"sine", sine, 128, 23169}, // 0.70710678 * 32767 = 23169.8
        {"sine", sine, 256, 32767},
        {"sine", sine, 640, -23170}, // -0.70710678 * 32768 = -23170.5
        {"sine", sine, 768, -32768},
        // Peak clip 1.10: g = M = 1.41 / 1.10; a clipped point is 1 / M.
        {"clip 1.10", clip, 128, 23169},  // below the clip s / M = sin: as the sine
        {"clip 1.10", clip, 256, 25562},  // 32767 * 1.10 / 1.41 = 25562.9
        {"clip 1.10", clip, 768, -25563}, // -32768 * 1.10 / 1.41 = -25563.7
        // Harmonics, degree 1 at 100 %: peak 1, M = 1, points rounded half away from zero.
        {"harmonic 1", h1, 1, 201},      // sin(6.283185307 / 1024) * 32767 + 0.5 = 201.55
        {"harmonic 1", h1, 768, -32768}, // -1 * 32768 - 0.5
        // Degree 1, phase 90: shift = (int)(90 / 360 / 1 * 1023 + 0.5) = (int)256.25 = 256.
        {"harmonic 1 phase 90", h90, 0, 32767},    // j = 256
        {"harmonic 1 phase 90", h90, 512, -32768}, // j = 768
        {"harmonic 1 phase 90", h90, 768, 201},    // j = 1024 - 1023 = 1: as point 1 above
        {"harmonic 1 phase 90", h90, 1023, 32767}, // j = 1279 - 1023 = 256
        // Degrees 1 (100 %) and 100 (4.95 %): both sines are 0 at points 0 and 512
        // (100 * 512 points is 50 whole turns); the sum peaks at 259 and 765.
        {"harmonics 1+100", h2, 0, 0},
        {"harmonics 1+100", h2, 259, 32767},
        {"harmonics 1+100", h2, 512, 0},
        {"harmonics 1+100", h2, 765, -32768},
    };
    for (const PointCase& c : cases) {
        const WavePoints p = c.make();
        EXPECT_EQ(p[c.index], c.expected) << c.shape << " point " << c.index;
    }
}

TEST(WaveShapes, CountsOfTheFlatParts)
{
    const auto count = [](const WavePoints& p, int v) { return std::count(p.begin(), p.end(), v); };
    EXPECT_EQ(count(square(50), 32767), 512);
    // Trapezoid 30 : 40 : 30: the top is b = 205 points, plus the first fall point
    // (m = 0) that reaches full scale: 206. The bottom is 205 points plus the
    // first rise point: 206.
    const WavePoints trap = trapezoid(30, 40);
    EXPECT_EQ(count(trap, 32767), 206);
    EXPECT_EQ(count(trap, -32768), 206);
    // Shares that round up both, D1 = 0.09765625 (a = (int)(0.5 + 0.5) = 1) and
    // D2 = 99.90234375 (b = (int)(511.5 + 0.5) = 512), leave no point for a fall
    // of -1: the top takes the 511 points the rise leaves, the half stays positive.
    const WavePoints tight = trapezoid(0.09765625, 99.90234375);
    EXPECT_EQ(*std::min_element(tight.begin(), tight.begin() + 512), 0);
    EXPECT_EQ(count(tight, 32767), 511); // points 1 to 511
    // Crest factor 1.10 clips where sin(k * 2 pi / 1024) >= 1.10 / 1.41 = 0.7801,
    // that is from asin(0.7801) = 0.8947 rad (k = 145.8) to pi - 0.8947 (k = 366.2):
    // points 146 to 366, 221 points.
    EXPECT_EQ(count(peakClip(1.10), 25562), 221);
}

TEST(WaveShapes, GenerateRefusesWhatTheEditorRefuses)
{
    struct Refusal {
        std::string what;
        ArbWaveRecord record;
        std::string message;
    };
    ArbWaveRecord low = recordOf(ArbWaveKind::Square);
    low.squareDuty = 0.005;
    ArbWaveRecord high = recordOf(ArbWaveKind::Square);
    high.squareDuty = 99.995;
    ArbWaveRecord over = recordOf(ArbWaveKind::Trapezoid);
    over.d1 = 60.01;
    over.d2 = 40;
    ArbWaveRecord crest = recordOf(ArbWaveKind::PeakClip);
    crest.crest = 1.5;
    ArbWaveRecord steep = recordOf(ArbWaveKind::Triangle);
    steep.triangleDuty = 150; // would index past the points
    ArbWaveRecord noRows = recordOf(ArbWaveKind::Harmonics);
    ArbWaveRecord degreeZero = recordOf(ArbWaveKind::Harmonics);
    degreeZero.harmonics = {{0, 100, 0}};
    ArbWaveRecord silent = recordOf(ArbWaveKind::Harmonics);
    silent.harmonics = {{1, 0, 0}, {3, 0, 0}};
    const Refusal refusals[] = {
        {"square 0.005", low, "0.1以上を指定してください。"},
        {"square 99.995", high, "99.9以下を指定してください。"},
        {"trapezoid 100.01", over, "デューティー比の設定が、100を超えています。"},
        {"crest 1.5", crest, "1.1 から 1.41 までの数値を入力してください。"},
        {"triangle 150", steep, "0 から 100 までの数値を入力してください。"},
        {"harmonics without rows", noRows, "データが、不正です。"},
        {"harmonic of degree 0", degreeZero, "データが、不正です。"},
        {"harmonics of amplitude 0", silent, "データが、不正です。"},
    };
    for (Refusal r : refusals) {
        const WaveGenerator::Result g = WaveGenerator::generate(r.record);
        EXPECT_FALSE(g.ok) << r.what;
        EXPECT_EQ(g.message.toStdString(), r.message) << r.what;
    }
    // A trapezoid that passes sets its fall share as "%.2f" gives it.
    ArbWaveRecord fits = recordOf(ArbWaveKind::Trapezoid);
    fits.d1 = 33.333;
    fits.d2 = 33.333;
    EXPECT_TRUE(WaveGenerator::generate(fits).ok);
    EXPECT_DOUBLE_EQ(fits.d3, 33.33);
}

TEST(WaveShapes, PhasesOutsideATurnStayInsideThePoints)
{
    // Only reachable from a file; the shift keeps wrapping by 1023 points.
    const WavePoints turn = harmonics({{1, 100, 90 + 360}});
    const WavePoints back = harmonics({{1, 100, 90 - 360}});
    for (const WavePoints& p : {turn, back}) {
        EXPECT_LE(*std::max_element(p.begin(), p.end()), 32767);
        EXPECT_GE(*std::min_element(p.begin(), p.end()), -32768);
    }
    // 450 degrees: shift (int)(1.25 * 1023 + 0.5) = 1279, one wrap further than 256.
    EXPECT_EQ(turn[0], harmonics({{1, 100, 0}})[256]);
}

TEST(WaveShapes, SynthesisScalesTheLargestMagnitudeToFullScale)
{
    const WavePoints sq = wave::MakeSquare(512);
    // Sum: R = 65534 high, -65536 low; M = 65536.
    const std::optional<WavePoints> sum = wave::Synthesize(sq, sq, false);
    ASSERT_TRUE(sum);
    EXPECT_EQ((*sum)[0], 32766);     // 65534 * 32767 / 65536 = 32766.5
    EXPECT_EQ((*sum)[1023], -32768); // -65536 * 32768 / 65536
    // Difference of a file with itself: M = 0.
    EXPECT_FALSE(wave::Synthesize(sq, sq, true));
    // M = 3277 is still too small; 3278 is not.
    WavePoints a{};
    WavePoints b{};
    a[7] = 3277;
    EXPECT_FALSE(wave::Synthesize(a, b, false));
    a[7] = 3278;
    const std::optional<WavePoints> small = wave::Synthesize(a, b, true);
    ASSERT_TRUE(small);
    EXPECT_EQ((*small)[7], 32767);
    EXPECT_EQ((*small)[8], 0);
}

TEST(WaveShapes, PercentAndPhaseTexts)
{
    EXPECT_DOUBLE_EQ(wave::samplePercent(32767), 100.0);
    EXPECT_DOUBLE_EQ(wave::samplePercent(-32768), -100.0);
    EXPECT_DOUBLE_EQ(wave::samplePercent(-16384), -50.0);
    EXPECT_DOUBLE_EQ(wave::pointPhase(256), 90.0);
}

TEST(DefaultShapesTest, SixteenShapesWithTheirEnds)
{
    for (int n = 1; n <= DefaultShapes::Count; ++n) {
        EXPECT_TRUE(DefaultShapes::shape(n)) << n;
    }
    EXPECT_FALSE(DefaultShapes::shape(0));
    EXPECT_FALSE(DefaultShapes::shape(17));
    struct End {
        int n;
        int first;
        int last;
    };
    // Ramps: -32768 + k * 65535 / 1023; exponentials from 0 to full scale and
    // back; a half period of a sine runs from 0 to sin(pi * 1023 / 1024) = 0.003068
    // (* 32767 + 0.5 = 101.0, * -32768 - 0.5 = -101.0).
    const End ends[] = {{1, -32768, 32767}, {2, 32767, -32768}, {3, 0, 32767},
                        {4, 32767, 0},      {9, 0, 101},        {10, 0, -101}};
    for (const End& e : ends) {
        const WavePoints p = *DefaultShapes::shape(e.n);
        EXPECT_EQ(p.front(), e.first) << e.n;
        EXPECT_EQ(p.back(), e.last) << e.n;
    }
    // Rectified sines keep to their sign; the responses reach full scale.
    const WavePoints halfP = *DefaultShapes::shape(5);
    const WavePoints fullN = *DefaultShapes::shape(8);
    EXPECT_EQ(*std::min_element(halfP.begin(), halfP.end()), 0);
    EXPECT_EQ(*std::max_element(fullN.begin(), fullN.end()), 0);
    EXPECT_EQ(halfP[256], 32767);
    EXPECT_EQ(fullN[768], -32768);
    for (int n = 11; n <= 16; ++n) {
        const WavePoints p = *DefaultShapes::shape(n);
        EXPECT_EQ(p.front(), 0) << n;
        EXPECT_EQ(*std::max_element(p.begin(), p.end()), 32767) << n;
    }
}

} // namespace
