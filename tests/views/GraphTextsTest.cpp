/*
 * Checks the graph's text helpers: tool tips by mode and unit, dragged time texts, rounding, the
 * minimum step time and the print format of drawn times.
 */
#include "views/GraphTexts.h"

#include <gtest/gtest.h>

using namespace ivra::views;
using namespace ivra::views::graph;

TEST(GraphTexts, TipsByModeAndUnit)
{
    ViewSettings s;
    EXPECT_EQ(lineTip(2, 3.5, 1.25, s), "[ライン2] 電圧:3.500[V] 間隔:1.2500[s]");
    s.mode = 3;
    s.unit = 2;
    EXPECT_EQ(valueTip(2, s), "抵抗:2.0000[Ω]");
    EXPECT_EQ(timeTip(1.99, s), "時間:1.9[min]"); // cut, not rounded
    EXPECT_EQ(endAndIntervalTip(2.56, 1.04, s), "時間:2.5[min] 間隔:1.0[min]");
    s.unit = 0;
    EXPECT_EQ(newStepTip(12, 1, 2, s), "時間:12.0[ms] 抵抗:1.0000[Ω] 間隔:2.0[ms]");
}

TEST(GraphTexts, DraggedTimesAndValues)
{
    ViewSettings s;
    // Times outside the printable range give an empty text: here 0.00004 s and 1000 s, and 0.05 ms
    // with unit 0.
    EXPECT_EQ(dragTimeText(0.00004, s), "");
    EXPECT_EQ(dragTimeText(1000, s), "");
    EXPECT_EQ(dragTimeText(2.5, s), "2.5000");
    s.unit = 0;
    EXPECT_EQ(dragTimeText(0.05, s), "");
    EXPECT_EQ(dragTimeText(12.25, s), "12.2");
    EXPECT_EQ(roundTo(3.4567, 1), 3.5);
    EXPECT_EQ(roundTo(3.4567, -1), 3.4567);
    EXPECT_EQ(minimumStepTime(s), 1.0);
    EXPECT_STREQ(drawnTimeFormat(s), "%.0f");
}
