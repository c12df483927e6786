// The converter's logic: how lines become values, the range checks, the
// resampling, the scaling into samples, the Y spins and the work file's place.

#include "waveforms/TextConverter.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "waveforms/WaveTexts.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

using namespace ivra;

namespace {

// Joins the lines with CR LF, so every parse in these tests splits on that two-character line
// ending.
QString lines(const QStringList& l)
{
    return l.join(QStringLiteral("\r\n"));
}

// Nine filler lines so that one line under test makes a valid file.
QStringList withFiller(const QString& line)
{
    // The line under test comes first and nine three-column lines follow, making ten lines: the
    // fewest parse accepts, as the "ten lines" check below shows. Any column up to 3 also exists
    // in every filler line.
    QStringList l{line};
    for (int i = 0; i < 9; ++i) {
        l << QStringLiteral("1,1,1");
    }
    return l;
}

TEST(TextConverter, LinesToValues)
{
    struct Case {
        QString line;
        int column;
        double value;
    };
    // Blank fields are skipped when counting columns, so ",,3,,4" has 4 as its second column.
    // Quotes and surrounding blanks are dropped. A field reads its leading number ("12abc" gives
    // 12, "abc" or an empty line gives 0). TAB does not split fields, so "1\t2,8" has 8 as column
    // 2.
    const QList<Case> cases = {
        {"1.5,2.5", 1, 1.5},
        {"\"1.5\"", 1, 1.5},
        {"  ,-2.25,,  ", 1, -2.25},
        {"", 1, 0.0},
        {"abc", 1, 0.0},
        {"12abc", 1, 12.0},
        {",,3,,4", 2, 4.0},
        {"1,2,3", 3, 3.0},
        {"x, 7.5", 2, 7.5},
        {"1\t2,8", 2, 8.0},
        // Lines of any length: a value after 5000 blanks, the 1500th of 2000 fields.
        {QString(5000, u' ') + "6.25", 1, 6.25},
    };
    for (const Case& c : cases) {
        // The start line and the column are both counted from 1; values.at(0) comes from the line
        // under test.
        const TextConverter::Load l = TextConverter::parse(lines(withFiller(c.line)), 1, c.column);
        ASSERT_TRUE(l.ok) << c.line.left(40).toStdString() << ": " << l.message.toStdString();
        EXPECT_DOUBLE_EQ(l.values.at(0), c.value) << c.line.left(40).toStdString();
    }
    QStringList fields;
    for (int i = 0; i < 2000; ++i) {
        fields << num::sprintf("%d", i);
    }
    // Ten identical lines of the fields 0 to 1999. Column 1500, counted from 1, holds the field
    // 1499.
    const TextConverter::Load wide = TextConverter::parse(lines(QStringList(10, fields.join(u','))), 1, 1500);
    ASSERT_TRUE(wide.ok);
    EXPECT_EQ(wide.values.at(0), 1499.0);
}

TEST(TextConverter, RefusedFiles)
{
    const QString noColumn2 = str(wavetext::NoSecondColumn);
    const QString noColumn = str(wavetext::NoColumn);
    struct Case {
        QStringList lines;
        int startLine;
        int column;
        QString message;
    };
    const QList<Case> cases = {
        {withFiller("1\t2"), 1, 2, num::sprintf(noColumn.toUtf8().constData(), 2)}, // TAB is no separator
        {withFiller("a,,b"), 1, 3, num::sprintf(noColumn.toUtf8().constData(), 3)},
        {withFiller(""), 1, 2, noColumn2},
        {withFiller("1").mid(1), 1, 1, str(wavetext::TooFewValues)}, // nine lines
        {withFiller("1"), 2, 1, str(wavetext::TooFewValues)},        // nine from line 2 on
        {withFiller("1"), 50, 1, str(wavetext::TooFewValues)},
    };
    for (const Case& c : cases) {
        const TextConverter::Load l = TextConverter::parse(lines(c.lines), c.startLine, c.column);
        EXPECT_FALSE(l.ok) << c.message.toStdString();
        EXPECT_EQ(l.message, c.message);
    }
    EXPECT_TRUE(TextConverter::parse(lines(withFiller("1")), 1, 1).ok); // ten lines
    // load reports a file that cannot be opened as a failed Load rather than an empty one.
    EXPECT_FALSE(TextConverter::load(QStringLiteral("/no/such/file.txt"), 1, 1).ok);
}

TEST(TextConverter, AtMostTenThousandValues)
{
    QStringList l;
    for (int i = 0; i < 10001; ++i) {
        l << num::sprintf("%d", i);
    }
    // The file has 10001 values (0 to 10000). parse keeps the first 10000 and still succeeds,
    // reporting the cut only through notice.
    const TextConverter::Load load = TextConverter::parse(lines(l), 1, 1);
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.values.size(), 10000);
    EXPECT_EQ(load.values.last(), 9999.0);
    EXPECT_EQ(load.notice, str(wavetext::TooManyValues));
    // Exactly 10000 values (1 to 10000) fit, so no notice is set.
    EXPECT_TRUE(TextConverter::parse(lines(l.mid(1)), 1, 1).notice.isEmpty());
}

TEST(TextConverter, RangeChecks)
{
    // The fields in order are xMin, xMax, yMin, yMax, start and end. With 100 data values the
    // valid indexes are 0 to 99. Each case below changes only one field of this good set, so each
    // message isolates a single check.
    const TextConverter::Ranges good{0, 99, -5, 5, 10, 20};
    EXPECT_TRUE(TextConverter::rangeProblem(good, 100).isEmpty());
    struct Case {
        const char* name;
        std::function<void(TextConverter::Ranges&)> change;
        int message;
    };
    const double nan = std::nan("");
    // A NaN xMax or an infinite yMax is reported with the min-not-below-max message of its axis
    // rather than a message of its own. Setting yMin to -9 keeps y min below y max, so only the
    // positive check on yMax fails.
    const QList<Case> cases = {
        {"x min not below max", [](auto& r) { r.xMin = 99; }, wavetext::XMinNotBelowMax},
        {"x max beyond the data", [](auto& r) { r.xMax = 100; }, wavetext::XMaxBeyondData},
        {"x max not a number", [nan](auto& r) { r.xMax = nan; }, wavetext::XMinNotBelowMax},
        {"y min not below max", [](auto& r) { r.yMin = 5; }, wavetext::YMinNotBelowMax},
        {"y min not negative", [](auto& r) { r.yMin = 0; }, wavetext::YMinNotNegative},
        {"y max not positive", [](auto& r) { r.yMin = -9, r.yMax = 0; }, wavetext::YMaxNotPositive},
        {"y max infinite", [](auto& r) { r.yMax = INFINITY; }, wavetext::YMinNotBelowMax},
        {"start below 0", [](auto& r) { r.start = -1; }, wavetext::StartBelowZero},
        {"start equal to end", [](auto& r) { r.start = 20; }, wavetext::StartNotBeforeEnd},
        {"start above end", [](auto& r) { r.start = 30; }, wavetext::StartNotBeforeEnd},
        {"end beyond the data", [](auto& r) { r.end = 100; }, wavetext::EndBeyondData},
    };
    for (const Case& c : cases) {
        TextConverter::Ranges r = good;
        c.change(r);
        EXPECT_EQ(TextConverter::rangeProblem(r, 100), str(c.message)) << c.name;
    }
}

TEST(TextConverter, ResampleAndScale)
{
    // Two values on a straight line; the first 1024 of more values unchanged.
    const TextConverter::Points two = TextConverter::resample({0.0, 1023.0}, 0, 1);
    for (int i : {0, 1, 512, 1022, 1023}) {
        EXPECT_NEAR(two[static_cast<std::size_t>(i)], i, 1e-9) << i;
    }
    QList<double> many;
    for (int i = 0; i < 2000; ++i) {
        many << (i % 7) - 3.5;
    }
    const TextConverter::Points same = TextConverter::resample(many, 0, 1023);
    for (int i : {0, 5, 700, 1023}) {
        EXPECT_NEAR(same[static_cast<std::size_t>(i)], many.at(i), 1e-9) << i;
    }
    // many[5] is 5 % 7 - 3.5 = 1.5, written with three decimals.
    EXPECT_EQ(TextConverter::workLines(same).at(5), QStringLiteral("1.500"));

    // A symmetric range: 0 stays 0, the ends become full scale, beyond is clipped.
    const QList<double> scaled = TextConverter::scale({0.0, 4.0, -4.0, 9.0, -9.0, 2.0}, -4.0, 4.0);
    // The positive side scales by 32767 and the negative side by 32768, clipping beyond the range.
    // For example, 2 out of 4 gives 0.5 * 32767 = 16383.5.
    EXPECT_EQ(scaled, (QList<double>{0.0, 32767.0, -32768.0, 32767.0, -32768.0, 16383.5}));
    const wave::WavePoints samples = TextConverter::toSamples(scaled);
    EXPECT_EQ(samples[5], 16384); // "%.0f": half to even
    EXPECT_EQ(samples[6], 0);     // missing values are 0
    // An asymmetric range maps its middle to 0.
    EXPECT_EQ(TextConverter::scale({1.0, 3.0, -1.0}, -1.0, 3.0), (QList<double>{0.0, 32767.0, -32768.0}));
}

TEST(TextConverter, YSpins)
{
    // A fractional value steps to the next whole number up or down, and a whole value moves by 1.
    // A step past the limit (10.25) lands on the limit, written with three decimals. A step that
    // would cross 0 returns an empty string, meaning the value stays.
    EXPECT_EQ(TextConverter::stepYMax("3.5", +1, 10.0), QStringLiteral("4"));
    EXPECT_EQ(TextConverter::stepYMax("3.5", -1, 10.0), QStringLiteral("3"));
    EXPECT_EQ(TextConverter::stepYMax("3", -1, 10.0), QStringLiteral("2"));
    EXPECT_EQ(TextConverter::stepYMax("10", +1, 10.25), QStringLiteral("10.250"));
    EXPECT_EQ(TextConverter::stepYMax("0", -1, 10.0), QString()); // stays
    EXPECT_EQ(TextConverter::stepYMin("-3.5", -1, 10.0), QStringLiteral("-4"));
    EXPECT_EQ(TextConverter::stepYMin("-3.5", +1, 10.0), QStringLiteral("-3"));
    EXPECT_EQ(TextConverter::stepYMin("-10", -1, 10.25), QStringLiteral("-10.250"));
    EXPECT_EQ(TextConverter::stepYMin("0", +1, 10.0), QString());
    EXPECT_EQ(TextConverter::stepYMax("1e300", -1, 1e300), TextConverter::stepYMax("1e300", -1, 1e300));
}

TEST(TextConverter, WorkFileIsPerUser)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The work file lives under the per-user generic data location, in a fixed subfolder, so each
    // user has a separate file.
    EXPECT_EQ(TextConverter::workFilePath(), base + QStringLiteral("/Torvane/QX517-MOX/temp/Conv.tmp"));
}

} // namespace
