#include "views/ImageZoom.h"

#include "views/GraphScaleValues.h"

#include <gtest/gtest.h>

using namespace ivra::views;

TEST(ImageZoom, ExtentsAndScrolling)
{
    ImageZoom z;
    EXPECT_EQ(z.viewportWidth(), 122880);
    z.apply(ImageZoom::Command::Zoom50);
    EXPECT_EQ(z.viewportWidth(), 61440);
    z.applyMagnification(7); // 30 %
    EXPECT_EQ(z.viewportWidth(), 36864);
    EXPECT_EQ(z.m_nZoom, 6);
    z.applyMagnification(5);
    EXPECT_EQ(z.m_nZoom, 3); // 50 % marks the 50 % command
    z.applyMagnification(12);
    EXPECT_EQ(z.m_nMagIdx, 5);
    EXPECT_EQ(ImageZoom::scrollAmount(ImageZoom::ScrollCode::LineRight, 7, 500), 120);
    EXPECT_EQ(ImageZoom::scrollAmount(ImageZoom::ScrollCode::PageRight, 7, 500), 480);
    EXPECT_EQ(ImageZoom::scrollAmount(ImageZoom::ScrollCode::PageLeft, 7, 500), -480);
    EXPECT_EQ(ImageZoom::scrollAmount(ImageZoom::ScrollCode::Other, 7, 500), 7);
    z.apply(ImageZoom::Command::Zoom50);
    EXPECT_EQ(z.heightForOffset(60), 210);
}

TEST(ImageZoom, DoubleClickToggles)
{
    ImageZoom z;
    z.apply(ImageZoom::Command::Zoom75);
    z.toggle();
    EXPECT_EQ(z.m_nZoom, 1);
    z.toggle();
    EXPECT_EQ(z.m_nZoom, 3);
    EXPECT_EQ(z.m_dMag, 2.0);
}

TEST(GraphScale, ChecksInOrder)
{
    const auto with = [](double vmin, double vmax, double tmin, double tmax) {
        GraphScaleValues v;
        v.valueMin = vmin;
        v.valueMax = vmax;
        v.timeMin = tmin;
        v.timeMax = tmax;
        v.scrollStep = 1;
        v.scrollWidth = 10;
        return v.check();
    };
    EXPECT_EQ(with(0, 0, 0, 10), "最小値＜最大値 にしてください (Y軸)。");
    EXPECT_EQ(with(0, 8, 5, 5), "最小時間＜最大時間 にしてください (X軸)。");
    EXPECT_EQ(with(-2, -1, 0, 10), "0以上を指定してください。");
    EXPECT_EQ(with(-1000, 10, 0, 10), "これ以上、入力できません。");
    EXPECT_EQ(with(999.5, 1000, 0, 10), "これ以上、入力できません。");
    EXPECT_EQ(with(-999.999, 10000000, 0, 10), "");
    GraphScaleValues ticks;
    ticks.valueMax = ticks.timeMax = 1;
    ticks.scrollStep = ticks.scrollWidth = 1;
    ticks.xTicks = 0;
    EXPECT_FALSE(ticks.check().isEmpty());
    ticks.xTicks = 100;
    ticks.yTicks = 101;
    EXPECT_FALSE(ticks.check().isEmpty());
    ticks.yTicks = 1;
    EXPECT_TRUE(ticks.check().isEmpty());
}
