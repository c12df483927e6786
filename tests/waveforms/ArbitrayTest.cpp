// The waveform banks of the AC sources: the shapes sample by sample against
// their formulas, the instrument's codes, and the waveform file with every
// way it can be refused before a bank would go out.
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/RecordingNotifier.h"
#include "waveforms/CArbitray.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace ivra {
namespace {

using Bank = CArbitray::Bank;

// The shapes as the formulas read, point by point: each range of k in the
// order the formulas give them, a later range taking a point an earlier one
// gave (the triangle's falling and rising parts meet at 512 that way).
struct Range {
    int from;
    int to; // inclusive
    // Gives the sample at index k; a range whose to is below its from sets no point.
    std::function<int(int)> value;
};
// Applies the ranges in order. Where ranges overlap, the later one overwrites the earlier.
Bank byRanges(const std::vector<Range>& ranges)
{
    Bank s{};
    // 123456 lies outside -2048..2047, so any point that no range covers fails sameBank.
    s.fill(123456); // no point may stay unset
    for (const Range& r : ranges) {
        for (int k = r.from; k <= r.to; ++k) {
            s[size_t(k)] = r.value(k);
        }
    }
    return s;
}

Bank squareFormula(double d1)
{
    // n is the count of high samples. At 50 %, 50 * 1023 / 100 = 511.5 and nearest gives 512, so
    // indexes 0 to 511 are 2047 and 512 to 1023 are -2048.
    const int n = CArbitray::nearest(d1 * 1023 / 100);
    return byRanges({{0, n - 1, [](int) { return 2047; }}, {n, 1023, [](int) { return -2048; }}});
}

Bank triangleFormula(double d1)
{
    // v is the length of the rise and b of the fall in each 512-point half; at 50 % both are 256.
    // At 0 % the first and last ranges are empty. At 100 % b is 0, so the fall is the single point
    // 512 at 2047, which the last range then takes over.
    const int v = CArbitray::nearest(d1 * 512 / 100);
    const int b = 512 - v;
    return byRanges({{0, v - 1, [v](int k) { return k * 2047 / v; }},
                     {v, 512, [b](int k) { return b == 0 ? 2047 : (512 - k) * 2047 / b; }},
                     {512, 511 + b, [b](int k) { return -(k - 512) * 2048 / b; }},
                     {512 + b, 1023, [v](int k) { return (k - 1024) * 2048 / v; }}});
}

Bank trapezoidFormula(double d1, double d2)
{
    const int r = CArbitray::nearest(d1 * 512 / 100);
    const int t = CArbitray::nearest(d2 * 512 / 100);
    // b is the fall left after rise r and top t. Every trapezoid case here keeps d1 + d2 at most
    // 100, so b is never negative.
    const int b = 512 - r - t;
    // Rise, top and fall to 0 at 512, then the same shape below zero: fall to -2048, bottom, and
    // the rise back toward 0 at 1024. The divisions truncate, so the checks also fix how the
    // generator rounds.
    return byRanges({{0, r - 1, [r](int k) { return k * 2047 / r; }},
                     {r, r + t - 1, [](int) { return 2047; }},
                     {r + t, 512, [b](int k) { return b == 0 ? 2047 : (512 - k) * 2047 / b; }},
                     {512, 511 + b, [b](int k) { return -(k - 512) * 2048 / b; }},
                     {512 + b, 511 + b + t, [](int) { return -2048; }},
                     {512 + b + t, 1023, [r](int k) { return (k - 1024) * 2048 / r; }}});
}

// Runs the real generator on a fresh CArbitray and turns its sample strings into integers.
// Generate must return the kind it made.
Bank generated(int kind, double d1, double d2 = 0.0)
{
    CArbitray a;
    a.kind = kind;
    a.d1 = d1;
    a.d2 = d2;
    EXPECT_EQ(a.Generate(), kind);
    Bank s{};
    EXPECT_EQ(a.samples.size(), 1024);
    // The k < size bound keeps a short sample list from being read past its end after the size
    // check has already failed.
    for (int k = 0; k < 1024 && k < a.samples.size(); ++k) {
        s[size_t(k)] = num::toInt(a.samples[k]);
    }
    return s;
}

// Where two banks first differ, for a readable failure.
::testing::AssertionResult sameBank(const Bank& got, const Bank& want)
{
    // Also fails when the formula's own value is outside the 12-bit range, which catches points
    // that byRanges left at 123456.
    for (size_t k = 0; k < got.size(); ++k) {
        if (got[k] != want[k] || want[k] < -2048 || want[k] > 2047) {
            return ::testing::AssertionFailure() << "sample " << k << ": " << got[k] << ", formula " << want[k];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ArbitrayShapes, EverySampleFollowsTheFormulas)
{
    // Includes 0 and 100, where one part of the shape has no points, and small fractions such as
    // 0.05, whose scaled value lies near half a sample.
    for (const double d1 : {0.0, 0.05, 0.1, 12.5, 25.0, 33.3, 50.0, 66.7, 99.9, 100.0}) {
        SCOPED_TRACE(d1);
        EXPECT_TRUE(sameBank(generated(CArbitray::kSquare, d1), squareFormula(d1)));
        EXPECT_TRUE(sameBank(generated(CArbitray::kTriangle, d1), triangleFormula(d1)));
    }
    // Pairs with a zero rise, a zero top or a sum of exactly 100, where the fall b comes out 0.
    const std::pair<double, double> trapezoids[] = {{0, 0},       {0, 100}, {100, 0}, {20, 30},   {50, 50},
                                                    {33.3, 33.3}, {10, 0},  {0, 40},  {0.1, 99.9}};
    for (const auto& [d1, d2] : trapezoids) {
        SCOPED_TRACE(testing::Message() << d1 << " / " << d2);
        EXPECT_TRUE(sameBank(generated(CArbitray::kTrapezoid, d1, d2), trapezoidFormula(d1, d2)));
    }
}

TEST(ArbitrayShapes, WorkedValues)
{
    // Square at 50 %: nearest(511.5) = 512 samples high.
    const Bank sq = generated(CArbitray::kSquare, 50.0);
    // 512 points at each level, from nearest(511.5) = 512.
    EXPECT_EQ(std::count(sq.begin(), sq.end(), 2047), 512);
    EXPECT_EQ(std::count(sq.begin(), sq.end(), -2048), 512);
    EXPECT_EQ(sq[511], 2047);
    EXPECT_EQ(sq[512], -2048);

    const Bank tri = generated(CArbitray::kTriangle, 50.0);
    // At 50 % the rise is 256 points: 1 * 2047 / 256 = 7.99 truncates to 7, and 2 * 2047 / 256
    // truncates to 15.
    EXPECT_EQ((std::array<int, 3>{tri[0], tri[1], tri[2]}), (std::array<int, 3>{0, 7, 15}));
    EXPECT_EQ(tri[256], 2047);
    EXPECT_EQ(tri[512], 0);
    EXPECT_EQ(tri[768], -2048);
    // (1023 - 1024) * 2048 / 256 = -8.
    EXPECT_EQ(tri[1023], -8);

    // No rise: from 2047 straight down through 0 at 512 to -2044.
    const Bank fall = generated(CArbitray::kTriangle, 0.0);
    // With no rise, b is 512, so point 0 is (512 - 0) * 2047 / 512 = 2047.
    EXPECT_EQ(fall[0], 2047);
    EXPECT_EQ(fall[512], 0);
    // -(1023 - 512) * 2048 / 512 = -2044.
    EXPECT_EQ(fall[1023], -2044);

    // No fall: the rising part from 1024 - 512 takes sample 512 over.
    const Bank rise = generated(CArbitray::kTriangle, 100.0);
    // With v = 512, the rise covers indexes 0 to 511.
    EXPECT_EQ(rise[511], 511 * 2047 / 512);
    // (512 - 1024) * 2048 / 512 = -2048, overwriting the 2047 that the one-point fall set.
    EXPECT_EQ(rise[512], -2048);

    const Bank trap = generated(CArbitray::kTrapezoid, 25.0, 50.0); // rise 128, top 256, fall 128
    // r = nearest(25 * 512 / 100) = 128, t = 256 and b = 512 - 128 - 256 = 128. The top runs from
    // 128 to 383 and the fall from 384 to 512.
    EXPECT_EQ(trap[64], 64 * 2047 / 128);
    EXPECT_EQ(trap[128], 2047);
    EXPECT_EQ(trap[383], 2047);
    EXPECT_EQ(trap[448], 64 * 2047 / 128);
    EXPECT_EQ(trap[512], 0);
    EXPECT_EQ(trap[640], -2048);
    EXPECT_EQ(trap[895], -2048);
    // The last rise point: (1023 - 1024) * 2048 / 128 = -16.
    EXPECT_EQ(trap[1023], -2048 / 128);
}

TEST(ArbitrayShapes, CodesAreTheOffsetSampleInThreeUpperCaseDigits)
{
    // Each code is the sample plus 2048 in three upper-case hex digits: -2048 gives 000, 0 gives
    // 800, and 171 gives 2219, which is 8AB.
    EXPECT_EQ(CArbitray::hexCode(-2048), "#H000");
    EXPECT_EQ(CArbitray::hexCode(0), "#H800");
    EXPECT_EQ(CArbitray::hexCode(2047), "#HFFF");
    EXPECT_EQ(CArbitray::hexCode(-1), "#H7FF");
    EXPECT_EQ(CArbitray::hexCode(171), "#H8AB");

    CArbitray a;
    a.kind = CArbitray::kSquare;
    a.d1 = 50.0;
    a.Generate();
    a.FormatHex();
    EXPECT_EQ(a.samples.first(), "#HFFF");
    EXPECT_EQ(a.samples.last(), "#H000");
    // A second FormatHex must leave the codes as they are, not convert them again.
    a.FormatHex(); // codes stay codes
    EXPECT_EQ(a.samples.first(), "#HFFF");

    // A peak clip is made by the instrument: its samples are not turned.
    CArbitray clip;
    clip.kind = CArbitray::kPeakClip;
    // Samples set by hand; Generate returns the peak-clip kind without replacing them.
    clip.samples = QStringList(1024, QStringLiteral("5"));
    EXPECT_EQ(clip.Generate(), CArbitray::kPeakClip);
    clip.FormatHex();
    // FormatHex also leaves a peak clip's samples unchanged.
    EXPECT_EQ(clip.samples.first(), "5");
}

TEST(ArbitrayShapes, ParametersBeyondTheBankAreRefusedAndChangeNothing)
{
    struct Case {
        int kind;
        double d1, d2, crest;
        int text;
    };
    const double nan = std::nan("");
    // Square and triangle duties outside 0 to 100, or NaN, get text 3101. A trapezoid with a
    // negative value or a sum past 100 gets 3102. A crest of 0, 100 or NaN gets 3103, and the
    // kinds 5, 6 and -1 get 3100.
    const Case cases[] = {
        {CArbitray::kSquare, 100.1, 0, 1.41, 3101},
        {CArbitray::kSquare, -0.1, 0, 1.41, 3101},
        {CArbitray::kTriangle, 150, 0, 1.41, 3101},
        {CArbitray::kTriangle, nan, 0, 1.41, 3101},
        {CArbitray::kTrapezoid, 60, 50, 1.41, 3102},
        {CArbitray::kTrapezoid, -10, 50, 1.41, 3102},
        {CArbitray::kTrapezoid, 10, -5, 1.41, 3102},
        {CArbitray::kTrapezoid, 0, 100.2, 1.41, 3102},
        {CArbitray::kPeakClip, 50, 50, 0.0, 3103},
        {CArbitray::kPeakClip, 50, 50, 100.0, 3103},
        {CArbitray::kPeakClip, 50, 50, nan, 3103},
        {5, 50, 50, 1.41, 3100},
        {6, 50, 50, 1.41, 3100},
        {-1, 50, 50, 1.41, 3100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.d1 << " " << c.d2 << " " << c.crest);
        CArbitray a;
        a.kind = c.kind;
        a.d1 = c.d1;
        a.d2 = c.d2;
        a.crest = c.crest;
        // Known samples, so the check below can see that a refused Generate leaves them untouched.
        a.samples = QStringList(1024, QStringLiteral("7"));
        EXPECT_EQ(a.parameterProblem(), str(c.text));
        EXPECT_EQ(a.Generate(), -1);
        EXPECT_EQ(a.samples, QStringList(1024, QStringLiteral("7")));
    }
    CArbitray edited;
    edited.kind = CArbitray::kEdited;
    edited.samples = QStringList(1000, QStringLiteral("0"));
    // Only 1000 of the 1024 edited samples are given, so the text is led by 1001, the number of
    // the first missing sample.
    EXPECT_EQ(edited.parameterProblem(), "1001" + str(316));
}

class ArbitrayFile : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Writes the lines through text::writeLines, whereas write stores the bytes exactly as given.
    QString writeLines(const QString& name, const QStringList& lines)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(text::writeLines(path, lines).ok);
        return path;
    }
    // Builds an edited file: a header, then count sample lines of (n * 37) % 4096 - 2048, so the
    // values vary across -2048..2047 (n = 1 gives -2011). Line badLine is replaced by bad.
    static QStringList edited(int count, int badLine = 0, const QString& bad = QString())
    {
        QStringList lines{QStringLiteral("4\tEdited")};
        for (int n = 1; n <= count; ++n) {
            lines << (n == badLine ? bad : num::sprintf("%d", (n * 37) % 4096 - 2048));
        }
        return lines;
    }

    QTemporaryDir m_dir;
    test::RecordingNotifier notifier;
};

TEST_F(ArbitrayFile, ReadsEachKindFromTabsOrCommas)
{
    struct Case {
        QByteArray line1;
        int kind;
        double d1, d2, d3, crest;
    };
    // d2 is 100 - d1 for square and triangle, and d3 is 100 - d1 - d2 for a trapezoid. A peak clip
    // reads its crest from field 2 and gets 50 / 50. When no crest is given it is 1.41, and spaces
    // around fields are dropped.
    const Case cases[] = {
        {"0\t30.5\tSquare", 0, 30.5, 69.5, 0.0, 1.41},
        {"1,20,Triangle", 1, 20.0, 80.0, 0.0, 1.41},
        {"2\t10\t30\tTrapezoid", 2, 10.0, 30.0, 60.0, 1.41},
        {"2,,10,,30,", 2, 10.0, 30.0, 60.0, 1.41}, // doubled separators count as one
        {"3,1.25,Clip", 3, 50.0, 50.0, 0.0, 1.25},
        {"  1\t 40 ", 1, 40.0, 60.0, 0.0, 1.41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line1.toStdString());
        CArbitray a;
        a.path = write(QStringLiteral("w.arb"), c.line1 + "\r\n");
        ASSERT_TRUE(a.Load());
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_DOUBLE_EQ(a.d1, c.d1);
        EXPECT_DOUBLE_EQ(a.d2, c.d2);
        EXPECT_DOUBLE_EQ(a.d3, c.d3);
        EXPECT_DOUBLE_EQ(a.crest, c.crest);
    }
    // No notifier message, since every load succeeded.
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(ArbitrayFile, ReadsAnEditedBankAndItsNameInCp932AndAnyLineLength)
{
    QStringList lines = edited(1024);
    // A 3000-character name, checking that a long first line does not disturb the samples that
    // follow it.
    lines[0] = QStringLiteral("4\t") + QString(3000, QChar(u'波'));
    // Lines after the 1024th sample are not read, so 9999, outside -2048..2047, does not make the
    // load fail.
    lines << QStringLiteral("9999") << QStringLiteral("not read");
    CArbitray a;
    a.path = writeLines(QStringLiteral("e.arb"), lines);
    ASSERT_TRUE(a.Load());
    ASSERT_EQ(a.samples.size(), 1024);
    EXPECT_EQ(a.samples.first(), lines[1]);
    EXPECT_EQ(a.samples.last(), lines[1024]);
    EXPECT_EQ(a.Generate(), CArbitray::kEdited);
    a.FormatHex();
    // FormatHex turns the loaded text into the same code that hexCode gives for its value.
    EXPECT_EQ(a.samples.first(), CArbitray::hexCode(num::toInt(lines[1])));

    // UTF-8 with LF line ends reads the same.
    CArbitray u;
    // The same lines stored as UTF-8 bytes with LF endings.
    u.path = write(QStringLiteral("u.arb"), lines.join(u'\n').toUtf8());
    ASSERT_TRUE(u.Load());
    EXPECT_EQ(u.samples.size(), 1024);
}

TEST_F(ArbitrayFile, RefusedFilesNameTheirFaultAndKeepWhatWasThere)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    const QString lastLine = edited(1024).join(QStringLiteral("\r\n"));
    const Case cases[] = {
        {"empty", QByteArray(), str(342)},
        {"blank first line", "\r\n1,50\r\n", "1" + str(306)},
        {"duty missing", "1\r\n", "1" + str(307)},
        {"top missing", "2\t10\r\n", "1" + str(308)},
        {"rise missing", "2\r\n", "1" + str(307)},
        {"crest missing", "3,\r\n", "1" + str(307)},
        {"kind 5", "5\t1\t100\t0\r\n", str(3100)},
        {"kind 6", "6\tShape\r\n", str(3100)},
        {"kind 9", "9\r\n", str(3100)},
        {"negative kind", "-1\t50\r\n", str(3100)},
        {"square above 100", "0\t100.5\r\n", str(3101)},
        {"triangle above 100", "1\t101\r\n", str(3101)},
        {"trapezoid above 100", "2\t60\t41\r\n", str(3102)},
        {"crest zero", "3\t0\r\n", str(3103)},
        {"1000th sample 2048", edited(1024, 1000, QStringLiteral("2048")).join(QStringLiteral("\r\n")).toUtf8(),
         "1000" + str(316)},
        {"first sample -2049", edited(1024, 1, QStringLiteral("-2049")).join(QStringLiteral("\r\n")).toUtf8(),
         "1" + str(316)},
        {"500 samples", edited(500).join(QStringLiteral("\r\n")).toUtf8(), "501" + str(316)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArbitray a;
        a.kind = CArbitray::kTriangle;
        a.d1 = 20.0;
        // Known state before each load, checked after the refused load to show that nothing was
        // changed.
        a.samples = QStringList(1024, QStringLiteral("#H123"));
        a.path = write(QStringLiteral("bad.arb"), c.bytes);
        QString message;
        // Passing a place for the message makes Load return the text instead of showing it.
        EXPECT_FALSE(a.Load(&message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(a.kind, CArbitray::kTriangle);
        EXPECT_EQ(a.d1, 20.0);
        EXPECT_EQ(a.samples, QStringList(1024, QStringLiteral("#H123")));
    }
    EXPECT_TRUE(notifier.texts().isEmpty()) << "a caller that takes the message is shown nothing";

    // Without a place for the message it is shown.
    CArbitray missing;
    missing.path = m_dir.filePath(QStringLiteral("none.arb"));
    EXPECT_FALSE(missing.Load());
    // Without that place, the missing file's text goes to the notifier.
    EXPECT_EQ(notifier.texts(), QStringList{str(305)});
}

} // namespace
} // namespace ivra
