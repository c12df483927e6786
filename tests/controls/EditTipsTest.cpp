/*
 * Checks the numeric edit box: typing takes only keys that keep a number valid for its range,
 * while pasted text gets through but fails CheckRange. The tip text reaches the tooltip, and
 * DialogExchange reads and writes values through the box, warning on bad input.
 */
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "support/RecordingNotifier.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

TEST(EditTips, TypingTakesOnlyNumbersOfTheRange)
{
    CEditTips box;
    // With the default range of 0 to 120, the minus, the letters and the second dot are all
    // refused.
    QTest::keyClicks(&box, QStringLiteral("-1a2.5.x"));
    EXPECT_EQ(box.text(), QStringLiteral("12.5"));

    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("12."));

    box.clear();
    box.SetRange(-10.0, 10.0);
    QTest::keyClicks(&box, QStringLiteral("5"));
    QTest::keyClick(&box, Qt::Key_Home);
    // Once a range allows negatives, a minus goes in only at the start and only once.
    QTest::keyClicks(&box, QStringLiteral("--"));
    EXPECT_EQ(box.text(), QStringLiteral("-5"));
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, QStringLiteral("-"));
    EXPECT_EQ(box.text(), QStringLiteral("-5"));
}

TEST(EditTips, PasteIsNotFilteredButTheRangeCheckSeesIt)
{
    CEditTips box;
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    if (box.text().isEmpty()) {
        GTEST_SKIP() << "no clipboard on this platform";
    }
    EXPECT_EQ(box.text(), QStringLiteral("abc"));
    // CheckRange returns the failing box, or nullptr when the text is in range.
    EXPECT_EQ(box.CheckRange(), &box);

    box.setText(QStringLiteral("120"));
    EXPECT_EQ(box.CheckRange(), nullptr); // 0 to 120 until a range is set
    box.setText(QStringLiteral("121"));
    EXPECT_EQ(box.CheckRange(), &box);
}

TEST(EditTips, TipCarriesTheRangeText)
{
    CEditTips box;
    box.CreateTip();
    box.SetTipText(QStringLiteral("1～100"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("1～100"));
    EXPECT_EQ(box.accessibleDescription(), QStringLiteral("1～100"));
}

TEST(DialogExchange, FailedCheckPromptsAndSelectsTheBox)
{
    test::RecordingNotifier notifier;
    CEditTips box;
    box.setText(QStringLiteral("0"));
    int value = 7;
    // A value out of range leaves the target untouched, warns with the limits and selects the
    // box's text.
    EXPECT_FALSE(DialogExchange::readInt(&box, value, 1, 100));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(notifier.last(), QStringLiteral("1 から 100 までの整数を入力してください。"));
    EXPECT_EQ(notifier.icons().value(0), MessageIcon::Warning);
    EXPECT_EQ(box.selectedText(), QStringLiteral("0"));

    box.setText(QStringLiteral("55"));
    EXPECT_TRUE(DialogExchange::readInt(&box, value, 1, 100));
    EXPECT_EQ(value, 55);

    double real = 0.0;
    // Without a format the shortest text is written, and with one the format is used as given.
    DialogExchange::writeReal(&box, 0.1);
    EXPECT_EQ(box.text(), QStringLiteral("0.1"));
    EXPECT_TRUE(DialogExchange::readReal(&box, real, 0.001, 999999999.0));
    EXPECT_DOUBLE_EQ(real, 0.1);
    DialogExchange::writeReal(&box, 2.0, "%.3f");
    EXPECT_EQ(box.text(), QStringLiteral("2.000"));
}

} // namespace
