/*
 * Tests the Narla command helpers in two groups. The first builds "SEDIT" step lines from a step
 * table for each mode and line form, splits interval cells into hour, minute and second fields by
 * unit, and refuses bad cells and first-step sweeps. The second parses the instrument's replies: a
 * step read back, the time unit chosen for read-back times, and the zero, reading and sample
 * forms. Step-line tests go through lines(), which compares whole wire lines rather than single
 * fields, and through withWaves(), which supplies the wave table that maps a wave name to its
 * number.
 */
#include "instrument/narla/NarlaCommands.h"

#include "instrument-exchange/QStringPrint.h"
#include "instrument-narla/NarlaRows.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using namespace narlacmd;

// Runs buildSteps over the sheet's steps, then numbers each result from 0 through stepLine. If
// building fails it returns an empty list and, when error is given, passes on buildSteps' message,
// so a test can check both that nothing was built and why.
QStringList lines(const StepTable& sheet, const LineSettings& s, QString* error = nullptr)
{
    QList<QStringList> steps;
    QString e;
    if (!buildSteps(stepsOf(sheet), s, steps, e)) {
        if (error) {
            *error = e;
        }
        return {};
    }
    QStringList out;
    for (int i = 0; i < steps.size(); ++i) {
        out << stepLine(i, steps[i]);
    }
    return out;
}

LineSettings withWaves(int mode)
{
    LineSettings s;
    s.mode = mode;
    // The first wave name comes from the string table (entry 400), so the test needs no copy of
    // that text.
    s.waveNames = {str(400), "Saw", QStringLiteral("Clip")};
    s.waveKinds = {3, 0, 4};
    s.waveTypes = {0, 1, 1, 1, 1}; // wave type 0 (square) values are peaks
    return s;
}

// Row 1 shows how the forms differ: its 141.421 goes out as 100.00 in the AC form but stays
// 141.421 in the runner and Narl forms. Its wave index of 4 appears only in the runner's copy.
TEST(NarlaStepLines, FieldsByModeAndForm)
{
    StepTable sheet;
    sheet = tableOf({acStep("100.000", "0.5000", "50.000", "正弦波"),
                     acStep("141.421", "2.0000", "60.000", "Saw", "1", "1"),
                     acStep("10.000", "1.0000", "55.000", "Unknown")});
    // RampStart supplies the DC part in AC+DC mode, so row 0's 5.000 becomes the eleventh field of
    // its line.
    sheet.setCell(0, col::RampStart, QStringLiteral("5.000"));
    sheet.setCell(1, col::RampStart, QStringLiteral("6.000"));
    sheet.setCell(1, col::WaveIndex, QStringLiteral("4"));

    // AC: peak values of wave type 0 divided by the factor; waves numbered by
    // the table, an unknown name 0 (and treated as a sine).
    EXPECT_EQ(lines(sheet, withWaves(0)), (QStringList{"SEDIT 0,0,50.000,0,100.000,0,0,0.5000,0,0,0,0,0,1",
                                                       "SEDIT 1,1,60.000,1,100.00,0,0,2.0000,1,0,0,0,0,1",
                                                       "SEDIT 2,0,55.000,0,10.000,0,0,1.0000,0,0,0,0,0,1"}));
    // AC+DC: the DC part from column 8.
    EXPECT_EQ(lines(sheet, withWaves(2)).first(),
              QStringLiteral("SEDIT 0,0,50.000,0,100.000,0,0,0.5000,0,0,5.000,0,0,1"));
    // DC: fields 0 to 3 are 0 and the frame's frequency, the value in field 9.
    LineSettings dc = withWaves(1);
    // In DC the frequency field is taken from these settings (60 becomes "60.00"), and the step's
    // 100.000 moves to the DC field.
    dc.freq = 60;
    EXPECT_EQ(lines(sheet, dc).first(), QStringLiteral("SEDIT 0,0,60.00,0,0,0,0,0.5000,0,0,100.000,0,0,1"));
    // A continuous run's copy: values and bank numbers as stored.
    LineSettings runner = withWaves(0);
    runner.form = LineForm::Runner;
    EXPECT_EQ(lines(sheet, runner)[1], QStringLiteral("SEDIT 1,1,60.000,1,141.421,0,0,2.0000,4,0,0,0,0,1"));
    // The Narl: no peak factor, wave 0; any mode but AC is DC.
    LineSettings narl;
    narl.form = LineForm::Narl;
    EXPECT_EQ(lines(sheet, narl)[1], QStringLiteral("SEDIT 1,1,60.000,1,141.421,0,0,2.0000,0,0,0,0,0,1"));
    // The Narl treats mode 2 as DC: the frequency field is 50.00 from the settings, not the step's
    // 60.000.
    narl.mode = 2;
    EXPECT_EQ(lines(sheet, narl)[1], QStringLiteral("SEDIT 1,0,50.00,0,0,0,0,2.0000,0,0,141.421,0,0,1"));
}

// Each case gives a cell, a unit and a form, and the fields expected. Unit 0 cells are thousandths
// of a second (250.0 gives 0.250 s). Unit 2 is minutes: 2.3 gives 2 min 18 s, and so does 2.35.
// Unit 3 is hours: 1.5 gives 1 h 30 min. For 90 minutes the Narla form keeps 90 in the minutes
// field, while the Narl form carries it to 1 h 30 min.
TEST(NarlaStepLines, TimeFieldsByUnit)
{
    struct Case {
        const char* cell;
        int unit;
        LineForm form;
        const char* hours;
        const char* minutes;
        const char* seconds;
    };
    for (const Case& c : {
             Case{"250.0", 0, LineForm::Narla, "0", "0", "0.250"},
             Case{"0.5", 1, LineForm::Narla, "0", "0", "0.5"},
             Case{"1e1", 1, LineForm::Narla, "0", "0", "10.0000"},
             Case{"2.3", 2, LineForm::Narla, "0", "2", "18"},
             Case{"2.35", 2, LineForm::Narla, "0", "2", "18"},
             Case{"90.0", 2, LineForm::Narla, "0", "90", "0"},
             Case{"90.0", 2, LineForm::Narl, "1", "30", "0"},
             Case{"1.5", 3, LineForm::Narla, "1", "30", "0"},
             Case{"1.5", 3, LineForm::Narl, "1", "30", "0"},
         }) {
        SCOPED_TRACE(testing::Message() << c.cell << " unit " << c.unit);
        TimeFields f;
        ASSERT_TRUE(timeFields(QString::fromLatin1(c.cell), c.unit, c.form, f));
        EXPECT_EQ(f.hours, QString::fromLatin1(c.hours));
        EXPECT_EQ(f.minutes, QString::fromLatin1(c.minutes));
        EXPECT_EQ(f.seconds, QString::fromLatin1(c.seconds));
    }
    TimeFields f;
    // Refused: a negative value, text, a comma decimal, infinity, a value too large to hold, and
    // (next) unit 4, which lies outside units 0 to 3.
    for (const char* bad : {"-1", "abc", "1,5", "inf", "1e99"}) {
        EXPECT_FALSE(timeFields(QString::fromLatin1(bad), 1, LineForm::Narla, f)) << bad;
    }
    EXPECT_FALSE(timeFields(QStringLiteral("1"), 4, LineForm::Narla, f));
}

// Each case spoils one cell of the second row only. The message names the step from 1 ("ステップ2")
// and the cell's column, and nothing is built even though the first row is valid.
TEST(NarlaStepLines, ABadCellIsNamedAndNothingIsBuilt)
{
    struct Case {
        int column;
        const char* text;
        const char* named;
    };
    for (const Case& c : {
             Case{col::Value, "12;SEQRUN", "AC電圧"},
             Case{col::Transition, "2", "遷移"},
             Case{col::Sweep, "yes", "周波数遷移"},
             Case{col::Frequency, "50Hz", "周波数"},
             Case{col::Interval, "-0.5", "時間"},
             Case{col::Output, "on", "出力"},
         }) {
        StepTable sheet;
        sheet =
            tableOf({acStep("100.000", "1.0000", "50.000", "正弦波"), acStep("100.000", "1.0000", "50.000", "正弦波")});
        sheet.setCell(1, c.column, QString::fromLatin1(c.text));
        QString error;
        EXPECT_TRUE(lines(sheet, withWaves(0), &error).isEmpty());
        EXPECT_EQ(error,
                  QStringLiteral("ステップ2の") + QString::fromUtf8(c.named) + QStringLiteral("が正しくありません。"));
    }
}

// A frequency sweep on the first step returns 246 in mode 0. In mode 1 the same step returns 0,
// and only a first-step transition returns 247. Returning 0 means the program is accepted.
TEST(NarlaStepLines, FirstStepSweepsAreRefused)
{
    StepTable sheet = tableOf({acStep("1.000", "1.0000", "50.000", "正弦波", "0", "1")});
    EXPECT_EQ(firstStepRefusal(stepsOf(sheet), 0), 246);
    EXPECT_EQ(firstStepRefusal(stepsOf(sheet), 1), 0); // no frequency sweep outside AC
    sheet.setCell(0, col::Transition, QStringLiteral("1"));
    EXPECT_EQ(firstStepRefusal(stepsOf(sheet), 1), 247);
    // Later steps may sweep.
    sheet = tableOf({acStep("1.000", "1.0000", "50.000"), acStep("1.000", "1.0000", "50.000", "正弦波", "1", "1")});
    EXPECT_EQ(firstStepRefusal(stepsOf(sheet), 0), 0);
}

TEST(NarlaReplies, StepReadBack)
{
    ReadStep s;
    // Spaces around a field (" 60.000 ") are accepted. totalSeconds adds 1 h, 30 min and 2.5 s:
    // 3600 + 1800 + 2.5 = 5402.5.
    ASSERT_TRUE(parseStepReply(QStringLiteral("1, 60.000 ,0,100.00,1,30,2.5,3,0,5.000,0,1,0"), false, s));
    EXPECT_EQ(s.frequencyTransition, QStringLiteral("1"));
    EXPECT_EQ(s.frequency, QStringLiteral("60.000"));
    EXPECT_EQ(s.acValue, QStringLiteral("100.00"));
    EXPECT_DOUBLE_EQ(s.totalSeconds(), 5402.5);
    EXPECT_EQ(s.dcValue, QStringLiteral("5.000"));
    EXPECT_EQ(s.trigger, QStringLiteral("1"));
    EXPECT_EQ(s.output, QStringLiteral("0"));
    // The Narl's reply begins with the step number.
    ASSERT_TRUE(parseStepReply(QStringLiteral("7,0,50.0,0,10.0,0,0,1.0,0,0,0,0,0,1"), true, s));
    EXPECT_EQ(s.acValue, QStringLiteral("10.0"));
    for (const char* bad : {"0,50.0,0,10.0,0,0,1.0,0,0,0,0,0",         // twelve fields
                            "0,50.0,0,10.0,0,0,1.0,0,0,0,0,0,1,1",     // the last field runs on
                            "0,50.0,0,10.0,x,0,1.0,0,0,0,0,0,1",       // hours
                            "0,fifty,0,10.0,0,0,1.0,0,0,0,0,0,1",      // frequency
                            "0,50.0,0,10.0,0,0,-1,0,0,0,0,0,1", ""}) { // negative seconds, nothing
        EXPECT_FALSE(parseStepReply(QString::fromLatin1(bad), false, s)) << bad;
    }
}

// ConvertReadTimes picks one unit for all times and rewrites each Interval cell in it. For
// example, 1000 s gives unit 2 and 1000/60 = 16.7, and 59995 s gives unit 3 and 59995/3600 = 16.7.
// With 0.05 s present, 2000 s becomes 0.6 h under unit 3 but 2000000 under unit 0.
TEST(NarlaReplies, ReadBackUnit)
{
    struct Case {
        QList<double> seconds;
        int unit;
        const char* first; // the first step's cell
    };
    for (const Case& c : {
             Case{{0.5, 1.2, 12.5}, 1, "0.500"},
             Case{{1000}, 2, "16.7"},
             Case{{59995}, 3, "16.7"},
             Case{{2000, 59995, 0.05}, 3, "0.6"},
             Case{{0.05}, 0, "50"},
             Case{{1.234}, 0, "1234"},
             Case{{2000, 0.05}, 0, "2000000"},
             Case{{999.9}, 1, "999.900"},
         }) {
        ProgramReadBack read;
        for (const double t : c.seconds) {
            read.times << num::fixed(t, 3);
            // Each time gets one empty row of col::Count cells, so there is an Interval cell to
            // fill.
            read.rows << QStringList(col::Count);
        }
        ConvertReadTimes(read, kReadTimes);
        EXPECT_EQ(read.mode.Unit, c.unit) << c.seconds.first() << " ... " << c.seconds.size();
        EXPECT_EQ(read.rows[0][col::Interval], QString::fromLatin1(c.first));
    }
}

TEST(NarlaReplies, Forms)
{
    // isZero accepts one to three zeros, and nothing else: no padding and no fourth digit.
    for (const char* zero : {"000", "00", "0"}) {
        EXPECT_TRUE(isZero(QString::fromLatin1(zero)));
    }
    for (const char* other : {"0000", "0 ", " 0", "001", ""}) {
        EXPECT_FALSE(isZero(QString::fromLatin1(other))) << other;
    }
    // A phase without a value is an empty field.
    for (const char* good : {"1.25", "1.25,1.30,1.20", "1.1,,1.3", "1.25,", ",20,30,60"}) {
        EXPECT_TRUE(isReading(QString::fromLatin1(good))) << good;
    }
    for (const char* bad : {"", ",", ",,", "OK", "1.2.3", "nan", "1.1,,x"}) {
        EXPECT_FALSE(isReading(QString::fromLatin1(bad))) << bad;
    }
    // A sample is "#H" followed by exactly three uppercase hex digits, with nothing after them.
    EXPECT_TRUE(isSample(QStringLiteral("#H000")));
    EXPECT_TRUE(isSample(QStringLiteral("#HFFF")));
    for (const char* bad : {"#Hfff", "#H0000", "#H80", "800", "#H800;SEQRUN"}) {
        EXPECT_FALSE(isSample(QString::fromLatin1(bad))) << bad;
    }
}

} // namespace
} // namespace ivra::test
