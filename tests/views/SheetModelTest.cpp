/*
 * Tests SheetModel, a fixed 1024 by 18 grid addressed from 1 through setText and text. Edits must
 * keep QAbstractItemModelTester satisfied, row shifts must leave the size unchanged, and cells
 * outside the range are ignored without signalling.
 */
#include "views/SheetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ivra::views;

TEST(SheetModel, PassesTheModelTesterThroughEdits)
{
    SheetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setHeader(2, "電圧[V]");
    model.setText(1, 2, "5.000");
    model.insertEmptyRow(1);
    model.removeRowShift(1);
    model.clearCells();
    EXPECT_EQ(model.rowCount(), 1024);
    EXPECT_EQ(model.columnCount(), 18);
}

TEST(SheetModel, RowShiftsKeepTheGridSize)
{
    SheetModel model;
    model.setText(1, 2, "a");
    model.setText(2, 2, "b");
    model.setText(1024, 2, "last");
    model.insertEmptyRow(2);
    EXPECT_EQ(model.text(1, 2), "a");
    EXPECT_EQ(model.text(2, 2), "");
    EXPECT_EQ(model.text(3, 2), "b");
    // Inserting a row drops the content of row 1024 off the end, so the row count stays the same.
    EXPECT_EQ(model.text(1024, 2), ""); // pushed past the last row
    model.removeRowShift(1);
    EXPECT_EQ(model.text(1, 2), "");
    EXPECT_EQ(model.text(2, 2), "b");
    EXPECT_EQ(model.index(0, 0).data(Qt::BackgroundRole).isValid(), true); // the cumulative-time column is grey
    EXPECT_EQ(model.headerData(9, Qt::Vertical).toString(), "10");
}

TEST(SheetModel, OutOfRangeCellsAreIgnored)
{
    SheetModel model;
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    // Row 0, row 1025 and column 19 all fall outside the 1-based range, so no dataChanged is
    // emitted.
    model.setText(0, 1, "x");
    model.setText(1025, 1, "x");
    model.setText(1, 19, "x");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(model.text(0, 1), "");
}
