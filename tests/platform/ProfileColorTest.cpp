#include "platform/gui/ProfileColor.h"

#include "platform/Profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

TEST(ProfileColor, QColorGoesThroughTheColourReference)
{
    QTemporaryDir dir;
    Profile p(dir.filePath(QStringLiteral("p.ini")));
    writeColor(p, QStringLiteral("Graph"), QStringLiteral("colorArea"), QColor(235, 255, 220));
    // Red in the low byte: 0x00DCFFEB.
    EXPECT_EQ(p.getString(QStringLiteral("Graph"), QStringLiteral("colorArea"), QString()), QStringLiteral("14483435"));
    EXPECT_EQ(readColor(p, QStringLiteral("Graph"), QStringLiteral("colorArea"), Qt::black), QColor(235, 255, 220));
    // A missing key gives the fallback as it is; a stored high byte is ignored.
    EXPECT_EQ(readColor(p, QStringLiteral("Graph"), QStringLiteral("none"), QColor(1, 2, 3, 4)), QColor(1, 2, 3, 4));
    p.writeString(QStringLiteral("Graph"), QStringLiteral("high"), QStringLiteral("4278190335")); // 0xFF0000FF
    EXPECT_EQ(readColor(p, QStringLiteral("Graph"), QStringLiteral("high"), Qt::black), QColor(255, 0, 0));
}

} // namespace
