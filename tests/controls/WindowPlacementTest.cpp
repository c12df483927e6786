#include "controls/WindowPlacement.h"

#include "platform/Profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

using namespace ivra;

namespace {

TEST(WindowPlacement, WordKeysInTheUnnamedSection)
{
    QTemporaryDir dir;
    Profile profile(dir.filePath(QStringLiteral("Mox2.ini")));
    const WindowPlacement run = WindowPlacement::forWord(QStringLiteral("Run"));

    EXPECT_EQ(run.readRect(profile), (AnchorRect{0, 0, 500, 500})); // defaults
    run.write(profile, WindowPlacement::Normal, AnchorRect{10, 20, 310, 220});
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("PosRun"), -1), 0);
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("LeftRun"), -1), 10);
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("TopRun"), -1), 20);
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("RightRun"), -1), 310);
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("BottomRun"), -1), 220);

    // Maximised: the state only; the normal rectangle stays as stored.
    run.write(profile, WindowPlacement::Maximised, AnchorRect{0, 0, 1920, 1080});
    EXPECT_EQ(run.readState(profile), WindowPlacement::Maximised);
    EXPECT_EQ(run.readRect(profile), (AnchorRect{10, 20, 310, 220}));
}

TEST(WindowPlacement, FreeLayoutForChildWindows)
{
    QTemporaryDir dir;
    Profile profile(dir.filePath(QStringLiteral("Mox2.ini")));
    const WindowPlacement grid(QString(), QStringLiteral("PosGrid"), QStringLiteral("Grid"), QString());
    grid.write(profile, WindowPlacement::Normal, AnchorRect{1, 2, 3, 4});
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("PosGrid"), -1), 0);
    EXPECT_EQ(profile.getInt(QStringLiteral("Grid"), QStringLiteral("Right"), -1), 3);
}

// Stored rectangles are placed so that the window can be seen and used, and
// is never larger than the area it lives in, whatever the profile holds.
TEST(WindowPlacement, StoredRectanglesAreKeptUsable)
{
    const QRect screen(0, 0, 1280, 800);
    const struct {
        AnchorRect stored;
        QRect placed;
    } cases[] = {
        {{100, 50, 700, 450}, QRect(100, 50, 600, 400)},        // fits: unchanged
        {{0, 0, 500, 500}, QRect(0, 0, 500, 500)},              // the defaults
        {{10, 20, 10, 20}, QRect(10, 20, 120, 80)},             // empty: the minimum size
        {{5000, 3000, 5400, 3300}, QRect(1159, 719, 400, 300)}, // off screen: moved back
        {{-2000, 100, -1600, 400}, QRect(0, 100, 400, 300)},
        {{100, -50, 500, 250}, QRect(100, 0, 400, 300)},       // title bar above the screen
        {{1200, 700, 1600, 1000}, QRect(1200, 700, 400, 300)}, // partly visible is enough
        // Sizes far beyond the screen are held to it.
        {{0, 0, 40000, 40000}, QRect(0, 0, 1280, 800)},
        {{0, 0, INT_MAX, INT_MAX}, QRect(0, 0, 1280, 800)},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, QRect(0, 0, 1280, 800)},
        {{INT_MAX - 10, 5, INT_MAX, 300}, QRect(1159, 5, 120, 295)},
        {{300, 200, 40000, 900}, QRect(300, 200, 1280, 700)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placeableRect(c.stored, screen), c.placed) << c.stored.left << "," << c.stored.top;
    }
    // Without an area: the minimum, and no size without bound.
    EXPECT_EQ(placeableRect({1, 2, 4, 6}, QRect()), QRect(1, 2, 120, 80));
    EXPECT_EQ(placeableRect({0, 0, INT_MAX, INT_MAX}, QRect()), QRect(0, 0, kMostPlacedExtent, kMostPlacedExtent));
    EXPECT_EQ(placeableRect({INT_MAX - 1, INT_MIN, INT_MAX, INT_MAX}, QRect()),
              QRect(INT_MAX - 120, INT_MIN, 120, kMostPlacedExtent));

    // A child window in an area smaller than the screen: held to the screen's size.
    EXPECT_EQ(placeableRect({0, 0, 900, INT_MAX}, QRect(0, 0, 100, 30), kMinimumPlacedSize, screen.size()),
              QRect(0, 0, 900, 800));

    EXPECT_TRUE(overlaps({1270, 790, INT_MAX, INT_MAX}, screen));
    EXPECT_FALSE(overlaps({1280, 0, 1500, 100}, screen));
    EXPECT_FALSE(overlaps({INT_MIN, 0, 0, 100}, screen));
}

} // namespace
