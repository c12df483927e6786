// The Rin driver's step lines and status readers.
#include "instrument/rin/RinCommands.h"

#include "instrument-exchange/SheetRows.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using namespace rincmd;

TEST(RinStepLines, ValueLimitAndOutputOfTheRow)
{
    ConfigSettings config;
    config.mode.Unit = 1;
    config.protection.LimitCurr = 1.5;
    config.protection.LimitVolt = 24;
    // Row 4 carries an injected command and must be refused. Row 3 has no column 6.
    const StepTable table = tableOf({{{1, "5.000"}, {2, "2.0000"}, {3, "0"}, {6, "1"}},
                                     {{1, "6.000"}, {2, "0.5000"}, {3, "1"}, {6, "0"}},
                                     {{1, "7.000"}, {2, "2.0000"}, {3, "1"}},
                                     {{1, "8;OUTP 1"}, {2, "1"}, {3, "0"}}});
    struct Case {
        int row;
        int mode;
        const char* value;
        const char* limit;
        const char* output;
    };
    // Mode 0 sends the value as VOLT with the current limit as CURR to two decimals, and mode 1
    // swaps them. A row without column 6, like row 3, gives OUTP 1.
    for (const Case& c : {Case{0, 0, "VOLT 5.000", "CURR 1.50", "OUTP 1"},
                          Case{1, 0, "VOLT 6.000", "CURR 1.50", "OUTP 0"}, // a half-second ramp starts at its value
                          Case{2, 1, "CURR 0", "VOLT 24.00", "OUTP 1"}}) { // another ramp starts at 0
        SCOPED_TRACE(c.row);
        config.mode.Mode = c.mode;
        StepLines lines;
        QString error;
        ASSERT_TRUE(stepLines(stepsOf(table), c.row, config, lines, error)) << error.toStdString();
        EXPECT_EQ(
            (QStringList{lines.value, lines.limit, lines.output}),
            (QStringList{QString::fromLatin1(c.value), QString::fromLatin1(c.limit), QString::fromLatin1(c.output)}));
    }
    StepLines lines;
    QString error;
    // Rows count from 1 in the message, so row index 3 is reported as step 4.
    EXPECT_FALSE(stepLines(stepsOf(table), 3, config, lines, error));
    EXPECT_EQ(error, QStringLiteral("ステップ4の電流が正しくありません。"));
    EXPECT_FALSE(stepLines(stepsOf(table), 4, config, lines, error)); // no such row
}

TEST(RinStatus, AlarmCodeAndOutputMode)
{
    // Words 0, 0x04 and 0x400 all give code 2. 0x02 outranks 0x10 (0x12 gives 3), and 0x10
    // outranks 0x01 (0x11 gives 4).
    const std::map<int, int> codes = {{0, 2},    {0x04, 2}, {0x400, 2}, {0x02, 3}, {0x12, 3},
                                      {0x10, 4}, {0x11, 4}, {0x01, 5},  {0x40, 9}, {0x200, 9}};
    for (const auto& [word, code] : codes) {
        EXPECT_EQ(alarmCode(word), code) << word;
    }
    int mode = 7;
    // A word without 0x100 or 0x400 leaves mode as it was, so the 7 survives. 0x100 gives 1 and
    // 0x400 gives 2.
    outputMode(0, mode);
    EXPECT_EQ(mode, 7);
    outputMode(0x100, mode);
    EXPECT_EQ(mode, 1);
    outputMode(0x400, mode);
    EXPECT_EQ(mode, 2);
}

} // namespace
} // namespace ivra::test
