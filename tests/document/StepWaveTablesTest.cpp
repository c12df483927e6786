// The step-waveform tables of the older transfer.

#include "document/StepWaveTables.h"

#include "document/StepColumn.h"
#include "document/StepTable.h"

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// The name the tables start from; it stays at index 0 with type 3, and a failed build falls back
// to it alone.
const QString kSine = QStringLiteral("正弦波");

TEST(StepWaveTables, NumberTheStepWaveformsFromTheSine)
{
    StepWaveTables t;
    EXPECT_EQ(t.StepWaveNames, QStringList{kSine});
    EXPECT_EQ(t.WrittenStepWaves, QStringList{kSine});
    StepTable cells;
    // Fourteen waveforms besides the sine, used twice each, with the sine between.
    cells.setStepCount(30);
    for (int row = 0; row < 30; ++row) {
        // Odd rows take the sine, and even row r takes W(r/2 % 14), so rows 0 and 28 both give W0
        // and row 26 gives W13, the last new name.
        cells.setCell(row, StepColumn::Wave, row % 2 ? kSine : QStringLiteral("W%1").arg(row / 2 % 14));
    }
    ASSERT_TRUE(t.BuildStepWaveTable(cells));
    EXPECT_EQ(t.StepWaveNames.size(), 15);
    EXPECT_EQ(t.StepWaveTypes.size(), 15);
    // Indices follow first appearance: the sine is 0, W0 (first seen at row 0) is 1, and W13
    // (first seen at row 26) is 14.
    EXPECT_EQ(cells.cell(1, StepColumn::WaveIndex), QStringLiteral("0"));
    EXPECT_EQ(cells.cell(0, StepColumn::WaveIndex), QStringLiteral("1"));
    EXPECT_EQ(cells.cell(28, StepColumn::WaveIndex), QStringLiteral("1")); // W0 again
    EXPECT_EQ(cells.cell(26, StepColumn::WaveIndex), QStringLiteral("14"));

    // A fifteenth different name fails and cuts the table back to the sine.
    cells.setCell(29, StepColumn::Wave, QStringLiteral("W99"));
    // With W99, the sine plus fifteen other names makes sixteen entries, one more than the fifteen
    // the first build filled.
    EXPECT_FALSE(t.BuildStepWaveTable(cells));
    EXPECT_EQ(t.StepWaveNames, QStringList{kSine});
    // The reset covers the type list too, so a failed build leaves nothing of the partial table.
    EXPECT_EQ(t.StepWaveTypes, QList<int>{3});
}

TEST(StepWaveTables, NewWaveformsAreThoseTheTableLacksEachOnce)
{
    StepWaveTables t;
    t.StepWaveNames = QStringList{kSine, QStringLiteral("W0")};
    StepTable cells;
    cells.setStepCount(4);
    cells.setCell(0, StepColumn::Wave, QStringLiteral("W0"));
    cells.setCell(1, StepColumn::Wave, QStringLiteral("W1"));
    cells.setCell(2, StepColumn::Wave, QStringLiteral("W1"));
    cells.setCell(3, StepColumn::Wave, QStringLiteral("W2"));
    // W0 is already in the table and W1 appears twice, so only W1 and W2 are new, in order of
    // first appearance and without repeats.
    ASSERT_TRUE(t.CollectNewStepWaves(cells));
    EXPECT_EQ(t.NewStepWaves, (QStringList{QStringLiteral("W1"), QStringLiteral("W2")}));
    t.StepWaveNames = QStringList{kSine};
    for (int i = 0; i < 13; ++i) {
        t.StepWaveNames << QStringLiteral("K%1").arg(i);
    }
    // The sine plus K0 to K12 makes 14 names, and the two new ones would make 16, so collection
    // fails and leaves the new list empty rather than partly filled.
    EXPECT_FALSE(t.CollectNewStepWaves(cells)); // 14 + 2 > 15
    EXPECT_TRUE(t.NewStepWaves.isEmpty());
}

} // namespace
