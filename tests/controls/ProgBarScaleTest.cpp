/*
 * Tests ProgBarScale, which maps a value between a minimum and a maximum onto rows between a top
 * and a bottom row, with rows growing downward. When the range spans zero, the band runs from the
 * zero row to the value's row. Otherwise the bar stands on the bottom or hangs from the top. init
 * takes the maximum and minimum first and the top and bottom rows last.
 */
#include "controls/ProgBarScale.h"

#include <gtest/gtest.h>

using namespace ivra;

namespace {

TEST(ProgBarScale, SymmetricScaleHasZeroLineInTheMiddle)
{
    ProgBarScale s;
    // A span of 20 over 100 rows puts zero at row 50. The value -5 lies 25 rows below it, so the
    // band is 50 to 75.
    s.init(10.0, -10.0, 0.0, 0, 100);
    EXPECT_TRUE(s.hasZeroLine());
    EXPECT_EQ(s.zeroRow(), 50);
    EXPECT_EQ(s.bandTop(), s.bandBottom()); // nothing shown before the first value

    s.setValue(-5.0);
    EXPECT_TRUE(s.negative());
    EXPECT_EQ(s.bandTop(), 50);
    EXPECT_EQ(s.bandBottom(), 75); // a quarter of the height above the bottom

    // 20 is clamped to the maximum 10, so the band fills the upper half, from row 0 to 50.
    s.setValue(20.0);
    EXPECT_DOUBLE_EQ(s.value(), 10.0);
    EXPECT_FALSE(s.negative());
    EXPECT_EQ(s.bandTop(), 0);
    EXPECT_EQ(s.bandBottom(), 50);
}

TEST(ProgBarScale, BarStandsOnBottomOrHangsFromTop)
{
    ProgBarScale up;
    up.init(100.0, 0.0, 0.0, 0, 200);
    EXPECT_FALSE(up.hasZeroLine());
    // 25 of a span of 100 over 200 rows is 50 rows, measured up from the bottom here and down from
    // the top for the negative scale.
    up.setValue(25.0);
    EXPECT_EQ(up.bandTop(), 150);
    EXPECT_EQ(up.bandBottom(), 200);

    ProgBarScale down;
    down.init(0.0, -100.0, 0.0, 0, 200);
    EXPECT_FALSE(down.hasZeroLine());
    EXPECT_EQ(down.zeroRow(), 0);
    down.setValue(-25.0);
    EXPECT_EQ(down.bandTop(), 0);
    EXPECT_EQ(down.bandBottom(), 50);
}

TEST(ProgBarScale, ScaleChangesReapplyOnRequest)
{
    ProgBarScale s;
    s.init(100.0, 0.0, 0.0, 0, 100);
    s.setValue(80.0);
    // Passing false changes the scale without clamping the value again. Passing true clamps 80 to
    // the new maximum 50.
    s.setMaximum(50.0, false);
    EXPECT_DOUBLE_EQ(s.value(), 80.0);
    s.setMaximum(50.0, true);
    EXPECT_DOUBLE_EQ(s.value(), 50.0);
    s.setMinimum(-50.0, true);
    EXPECT_TRUE(s.hasZeroLine());
    EXPECT_EQ(s.zeroRow(), 50);
}

TEST(ProgBarScale, EmptyScaleDoesNotDivideByZero)
{
    ProgBarScale s;
    // Equal limits put every row at the bottom row 100 instead of dividing by a zero span.
    s.init(5.0, 5.0, 5.0, 0, 100);
    s.setValue(7.0);
    EXPECT_EQ(s.zeroRow(), 100);
    EXPECT_EQ(s.bandTop(), 100);
    EXPECT_EQ(s.bandBottom(), 100);
}

TEST(ProgBarScale, NegativeColourIsTwoThirds)
{
    // Each channel is scaled by two thirds with the fraction dropped: 200 gives 133, 100 gives 66
    // and 31 gives 20.
    EXPECT_EQ(ProgBarScale::negativeColor(rgbRef(255, 0, 0)), rgbRef(170, 0, 0));
    EXPECT_EQ(ProgBarScale::negativeColor(rgbRef(100, 200, 31)), rgbRef(66, 133, 20));
}

} // namespace
