#include "platform/NumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

using namespace ivra;

namespace {

struct FormatCase {
    const char* fmt;
    double value;
    const char* expected;
};

// Each FormatCase runs as its own test through the value list below.
class FormatReal : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatReal, MatchesCPrintf)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(num::format(c.fmt, {c.value}).toStdString(), c.expected) << c.fmt << " " << c.value;
}

// The double nearest 0.05 lies slightly above it, so "%.1f" gives "0.1"; -0.0005 keeps its sign
// after rounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatReal,
    ::testing::Values(FormatCase{"%.4f", 1.5, "1.5000"}, FormatCase{"%.3f", -0.0005, "-0.001"},
                      FormatCase{"%.3f", 0.0005, "0.001"}, // 0.0005 is just above half in binary
                      FormatCase{"%.0f", 2.5, "2"},        // round half to even, as glibc
                      FormatCase{"%.0f", 3.5, "4"}, FormatCase{"%.1f", 0.05, "0.1"},
                      FormatCase{"%.3f", 12345678.9, "12345678.900"}, FormatCase{"%8.2f", 3.14159, "    3.14"},
                      FormatCase{"%-8.2f|", 3.14159, "3.14    |"}, FormatCase{"%08.2f", -3.14159, "-0003.14"},
                      FormatCase{"%+.1f", 2.0, "+2.0"}, FormatCase{"%f", 1.0 / 3.0, "0.333333"},
                      FormatCase{"%e", 12345.678, "1.234568e+04"}, FormatCase{"%g", 0.0001, "0.0001"},
                      FormatCase{"%g", 0.00001, "1e-05"}, FormatCase{"%g", 123456789.0, "1.23457e+08"},
                      FormatCase{"%g", 100.0, "100"}, FormatCase{"%.3g", 2.5e-3, "0.0025"},
                      FormatCase{"%G", 1e-10, "1E-10"}, FormatCase{"V=%.3f V", 5.0, "V=5.000 V"}));

TEST(NumberTextFormat, IntegersTextsAndMixedArguments)
{
    EXPECT_EQ(num::sprintf("%d", 42), "42");
    EXPECT_EQ(num::sprintf("%5d|%-5d|%05d", 7, 7, -7), "    7|7    |-0007");
    // %ld takes a long.
    EXPECT_EQ(num::sprintf("%ld", 0x00FF8040L), "16744512");
    EXPECT_EQ(num::sprintf("%x %X %#x %o", 255, 255, 255, 8), "ff FF 0xff 10");
    // %s takes a QString or a char string, and Japanese text comes through unchanged.
    EXPECT_EQ(num::sprintf("%s,%d,%s", QStringLiteral("ステップ"), 3, "ab"), "ステップ,3,ab");
    EXPECT_EQ(num::sprintf("%.2s", "abc"), "ab");
    EXPECT_EQ(num::sprintf("100%%"), "100%");
    EXPECT_EQ(num::sprintf("%.*f", 2, 1.005), "1.00"); // 1.005 is below half in binary
    // A real given to %d is truncated, an integer given to %f converted, a missing argument is empty.
    EXPECT_EQ(num::sprintf("%d", 2.9), "2");
    // The integer 3 given to %f prints as 3.0.
    EXPECT_EQ(num::sprintf("%.1f", 3), "3.0");
    EXPECT_EQ(num::sprintf("%d:%d", 1), "1:");
    // NaN prints as lowercase "nan" whatever the precision.
    EXPECT_EQ(num::sprintf("%.3f", std::nan("")), "nan");
    EXPECT_EQ(num::sprintf("%s - %s%d", QStringLiteral("波形ビュー"), QStringLiteral("ステップ"), 12),
              QStringLiteral("波形ビュー - ステップ12"));
}

TEST(NumberTextFormat, IgnoresTheCLocale)
{
    // A German locale would print "1,5000" with printf.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name setlocale returns may change with the next call, so it is copied before the locale
    // is changed.
    const std::string saved = old ? old : "C";
    // Where the German locale is missing the test runs in "C"; the checks still hold but then show
    // nothing about the locale.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        std::setlocale(LC_NUMERIC, "C");
    }
    EXPECT_EQ(num::fixed(1.5, 4), "1.5000");
    EXPECT_DOUBLE_EQ(num::toDouble(u"1.5"), 1.5);
    // Restores the locale so later tests run as before.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The fixed forms take a shortcut for finite values; it must agree with the C
// library digit for digit: halves, values just beside them, negative zero,
// tiny and huge values, and a spread of pseudo-random ones at every precision.
TEST(NumberText, FixedFormsAgreeWithCPrintf)
{
    // The list holds exact halves, binary fractions, values with no exact binary form, large
    // values, the smallest subnormal 5e-324 and the largest double.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  0.125,
                                  0.375,
                                  -0.0625,
                                  0.05,
                                  0.15,
                                  0.25,
                                  1e-7,
                                  -1e-7,
                                  0.1,
                                  0.3,
                                  1.0 / 3.0,
                                  999.95,
                                  123456.789,
                                  1e15,
                                  4.5035e15,
                                  9.9e15,
                                  1e17,
                                  -2.5e16,
                                  1e22,
                                  5e-324,
                                  1.7976931348623157e308,
                                  0.30000000000000004};
    // Fixed seed: the loop adds the same 12000 values on each run.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 3000; ++i) {
        // The top 53 bits of a draw, times 2^-53, give a mantissa in [0, 1).
        const double mantissa = std::ldexp(static_cast<double>(random() >> 11), -53);
        // The exponent runs from -30 to 29, so values spread over 60 decades, with the sign
        // alternating on i.
        const int exponent = static_cast<int>(random() % 60) - 30;
        values.push_back((i % 2 ? -1.0 : 1.0) * mantissa * std::pow(10.0, exponent));
        // Decimal values as a table holds them: a few digits, printed back.
        values.push_back(static_cast<double>(random() % 2000000) / 1000.0 - 1000.0);
        // Measured replies ("%.6E"): more decimals than the "%.3f" they go to,
        // some a hair beside a half of the last decimal.
        values.push_back(num::toDouble(num::sprintf("%.6E", (static_cast<double>(random() % 20000000) - 1e7) / 1e5)));
        // (i % 3 - 1) is -1, 0 or 1, so the value is an odd number of half thousandths moved by
        // -1e-12, not at all, or by +1e-12; for i = 0 and a draw of 1234 that is 1.2345 - 1e-12.
        values.push_back((static_cast<double>(random() % 2000000) + 0.5) / 1000.0 + (i % 3 - 1) * 1e-12);
    }
    const char* const formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f", "%.9f"};
    char expected[512];
    for (double v : values) {
        // Every precision from 0 to 17 decimals is compared, not only those the program uses.
        for (int decimals = 0; decimals <= 17; ++decimals) {
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
            // ASSERT stops at the first difference, so one wrong digit does not bring thousands of
            // failures.
            ASSERT_EQ(num::fixed(v, decimals).toStdString(), expected) << v << " " << decimals;
        }
        for (const char* fmt : formats) {
            std::snprintf(expected, sizeof expected, fmt, v);
            // format with a whole format string must agree too, for the precisions listed above.
            ASSERT_EQ(num::format(fmt, {v}).toStdString(), expected) << fmt << " " << v;
        }
    }
}

struct ParseCase {
    const char16_t* text;
    double real;
    int integer;
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, AtofAndAtoiSemantics)
{
    const ParseCase& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_DOUBLE_EQ(num::toDouble(text), c.real) << text.toStdString();
    EXPECT_EQ(num::toInt(text), c.integer) << text.toStdString();
}

// "1e3" is 1000 as a real but 1 as an integer, since the integer read stops at the e; "0x1A" reads
// as hex only as a real; "1,5" stops at the comma; "99999999999" holds the integer at the largest
// int.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parse,
    ::testing::Values(ParseCase{u"", 0.0, 0}, ParseCase{u"abc", 0.0, 0}, ParseCase{u"  12.5xyz", 12.5, 12},
                      ParseCase{u"\t-3.25", -3.25, -3}, ParseCase{u"+7", 7.0, 7}, ParseCase{u"1e3", 1000.0, 1},
                      ParseCase{u"1e", 1.0, 1}, ParseCase{u".5", 0.5, 0}, ParseCase{u"-.5e-1", -0.05, 0},
                      ParseCase{u"0x1A", 26.0, 0}, ParseCase{u"1,5", 1.0, 1}, ParseCase{u"- 5", 0.0, 0},
                      ParseCase{u"５", 0.0, 0}, // a full-width digit is no digit
                      ParseCase{u"99999999999", 99999999999.0, 2147483647},
                      // Out of range: too small reads as 0 whatever the exponent's letter
                      ParseCase{u"1e-400", 0.0, 1}, ParseCase{u"1E-400", 0.0, 1}, ParseCase{u"1e400", HUGE_VAL, 1},
                      ParseCase{u"-1E400", -HUGE_VAL, -1}, ParseCase{u"0x1p-2000", 0.0, 0},
                      ParseCase{u"0x1ep-2000", 0.0, 0}, ParseCase{u"0x1p2000", HUGE_VAL, 0},
                      ParseCase{u"-99999999999", -99999999999.0, -2147483647 - 1}));

// Spaces around the number are allowed, any other text after it is not, and an empty text is no
// number.
TEST(NumberTextParse, IsNumberNeedsTheWholeText)
{
    EXPECT_TRUE(num::isNumber(u" 1.25 "));
    EXPECT_TRUE(num::isNumber(u"-3"));
    EXPECT_FALSE(num::isNumber(u"1.2.3"));
    EXPECT_FALSE(num::isNumber(u""));
    EXPECT_FALSE(num::isNumber(u"5;*RST"));
}

// Decimal texts as replies, cells and files carry them read back to the very
// value strtod gives, whatever their digits, point, exponent and what follows.
TEST(NumberTextParse, DecimalsAgreeWithStrtod)
{
    std::mt19937_64 random(777);
    // Tails put something after the number, such as a blank, a comma, a dangling exponent or a
    // second point, to check where reading stops.
    const char* const tails[] = {"", " ", ",", "e", "E+", "x", ".5", ";1"};
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.0",
                                      ".5",
                                      "5.",
                                      "00012.5000",
                                      "1e22",
                                      "1e23",
                                      "1e-22",
                                      "1e-23",
                                      "9.876543E+00",
                                      "-1.000000E-01",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.000000000000000000001",
                                      "4.35",
                                      "8.9999999999999999",
                                      "1e",
                                      "1e+",
                                      ".e5",
                                      "1.5e-0"};
    // Each text has 1 to 18 digits, an optional sign and an optional exponent from 0 to 39; a
    // point position equal to the digit count puts no point at all, since the loop never reaches
    // it.
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 18);
        std::string t = random() % 2 ? "-" : "";
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point) {
                t += '.';
            }
            t += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2) {
            t += random() % 2 ? "E" : "e";
            t += random() % 2 ? "-" : "+";
            t += std::to_string(random() % 40);
        }
        t += tails[random() % std::size(tails)];
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        char* end = nullptr;
        const double expected = std::strtod(t.c_str(), &end);
        const double got = num::toDouble(QString::fromStdString(t));
        // The bits are compared, so -0 against 0, or one unit in the last place, counts as a
        // difference.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << t << ": " << got << " " << expected;
        // A text is whole when strtod read something and only spaces follow; isNumber must agree
        // on each text.
        const bool whole = end != t.c_str() && std::string_view(end).find_first_not_of(' ') == std::string_view::npos;
        ASSERT_EQ(num::isNumber(QString::fromStdString(t)), whole) << t;
    }
}

TEST(NumberTextTokens, StrtokSemantics)
{
    // Empty tokens between delimiters are dropped, and a space stays in a token unless it is a
    // delimiter.
    EXPECT_EQ(num::tokens(u"a,,b, c", u","), QStringList({"a", "b", " c"}));
    EXPECT_EQ(num::tokens(u",,,", u","), QStringList());
    EXPECT_EQ(num::tokens(u"1\t2 ,3", u"\t ,"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(num::tokens(u"", u","), QStringList());
}

TEST(NumberTextRound, RoundsThroughTheFormat)
{
    // The value is printed with the format and read back: 1.23456 gives "1.235", so 1.235; 0.0004
    // gives "0.000", so 0.
    EXPECT_DOUBLE_EQ(num::roundThrough(1.23456, "%.3f"), 1.235);
    EXPECT_DOUBLE_EQ(num::roundThrough(0.0004, "%.3f"), 0.0);
}

} // namespace

namespace {

// Without a range, -kCommandLimit itself is accepted and printed as -1000000000.0000, while -1e10,
// 1e308, NaN and the infinities give an empty text; an explicit range includes its ends, so 2.0 in
// [0, 2] is accepted while 2.01 and -0.01 are refused.
TEST(NumberText, CheckedFormatsOnlyFiniteValuesInTheirRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(num::checked("VOLT %.4f", 1.5), "VOLT 1.5000");
    EXPECT_EQ(num::checked("VOLT %.4f", -num::kCommandLimit), "VOLT -1000000000.0000");
    EXPECT_EQ(num::checked("CURR %.2f", 2.0, 0.0, 2.0), "CURR 2.00");
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e308, -1e10}) {
        EXPECT_TRUE(num::checked("VOLT %.4f", bad).isEmpty()) << bad;
    }
    EXPECT_TRUE(num::checked("CURR %.2f", 2.01, 0.0, 2.0).isEmpty());
    EXPECT_TRUE(num::checked("CURR %.2f", -0.01, 0.0, 2.0).isEmpty());
}

} // namespace
