// Row operations of the sequence document: copy, paste, move, the undo of an
// insert past the step limit, cumulative times and the ramp-split source.

#include "DocumentFixture.h"
#include "document/StepColumn.h"
#include "document/ViewHooks.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace ivra;
using ivra::test::DocumentFixture;

namespace {

// Fills every column of a row with a text naming row and column.
void fillRow(StepTable& t, int row)
{
    // Column 0 is filled too, so tests can see which columns an operation leaves alone.
    for (int c = 0; c < StepTable::ColumnCount; ++c) {
        t.setCell(row, c, num::sprintf("r%dc%d", row, c));
    }
}

} // namespace

// A new document has no steps, a table equal to a default one, no chained sequences and an empty
// program split.
TEST(StepRows, NewDocumentIsEmpty)
{
    DocumentFixture f;
    EXPECT_EQ(f.doc->stepCount(), 0);
    EXPECT_EQ(f.doc->cells(), StepTable());
    EXPECT_EQ(f.doc->chainedSequenceCount(), 0);
    EXPECT_EQ(f.doc->programSplit().count, 0);
}

// number and integer parse a leading numeric part: "  7abc" reads as 7, and a text with no number
// reads as 0.0 while the cell keeps its text.
TEST(StepRows, CellsReadAsNumbersAndOutOfRangeReadsEmpty)
{
    StepTable t;
    t.setCell(3, 1, QStringLiteral("-2.500"));
    t.setCell(3, 2, QStringLiteral("  7abc"));
    t.setCell(3, 10, QStringLiteral("のこぎり波"));
    EXPECT_DOUBLE_EQ(t.number(3, 1), -2.5);
    EXPECT_EQ(t.integer(3, 2), 7);
    EXPECT_EQ(t.number(3, 10), 0.0);
    EXPECT_EQ(t.cell(3, 10), QStringLiteral("のこぎり波"));
    EXPECT_TRUE(t.isEmpty(2, 1));
    // Row 5000 lies past the table's last row, 1023.
    EXPECT_TRUE(t.isEmpty(5000, 1));         // out of range reads as empty
    t.setCell(5000, 1, QStringLiteral("1")); // and is not written
    EXPECT_TRUE(t.isEmpty(5000, 1));
}

// ClearRows(5) empties every row from 5 through 1023, but columns 9 and 11 survive and row 4 is
// untouched.
TEST(StepRows, ClearRowsKeepsUnusedColumnsAndRowsBefore)
{
    DocumentFixture f;
    StepTable& t = f.doc->cells();
    fillRow(t, 4);
    fillRow(t, 5);
    fillRow(t, 1023);
    f.doc->ClearRows(5);
    EXPECT_EQ(t.cell(4, 1), "r4c1");
    for (int row : {5, 1023}) {
        for (int c = 0; c < StepTable::ColumnCount; ++c) {
            const bool kept = c == 9 || c == 11;
            EXPECT_EQ(t.cell(row, c).isEmpty(), !kept) << row << " " << c;
        }
    }
}

TEST(StepRows, CopyAndPasteMoveTheKeptColumnsOnly)
{
    DocumentFixture f;
    StepTable& t = f.doc->cells();
    fillRow(t, 2);
    fillRow(t, 3);
    // CopyRows takes one-based bounds: (3, 4) copies zero-based rows 2 and 3, and (1, 10) below
    // copies rows 0 to 9.
    f.doc->CopyRows(3, 4); // rows 2 and 3
    EXPECT_EQ(f.doc->clipboard().rowCount, 2);
    // PasteRows is one-based too: 11 puts the first copied row at row 10.
    f.doc->PasteRows(11); // rows 10 and 11
    for (int c : StepColumn::Kept) {
        EXPECT_EQ(t.cell(10, c), num::sprintf("r2c%d", c));
        EXPECT_EQ(t.cell(11, c), num::sprintf("r3c%d", c));
    }
    // Columns 0, 9 and 11 are outside StepColumn::Kept, so the pasted rows leave them empty.
    for (int c : {0, 9, 11}) {
        EXPECT_TRUE(t.cell(10, c).isEmpty()) << c;
    }
    // Pasting writes cells only; the step count stays 0.
    EXPECT_EQ(f.doc->stepCount(), 0);

    f.doc->CopyRows(5, 4); // an empty range copies nothing
    // The clipboard still holds the earlier two rows.
    EXPECT_EQ(f.doc->clipboard().rowCount, 2);
}

TEST(StepRows, PasteNearTheEndSkipsRowsBeyondTheTable)
{
    DocumentFixture f;
    StepTable& t = f.doc->cells();
    for (int r = 0; r < 10; ++r) {
        fillRow(t, r);
    }
    f.doc->CopyRows(1, 10);
    // Ten rows from row 1019 would reach 1028; only rows 1019 to 1023 are written (copied rows 0
    // to 4) and the rest are dropped.
    f.doc->PasteRows(1020);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(t.cell(1019 + k, 1), num::sprintf("r%dc1", k));
    }
    EXPECT_EQ(t.cell(1023, 1), "r4c1");
}

TEST(StepRows, MoveRowEmptiesTheSourceAndTheTargetTime)
{
    DocumentFixture f;
    StepTable& t = f.doc->cells();
    fillRow(t, 3);
    fillRow(t, 7);
    // MoveRow takes zero-based rows: row 3's kept columns go to row 7 and row 3's kept cells are
    // emptied.
    f.doc->MoveRow(3, 7);
    for (int c : StepColumn::Kept) {
        EXPECT_EQ(t.cell(7, c), num::sprintf("r3c%d", c));
        EXPECT_TRUE(t.cell(3, c).isEmpty());
    }
    // Column 0 is emptied at both ends, while columns 9 and 11 stay with their own row.
    EXPECT_TRUE(t.cell(7, 0).isEmpty());
    EXPECT_TRUE(t.cell(3, 0).isEmpty());
    EXPECT_EQ(t.cell(3, 9), "r3c9");
    EXPECT_EQ(t.cell(7, 9), "r7c9");
    EXPECT_EQ(t.cell(7, 11), "r7c11");

    // Moving a row onto itself must not lose it.
    f.doc->MoveRow(7, 7);
    EXPECT_EQ(t.cell(7, 1), "r3c1");
    // Rows outside the table are ignored.
    f.doc->MoveRow(7, 1024);
    f.doc->MoveRow(-1, 7);
    EXPECT_EQ(t.cell(7, 1), "r3c1");
}

TEST(StepRows, UndoRecordKeepsTheRowsAnInsertPushesPastTheLimit)
{
    DocumentFixture f;
    StepTable& t = f.doc->cells();
    for (int r = 1015; r < 1023; ++r) {
        fillRow(t, r);
    }
    t.setStepCount(1023);
    // With 1023 steps, the insert would push the last two steps, rows 1021 and 1022, past the
    // limit of 1024, so the record keeps those two rows.
    f.doc->SaveUndoRows(5, 7, 1024);
    EXPECT_EQ(f.doc->undoRecord().savedRowCount, 2);
    EXPECT_EQ(f.doc->undoRecord().savedStepCount, 1023);
    // The record's column 0 holds the table's column 1.
    EXPECT_EQ(f.doc->undoRecord().rows.text(0, 0), "r1021c1");
    EXPECT_EQ(f.doc->undoRecord().rows.text(1, 0), "r1022c1");

    // The sheet's undo deletes the inserted rows, then the saved rows go back to the end.
    f.doc->ClearRows(1021);
    // RestoreUndoRows writes the saved rows back at 1021 and 1022 and returns the saved step
    // count.
    EXPECT_EQ(f.doc->RestoreUndoRows(), 1023);
    EXPECT_EQ(t.cell(1021, 1), "r1021c1");
    EXPECT_EQ(t.cell(1022, 8), "r1022c8");

    // With 10 steps the insert stays under the limit, so no rows are saved, though the step count
    // is still recorded.
    t.setStepCount(10);
    f.doc->SaveUndoRows(5, 7, 1024);
    EXPECT_EQ(f.doc->undoRecord().savedRowCount, 0);
    EXPECT_EQ(f.doc->undoRecord().savedStepCount, 10);
    t.setStepCount(3);
    f.doc->SaveUndoRows(5, 7, 1024); // insert beyond the last step pushes nothing
    EXPECT_EQ(f.doc->undoRecord().savedRowCount, 0);
}

TEST(StepRows, InsertStepLimitByKindAndSpeed)
{
    struct Case {
        int kind;
        int seqMode;
        int limit;
    };
    // The limit depends on kind and speed: Narla at speed 1 allows 100 steps, Zok 99, while Tiv at
    // speed 1 keeps 1024.
    for (const Case& c :
         {Case{MachineKind::Mox, 0, 1024}, Case{MachineKind::Sov, 0, 256}, Case{MachineKind::Narla, 1, 100},
          Case{MachineKind::Zok, 1, 99}, Case{MachineKind::Tiv, 1, 1024}}) {
        DocumentFixture f(c.kind);
        f.settings.series.SeqMode = c.seqMode;
        EXPECT_EQ(f.doc->insertStepLimit(), c.limit) << c.kind;
    }
}

// Unit 1 writes four decimals, units 0 and 3 write one, and the returned total is the unrounded
// sum: unit 3 returns 0.75 but shows "0.8".
TEST(StepRows, CumulativeTimesFollowTheUnit)
{
    struct Case {
        int unit;
        QStringList intervals;
        QStringList expected;
        double total;
    };
    const QList<Case> cases = {
        {1, {"1.5", "2.25"}, {"1.5000", "3.7500"}, 3.75},
        {0, {"10.0", "5.0"}, {"10.0", "15.0"}, 15.0},
        {3, {"0.5", "0.25"}, {"0.5", "0.8"}, 0.75},
    };
    for (const Case& c : cases) {
        DocumentFixture f;
        f.settings.mode.Unit = c.unit;
        StepTable& t = f.doc->cells();
        for (int r = 0; r < c.intervals.size(); ++r) {
            t.setCell(r, StepColumn::Interval, c.intervals.at(r));
        }
        t.setStepCount(static_cast<int>(c.intervals.size()));
        EXPECT_DOUBLE_EQ(f.doc->UpdateCumulativeTimes(0), c.total);
        for (int r = 0; r < c.expected.size(); ++r) {
            EXPECT_EQ(t.cell(r, 0), c.expected.at(r)) << c.unit << " row " << r;
        }
        // From a later row the sum continues from the row before.
        t.setCell(1, StepColumn::Interval, "1");
        // Starting at row 1, the sum continues from row 0's written text plus the new interval 1;
        // for unit 3 that is 0.5 + 1 = 1.5.
        EXPECT_DOUBLE_EQ(f.doc->UpdateCumulativeTimes(1), num::toDouble(t.cell(0, 0)) + 1.0);
    }
}

TEST(StepRows, RampSplitSourceRestoresTheSequence)
{
    DocumentFixture f;
    StepTable& t = f.doc->cells();
    fillRow(t, 0);
    fillRow(t, 1);
    t.setStepCount(2);
    const StepTable before = t;
    // The saved copy holds both the cells and the step count.
    f.doc->rampSplitSource().saveFrom(t);
    fillRow(t, 2);
    fillRow(t, 3);
    t.setCell(0, 1, "changed");
    t.setStepCount(4);
    // The restore puts back the step count (4 back to 2), the cells changed since, and empties
    // rows 2 and 3 added after the save.
    f.doc->rampSplitSource().restoreTo(t);
    EXPECT_EQ(t.stepCount(), 2);
    EXPECT_EQ(t.cell(0, 1), "r0c1");
    EXPECT_TRUE(t.cell(2, 1).isEmpty());
    EXPECT_EQ(t.cell(0, 0), before.cell(0, 0));
}

TEST(StepRows, CloseClearsTheActiveDocumentAndViews)
{
    DocumentFixture f;
    // Closing sets the fixture's activeCleared flag and drops both view pointers.
    f.doc->OnCloseDocument();
    EXPECT_TRUE(f.activeCleared);
    EXPECT_EQ(f.doc->GetGraphView(), nullptr);
    EXPECT_EQ(f.doc->GetGridView(), nullptr);
}

namespace {

// Records what the document asks of its views.
struct FakeViews final : GraphViewHooks, GridViewHooks {
    QStringList calls;
    void RebuildChart(int seq, bool withDiagram) override
    {
        calls << num::sprintf("chart %d %d", seq, withDiagram ? 1 : 0);
    }
    void RefreshSequence(int) override {}
    void UpdateAxisTexts(int) override {}
    void AppendStepLine(int) override {}
    void OnAutoScaleRefresh() override {}
    void FillSheet(int seq) override { calls << num::sprintf("sheet %d", seq); }
    void FillRow(int, bool) override {}
    void RefreshTimes(int) override {}
    void RemoveSheetRows(int, int) override {}
    void RestoreCurrentCell() override {}
    void FocusCurrentCell() override {}
    void SetAllIntervals(const QString&, int) override {}
};

} // namespace

TEST(StepRows, ViewsAttachRefreshAndDetach)
{
    DocumentFixture f;
    FakeViews views;
    f.doc->attachGraphView(&views);
    f.doc->attachGridView(&views);
    EXPECT_EQ(f.doc->GetGraphView(), static_cast<GraphViewHooks*>(&views));
    EXPECT_EQ(f.doc->GetGridView(), static_cast<GridViewHooks*>(&views));
    // Opening a file fills the cells; the views then rebuild from them.
    ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("v.ivx", {"CV\tB\ts", "1\t2\t1"})));
    f.doc->RefreshViews();
    // RefreshViews fills the sheet before rebuilding the chart, both for sequence 0, with the
    // diagram requested.
    EXPECT_EQ(views.calls, QStringList({"sheet 0", "chart 0 1"}));
    FakeViews other;
    // Detaching checks the pointer: a view that is not attached leaves the attached one in place.
    f.doc->detachGraphView(&other); // not the attached one: nothing changes
    EXPECT_NE(f.doc->GetGraphView(), nullptr);
    f.doc->detachGraphView(&views);
    f.doc->detachGridView(&views);
    EXPECT_EQ(f.doc->GetGraphView(), nullptr);
    EXPECT_EQ(f.doc->GetGridView(), nullptr);
}

TEST(WaveNameTables, EnglishNamesReplaceTheDisplayNamesOnly)
{
    // The Mox list has 19 entries; index 3 is the first user slot, matching the factory list's
    // index 3 against the default list's index 0.
    EXPECT_EQ(WaveNames::MoxWaveNames().size(), 19);
    EXPECT_EQ(WaveNames::MoxWaveNames().at(18), "任意16");
    EXPECT_EQ(WaveNames::MoxWaveKeywords().at(3), "USER1");
    EXPECT_EQ(WaveNames::FactoryMoxWaveNames().at(3), WaveNames::DefaultWaveNames().at(0));
    // setEnglish changes what every name list returns until it is called again, so the test sets
    // it back to false before ending.
    WaveNames::setEnglish(true);
    EXPECT_EQ(WaveNames::MoxWaveNames().at(0), "Sine");
    EXPECT_EQ(WaveNames::MoxWaveNames().at(4), "ARB2");
    EXPECT_EQ(WaveNames::DefaultWaveNames().at(15), "2nd order impulse response(damping factor=0.7)");
    EXPECT_EQ(WaveNames::DefaultWaveTitles().at(2), "Exp(RISE)");
    EXPECT_EQ(WaveNames::MoxWaveKeywords().at(2), "SQU");
    WaveNames::setEnglish(false);
    EXPECT_EQ(WaveNames::MoxWaveNames().at(0), "正弦波");
    // userSlotOf maps Mox waves 3 to 18 onto user slots 1 to 16; waves below 3 or above 18 give 0.
    EXPECT_EQ(WaveNames::userSlotOf(3), 1);
    EXPECT_EQ(WaveNames::userSlotOf(18), 16);
    EXPECT_EQ(WaveNames::userSlotOf(19), 0);
    EXPECT_EQ(WaveNames::userSlotOf(2), 0);
}
