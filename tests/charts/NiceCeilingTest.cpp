/*
 * Checks NiceCeiling, which lifts a value to a tidy chart limit, and RoundUpDigits, which rounds a
 * value up at a given digit position, each against a table of inputs and expected results.
 */
#include "charts/NiceCeiling.h"

#include <gtest/gtest.h>

namespace ivra {
namespace {

TEST(NiceCeiling, RoundsUpToTidyLimits)
{
    // Every expected limit lies strictly above its input, even for exact values such as 1.0 → 2.0
    // and 100.0 → 101.0, and zero and negative inputs all give 0.001.
    const struct {
        double x;
        double expected;
    } cases[] = {
        {-5.0, 0.001}, {0.0, 0.001}, {0.0004, 0.001}, {0.001, 0.02},  {0.0123, 0.03}, {0.049, 0.06},  {0.05, 0.2},
        {0.234, 0.4},  {0.49, 0.6},  {0.5, 1.0},      {0.7, 1.0},     {1.0, 2.0},     {4.2, 6.0},     {9.5, 11.0},
        {10.0, 11.0},  {23.0, 31.0}, {99.0, 101.0},   {100.0, 101.0}, {101.0, 201.0}, {234.0, 301.0}, {480.0, 501.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(NiceCeiling(c.x), c.expected) << "x = " << c.x;
    }
}

TEST(NiceCeiling, RoundUpDigitsByPosition)
{
    // A positive position counts decimals and a negative one counts tens, so 23 at position -1
    // rounds up to 30.
    EXPECT_DOUBLE_EQ(RoundUpDigits(0.0123, 2), 0.02);
    EXPECT_DOUBLE_EQ(RoundUpDigits(0.234, 1), 0.3);
    EXPECT_DOUBLE_EQ(RoundUpDigits(4.2, 0), 5.0);
    EXPECT_DOUBLE_EQ(RoundUpDigits(23.0, -1), 30.0);
    EXPECT_DOUBLE_EQ(RoundUpDigits(234.0, -2), 300.0);
    // A position beyond the value's digits in either direction gives 0.
    EXPECT_DOUBLE_EQ(RoundUpDigits(234.0, 3), 0.0);
    EXPECT_DOUBLE_EQ(RoundUpDigits(234.0, -3), 0.0);
}

} // namespace
} // namespace ivra
