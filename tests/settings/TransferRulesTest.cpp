// The transfer's rules without an instrument: the ramp split, the group check
// and what a write or read hands the run.

#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "settings/PreparedRun.h"
#include "settings/ProgramGroups.h"
#include "settings/RampSplit.h"
#include "support/StepRows.h"

#include <gtest/gtest.h>

namespace ivra {
namespace {

namespace col = StepColumn;
using test::tableOf;

// The rows the split writes for the sheet: {value, time, start} of each.
QList<QStringList> split(const StepTable& sheet, int unit, int rampStart, int* produced = nullptr)
{
    // Saves the sheet as the split's source, splits long ramps into a copy using the unit's
    // threshold, and returns value, interval and ramp start for each row up to the copy's step
    // count. The count the split returns is passed back through produced when that pointer is
    // given.
    RampSplitSource source;
    source.saveFrom(sheet);
    StepTable rows = sheet;
    const int n = SplitLongRamps(source, rampStart, RampSplitThreshold(unit), rows);
    if (produced) {
        *produced = n;
    }
    QList<QStringList> out;
    for (int r = 0; r < rows.stepCount(); ++r) {
        out << QStringList{rows.cell(r, col::Value), rows.cell(r, col::Interval), rows.cell(r, col::RampStart)};
    }
    return out;
}

// Each unit has its own limit. Unit 7 gets the same 1000 as unit 1.
TEST(RampSplit, ThresholdByUnit)
{
    EXPECT_EQ(RampSplitThreshold(0), 1000000.0);
    EXPECT_EQ(RampSplitThreshold(1), 1000.0);
    EXPECT_EQ(RampSplitThreshold(2), 16.6);
    EXPECT_EQ(RampSplitThreshold(3), 0.2);
    EXPECT_EQ(RampSplitThreshold(7), 1000.0);
}

// Only rows with column 3 set count as ramps, so row 0's 5000 is ignored. A ramp must be strictly
// longer than the threshold: row 1 at exactly 1000 is not long, row 2 at 1000.5 gives index 2, and
// with a threshold of 1000.5 nothing qualifies (-1).
TEST(RampSplit, OnlyRampsLongerThanTheThresholdAreLong)
{
    const StepTable sheet = tableOf({{{1, "1.000"}, {2, "5000.000"}, {3, "0"}}, // a step, not a ramp
                                     {{1, "2.000"}, {2, "1000.000"}, {3, "1"}}, // exactly the threshold
                                     {{1, "3.000"}, {2, "1000.500"}, {3, "1"}}});
    EXPECT_EQ(FirstLongRamp(sheet, 1000.0), 2);
    EXPECT_EQ(FirstLongRamp(sheet, 1000.5), -1);
}

TEST(RampSplit, PiecesFollowTheLineAndKeepTheStepsOwnTexts)
{
    struct Case {
        const char* name;
        int unit;
        int rampStart;
        StepTable sheet;
        QList<QStringList> rows; // value, time, start of each row written
    };
    const QList<Case> cases = {
        {"the example: 2500 s from 0 to 10 as the first step",
         1,
         0,
         tableOf({{{1, "10.000"}, {2, "2500.0000"}, {3, "1"}, {8, "7.000"}}}),
         {{"4.000", "1000.000", "0.000"}, {"8.000", "1000.000", "4.000"}, {"10.000", "500.0000", "8.000"}}},
        {"half a second over: one piece and the rest",
         1,
         0,
         tableOf({{{1, "2.000"}, {2, "1.0000"}, {3, "0"}}, {{1, "12.000"}, {2, "1000.5000"}, {3, "1"}}}),
         {{"2.000", "1.0000", ""}, {"11.995", "1000.000", "2.000"}, {"12.000", "0.5000", "11.995"}}},
        {"minutes: 33.2 is two whole pieces",
         2,
         0,
         tableOf({{{1, "6.000"}, {2, "33.2"}, {3, "1"}}}),
         {{"3.000", "16.600", "0.000"}, {"6.000", "16.600", "3.000"}}},
        {"the start value column when ramps have their own start",
         1,
         1,
         tableOf({{{1, "5.000"}, {2, "1.0000"}, {3, "0"}}, {{1, "-2.000"}, {2, "2000.0000"}, {3, "1"}, {8, "2.000"}}}),
         {{"5.000", "1.0000", ""}, {"0.000", "1000.000", "2.000"}, {"-2.000", "1000.000", "0.000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split(c.sheet, c.unit, c.rampStart), c.rows);
    }
}

// The 1500 s ramp becomes two pieces, giving 3 rows. Both pieces copy the ramp's other columns.
// Row 0's cells and column 11 of row 2, set beyond the step count before the split, stay as they
// were.
TEST(RampSplit, PiecesCarryTheOtherColumnsAndLeaveTheUnusedOnes)
{
    StepTable sheet = tableOf({{{0, "9.000"}, {1, "1.000"}, {2, "1.000"}, {9, "x"}},
                               {{1, "3.000"},
                                {2, "1500.000"},
                                {3, "1"},
                                {6, "1"},
                                {7, "0"},
                                {10, "2"},
                                {13, "1"},
                                {17, "25.0"},
                                {18, "4"},
                                {19, "60.00"}}});
    sheet.setCell(2, 11, QStringLiteral("kept")); // past the steps
    RampSplitSource source;
    source.saveFrom(sheet);
    StepTable rows = sheet;
    ASSERT_EQ(SplitLongRamps(source, 0, 1000.0, rows), 3);
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        for (int column : {3, 6, 7, 10, 13, 17, 18, 19}) {
            EXPECT_EQ(rows.cell(r, column), sheet.cell(1, column)) << column;
        }
    }
    EXPECT_EQ(rows.cell(0, 0), QStringLiteral("9.000"));
    EXPECT_EQ(rows.cell(0, 9), QStringLiteral("x"));
    EXPECT_EQ(rows.cell(2, 11), QStringLiteral("kept"));
}

// A 5000 s ramp becomes 5 pieces, adding 4 rows to 1020 for 1024, which are stored. A 6000 s ramp
// gives 1025: that count is returned, but the rows keep the sheet's 1020. Row 500 is rewritten in
// each pass, and split works on a copy, so every pass starts from the same sheet.
TEST(RampSplit, RowsPastTheLastAreCountedNotStored)
{
    StepTable sheet;
    for (int r = 0; r < 1020; ++r) {
        sheet.setCell(r, col::Value, QStringLiteral("1.000"));
        sheet.setCell(r, col::Interval, QStringLiteral("1.0000"));
        sheet.setCell(r, col::Transition, QStringLiteral("0"));
    }
    sheet.setStepCount(1020);
    for (const auto& [time, expected] : {std::pair{"5000.0000", 1024}, std::pair{"6000.0000", 1025}}) {
        SCOPED_TRACE(time);
        sheet.setCell(500, col::Transition, QStringLiteral("1"));
        sheet.setCell(500, col::Interval, QString::fromLatin1(time));
        int produced = 0;
        const QList<QStringList> rows = split(sheet, 1, 0, &produced);
        EXPECT_EQ(produced, expected);
        EXPECT_EQ(rows.size(), expected == 1024 ? 1024 : 1020); // too many: the count stays
    }
}

// The Program column must form contiguous runs, and the runs must match the entries in use one for
// one. The split lists the runs in sheet order (2, then 5), not in group-table order. Program
// numbers 0, 17, negative numbers and text give Mismatch even when the group table lists them.
TEST(ProgramGroups, RunsOfProgramsAgainstTheGroupTable)
{
    struct Case {
        const char* name;
        QStringList programs; // column 18 of each step
        QList<int> groups;    // nGrpRun of the group entries in use
        ProgramGroupCheck result;
        QList<std::pair<int, int>> split; // program, steps
    };
    const QList<Case> cases = {
        {"two runs, grouped the other way round", {"2", "2", "5"}, {5, 2}, ProgramGroupCheck::Ok, {{2, 2}, {5, 1}}},
        {"a program that comes back", {"1", "1", "2", "2", "1"}, {1, 2}, ProgramGroupCheck::NotContiguous, {}},
        {"a program not in the table", {"1", "2"}, {1, 3}, ProgramGroupCheck::Mismatch, {}},
        {"an entry not on the sheet", {"1", "1"}, {1, 2}, ProgramGroupCheck::Mismatch, {}},
        {"no entries", {"1"}, {}, ProgramGroupCheck::Mismatch, {}},
        // Numbers no program has, even where a group table from a file names them.
        {"program 0", {"1", "0"}, {1, 0}, ProgramGroupCheck::Mismatch, {}},
        {"program 17", {"17"}, {17}, ProgramGroupCheck::Mismatch, {}},
        {"a text", {"abc"}, {0}, ProgramGroupCheck::Mismatch, {}},
        {"a negative number", {"-3"}, {-3}, ProgramGroupCheck::Mismatch, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepTable sheet;
        for (int r = 0; r < c.programs.size(); ++r) {
            sheet.setCell(r, col::Program, c.programs[r]);
        }
        sheet.setStepCount(int(c.programs.size()));
        MoxModeSettings mode;
        // Only the first nGrpCount entries of nGrpRun count as in use.
        mode.nGrpCount = int(c.groups.size());
        for (int g = 0; g < c.groups.size(); ++g) {
            mode.nGrpRun[size_t(g)] = c.groups[g];
        }
        ProgramSplitTable table;
        EXPECT_EQ(BuildProgramSplit(sheet, mode, table), c.result);
        if (c.result == ProgramGroupCheck::Ok) {
            ASSERT_EQ(table.count, c.split.size());
            for (int i = 0; i < table.count; ++i) {
                EXPECT_EQ(table.entries[size_t(i)].programNumber, c.split[i].first);
                EXPECT_EQ(table.entries[size_t(i)].stepCount, c.split[i].second);
            }
        }
    }
}

TEST(PreparedRun, TotalsAndTheTimeOfOnePass)
{
    const StepTable rows = tableOf({{{1, "1.000"}, {2, "1.5"}}, {{1, "2.000"}, {2, "0.5"}}});
    MoxModeSettings mode;
    mode.Unit = 2; // minutes
    mode.Repeat = 7;
    // The serial is one more than the number passed (4 → 5). The pass time sums the intervals in
    // minutes, 1.5 + 0.5 = 2, so 120 s. Repeat 7 gives "/ 7".
    PreparedRun run = PreparedRun::afterWrite(rows, mode, 4);
    EXPECT_EQ(run.serial, 5);
    EXPECT_EQ(run.programSteps, 2);
    EXPECT_EQ(run.loopTotal, QStringLiteral("/ 7"));
    EXPECT_EQ(run.stepTotal, QStringLiteral("/ 2"));
    EXPECT_DOUBLE_EQ(run.passSeconds, 120.0);
    EXPECT_FALSE(run.automaticRange);

    // bInf replaces the repeat count with ∞. bGroup empties both totals and makes group() 1.
    mode.bInf = 1;
    EXPECT_EQ(PreparedRun::afterWrite(rows, mode, 0).loopTotal, QStringLiteral("/ ∞"));
    mode.bGroup = 1;
    run = PreparedRun::afterWrite(rows, mode, 0);
    EXPECT_TRUE(run.loopTotal.isEmpty());
    EXPECT_TRUE(run.stepTotal.isEmpty());
    EXPECT_EQ(run.group(), 1);

    // A program read back is a single program, shown on an automatic range.
    run = PreparedRun::afterRead(rows, mode, 0);
    EXPECT_EQ(run.group(), 0);
    EXPECT_TRUE(run.automaticRange);
    EXPECT_EQ(run.loopTotal, QStringLiteral("/ ∞"));
}

TEST(PreparedRun, TheRunFollowsTheWrittenModeNotTheFramesLater)
{
    ConfigSettings frame;
    frame.mode.Mode = 0;
    // With nothing prepared, runConfig returns the frame's mode. After a write it uses the written
    // mode and bGroup, but still takes RunProgNo from the frame.
    EXPECT_EQ(PreparedRun().runConfig(frame).mode.Mode, 0); // nothing prepared: the frame's
    MoxModeSettings written;
    written.Mode = 1;
    written.bGroup = 1;
    const PreparedRun run = PreparedRun::afterWrite(StepTable(), written, 0);
    frame.mode.Mode = 0; // the mode dialog changed it after the write
    frame.run.RunProgNo = 9;
    const ConfigSettings config = run.runConfig(frame);
    EXPECT_EQ(config.mode.Mode, 1);
    EXPECT_EQ(config.mode.bGroup, 1);
    EXPECT_EQ(config.run.RunProgNo, 9);
}

} // namespace
} // namespace ivra
