// The Duv4w range dialog's rules: ranges by model and parallel units.
#include "settings/DuvRanges.h"

#include "instrument-exchange/QStringPrint.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using namespace duvranges;

// Flattens the current, power and resistance columns in that order, giving the nine texts each
// case below lists.
QStringList allTexts(const DuvParallelSettings& s)
{
    const RangeTexts t = rangeTexts(s);
    QStringList texts;
    for (const auto* column : {&t.current, &t.power, &t.resistance}) {
        for (const QString& text : *column) {
            texts << text;
        }
    }
    return texts;
}

// Positional aggregate initialisation, so the arguments must follow the struct's member order:
// model, parallelOn, parallelKind, slaveCount, boosterCount.
DuvParallelSettings units(int model, int on, int kind, int slaves, int boosters)
{
    return DuvParallelSettings{model, on, kind, slaves, boosters};
}

// Current L M H, power L M H, resistance L M H, worked out from the models'
// maxima for each combination.
TEST(DuvRanges, EachModelAndParallelCombination)
{
    struct Case {
        const char* name;
        DuvParallelSettings settings;
        QStringList texts;
    };
    // With parallelOn 0, the counts are ignored, as in DUV1004W alone with 5 and 5. Parallel
    // operation multiplies every bound by the unit count, and the resistance bounds divide by it.
    // For example, 2 boosters make 5 units: 200 A becomes 1000 A and 0.750008 Ω becomes 0.150002
    // Ω. With kind 0, the booster count is ignored, as with 7 boosters beside 2 slaves. The
    // DUV664WA alone matches the DUV334W with one slave.
    const QList<Case> cases = {
        {"DUV164W alone",
         units(Duv164W, 0, 0, 1, 1),
         {"0 - 0.33 [A]", "0 - 3.30 [A]", "0 - 33.00 [A]", "0.165 - 1.65 [W]", "1.650 - 16.50 [W]",
          "16.500 - 165.00 [W]", "4.545455 - 250000.000 [Ω]", "0.454545 - 25000.000 [Ω]", "0.045455 - 2500.000 [Ω]"}},
        {"DUV334W alone",
         units(Duv334W, 0, 0, 1, 1),
         {"0 - 0.66 [A]", "0 - 6.60 [A]", "0 - 66.00 [A]", "0.330 - 3.30 [W]", "3.300 - 33.00 [W]",
          "33.000 - 330.00 [W]", "2.272727 - 125000.000 [Ω]", "0.227273 - 12500.000 [Ω]", "0.022727 - 1250.000 [Ω]"}},
        {"DUV1004W alone",
         units(Duv1004W, 0, 1, 5, 5),
         {"0 - 2.00 [A]", "0 - 20.00 [A]", "0 - 200.00 [A]", "1.000 - 10.00 [W]", "10.000 - 100.00 [W]",
          "100.000 - 1000.00 [W]", "0.750008 - 41666.667 [Ω]", "0.075001 - 4166.667 [Ω]", "0.007500 - 416.667 [Ω]"}},
        {"DUV164WA alone",
         units(Duv164WA, 0, 0, 1, 1),
         {"0 - 0.33 [A]", "0 - 3.30 [A]", "0 - 33.00 [A]", "0.165 - 1.65 [W]", "1.650 - 16.50 [W]",
          "16.500 - 165.00 [W]", "4.545455 - 250000.000 [Ω]", "0.454545 - 25000.000 [Ω]", "0.045455 - 2500.000 [Ω]"}},
        {"DUV664WA alone",
         units(Duv664WA, 0, 0, 1, 1),
         {"0 - 1.32 [A]", "0 - 13.20 [A]", "0 - 132.00 [A]", "0.660 - 6.60 [W]", "6.600 - 66.00 [W]",
          "66.000 - 660.00 [W]", "1.136364 - 62500.000 [Ω]", "0.113636 - 6250.000 [Ω]", "0.011364 - 625.000 [Ω]"}},
        {"DUV1004W with 2 boosters: five times",
         units(Duv1004W, 1, 1, 1, 2),
         {"0 - 10.00 [A]", "0 - 100.00 [A]", "0 - 1000.00 [A]", "5.000 - 50.00 [W]", "50.000 - 500.00 [W]",
          "500.000 - 5000.00 [W]", "0.150002 - 8333.333 [Ω]", "0.015000 - 833.333 [Ω]", "0.001500 - 83.333 [Ω]"}},
        {"DUV1004W with 2 slaves: three times",
         units(Duv1004W, 1, 0, 2, 7),
         {"0 - 6.00 [A]", "0 - 60.00 [A]", "0 - 600.00 [A]", "3.000 - 30.00 [W]", "30.000 - 300.00 [W]",
          "300.000 - 3000.00 [W]", "0.250003 - 13888.889 [Ω]", "0.025000 - 1388.889 [Ω]", "0.002500 - 138.889 [Ω]"}},
        {"DUV334W with a slave: twice",
         units(Duv334W, 1, 0, 1, 1),
         {"0 - 1.32 [A]", "0 - 13.20 [A]", "0 - 132.00 [A]", "0.660 - 6.60 [W]", "6.600 - 66.00 [W]",
          "66.000 - 660.00 [W]", "1.136364 - 62500.000 [Ω]", "0.113636 - 6250.000 [Ω]", "0.011364 - 625.000 [Ω]"}},
        {"DUV664WA with 19 slaves",
         units(Duv664WA, 1, 0, 19, 1),
         {"0 - 26.40 [A]", "0 - 264.00 [A]", "0 - 2640.00 [A]", "13.200 - 132.00 [W]", "132.000 - 1320.00 [W]",
          "1320.000 - 13200.00 [W]", "0.056818 - 3125.000 [Ω]", "0.005682 - 312.500 [Ω]", "0.000568 - 31.250 [Ω]"}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the failing case, and EXPECT_EQ lets the loop go on to report every
        // other case too.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allTexts(c.settings), c.texts);
    }
}

TEST(DuvRanges, BoosterUnitsOnlyWithTheDuv1004W)
{
    // Booster units asked of another model: the slave units count.
    DuvParallelSettings s = units(Duv164WA, 1, 1, 3, 2);
    // factor already treats the booster kind on this model as slaves, even before applyEnabling
    // rewrites parallelKind: 3 slaves + 1 = 4, and the 2 boosters do not count.
    EXPECT_EQ(factor(s), 4);
    // applyEnabling takes the settings by reference: it rewrites parallelKind and returns which
    // unit controls are enabled.
    const Enabling e = applyEnabling(s);
    EXPECT_EQ(s.parallelKind, 0);
    EXPECT_TRUE(e.slaveRadio && e.slaveCount);
    EXPECT_FALSE(e.boosterRadio || e.boosterCount);

    DuvParallelSettings d = units(Duv1004W, 1, 1, 3, 2);
    const Enabling both = applyEnabling(d);
    EXPECT_EQ(d.parallelKind, 1);
    EXPECT_TRUE(both.slaveRadio && both.boosterRadio && both.boosterCount);
    // With the booster kind chosen, the slave count is disabled, though its radio stays available
    // to switch back.
    EXPECT_FALSE(both.slaveCount);

    DuvParallelSettings off = units(Duv1004W, 0, 1, 3, 2);
    const Enabling none = applyEnabling(off);
    EXPECT_FALSE(none.slaveRadio || none.boosterRadio || none.slaveCount || none.boosterCount);
    // With parallel operation off, every unit control is disabled.
    EXPECT_EQ(off.parallelKind, 1); // kept for when parallel operation is switched on
}

TEST(DuvRanges, CountsAreCheckedAtOk)
{
    // Counts go in as (slaves, boosters): 1 to 19 slaves pass, and 0 boosters fail. When both are
    // bad, as in (0, 0), the slave message comes first.
    EXPECT_EQ(checkCounts(19, 1), QString());
    EXPECT_EQ(checkCounts(20, 1), QStringLiteral("スレーブ台数が範囲外です。"));
    EXPECT_EQ(checkCounts(1, 0), QStringLiteral("ブースタ台数が範囲外です。"));
    EXPECT_EQ(checkCounts(0, 0), QStringLiteral("スレーブ台数が範囲外です。"));
    // countOf reads the leading digits only, and text with none gives 0, which checkCounts then
    // refuses.
    EXPECT_EQ(countOf(QStringLiteral("12abc")), 12);
    EXPECT_EQ(countOf(QStringLiteral("abc")), 0);
}

} // namespace
} // namespace ivra::test
