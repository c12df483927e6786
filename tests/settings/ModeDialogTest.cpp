// The Mox mode dialog offscreen: the group grid's editing, the unit rule and
// the model-dependent response list.

#include "controls/CEditTips.h"
#include "instrument-mox/MoxReplies.h"
#include "settings/SettingsTexts.h"
#include "settings/gui/CSeqModeDlg8.h"
#include "support/RecordingNotifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {
namespace {

class ModeDialog : public ::testing::Test {
protected:
    // The lambda captures steps by value and serves as the dialog's source of the document's step
    // count. The test waits until the window is exposed and active so that simulated keys reach
    // the focused widget. Reassigning the returned pointer destroys the previous dialog.
    std::unique_ptr<CSeqModeDlg8> open(const MoxModeSettings& settings, int steps = 0)
    {
        auto dlg = std::make_unique<CSeqModeDlg8>(settings, [steps] { return steps; });
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->activateWindow();
        return dlg;
    }

    // Entries are (program, repeat) pairs, as OK later returns them in nGrpRun and nGrpRepeat.
    static MoxModeSettings grouped(std::initializer_list<std::pair<int, int>> entries)
    {
        MoxModeSettings m;
        m.bGroup = 1;
        setGroups(m, entries);
        return m;
    }

    static QStringList rowTexts(const CSeqModeDlg8& dlg, int row)
    {
        // Tests count rows from 1; the grid counts from 0. Column 0 holds the program and column 1
        // the repeat.
        return {dlg.grid()->item(row - 1, 0)->text(), dlg.grid()->item(row - 1, 1)->text()};
    }

    static void focusCell(CSeqModeDlg8& dlg, int row, int column)
    {
        // Focus goes to the grid first so that the key clicks which follow reach it rather than
        // another control.
        dlg.grid()->setFocus();
        dlg.grid()->setCurrentCell(row - 1, column - 1);
    }

    // Types into the open editor and ends the edit with Enter.
    static void enter(CSeqModeDlg8& dlg, const QString& text)
    {
        // A failed ASSERT here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(dlg.editing());
        dlg.cellEditor()->setText(text);
        QTest::keyClick(dlg.cellEditor(), Qt::Key_Return);
    }

    RecordingNotifier notifier;
};

TEST_F(ModeDialog, ADigitOnTheNewRowStartsAnEntryAndEnterEndsIt)
{
    MoxModeSettings m = grouped({});
    // With nGrpCount 0, the grid shows only the new-entry row.
    m.nGrpCount = 0;
    auto dlg = open(m);
    focusCell(*dlg, 1, 1);
    QTest::keyClick(dlg->grid(), Qt::Key_7);
    ASSERT_TRUE(dlg->editing());
    EXPECT_TRUE(dlg->cellEditor()->isVisible());
    EXPECT_EQ(dlg->cellEditor()->text(), QStringLiteral("7"));
    QTest::keyClick(dlg->cellEditor(), Qt::Key_Return);
    EXPECT_FALSE(dlg->editing()); // the Enter that ended the edit opens no other
    EXPECT_FALSE(dlg->cellEditor()->isVisible());
    // A program entered alone gets a repeat of 1 and becomes an entry.
    EXPECT_EQ(rowTexts(*dlg, 1), (QStringList{"7", "1"}));
    EXPECT_EQ(dlg->groupTable().count(), 1);
    EXPECT_TRUE(dlg->isVisible()); // and it did not press OK

    // A repeat first: the entry waits for its program.
    focusCell(*dlg, 2, 2);
    // A keypad digit starts an entry too. Here it goes into the repeat column of the new row, so
    // no entry exists until the program is typed.
    QTest::keyClick(dlg->grid(), Qt::Key_3, Qt::KeypadModifier);
    QTest::keyClick(dlg->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(rowTexts(*dlg, 2), (QStringList{"", "3"}));
    EXPECT_EQ(dlg->groupTable().count(), 1);
    focusCell(*dlg, 2, 1);
    QTest::keyClick(dlg->grid(), Qt::Key_Return); // Enter on the grid edits the cell
    enter(*dlg, QStringLiteral("12"));
    EXPECT_EQ(rowTexts(*dlg, 2), (QStringList{"12", "3"}));
    EXPECT_EQ(dlg->groupTable().count(), 2);
}

TEST_F(ModeDialog, ValuesOutOfRangeAndEscapeLeaveTheCell)
{
    auto dlg = open(grouped({{4, 20}, {5, 1}}));
    struct Case {
        int row, column;
        const char* typed;
        bool escape;
    };
    // 17 and "x" are refused in the program column, and 0 and 10001 in the repeat column. The last
    // case types a valid 9 but leaves with Escape. Every case must leave both rows as they were.
    for (const Case& c : {Case{1, 1, "17", false}, Case{1, 2, "0", false}, Case{1, 2, "10001", false},
                          Case{1, 1, "x", false}, Case{2, 1, "9", true}}) {
        SCOPED_TRACE(c.typed);
        focusCell(*dlg, c.row, c.column);
        // An empty string opens the editor blank, with no seeded character.
        dlg->StartCellEdit(QString());
        ASSERT_TRUE(dlg->editing());
        dlg->cellEditor()->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(dlg->cellEditor(), c.escape ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_FALSE(dlg->editing());
        EXPECT_TRUE(dlg->isVisible()); // Escape in the editor does not close the dialog
    }
    EXPECT_EQ(rowTexts(*dlg, 1), (QStringList{"4", "20"}));
    EXPECT_EQ(rowTexts(*dlg, 2), (QStringList{"5", "1"}));
    // A cancel applies to its own edit only.
    focusCell(*dlg, 2, 1);
    // After the Escape on row 2, a fresh edit of the same cell is accepted, so a cancel does not
    // carry over.
    dlg->StartCellEdit(QString());
    enter(*dlg, QStringLiteral("16"));
    EXPECT_EQ(rowTexts(*dlg, 2), (QStringList{"16", "1"}));
}

TEST_F(ModeDialog, OnlyTheEntriesAndTheNewRowOpenAnEditor)
{
    auto dlg = open(grouped({{1, 1}, {2, 1}, {3, 1}}));
    // A single click makes the cell current before the double click asks for an editor.
    const auto doubleClick = [&dlg](int row) {
        QTableWidget* grid = dlg->grid();
        const QRect cell = grid->visualItemRect(grid->item(row - 1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    // With three entries, row 4 is the new-entry row and opens an empty editor; row 5 opens none.
    doubleClick(5);
    EXPECT_FALSE(dlg->editing());
    doubleClick(4);
    EXPECT_TRUE(dlg->editing());
    EXPECT_EQ(dlg->cellEditor()->text(), QString());
}

TEST_F(ModeDialog, DeletingEntries)
{
    auto dlg = open(grouped({{7, 2}, {8, 3}, {9, 4}}));
    QTableWidget* grid = dlg->grid();
    const auto selectRows = [&grid](int first, int last) {
        grid->setFocus();
        grid->clearSelection();
        // The current cell is set before the range so that Delete acts on the whole selection
        // across both columns.
        grid->setCurrentCell(first - 1, 0);
        grid->setRangeSelected(QTableWidgetSelectionRange(first - 1, 0, last - 1, 1), true);
    };

    selectRows(1, 3);
    QTest::keyClick(grid, Qt::Key_Delete);
    // Removing every entry is refused with a message and no question, and all three stay.
    EXPECT_EQ(notifier.texts(), QStringList{settingstext::text(settingstext::KeepOneEntry)});
    EXPECT_EQ(dlg->groupTable().count(), 3);

    notifier.clear();
    // The scripted answer replies to the next question. No leaves the entries, and the question
    // names a row range.
    notifier.script({MessageAnswer::No});
    selectRows(2, 3);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(notifier.texts(), QStringList{"2行目から3行目まで削除しますか？"});
    EXPECT_EQ(dlg->groupTable().count(), 3);

    notifier.clear();
    notifier.script({MessageAnswer::Yes});
    selectRows(1, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(notifier.texts(), QStringList{"1行目を削除しますか？"});
    EXPECT_EQ(notifier.icons(), QList<MessageIcon>{MessageIcon::Information});
    EXPECT_EQ(dlg->groupTable().count(), 2);
    // The entries below move up, and row 3 becomes the empty new-entry row.
    EXPECT_EQ(rowTexts(*dlg, 1), (QStringList{"8", "3"}));
    EXPECT_EQ(rowTexts(*dlg, 2), (QStringList{"9", "4"}));
    EXPECT_EQ(rowTexts(*dlg, 3), (QStringList{"", ""}));

    // The new-entry row is emptied without a question.
    notifier.clear();
    focusCell(*dlg, 3, 2);
    // StartCellEdit seeds the editor as a typed character would, giving a repeat with no program.
    dlg->StartCellEdit(QStringLiteral("5"));
    QTest::keyClick(dlg->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(rowTexts(*dlg, 3), (QStringList{"", "5"}));
    selectRows(3, 3);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_EQ(rowTexts(*dlg, 3), (QStringList{"", ""}));
    EXPECT_EQ(dlg->groupTable().count(), 2);

    // Rows 2-3 of 3 entries, Yes: one entry is left.
    dlg = open(grouped({{7, 2}, {8, 3}, {9, 4}}));
    grid = dlg->grid();
    notifier.clear();
    notifier.script({MessageAnswer::Yes});
    selectRows(2, 3);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(dlg->groupTable().count(), 1);
    dlg->okButton()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->settings().nGrpCount, 1);
    EXPECT_EQ(dlg->settings().nGrpRun[0], 7);
}

TEST_F(ModeDialog, TheGridIsOffWithoutGroupsButItsEntriesAreKept)
{
    MoxModeSettings m = grouped({{3, 5}, {6, 1}});
    m.bGroup = 0;
    auto dlg = open(m);
    // bGroup 0 disables the grid. Check 1290 enables it, and a second click clears it again. OK
    // still returns both entries unchanged.
    EXPECT_FALSE(dlg->grid()->isEnabled());
    dlg->check(1290)->click();
    EXPECT_TRUE(dlg->grid()->isEnabled());
    dlg->check(1290)->click();
    dlg->okButton()->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->settings().bGroup, 0);
    EXPECT_EQ(dlg->settings().nGrpCount, 2);
    EXPECT_EQ(dlg->settings().nGrpRun[0], 3);
    EXPECT_EQ(dlg->settings().nGrpRepeat[0], 5);
}

TEST_F(ModeDialog, TheUnitChangesOnlyWithoutSteps)
{
    MoxModeSettings m;
    m.Unit = 1;
    // Three document steps: the unit change is answered with a message, and OK still returns Unit
    // 1. With 0 steps, the same change passes silently.
    auto dlg = open(m, 3);
    dlg->unitCombo()->setCurrentIndex(0);
    EXPECT_EQ(notifier.texts(), QStringList{settingstext::text(settingstext::ChangeWithoutData)});
    EXPECT_EQ(dlg->unitCombo()->currentText(), QStringLiteral("s"));
    dlg->okButton()->click();
    EXPECT_EQ(dlg->settings().Unit, 1);

    notifier.clear();
    dlg = open(m, 0);
    dlg->unitCombo()->setCurrentIndex(0);
    EXPECT_TRUE(notifier.texts().isEmpty());
    dlg->okButton()->click();
    EXPECT_EQ(dlg->settings().Unit, 0);
}

TEST_F(ModeDialog, TheFastestCurrentResponseFollowsTheModel)
{
    MoxModeSettings m;
    m.m_nModelResp = 1; // MOX40-10
    m.m_nCurrResponce = 2;
    auto dlg = open(m);
    EXPECT_EQ(dlg->currentResponseCombo()->itemText(0), QStringLiteral("70μs"));
    // The fastest item's text changes with the model while the chosen index 2 is kept by position.
    EXPECT_EQ(dlg->currentResponseCombo()->currentIndex(), 2);
    dlg->modelCombo()->setCurrentIndex(0); // MOX20-20
    EXPECT_EQ(dlg->currentResponseCombo()->itemText(0), QStringLiteral("35μs"));
    EXPECT_EQ(dlg->currentResponseCombo()->currentIndex(), 2);
    EXPECT_EQ(dlg->currentResponseCombo()->itemText(3), QStringLiteral("1ms"));
}

TEST_F(ModeDialog, SwitchesAndTheRepeatRange)
{
    MoxModeSettings m;
    m.Repeat = 5;
    auto dlg = open(m);
    // These four checks stay disabled until check 1288 is clicked.
    for (int control : {1291, 1292, 1296, 1297}) {
        EXPECT_FALSE(dlg->check(control)->isEnabled()) << control;
    }
    dlg->check(1288)->click();
    for (int control : {1291, 1292, 1296, 1297}) {
        EXPECT_TRUE(dlg->check(control)->isEnabled()) << control;
    }
    EXPECT_EQ(dlg->repeatEdit()->tipText(), QStringLiteral("1～10000"));
    // Check 1085 disables the repeat edit.
    dlg->check(1085)->click();
    EXPECT_FALSE(dlg->repeatEdit()->isEnabled());

    // Out of range at OK, also while the repeat is not used: the dialog stays.
    dlg->repeatEdit()->setText(QStringLiteral("10001"));
    dlg->okButton()->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(notifier.texts().size(), 1);
    dlg->repeatEdit()->setText(QStringLiteral("10000"));
    dlg->radio(1021)->click();
    dlg->radio(1025)->click();
    dlg->okButton()->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    const MoxModeSettings& out = dlg->settings();
    EXPECT_EQ((QList<int>{out.Repeat, out.bInf, out.bAc, out.Mode, out.SeqMode2}), (QList<int>{10000, 1, 1, 1, 1}));
}

TEST_F(ModeDialog, EscapeOnTheGridCancels)
{
    auto dlg = open(grouped({{2, 2}}));
    focusCell(*dlg, 1, 1);
    // With no editor open, Escape on the grid rejects the dialog, unlike Escape inside the editor.
    QTest::keyClick(dlg->grid(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

TEST_F(ModeDialog, TheGroupTableShowsItsHeadersAndLargestEntriesWhole)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        if (english) {
            // English is loaded from the built string file. The second pass measures the English
            // headers.
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
        // Program 16 and repeat 10000 are the widest entries the columns must fit.
        auto dlg = open(grouped({{16, 10000}}));
        QHeaderView* header = dlg->grid()->horizontalHeader();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // The cell text needs the focus frame's horizontal margin plus one pixel on each side.
        const int cellMargin = header->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, dlg->grid()) + 1;
        for (int column = 0; column < 2; ++column) {
            const QString title = dlg->grid()->horizontalHeaderItem(column)->text();
            EXPECT_LE(header->fontMetrics().horizontalAdvance(title) + 2 * margin, header->sectionSize(column))
                << title.toStdString();
            const QString entry = dlg->grid()->item(0, column)->text();
            EXPECT_LE(dlg->grid()->fontMetrics().horizontalAdvance(entry) + 2 * cellMargin,
                      dlg->grid()->columnWidth(column))
                << entry.toStdString();
        }
        // A horizontal scroll maximum of 0 means both columns fit without scrolling.
        EXPECT_EQ(dlg->grid()->horizontalScrollBar()->maximum(), 0); // both columns in view
    }
    // Japanese is restored so that later tests in the same process see their expected texts.
    StringTable::useJapanese();
}

} // namespace
} // namespace ivra::test
