#include "ViewsFixture.h"
#include "platform/StringTable.h"
#include "views/SheetColumns.h"

#include <QHeaderView>
#include <QStyle>

using namespace ivra;
using namespace ivra::test;

namespace {

class SheetView : public ViewsFixture {};

} // namespace

TEST_F(SheetView, NewDocumentShowsAnEmptySheet)
{
    EXPECT_EQ(grid->windowTitle(), "シート - データ数:0");
    EXPECT_EQ(grid->model().header(1), "時間[s]");
    EXPECT_EQ(grid->model().header(2), "電圧[V]");
    EXPECT_TRUE(grid->grid()->isColumnHidden(9 - 1)); // AC columns off
    EXPECT_FALSE(grid->grid()->isColumnHidden(4 - 1));
    // Only the entry row opens an editor.
    clickCell(2, 2);
    QTest::keyClick(grid->grid(), Qt::Key_5);
    EXPECT_FALSE(grid->editBox()->isVisible());
}

TEST_F(SheetView, TypingAStepLikeAUser)
{
    clickCell(1, 2);
    QTest::keyClick(grid->grid(), Qt::Key_5);
    ASSERT_TRUE(grid->editBox()->isVisible());
    EXPECT_EQ(grid->editBox()->text(), "5");
    EXPECT_EQ(grid->editBox()->cursorPosition(), 1);
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    EXPECT_FALSE(grid->editBox()->isVisible());
    EXPECT_EQ(doc->stepCount(), 0); // value alone makes no step

    QTest::keyClick(grid->grid(), Qt::Key_Right);
    QTest::keyClick(grid->grid(), Qt::Key_2);
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    EXPECT_EQ(doc->stepCount(), 0);

    QTest::keyClick(grid->grid(), Qt::Key_Right);
    QTest::keyClick(grid->grid(), Qt::Key_Return);
    ASSERT_TRUE(grid->comboBox()->isVisible());
    // The in-place choice shows its words whole, wider than its cell when needed.
    EXPECT_GE(grid->comboBox()->width(), grid->comboBox()->sizeHint().width());
    EXPECT_GE(grid->comboBox()->width(), grid->grid()->columnWidth(3));
    grid->comboBox()->setCurrentIndex(grid->comboBox()->findText("ランプ"));
    QTest::keyClick(grid->comboBox(), Qt::Key_Return);

    ASSERT_EQ(doc->stepCount(), 1);
    const char* expected[20] = {"2.0000", "5.000", "2.0000", "1", "", "", "0", "1", "0.000", "",
                                "",       "",      "0",      "0", "", "", "",  "",  "1",     ""};
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(doc->cells().cell(0, c), expected[c]) << "column " << c;
    EXPECT_EQ(grid->model().text(1, 4), "ランプ");
    EXPECT_EQ(grid->model().text(1, 1), "2.0000");
    EXPECT_EQ(grid->windowTitle(), "シート - データ数:1");
    EXPECT_TRUE(doc->isModified());
    // The graph follows: one ramp from 0 to 5 over 2 s, scaled to tidy limits.
    ASSERT_EQ(graph->editor().layer().GetStepCount(), 1);
    EXPECT_EQ(graph->editor().layer().StepAt(0)->kind, LineKind::Ramp);
    EXPECT_EQ(graph->editor().layer().texts.timeMax, "3.0000");
    EXPECT_EQ(graph->editor().layer().texts.valueMax, "6.000");
}

TEST_F(SheetView, OutOfRangeValuesAreRefusedSilently)
{
    makeSteps(1);
    clickCell(1, 2);
    typeIntoCell("300001");
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    EXPECT_EQ(doc->cells().cell(0, 1), "1.000");
    clickCell(1, 3);
    QTest::keyClick(grid->grid(), Qt::Key_0);
    QTest::keyClick(grid->editBox(), Qt::Key_Return); // "0" s is below 0.0001
    EXPECT_EQ(doc->cells().cell(0, 2), "1.0000");
    clickCell(1, 2);
    QTest::keyClick(grid->grid(), Qt::Key_Minus);
    type(grid->editBox(), "7");
    QTest::keyClick(grid->editBox(), Qt::Key_Escape); // Escape writes nothing
    EXPECT_EQ(doc->cells().cell(0, 1), "1.000");
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(SheetView, ValueCommitUpdatesNextRampStartAndGraph)
{
    makeSteps(2);
    clickCell(1, 2);
    typeIntoCell("3.25");
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    EXPECT_EQ(doc->cells().cell(0, 1), "3.250");
    EXPECT_EQ(doc->cells().cell(1, 8), "3.250");
    EXPECT_DOUBLE_EQ(graph->editor().layer().StepAt(0)->value, 3.25);
}

TEST_F(SheetView, DeleteInsertAndUndoWithTheirQuestions)
{
    makeSteps(10);
    // Rows 3 to 5 selected, Delete asks and removes them.
    clickCell(3, 2);
    QTest::mouseClick(grid->grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->grid()->visualRect(grid->model().index(4, 1)).center());
    notifier.script({MessageAnswer::Yes});
    QTest::keyClick(grid->grid(), Qt::Key_Delete);
    EXPECT_EQ(notifier.last(), "3行目から5行目まで削除しますか？");
    EXPECT_EQ(doc->stepCount(), 7);
    EXPECT_EQ(doc->cells().cell(2, 1), "6.000");
    EXPECT_EQ(doc->cells().cell(2, 8), "2.000"); // ramp start = the value of row 2
    EXPECT_EQ(grid->model().text(7, 1), "7.0000");
    EXPECT_TRUE(grid->editor().canUndo());

    // The user moves away; undo still puts the rows back where they were.
    clickCell(6, 2);
    notifier.script({MessageAnswer::Yes});
    QTest::keyClick(grid->grid(), Qt::Key_Z);
    EXPECT_EQ(notifier.last(), "削除した操作を戻しますか？");
    ASSERT_EQ(doc->stepCount(), 10);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(doc->cells().cell(r, 1), num::sprintf("%.3f", r + 1.0)) << r;
    EXPECT_FALSE(grid->editor().canUndo());

    // Copy row 1, insert above row 2 (answer No first, then Yes), then undo.
    clickCell(1, 2);
    QTest::keyClick(grid->grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(notifier.last(), "1行目をコピーしました。");
    clickCell(2, 2);
    notifier.script({MessageAnswer::No});
    QTest::keyClick(grid->grid(), Qt::Key_V);
    EXPECT_EQ(notifier.last(), "2行目の上に、1行のステップデータを挿入します。");
    EXPECT_EQ(doc->stepCount(), 10);
    notifier.script({MessageAnswer::Yes});
    QTest::keyClick(grid->grid(), Qt::Key_V);
    EXPECT_EQ(doc->stepCount(), 11);
    EXPECT_EQ(doc->cells().cell(1, 1), "1.000");
    EXPECT_EQ(doc->cells().cell(2, 8), "1.000"); // the follower starts at the inserted value
    notifier.script({MessageAnswer::Yes});
    QTest::keyClick(grid->grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notifier.last(), "挿入した操作を戻しますか？");
    EXPECT_EQ(doc->stepCount(), 10);
    EXPECT_EQ(doc->cells().cell(1, 1), "2.000");
    EXPECT_EQ(grid->windowTitle(), "シート - データ数:10");
}

TEST_F(SheetView, InsertPastTheLimitIsUndoneCompletely)
{
    makeSteps(1023);
    clickCell(1, 2);
    QTest::mouseClick(grid->grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->grid()->visualRect(grid->model().index(2, 1)).center());
    grid->editor().CopyRows(false);
    clickCell(5, 2);
    notifier.script({MessageAnswer::Yes});
    grid->editor().OnInsert();
    EXPECT_EQ(notifier.last(), "5行目の上に、3行のステップデータを挿入します。");
    EXPECT_EQ(doc->stepCount(), 1024);
    notifier.script({MessageAnswer::Yes});
    grid->editor().OnEditUndo();
    ASSERT_EQ(doc->stepCount(), 1023);
    EXPECT_EQ(doc->cells().cell(1022, 1), "1023.000");
    EXPECT_EQ(doc->cells().cell(4, 1), "5.000");
}

// Undo belongs to the last row command: once the steps change some other way
// (a step typed in the entry row, a step deleted in the graph, another file),
// it would remove or restore the wrong rows, so it is no longer offered.
TEST_F(SheetView, UndoIsDroppedWhenTheStepsChangeAnotherWay)
{
    makeSteps(10);
    clickCell(1, 2);
    grid->editor().CopyRows(false);
    clickCell(2, 2);
    notifier.script({MessageAnswer::Yes});
    grid->editor().OnInsert();
    ASSERT_EQ(doc->stepCount(), 11);
    ASSERT_TRUE(grid->editor().canUndo());

    // A new step typed in the entry row.
    clickCell(12, 2);
    typeIntoCell(QStringLiteral("7"));
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    QTest::keyClick(grid->grid(), Qt::Key_Right);
    typeIntoCell(QStringLiteral("1"));
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    QTest::keyClick(grid->grid(), Qt::Key_Right);
    QTest::keyClick(grid->grid(), Qt::Key_Return);
    ASSERT_TRUE(grid->comboBox()->isVisible());
    QTest::keyClick(grid->comboBox(), Qt::Key_Return);
    ASSERT_EQ(doc->stepCount(), 12);

    EXPECT_FALSE(grid->editor().canUndo());
    notifier.script({MessageAnswer::Yes});
    grid->editor().OnEditUndo();
    ASSERT_EQ(doc->stepCount(), 12);
    EXPECT_EQ(doc->cells().cell(1, 1), "1.000");
    EXPECT_EQ(doc->cells().cell(11, 1), "7.000");

    // The same after a delete, when the sequence is filled again from a file.
    clickCell(3, 2);
    notifier.script({MessageAnswer::Yes});
    grid->editor().OnDelete();
    ASSERT_EQ(doc->stepCount(), 11);
    ASSERT_TRUE(grid->editor().canUndo());
    grid->editor().FillSheet(0);
    EXPECT_FALSE(grid->editor().canUndo());
    grid->editor().OnEditUndo();
    EXPECT_EQ(doc->stepCount(), 11);
}

// What was typed into the entry row belongs to that row: once the steps move
// it on (an insert here), the new entry row needs all three cells again.
TEST_F(SheetView, EntryRowNeedsValueTimeAndTransitionOfItsOwn)
{
    makeSteps(10);
    clickCell(11, 2);
    typeIntoCell(QStringLiteral("5"));
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    ASSERT_EQ(doc->stepCount(), 10);

    clickCell(1, 2);
    grid->editor().CopyRows(false);
    clickCell(2, 2);
    notifier.script({MessageAnswer::Yes});
    grid->editor().OnInsert();
    ASSERT_EQ(doc->stepCount(), 11);

    clickCell(12, 3);
    typeIntoCell(QStringLiteral("1"));
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    QTest::keyClick(grid->grid(), Qt::Key_Right);
    QTest::keyClick(grid->grid(), Qt::Key_Return);
    ASSERT_TRUE(grid->comboBox()->isVisible());
    QTest::keyClick(grid->comboBox(), Qt::Key_Return);
    EXPECT_EQ(doc->stepCount(), 11); // no step without a value
    EXPECT_TRUE(doc->cells().cell(11, 1).isEmpty());

    clickCell(12, 2);
    typeIntoCell(QStringLiteral("7"));
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    ASSERT_EQ(doc->stepCount(), 12);
    EXPECT_EQ(doc->cells().cell(11, 1), "7.000");

    // A value typed, then a delete and an insert bring the entry row back to
    // the same row, emptied: the value must be typed again.
    clickCell(13, 2);
    typeIntoCell(QStringLiteral("9"));
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    clickCell(1, 2);
    notifier.script({MessageAnswer::Yes});
    grid->editor().OnDelete();
    clickCell(2, 2);
    notifier.script({MessageAnswer::Yes});
    grid->editor().OnInsert();
    ASSERT_EQ(doc->stepCount(), 12);
    ASSERT_TRUE(doc->cells().cell(12, 1).isEmpty());
    clickCell(13, 3);
    typeIntoCell(QStringLiteral("1"));
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    QTest::keyClick(grid->grid(), Qt::Key_Right);
    QTest::keyClick(grid->grid(), Qt::Key_Return);
    QTest::keyClick(grid->comboBox(), Qt::Key_Return);
    EXPECT_EQ(doc->stepCount(), 12);
}

TEST_F(SheetView, AcCompletionOfARow)
{
    settings.mode.bAc = 1;
    grid->editor().FillSheet(0);
    makeSteps(1);
    EXPECT_FALSE(grid->grid()->isColumnHidden(9 - 1));
    clickCell(1, 9);
    QTest::keyClick(grid->grid(), Qt::Key_Return);
    ASSERT_TRUE(grid->comboBox()->isVisible());
    grid->comboBox()->setCurrentIndex(grid->comboBox()->findText("on"));
    QTest::keyClick(grid->comboBox(), Qt::Key_Return);
    const std::pair<int, const char*> defaults[] = {{13, "1"},     {10, "0"}, {14, "0.00"}, {15, "0.00"}, {4, "50.00"},
                                                    {19, "50.00"}, {5, "0"},  {16, "0"},    {17, "50.0"}};
    for (const auto& [column, text] : defaults)
        EXPECT_EQ(doc->cells().cell(0, column), text) << column;
    EXPECT_EQ(grid->model().text(1, 10), "正弦波");
    EXPECT_EQ(grid->model().text(1, 13), "50.00");
    EXPECT_EQ(grid->model().text(1, 17), "-"); // duty only for the square wave
    // Duty does not open for a sine; the waveform combo lists the 19 names.
    clickCell(1, 17);
    QTest::keyClick(grid->grid(), Qt::Key_5);
    EXPECT_FALSE(grid->editBox()->isVisible());
    clickCell(1, 10);
    QTest::keyClick(grid->grid(), Qt::Key_Return);
    EXPECT_EQ(grid->comboBox()->count(), 19);
    grid->comboBox()->setCurrentIndex(2);
    QTest::keyClick(grid->comboBox(), Qt::Key_Return);
    EXPECT_EQ(doc->cells().cell(0, 10), "2");
    EXPECT_EQ(grid->model().text(1, 17), "50.0");
}

TEST_F(SheetView, DeletingTheEntryRowAloneClearsItWithoutAQuestion)
{
    makeSteps(2);
    clickCell(3, 2);
    QTest::keyClick(grid->grid(), Qt::Key_4);
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    EXPECT_EQ(doc->cells().cell(2, 1), "4.000");
    QTest::keyClick(grid->grid(), Qt::Key_Delete);
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_EQ(doc->cells().cell(2, 1), "");
    EXPECT_EQ(grid->editor().m_bNewValue, 0);
}

TEST_F(SheetView, ModeChangesReachHeadersColumnsAndIntervals)
{
    makeSteps(3);
    grid->grid()->setColumnWidth(2, 90);
    settings.mode.Mode = 1;
    settings.mode.Unit = 0;
    settings.mode.bTrig = 1;
    grid->editor().RestoreColumnWidths();
    grid->editor().SetValueHeaders();
    grid->editor().SetTimeHeaders();
    EXPECT_EQ(grid->model().header(2), "電流[A]");
    EXPECT_EQ(grid->model().header(3), "間隔[ms]");
    EXPECT_FALSE(grid->grid()->isColumnHidden(5 - 1));
    EXPECT_EQ(grid->grid()->columnWidth(2), 90); // the user's width survives
    grid->editor().SetAllIntervals(QStringLiteral("2.5"), 0);
    EXPECT_EQ(doc->cells().cell(2, 2), "2.5");
    EXPECT_EQ(doc->cells().cell(2, 0), "7.5");
    grid->editor().FillSheet(0);
    EXPECT_EQ(grid->model().text(3, 1), "7.5");
}

// Every shown column is at least as wide as its header text, in both
// languages, for each mode and time unit and with every option column shown:
// the headers never run into each other.
TEST_F(SheetView, ColumnsFitTheirHeadersInBothLanguages)
{
    settings.mode.bAc = settings.mode.bAmp = settings.mode.bFreq = settings.mode.bPhase = settings.mode.bDuty = 1;
    settings.mode.bTrig = settings.mode.bOut = settings.mode.bPause = settings.mode.bRamp = settings.mode.bGroup = 1;
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        if (english) {
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
        modelTester.reset();
        grid.reset();
        grid = std::make_unique<views::CGridView>(*doc, nullptr, false);
        grid->resize(900, 400);
        grid->show();
        std::array<int, views::sheet::kColumnCount + 1> remembered{};
        for (int c = 1; c <= views::sheet::kColumnCount; ++c)
            remembered[static_cast<std::size_t>(c)] = grid->editor().rememberedWidth(c);
        const QHeaderView* header = grid->grid()->horizontalHeader();
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int mode = 0; mode < 4; ++mode) {
            for (int unit = 0; unit < 4; ++unit) {
                settings.mode.Mode = mode;
                settings.mode.Unit = unit;
                grid->editor().SetValueHeaders();
                grid->editor().SetTimeHeaders();
                for (int c = 1; c <= views::sheet::kColumnCount; ++c) {
                    if (grid->grid()->isColumnHidden(c - 1))
                        continue;
                    const QString text = grid->model().header(c);
                    EXPECT_GE(grid->grid()->columnWidth(c - 1), header->fontMetrics().horizontalAdvance(text) + margin)
                        << "mode " << mode << " unit " << unit << " column " << c << " " << text.toStdString();
                }
            }
        }
        // A width given for a header is not taken as the user's.
        grid->editor().RestoreColumnWidths(0);
        for (int c = 1; c <= views::sheet::kColumnCount; ++c)
            EXPECT_EQ(grid->editor().rememberedWidth(c), remembered[static_cast<std::size_t>(c)]) << c;
    }
    StringTable::useJapanese();
}
