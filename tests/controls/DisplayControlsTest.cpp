/*
 * Checks what three display controls draw: a progress bar with a band above or below a zero line
 * and a caption for that line, a colour lamp, and a read-only status box with its colours and
 * font. The last test also checks that a large text fits inside the box. Each check reads pixels
 * from a grab of the widget.
 */
#include "controls/CProgBar.h"
#include "controls/CStatusEdit.h"
#include "controls/CStatusStaic.h"
#include "platform/StringTable.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// Converts the grab to RGB32 so that pixel colours compare without alpha or format differences.
QImage grab(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ProgBar, DrawsNegativeBandBelowTheZeroLine)
{
    QWidget dialog;
    dialog.resize(200, 200);
    CProgBar bar(&dialog);
    bar.setGeometry(50, 20, 20, 100);
    dialog.show();
    // A range of 10 to −10 over 100 rows puts zero at row 50, so −5 fills rows 50 to 75.
    bar.Init(10.0, -10.0, 0.0, QColor(255, 0, 0), QColor(255, 255, 240));
    bar.SetValue(-5.0);

    const QImage img = grab(bar);
    // The band below zero is drawn darker than the bar colour: 170 where the bar colour has 255.
    EXPECT_EQ(img.pixelColor(10, 60), QColor(170, 0, 0));     // below zero: the darker colour
    EXPECT_EQ(img.pixelColor(10, 80), QColor(255, 255, 240)); // under the band
    EXPECT_EQ(img.pixelColor(10, 30), QColor(255, 255, 240)); // above zero
    EXPECT_NE(img.pixelColor(10, 50), QColor(255, 255, 240)); // the zero line

    const auto labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels[0]->isVisible());
    EXPECT_EQ(labels[0]->text(), QStringLiteral("0"));
    // The caption stands 20 pixels left of the bar, at the bar's top plus the zero row, less 4.
    EXPECT_EQ(labels[0]->pos(), QPoint(30, 20 + 50 - 4));

    bar.SetValue(20.0);
    // A value above the maximum is held at 10 and fills the bar to the top.
    EXPECT_DOUBLE_EQ(bar.scale().value(), 10.0);
    EXPECT_EQ(grab(bar).pixelColor(10, 5), QColor(255, 0, 0));

    // A minimum of 0 takes the zero line away and hides its caption.
    bar.SetMin(0.0, 1); // no zero line any more
    EXPECT_FALSE(labels[0]->isVisible());
}

TEST(StatusStaic, NewColourShowsAtTheNextRepaint)
{
    CStatusStaic lamp;
    lamp.resize(20, 20);
    EXPECT_EQ(grab(lamp).pixelColor(5, 5), QColor(192, 192, 192));
    lamp.SetColor(Qt::green);
    EXPECT_EQ(lamp.color(), QColor(Qt::green));
    EXPECT_EQ(grab(lamp).pixelColor(5, 5), QColor(Qt::green));
}

TEST(StatusEdit, ColoursAndFont)
{
    CStatusEdit edit;
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0, 0, 0));
    edit.SetBkColor(QColor(255, 0, 0));
    edit.SetTextColor(QColor(255, 255, 255));
    // The size is given in tenths of a point: 120 → 12.0.
    edit.SetPointFont(120, QStringLiteral("Noto Sans"));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(255, 255, 255));
    EXPECT_DOUBLE_EQ(edit.font().pointSizeF(), 12.0);
}

// A status text in a large font whose face lacks its characters is drawn by
// a fallback font with a taller line: the box, at the least room a layout
// gives it, shows the whole text with background above and below its ink.
TEST(StatusEdit, ALargeStatusTextIsDrawnWholeInsideTheBox)
{
    for (const QString& text : {str(205), str(209), QStringLiteral("Waiting")}) {
        SCOPED_TRACE(text.toStdString());
        CStatusEdit edit;
        edit.SetPointFont(260, str(109));
        edit.setAlignment(Qt::AlignCenter);
        edit.setText(text);
        // The height is the minimum size hint, the least room a layout would give the box.
        edit.resize(400, edit.minimumSizeHint().height());
        edit.show();
        const QImage img = grab(edit);
        const QRect r = edit.textRect();
        int first = -1;
        int last = -1;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                // A row counts as ink when any pixel in it is darker than grey 96; the first and
                // last such rows must lie strictly inside the text rectangle.
                if (qGray(img.pixel(x, y)) < 96) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        ASSERT_GE(first, 0) << "no text drawn";
        EXPECT_GT(first, r.top());
        EXPECT_LT(last, r.bottom());
    }
}

} // namespace
