/*
 * Tests a single chart line: its default fields and pen, and how HitTest sorts a point into start,
 * end, segment or miss. The segment tolerance grows with the slope. The tests also cover the
 * end-only test, drawing with a caller's colour, and an end marker that is drawn by inverting
 * pixels, so that drawing it twice restores the image.
 */
#include "charts/CLine.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace ivra {
namespace {

// Builds a line whose two points are a and b.
CLine lineFrom(QPoint a, QPoint b)
{
    CLine l;
    l.SetPoints(a, b);
    return l;
}

TEST(CLine, ConstructorValues)
{
    CLine l;
    EXPECT_EQ(l.index, 0);
    EXPECT_TRUE(l.points.isEmpty());
    EXPECT_EQ(l.pen.style, Qt::SolidLine);
    EXPECT_EQ(l.pen.width, 1);
    EXPECT_EQ(l.pen.color, QColor(0, 0, 0));
    EXPECT_EQ(l.kind, LineKind::Unset);
    EXPECT_EQ(l.selected, 0);
}

TEST(CLine, HitTestTable)
{
    // The tolerance is measured along y: 2 px where the slope is 1 or less, 10 px at slope 1 and
    // 20 px at slope 10. On horizontal and vertical lines it also reaches 2 px beyond either end.
    const CLine horizontal = lineFrom({100, 50}, {200, 50});
    const CLine vertical = lineFrom({100, 50}, {100, 150});
    const CLine slopeOne = lineFrom({0, 0}, {100, 100});
    const CLine slopeTen = lineFrom({0, 0}, {10, 100});
    const CLine gentle = lineFrom({0, 0}, {100, 50});
    const CLine dot = lineFrom({30, 30}, {30, 30});
    const struct {
        const char* what;
        const CLine& line;
        int x, y;
        LineHit expected;
    } cases[] = {
        {"horizontal: on the line", horizontal, 150, 50, LineHit::HitSegment},
        {"horizontal: 2 px above", horizontal, 150, 48, LineHit::HitSegment},
        {"horizontal: 3 px above", horizontal, 150, 47, LineHit::HitNone},
        {"horizontal: 2 px before its start", horizontal, 98, 50, LineHit::HitSegment},
        {"horizontal: 3 px before its start", horizontal, 97, 50, LineHit::HitNone},
        {"horizontal: start point", horizontal, 100, 50, LineHit::HitStart},
        {"horizontal: start rectangle corner", horizontal, 99, 49, LineHit::HitStart},
        {"horizontal: start rectangle excludes right", horizontal, 101, 50, LineHit::HitSegment},
        {"horizontal: end point", horizontal, 200, 50, LineHit::HitEnd},
        {"horizontal: end rectangle top-left", horizontal, 199, 49, LineHit::HitEnd},
        {"horizontal: x1 + 1 is only a segment hit", horizontal, 201, 50, LineHit::HitSegment},
        {"vertical: 2 px beside", vertical, 102, 100, LineHit::HitSegment},
        {"vertical: 2 px beyond the end", vertical, 100, 152, LineHit::HitSegment},
        {"vertical: 3 px beside", vertical, 103, 100, LineHit::HitNone},
        {"slope 1 takes 10 px", slopeOne, 50, 60, LineHit::HitSegment},
        {"slope 1: 11 px misses", slopeOne, 50, 39, LineHit::HitNone},
        {"slope 10 takes 20 px", slopeTen, 5, 70, LineHit::HitSegment},
        {"slope 10: 21 px misses", slopeTen, 5, 29, LineHit::HitNone},
        {"slope below 1 takes 2 px", gentle, 50, 27, LineHit::HitSegment},
        {"slope below 1: 3 px misses", gentle, 50, 28, LineHit::HitNone},
        {"coinciding ends give the end", dot, 30, 30, LineHit::HitEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line.HitTest(c.x, c.y), c.expected) << c.what;
    }
}

TEST(CLine, TooFewPointsHitNothing)
{
    CLine none;
    CLine one;
    one.points.append(QPoint(5, 5));
    EXPECT_EQ(none.HitTest(0, 0), LineHit::HitNone);
    // With fewer than two points, every test misses.
    EXPECT_EQ(one.HitTest(5, 5), LineHit::HitNone);
    EXPECT_EQ(one.HitTestEnd(5, 5), LineHit::HitNone);
}

TEST(CLine, HitTestEndWithinTwoPixels)
{
    const CLine l = lineFrom({0, 0}, {50, 50});
    // The end test accepts (48, 48) and (51, 51) and rejects (52, 50) and (47, 50).
    EXPECT_EQ(l.HitTestEnd(48, 48), LineHit::HitEnd);
    EXPECT_EQ(l.HitTestEnd(51, 51), LineHit::HitEnd);
    EXPECT_EQ(l.HitTestEnd(52, 50), LineHit::HitNone);
    EXPECT_EQ(l.HitTestEnd(47, 50), LineHit::HitNone);
}

TEST(CLine, DrawTakesTheColourAndReportsEmptyLines)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CLine none;
    EXPECT_EQ(none.Draw(painter, Qt::red), 0);
    CLine one;
    one.points.append(QPoint(5, 5));
    // Draw returns 0 with no points and 1 otherwise, even with a single point.
    EXPECT_EQ(one.Draw(painter, Qt::red), 1);
    CLine l = lineFrom({5, 10}, {30, 10});
    l.SetPen(LinePen{Qt::DotLine, 1, QColor(0, 0, 255)});
    EXPECT_EQ(l.Draw(painter, QColor(255, 0, 0)), 1);
    painter.end();
    // The colour passed to Draw replaces the pen's colour and stays on the line; the dotted style
    // is kept.
    EXPECT_EQ(l.pen.color, QColor(255, 0, 0));
    EXPECT_EQ(l.pen.style, Qt::DotLine);
    EXPECT_EQ(image.pixelColor(5, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

TEST(CLine, EndMarkerInvertsAndTwiceRestores)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage before = image;
    CLine l = lineFrom({5, 20}, {20, 20});
    QPainter painter(&image);
    // The marker inverts white to black at the corners 3 px from the end (20, 20), and leaves (24,
    // 20) and (16, 20) untouched.
    ASSERT_EQ(l.DrawEndMarker(painter), 1);
    painter.end();
    EXPECT_EQ(image.pixelColor(17, 17), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(23, 23), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(24, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(16, 20), QColor(Qt::white));
    painter.begin(&image);
    l.DrawEndMarker(painter);
    painter.end();
    // Inverting the same pixels a second time gives back the image from before.
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace ivra
