/*
 * Tests ResizeAnchors' static placement. Each ResizeEntry gives an AnchorKind for each edge and
 * the control's initial rectangle. place computes a new rectangle from the entry, the present
 * rectangle, the dialog edges being dragged and a ResizeStep. add registers an entry and computes
 * its ratios from the dialog size. An entry with an id already present replaces the old one in
 * place. place's last pointer, when given, receives a flag: the tests expect it set for
 * Proportional and Ratio and cleared when the size did not change.
 */
#include "controls/ResizeAnchors.h"

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// The default rectangle holds the edges left 10, top 20, right 50 and bottom 40.
ResizeEntry entry(AnchorKind l, AnchorKind r, AnchorKind t, AnchorKind b, AnchorRect rect = {10, 20, 50, 40})
{
    ResizeEntry e;
    e.left = l;
    e.right = r;
    e.top = t;
    e.bottom = b;
    e.rect = rect;
    return e;
}

// A dialog of 200 x 100 grown by dw x dh.
ResizeStep grow(int dw, int dh)
{
    // ResizeStep holds the change since the last step, then the new size, then the initial size of
    // 200 x 100.
    return {dw, dh, 200 + dw, 100 + dh, 200, 100};
}

// DraggedEdges are given in the order left, right, top, bottom.
constexpr DraggedEdges kRightBottom{false, true, false, true};
constexpr DraggedEdges kLeftTop{true, false, true, false};

TEST(ResizeAnchors, KindsForTheRightAndBottomEdges)
{
    using K = AnchorKind;
    struct Case {
        K kind;
        AnchorRect expected;
    } cases[] = {
        {K::Keep, {10, 20, 50, 40}},
        {K::Stretch, {10, 20, 80, 50}},
        {K::Move, {40, 30, 80, 50}},
    };
    for (const Case& c : cases) {
        const ResizeEntry e = entry(c.kind, c.kind, c.kind, c.kind);
        // Growing by 30 x 10 leaves Keep as it is. Stretch moves only the right and bottom edges
        // (50 to 80, 40 to 50). Move shifts the whole rectangle (10 to 40, 20 to 30).
        EXPECT_EQ(ResizeAnchors::place(e, e.rect, kRightBottom, grow(30, 10), nullptr), c.expected) << int(c.kind);
    }
}

TEST(ResizeAnchors, LeftMoveRightKeepFollowsOnlyTheLeftEdge)
{
    const ResizeEntry e = entry(AnchorKind::Move, AnchorKind::Keep, AnchorKind::Keep, AnchorKind::Keep);
    const DraggedEdges leftOnly{true, false, false, false};
    const DraggedEdges rightOnly{false, true, false, false};
    // The control shifts by 25 only when the left edge is dragged. A drag of the right edge leaves
    // it where it is.
    EXPECT_EQ(ResizeAnchors::place(e, e.rect, leftOnly, grow(25, 0), nullptr), (AnchorRect{35, 20, 75, 40}));
    EXPECT_EQ(ResizeAnchors::place(e, e.rect, rightOnly, grow(25, 0), nullptr), e.rect);
}

TEST(ResizeAnchors, CentreKeepsItsShareOfTheWidth)
{
    QList<ResizeEntry> entries;
    // add sets xRatio to the centre 100 over the width 200, which is 0.5. At width 300 the centre
    // is 150, and the width of 40 is kept, giving 130 to 170.
    ResizeAnchors::add(
        entries, entry(AnchorKind::Centre, AnchorKind::Centre, AnchorKind::Keep, AnchorKind::Keep, {80, 0, 120, 10}),
        200, 100);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_DOUBLE_EQ(entries[0].xRatio, 0.5);
    EXPECT_EQ(ResizeAnchors::place(entries[0], entries[0].rect, kRightBottom, grow(100, 0), nullptr),
              (AnchorRect{130, 0, 170, 10}));
}

TEST(ResizeAnchors, ProportionalAndRatioWorkFromTheInitialRectangle)
{
    const ResizeEntry p =
        entry(AnchorKind::Proportional, AnchorKind::Proportional, AnchorKind::Proportional, AnchorKind::Proportional);
    bool keep = false;
    // Proportional scales the initial rectangle by 400/200 and 200/100, doubling each edge.
    EXPECT_EQ(ResizeAnchors::place(p, p.rect, kRightBottom, grow(200, 100), &keep), (AnchorRect{20, 40, 100, 80}));
    EXPECT_TRUE(keep);

    ResizeEntry r = entry(AnchorKind::Ratio, AnchorKind::Ratio, AnchorKind::Keep, AnchorKind::Keep);
    r.xRatio = 0.5;
    r.xGrowth = 0.25;
    // 40 wider since initialisation, 10 since the last change.
    const ResizeStep step{10, 0, 240, 100, 200, 100};
    // Ratio works from the total growth of 40, not from the step of 10. The left edge moves by 40
    // × 0.5 = 20 and the width grows by 40 × 0.25 = 10, giving 30 to 80.
    EXPECT_EQ(ResizeAnchors::place(r, r.rect, kRightBottom, step, &keep), (AnchorRect{30, 20, 80, 40}));
    EXPECT_TRUE(keep);

    // A vertical change leaves a horizontally scaled control where it is now.
    const AnchorRect present{33, 20, 77, 40};
    EXPECT_EQ(ResizeAnchors::place(r, present, kRightBottom, ResizeStep{0, 10, 240, 110, 200, 100}, &keep), present);
    EXPECT_TRUE(keep);
}

TEST(ResizeAnchors, NoChangeNoMove)
{
    const ResizeEntry e = entry(AnchorKind::Move, AnchorKind::Move, AnchorKind::Move, AnchorKind::Move);
    bool keep = true;
    // With no growth the rectangle comes back unchanged and the flag is cleared.
    EXPECT_EQ(ResizeAnchors::place(e, e.rect, kLeftTop, grow(0, 0), &keep), e.rect);
    EXPECT_FALSE(keep);
}

TEST(ResizeAnchors, RegisteringTwiceKeepsOneEntry)
{
    QList<ResizeEntry> entries;
    ResizeEntry a = entry(AnchorKind::Keep, AnchorKind::Keep, AnchorKind::Keep, AnchorKind::Keep);
    a.id = 7;
    ResizeEntry other = a;
    other.id = 8;
    ResizeEntry b = entry(AnchorKind::Move, AnchorKind::Move, AnchorKind::Move, AnchorKind::Move);
    b.id = 7;
    // add returns the entry's index. The later entry with id 7 replaces the first at index 0, so
    // the list keeps two entries.
    EXPECT_EQ(ResizeAnchors::add(entries, a, 200, 100), 0);
    EXPECT_EQ(ResizeAnchors::add(entries, other, 200, 100), 1);
    EXPECT_EQ(ResizeAnchors::add(entries, b, 200, 100), 0);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].left, AnchorKind::Move);
}

} // namespace
