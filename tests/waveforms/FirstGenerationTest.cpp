// The first-generation editor's file layout (no name, one decimal) and the
// rules by which it makes its points.

#include "platform/StringTable.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/WaveGenerator.h"
#include "waveforms/WaveTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ivra;

namespace {

using Layout = ArbWaveFile::Layout;

// Each parameter gets more decimals than the unnamed layout keeps, so the rounding shows in the
// written lines; the samples run from -512 upward, one per point, as i - 512.
ArbWaveRecord kind(int k)
{
    ArbWaveRecord r;
    r.kind = k;
    r.squareDuty = 12.34;
    r.triangleDuty = 45.67;
    r.d1 = 30.04;
    r.d2 = 40.06;
    r.crest = 1.234;
    r.name = QStringLiteral("unused");
    for (int i = 0; i < wave::PointCount; ++i) {
        r.samples[static_cast<std::size_t>(i)] = i - 512;
    }
    return r;
}

TEST(FirstGenerationFile, LinesWithoutANameReadByBothEditors)
{
    struct Case {
        int kind;
        QString line1;
    };
    // Expected first lines: 12.34 becomes 12.3, 45.67 becomes 45.7, 30.04 and 40.06 become 30.0
    // and 40.1, crest 1.234 keeps two decimals as 1.23, and kind 4 writes only its number.
    const QList<Case> cases = {{0, "0\t12.3"}, {1, "1\t45.7"}, {2, "2\t30.0\t40.1"}, {3, "3\t1.23"}, {4, "4"}};
    for (const Case& c : cases) {
        QString message;
        const QStringList lines = ArbWaveFile::format(kind(c.kind), u'\t', &message, {}, Layout::Unnamed);
        ASSERT_FALSE(lines.isEmpty()) << c.kind;
        EXPECT_EQ(lines.first(), c.line1);
        // Only kind 4 writes its samples, one per line after the first, hence 1025 lines; the
        // other kinds write just their parameter line.
        EXPECT_EQ(lines.size(), c.kind == 4 ? 1025 : 1);
        const ArbWaveFile::ReadResult back = ArbWaveFile::parse(lines.join(u'\n'), Layout::Unnamed);
        ASSERT_TRUE(back.ok) << c.kind;
        EXPECT_EQ(back.record.kind, c.kind);
        // Formatting the parsed record again gives identical lines, so writing and reading
        // round-trip without further rounding.
        EXPECT_EQ(ArbWaveFile::format(back.record, u'\t', nullptr, {}, Layout::Unnamed), lines);
    }
    // Kinds the first generation does not know are refused on writing and read without points.
    QString message;
    EXPECT_TRUE(ArbWaveFile::format(kind(5), u'\t', &message, {}, Layout::Unnamed).isEmpty());
    EXPECT_EQ(message, QStringLiteral("Range Error!"));
    const ArbWaveFile::ReadResult harmonics = ArbWaveFile::parse(u"5\t2\tTwo\n1\t100\t0\n3\t10\t0", Layout::Unnamed);
    ASSERT_TRUE(harmonics.ok);
    EXPECT_EQ(harmonics.record.kind, 5);
    // The named editor's square reads its duty; the name is ignored.
    const ArbWaveFile::ReadResult named = ArbWaveFile::parse(u"0\t75.00\tSq", Layout::Unnamed);
    ASSERT_TRUE(named.ok);
    EXPECT_EQ(named.record.squareDuty, 75.0);
    // Missing parameters have their messages.
    EXPECT_EQ(ArbWaveFile::parse(u"2\t30", Layout::Unnamed).message, "1" + str(wavetext::Field3Invalid));
    EXPECT_EQ(ArbWaveFile::parse(u"-1", Layout::Unnamed).message, "1" + str(wavetext::Field2Invalid));
}

// Counts points at full positive scale, the measure of how long a wave stays high.
int highPoints(const wave::WavePoints& p)
{
    return static_cast<int>(std::count(p.begin(), p.end(), 32767));
}

TEST(FirstGenerationRules, Points)
{
    using Rules = WaveGenerator::Rules;
    struct Case {
        const char* name;
        int kind;
        double duty1;
        double duty2;
        int high; // points at 32767, -1: refused
        int message;
    };
    const QList<Case> cases = {
        {"square 50: 511.5 rounds to 512", 0, 50.0, 0, 512, 0},
        {"square 0.1", 0, 0.1, 0, 1, 0},
        {"square 99.9", 0, 99.9, 0, 1022, 0},
        {"square 0.05 rounds to 0.1", 0, 0.05, 0, 1, 0},
        {"square 0.04 rounds to 0.0", 0, 0.04, 0, -1, wavetext::DutyTooSmall},
        {"square 99.95 rounds to 100.0", 0, 99.95, 0, -1, wavetext::DutyTooLarge},
        {"trapezoid 33.3 : 33.4: top 171 and the fall's first point", 2, 33.3, 33.4, 172, 0},
        {"trapezoid over 100", 2, 60.0, 40.1, -1, wavetext::DutySumOver100},
    };
    for (const Case& c : cases) {
        ArbWaveRecord r = kind(c.kind);
        (c.kind == 0 ? r.squareDuty : r.d1) = c.duty1;
        r.d2 = c.duty2;
        // Cases with high -1 must fail and carry their message; the rest must succeed with exactly
        // that many full-scale points.
        const WaveGenerator::Result g = WaveGenerator::generate(r, Rules::FirstGeneration);
        if (c.high < 0) {
            EXPECT_FALSE(g.ok) << c.name;
            EXPECT_EQ(g.message, str(c.message)) << c.name;
        } else {
            ASSERT_TRUE(g.ok) << c.name;
            EXPECT_EQ(highPoints(g.points), c.high) << c.name;
        }
    }
    // The trapezoid of 33.3 : 33.4 rises over 170 points: point 170 is the first at full scale.
    ArbWaveRecord t = kind(2);
    t.d1 = 33.3;
    t.d2 = 33.4;
    const wave::WavePoints trap = WaveGenerator::generate(t, Rules::FirstGeneration).points;
    EXPECT_LT(trap[169], 32767);
    EXPECT_EQ(trap[170], 32767);
    // Generating writes the third duty back into the record: 100 - 33.3 - 33.4 leaves 33.3.
    EXPECT_DOUBLE_EQ(t.d3, 33.3);
    // The peak clip's negative half scales like the positive one.
    ArbWaveRecord clip = kind(3);
    clip.crest = 1.41;
    const wave::WavePoints sine = WaveGenerator::generate(clip, Rules::FirstGeneration).points;
    EXPECT_EQ(sine[256], 32767);
    EXPECT_EQ(sine[768], -32767);
    clip.crest = 1.10;
    const wave::WavePoints flat = WaveGenerator::generate(clip, Rules::FirstGeneration).points;
    // At crest 1.10 the sine is clipped symmetrically, peaking at 25562 and -25562.
    EXPECT_EQ(*std::max_element(flat.begin(), flat.end()), 25562);
    EXPECT_EQ(*std::min_element(flat.begin(), flat.end()), -25562);
    // The triangle of 50 is the editor's triangle of 50.
    ArbWaveRecord tri = kind(1);
    tri.triangleDuty = 50.0;
    ArbWaveRecord same = tri;
    // The copy is generated under the default rules, so a duty-50 triangle must come out the same
    // under both.
    EXPECT_EQ(WaveGenerator::generate(tri, Rules::FirstGeneration).points, WaveGenerator::generate(same).points);
    // Kind 5 makes nothing under these rules.
    ArbWaveRecord h = kind(5);
    const WaveGenerator::Result none = WaveGenerator::generate(h, Rules::FirstGeneration);
    // Kind 5 under the first-generation rules succeeds but reports no points, rather than failing.
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.hasPoints);
}

} // namespace
