// The Zok driver's command lines and reply readers.
#include "instrument/zok/ZokCommands.h"

#include "instrument-exchange/SheetRows.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using namespace zokcmd;

// Runs checkProgram and then stepLines as the driver would, writing to program 2; when either
// refuses, its message goes to *error if given and the result is empty, so an empty list means
// refused. The power argument becomes the third field with one decimal: 123.44 is sent as 123.4.
QStringList lines(int mode, int unit, const StepTable& table, QString* error = nullptr, double power = 6180.0)
{
    MoxModeSettings m;
    m.Mode = mode;
    m.Unit = unit;
    TransferSettings t;
    t.WriteProgNo = 2;
    Program p;
    QStringList out;
    QString message;
    // stepLines runs only if checkProgram passed, and both fill the same message.
    if (!checkProgram(m, t, power, p, message) || !stepLines(stepsOf(table), p, out, message)) {
        if (error) {
            *error = message;
        }
        return {};
    }
    return out;
}

TEST(ZokStepLines, ModeDecidesWhichColumnIsVoltageAndWhichCurrent)
{
    const StepTable table = tableOf({{{1, "12.000"}, {2, "1.5000"}, {6, "13.200"}, {8, "2.500"}}});
    // Mode 0 sends column 1 first and column 8 second, mode 1 swaps them; column 6 and the time
    // keep their places.
    EXPECT_EQ(lines(0, 1, table, nullptr, 123.44), QStringList{"PROG:STEP1:INS 12.000,2.500,123.4,13.200,1.5000"});
    EXPECT_EQ(lines(1, 1, table), QStringList{"PROG:STEP1:INS 2.500,12.000,6180.0,13.200,1.5000"});
}

TEST(ZokStepLines, StepTimesInSeconds)
{
    struct Case {
        int unit;
        const char* cell;
        const char* sent;
    };
    // Unit 0 takes milliseconds and drops the part below one: 250.7 ms is 0.250 s; unit 1 sends
    // seconds as written, trailing zeros kept; unit 2 multiplies minutes by 60 (2.5 gives 150) and
    // unit 3 hours by 3600 (0.75 gives 2700).
    for (const Case& c :
         {Case{0, "1500", "1.500"}, Case{0, "250.7", "0.250"}, Case{1, "0.0500", "0.0500"}, Case{1, "2.5", "2.5"},
          Case{2, "2.5", "150"}, Case{2, "0.25", "15"}, Case{3, "0.75", "2700"}}) {
        SCOPED_TRACE(c.cell);
        const QStringList out = lines(0, c.unit, tableOf({{{1, "1"}, {2, c.cell}, {6, "2"}, {8, "1"}}}));
        ASSERT_EQ(out.size(), 1);
        // The time is the line's last field.
        EXPECT_TRUE(out[0].endsWith(QLatin1Char(',') + QLatin1String(c.sent))) << out[0].toStdString();
    }
}

TEST(ZokStepLines, RefusedBeforeAnythingIsSent)
{
    QString error;
    // A cell with a line break and more text after it is no number, so the program is refused and
    // no line is made.
    EXPECT_TRUE(lines(0, 1, tableOf({{{1, "1"}, {2, "1"}, {6, "2\nOUTP ON"}}}), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("ステップ1のOVPが正しくありません。"));
    EXPECT_TRUE(lines(1, 1, tableOf({{{1, "1"}, {2, "1"}, {8, "abc"}}}), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("ステップ1の電圧が正しくありません。"));
    // One hundred rows are one more than the 99 steps allowed.
    EXPECT_TRUE(lines(0, 1, repeated({{1, "1"}, {2, "1"}}, 100), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("99ステップまで有効です。"));
    EXPECT_TRUE(lines(0, 1, tableOf({{{1, "1"}, {2, "1000"}}}), &error).isEmpty()); // beyond the sheet's 999.99 s
    EXPECT_EQ(error, QStringLiteral("ステップ1の時間が正しくありません。"));
    EXPECT_TRUE(lines(2, 1, tableOf({{{1, "1"}, {2, "1"}}}), &error).isEmpty()); // no CP on a Zok
    EXPECT_EQ(error, QStringLiteral("転送の設定が正しくありません。"));
}

TEST(ZokCommands, RepeatWithoutEnd)
{
    // Counts of 9999 and above go as FOR; read back, 9.9E37 becomes 9999, while a smaller huge
    // value, zero, a fraction, text and an empty reply are refused.
    EXPECT_EQ(repeatCommand(9998), QStringLiteral("PROG:REP 9998"));
    EXPECT_EQ(repeatCommand(9999), QStringLiteral("PROG:REP FOR"));
    EXPECT_EQ(repeatCommand(10000), QStringLiteral("PROG:REP FOR"));
    int repeat = 0;
    ASSERT_TRUE(readRepeat(QStringLiteral("9.9E37"), repeat));
    EXPECT_EQ(repeat, 9999);
    ASSERT_TRUE(readRepeat(QStringLiteral("12"), repeat));
    EXPECT_EQ(repeat, 12);
    for (const char* bad : {"9.9E36", "0", "2.5", "FOR", ""}) {
        EXPECT_FALSE(readRepeat(QString::fromLatin1(bad), repeat)) << bad;
    }
}

TEST(ZokReadBack, StepRepliesBecomeCells)
{
    QStringList cells(20);
    double seconds = 0;
    // The reply's fields go to cells 8, 1, 4 and 6 in order, cells 3 and 7 are set to 0 and 1, and
    // the clock field gives seconds: 0:02:30.500 is 150.5.
    ASSERT_TRUE(readStep(QStringLiteral("2.5,12,6180.0,13.2,0:02:30.500"), 1, cells, seconds));
    // The fields as the supply wrote them.
    EXPECT_EQ((QStringList{cells[8], cells[1], cells[4], cells[6], cells[3], cells[7]}),
              (QStringList{"2.5", "12", "6180.0", "13.2", "0", "1"}));
    EXPECT_DOUBLE_EQ(seconds, 150.5);
    // Hours are not held below 24: 16:40:0 is 60000 s.
    const QList<std::pair<const char*, double>> times = {{"1:0:0", 3600}, {"0:0:0.05", 0.05}, {"16:40:0", 60000}};
    for (const auto& [text, s] : times) {
        ASSERT_TRUE(clockSeconds(QString::fromLatin1(text), seconds)) << text;
        EXPECT_DOUBLE_EQ(seconds, s);
    }
    // A clock needs exactly three numeric, non-negative fields.
    for (const char* bad : {"1:30", "1:2:3:4", "a:0:0", "0:-1:0", ""}) {
        EXPECT_FALSE(clockSeconds(QString::fromLatin1(bad), seconds)) << bad;
    }
    EXPECT_FALSE(readStep(QStringLiteral("1,2,3,0:0:1"), 0, cells, seconds));
}

TEST(ZokCommands, FoldBack)
{
    // Mode 0 sends NONE alone, mode 2 sends CV with its delay at two decimals, mode 4 sends
    // nothing; read back, NONE is 0 and CP is 3, and an empty or error reply is refused.
    EXPECT_EQ(foldbackCommands(0, 1.5), QStringList{"OUTP:PROT:FOLD NONE"});
    EXPECT_EQ(foldbackCommands(2, 1.5), (QStringList{"OUTP:PROT:FOLD CV", "OUTP:PROT:FOLD:DEL 1.50"}));
    EXPECT_TRUE(foldbackCommands(4, 1.5).isEmpty());
    int mode = -1;
    ASSERT_TRUE(readFoldback(QStringLiteral("NONE"), mode));
    EXPECT_EQ(mode, 0);
    ASSERT_TRUE(readFoldback(QStringLiteral("CP"), mode));
    EXPECT_EQ(mode, 3);
    EXPECT_FALSE(readFoldback(QStringLiteral(""), mode));
    EXPECT_FALSE(readFoldback(QStringLiteral("-113,\"Undefined header\""), mode));
    EXPECT_EQ(protectionCommands(60, 20.5, 1200),
              (QStringList{":VOLT:PROT 60.00", ":CURR:PROT 20.50", ":POW:PROT 1200.00"}));
}

} // namespace
} // namespace ivra::test
