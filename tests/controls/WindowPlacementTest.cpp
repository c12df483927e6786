#include "controls/WindowPlacement.h"

#include "platform/Profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
