/*
 * Tests CResizeDlg with a real dialog whose children are registered with anchor kinds. Resizing or
 * moving the window repositions each child according to the edges that moved. The tests also cover
 * the minimum size, resizing in one dimension only, registering a control twice and
 * UpdateControlRect. Saving and restoring the window placement uses Profile keys Pos, Left, Top,
 * Right and Bottom, each followed by a word. Tests that depend on where the window system puts the
 * window show it and wait until it is exposed.
 */
#include "controls/CResizeDlg.h"
#include "platform/Profile.h"

#include <QPushButton>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// A dialog of 300 x 200 with one control per anchoring.
class Dialog : public CResizeDlg {
public:
    // The buttons are children of the dialog, so Qt deletes them with it. fixed is never
    // registered, so it never moves.
    QPushButton* corner = new QPushButton(QStringLiteral("OK"), this);
    QPushButton* fill = new QPushButton(QStringLiteral("fill"), this);
    QPushButton* fixed = new QPushButton(QStringLiteral("fixed"), this);
    QPushButton* leftOnly = new QPushButton(QStringLiteral("left"), this);

    Dialog()
    {
        setGeometry(100, 100, 300, 200);
        corner->setGeometry(220, 160, 70, 30);
        fill->setGeometry(10, 10, 200, 100);
        fixed->setGeometry(10, 160, 70, 30);
        leftOnly->setGeometry(100, 160, 70, 30);
        // The constructor gives the dialog and its children their geometry, then calls
        // OnInitDialog, then registers the controls.
        OnInitDialog();
        AddControl(corner, AnchorKind::Move, AnchorKind::Move, AnchorKind::Move, AnchorKind::Move);
        AddControl(fill, AnchorKind::Stretch, AnchorKind::Stretch, AnchorKind::Stretch, AnchorKind::Stretch);
        AddControl(leftOnly, AnchorKind::Move, AnchorKind::Keep, AnchorKind::Keep, AnchorKind::Keep);
    }
};

TEST(ResizeDlg, ControlsFollowTheDraggedEdges)
{
    Dialog d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));

    // The width grows by 100 and the height by 50. corner moves by both, fill stretches, and
    // leftOnly stays because its left edge was not dragged.
    d.setGeometry(100, 100, 400, 250); // right and bottom edges
    EXPECT_EQ(d.corner->geometry(), QRect(320, 210, 70, 30));
    EXPECT_EQ(d.fill->geometry(), QRect(10, 10, 300, 150));
    EXPECT_EQ(d.fixed->geometry(), QRect(10, 160, 70, 30));
    EXPECT_EQ(d.leftOnly->geometry(), QRect(100, 160, 70, 30));
    ASSERT_NE(d.sizeGrip(), nullptr);
    // The size grip sits in the bottom-right corner. QRect's bottomRight is one less than the
    // size, hence 399, 249.
    EXPECT_EQ(d.sizeGrip()->geometry().bottomRight(), QPoint(399, 249));

    // The left edge moves out by 50 while the right edge stays put. leftOnly and corner shift 50
    // to the right in client coordinates.
    d.setGeometry(50, 100, 450, 250); // the left edge, 50 further out
    EXPECT_EQ(d.leftOnly->geometry(), QRect(150, 160, 70, 30));
    EXPECT_EQ(d.corner->geometry(), QRect(370, 210, 70, 30));
}

TEST(ResizeDlg, NotSmallerThanInitiallyAndFixableDimensions)
{
    Dialog d;
    // The minimum size equals the first size. SetResizable(true, false) fixes the height at 200
    // and leaves the width open.
    EXPECT_EQ(d.minimumSize(), QSize(300, 200));
    d.SetResizable(true, false);
    EXPECT_EQ(d.maximumHeight(), 200);
    EXPECT_GT(d.maximumWidth(), 300);
}

TEST(ResizeDlg, RegisteringTwiceKeepsTheLaterEntry)
{
    Dialog d;
    const qsizetype before = d.entries().size();
    // Registering corner again with Keep replaces its entry, so the count stays the same and the
    // later resize leaves corner in its place.
    d.AddControl(d.corner, AnchorKind::Keep, AnchorKind::Keep, AnchorKind::Keep, AnchorKind::Keep);
    EXPECT_EQ(d.entries().size(), before);
    d.show();
    d.resize(350, 220);
    EXPECT_EQ(d.corner->geometry(), QRect(220, 160, 70, 30));

    QPushButton stranger;
    // UpdateControlRect returns -1 for a widget that was never registered and 0 for fill.
    EXPECT_EQ(d.UpdateControlRect(&stranger, nullptr), -1);
    const QRect moved(5, 5, 10, 10);
    EXPECT_EQ(d.UpdateControlRect(d.fill, &moved), 0);
}

TEST(ResizeDlg, PlacementRoundTrip)
{
    QTemporaryDir dir;
    Profile profile(dir.filePath(QStringLiteral("Mox2.ini")));
    QRect saved;
    {
        Dialog d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.setGeometry(120, 90, 360, 240);
        // The frame geometry is saved because the stored rectangle includes the window frame.
        saved = d.frameGeometry();
        d.SavePlacement(profile, QStringLiteral("Run"));
    }
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("PosRun"), -1), 0);
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("LeftRun"), -1), saved.left());
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("TopRun"), -1), saved.top());
    // Right and Bottom are stored as left plus width and top plus height, not as QRect's right()
    // and bottom().
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("RightRun"), -1), saved.left() + saved.width());
    EXPECT_EQ(profile.getInt(QString(), QStringLiteral("BottomRun"), -1), saved.top() + saved.height());

    Dialog restored;
    restored.RestorePlacement(profile, QStringLiteral("Run"));
    restored.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&restored));
    // The restored client size matches, and the frame's top-left matches the saved frame.
    EXPECT_EQ(restored.geometry().size(), QSize(360, 240));
    EXPECT_EQ(restored.frameGeometry().topLeft(), saved.topLeft());

    // A rectangle on no screen, or an empty one, leaves the window where it is.
    profile.writeInt(QString(), QStringLiteral("LeftRun"), -90000);
    // Left -90000 and Right -89000 lie on no screen, so the dialog keeps its constructor geometry.
    profile.writeInt(QString(), QStringLiteral("RightRun"), -89000);
    Dialog offScreen;
    offScreen.RestorePlacement(profile, QStringLiteral("Run"));
    EXPECT_EQ(offScreen.geometry(), QRect(100, 100, 300, 200));

    // Pos 1 makes RestorePlacement maximise the window.
    profile.writeInt(QString(), QStringLiteral("PosRun"), 1);
    Dialog maximised;
    maximised.RestorePlacement(profile, QStringLiteral("Run"));
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
}

} // namespace
