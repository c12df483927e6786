/*
 * Tests NumericEntry's static checks, which need no widget. acceptsTyped decides whether typed
 * text may replace the selection of an edit, given the current text and the range minimum. inRange
 * checks a whole text against inclusive limits. readInt and readReal parse text into a value or
 * return a message that names the kind of number and the limits.
 */
#include "controls/NumericEntry.h"

#include <gtest/gtest.h>

using namespace ivra;

namespace {

struct TypingCase {
    const char* current;
    int selStart;
    int selLength;
    // The typed text replaces the selLength characters that start at selStart.
    const char* typed;
    double rangeMinimum;
    bool accepted;
};

TEST(NumericEntry, TypingFollowsTheRange)
{
    // A minus sign is allowed only when the minimum is negative, only at position 0 and only once.
    // Nothing may be typed in front of it. A second point is refused unless the selection being
    // replaced holds the first point. Letters, "e" included, are refused, so no exponent can be
    // typed. Backspace and Ctrl+V pass, and a text of several characters is checked as a whole.
    const TypingCase cases[] = {
        {"", 0, 0, "7", 0.0, true},      {"12", 2, 0, ".", 0.0, true},
        {"1.2", 3, 0, ".", 0.0, false},                                 // a second point
        {"1.2", 0, 3, ".", 0.0, true},                                  // the selection with the point is replaced
        {"", 0, 0, "-", 0.0, false},                                    // range not negative
        {"", 0, 0, "-", -10.0, true},    {"5", 0, 0, "-", -10.0, true}, // sign in front of the digits
        {"5", 1, 0, "-", -10.0, false},                                 // sign only at the start
        {"-5", 0, 0, "-", -10.0, false},                                // one sign
        {"-5", 0, 0, "3", -10.0, false},                                // nothing in front of the sign
        {"-5", 1, 0, "3", -10.0, true},  {"1", 1, 0, "a", 0.0, false},
        {"1", 1, 0, "e", 0.0, false},    {"1", 1, 0, "\b", 0.0, true}, // Backspace
        {"1", 1, 0, "\x16", 0.0, true},                                // Ctrl+V
        {"1", 1, 0, "2.5", 0.0, true},   {"1", 1, 0, "2a", 0.0, false},
    };
    for (const TypingCase& c : cases) {
        EXPECT_EQ(NumericEntry::acceptsTyped(QString::fromLatin1(c.typed), QString::fromLatin1(c.current), c.selStart,
                                             c.selLength, c.rangeMinimum),
                  c.accepted)
            << "typing '" << c.typed << "' into '" << c.current << "' at " << c.selStart << " min " << c.rangeMinimum;
    }
}

TEST(NumericEntry, RangeCheckOfTheBox)
{
    EXPECT_TRUE(NumericEntry::inRange(u"0", 0.0, 120.0));
    EXPECT_TRUE(NumericEntry::inRange(u"120", 0.0, 120.0));
    EXPECT_FALSE(NumericEntry::inRange(u"120.01", 0.0, 120.0));
    // An empty or unparsable text fails the check instead of counting as zero.
    EXPECT_FALSE(NumericEntry::inRange(u"", 0.0, 120.0));
    EXPECT_FALSE(NumericEntry::inRange(u"abc", 0.0, 120.0)); // no number is no zero
    EXPECT_TRUE(NumericEntry::inRange(u"-5", -10.0, 10.0));
}

TEST(NumericEntry, ExchangePromptsName)
{
    // readInt trims the surrounding blanks. 99999999999 is more than an int holds, so it gets the
    // same message as a text that is not a number.
    EXPECT_EQ(NumericEntry::readInt(u" 42 ").value, 42);
    EXPECT_EQ(NumericEntry::readInt(u"-7", -10, 10).value, -7);
    EXPECT_EQ(NumericEntry::readInt(u"4x").message, QStringLiteral("整数を入力してください。"));
    EXPECT_EQ(NumericEntry::readInt(u"").message, QStringLiteral("整数を入力してください。"));
    EXPECT_EQ(NumericEntry::readInt(u"99999999999").message, QStringLiteral("整数を入力してください。"));
    EXPECT_EQ(NumericEntry::readInt(u"0", 1, 100).message, QStringLiteral("1 から 100 までの整数を入力してください。"));

    // readReal's value is dereferenced and also tested as a bool, so it holds a value only on
    // success. "inf" is refused, and the limit 99999999999999 is printed without an exponent.
    EXPECT_DOUBLE_EQ(*NumericEntry::readReal(u"0.5").value, 0.5);
    EXPECT_EQ(NumericEntry::readReal(u"1.2.3").message, QStringLiteral("数値を入力してください。"));
    EXPECT_EQ(NumericEntry::readReal(u"inf").message, QStringLiteral("数値を入力してください。"));
    EXPECT_EQ(NumericEntry::readReal(u"0", 0.001, 99999999999999.0).message,
              QStringLiteral("0.001 から 99999999999999 までの数値を入力してください。"));
    // The lower limit itself is accepted, so the limits are inclusive.
    EXPECT_TRUE(NumericEntry::readReal(u"0.001", 0.001, 1.0).value);
}

} // namespace
