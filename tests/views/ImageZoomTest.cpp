/*
 * Checks ImageZoom's arithmetic without a widget: content width per zoom step, how a magnification
 * index maps to a zoom step, scroll distances per scroll code, and the double-click toggle. It
 * then checks GraphScaleValues: check() returns the message of the first rule that fails, and
 * read() returns the first field it cannot read, both in a fixed order.
 */
#include "views/ImageZoom.h"

#include "views/GraphScaleValues.h"

#include <gtest/gtest.h>

using namespace ivra::views;

TEST(ImageZoom, ExtentsAndScrolling)
{
    ImageZoom z;
    // 122880 is the content width at the starting zoom, and the 50 % command halves it to 61440.
    EXPECT_EQ(z.viewportWidth(), 122880);
    z.apply(ImageZoom::Command::Zoom50);
    EXPECT_EQ(z.viewportWidth(), 61440);
    z.applyMagnification(7); // 30 %
    // 30 % of 122880 is 36864, and magnification index 7 selects zoom step 6.
    EXPECT_EQ(z.viewportWidth(), 36864);
    EXPECT_EQ(z.m_nZoom, 6);
    z.applyMagnification(5);
    EXPECT_EQ(z.m_nZoom, 3); // 50 % marks the 50 % command
    z.applyMagnification(12);
    EXPECT_EQ(z.m_nMagIdx, 5);
    // A line is one 120-pixel column, whatever the position argument. A page is the columns that
    // fit in 500 pixels, 4 x 120 = 480, and negative to the left.
    EXPECT_EQ(ImageZoom::scrollAmount(ImageZoom::ScrollCode::LineRight, 7, 500), 120);
    EXPECT_EQ(ImageZoom::scrollAmount(ImageZoom::ScrollCode::PageRight, 7, 500), 480);
    EXPECT_EQ(ImageZoom::scrollAmount(ImageZoom::ScrollCode::PageLeft, 7, 500), -480);
    // For other codes, the second argument, 7, comes back unchanged.
    EXPECT_EQ(ImageZoom::scrollAmount(ImageZoom::ScrollCode::Other, 7, 500), 7);
    z.apply(ImageZoom::Command::Zoom50);
    // At the 50 % step, a level offset of 60 gives a height of 210.
    EXPECT_EQ(z.heightForOffset(60), 210);
}

TEST(ImageZoom, DoubleClickToggles)
{
    ImageZoom z;
    z.apply(ImageZoom::Command::Zoom75);
    // Toggling from 75 % goes to step 1, and toggling from step 1 goes to step 3 with a factor of
    // 2.0.
    z.toggle();
    EXPECT_EQ(z.m_nZoom, 1);
    z.toggle();
    EXPECT_EQ(z.m_nZoom, 3);
    EXPECT_EQ(z.m_dMag, 2.0);
}

TEST(GraphScale, ChecksInOrder)
{
    // Builds values with valid scroll settings, so only the four range fields decide the result.
    // An empty string means every rule passed.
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
    // Rules are tried in order: the Y range, then the X range, then the bounds on the values.
    // -1000 is rejected while -999.999 passes.
    EXPECT_EQ(with(0, 0, 0, 10), "最小値＜最大値 にしてください (Y軸)。");
    EXPECT_EQ(with(0, 8, 5, 5), "最小時間＜最大時間 にしてください (X軸)。");
    EXPECT_EQ(with(-2, -1, 0, 10), "0以上を指定してください。");
    EXPECT_EQ(with(-1000, 10, 0, 10), "これ以上、入力できません。");
    EXPECT_EQ(with(999.5, 1000, 0, 10), "これ以上、入力できません。");
    EXPECT_EQ(with(-999.999, 10000000, 0, 10), "");
}

// The edit texts are read in the dialog's order; the first that is no number
// or out of its range stops the reading with the framework's message.
TEST(GraphScale, EditTextsAreReadWithTheFrameworksMessages)
{
    using F = GraphScaleValues;
    // The good texts, in the dialog's field order; each case replaces one of them.
    const GraphScaleValues::Texts good{"10", "8", "-2.5", "0", "5", "100", "0.001", "99999999999999"};
    const struct {
        F::Field field;
        const char* text;
        const char* message; // empty: read
    } cases[] = {
        {F::TimeMax, "abc", "数値を入力してください。"},
        {F::ValueMin, "", "数値を入力してください。"},
        {F::TimeMin, "1e999", "数値を入力してください。"},
        {F::XTicks, "0", "1 から 100 までの整数を入力してください。"},
        {F::YTicks, "101", "1 から 100 までの整数を入力してください。"},
        {F::XTicks, "2.5", "整数を入力してください。"},
        {F::ScrollStep, "0.0009", "0.001 から 999999999 までの数値を入力してください。"},
        {F::ScrollWidth, "1e15", "0.001 から 99999999999999 までの数値を入力してください。"},
        {F::XTicks, "1", ""},
        {F::ValueMax, " 12.5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GraphScaleValues::Texts texts = good;
        texts[c.field] = QString::fromUtf8(c.text);
        GraphScaleValues v;
        QString message;
        // read fills message and returns the first field it could not read. nullopt means every
        // text was read.
        const std::optional<F::Field> bad = v.read(texts, message);
        // An empty expected message marks a case that must read, such as 12.5 with a leading
        // space, or XTicks 1.
        if (*c.message == 0) {
            EXPECT_FALSE(bad.has_value());
            continue;
        }
        ASSERT_TRUE(bad.has_value());
        EXPECT_EQ(*bad, c.field);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
    GraphScaleValues v;
    QString message;
    ASSERT_FALSE(v.read(good, message).has_value());
    EXPECT_EQ(v.valueMin, -2.5);
    EXPECT_EQ(v.yTicks, 100);
    // 99999999999999 is the ScrollWidth maximum and is accepted exactly, while 1e15 is beyond it.
    EXPECT_EQ(v.scrollWidth, 99999999999999.0);
}
