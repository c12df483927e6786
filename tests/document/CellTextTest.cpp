// A step cell holds short ASCII in itself and anything else on the heap; both
// must read back exactly, survive copies, moves and self-assignment, and the
// boundary between them (15 and 16 characters, the first non-ASCII character)
// must not lose a character.

#include "document/CellText.h"

#include "document/StepTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace ivra;

TEST(CellText, TextsReadBackWhereverTheyAreHeld)
{
    struct Case {
        QString text;
        bool inlineHeld;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"1", true},
        {"-12345.678", true},
        {"123456789012345", true},   // 15: the last that fits
        {"1234567890123456", false}, // 16
        {QStringLiteral("正弦波"), false},
        {QStringLiteral("é"), false}, // Latin-1, not ASCII: not its own CP932 form
        {QString(300, u'x'), false},
    };
    for (const Case& c : cases) {
        for (int way = 0; way < 3; ++way) {
            CellText cell;
            cell.assign(QStringLiteral("previous text on the heap, long enough"));
            if (way == 0) {
                cell.assign(c.text);
            } else if (way == 1) {
                cell.assign(QStringView(c.text));
            } else if (c.text.toLatin1() == c.text.toUtf8()) {
                cell.assign(QLatin1StringView(c.text.toLatin1()));
            } else {
                continue;
            }
            SCOPED_TRACE(c.text.toStdString() + " way " + std::to_string(way));
            EXPECT_EQ(cell.toString(), c.text);
            EXPECT_EQ(cell.size(), c.text.size());
            EXPECT_EQ(cell.isEmpty(), c.text.isEmpty());
            EXPECT_EQ(cell.isInline(), c.inlineHeld);
            const CellText::Wide wide = cell.wide();
            EXPECT_EQ(wide.view(), c.text);
            EXPECT_TRUE(cell == QStringView(c.text));
            if (c.inlineHeld) {
                EXPECT_EQ(cell.inlineBytes(), c.text.toLatin1());
            }
        }
    }
}

TEST(CellText, CopiesMovesAndSelfAssignmentKeepTheText)
{
    for (const QString& text : {QStringLiteral("50.00"), QStringLiteral("ユーザー波形 twelve")}) {
        CellText a(text);
        CellText b = a;
        EXPECT_TRUE(a == b);
        b.assign(QStringLiteral("other"));
        EXPECT_EQ(a.toString(), text); // a copy is its own

        CellText c = std::move(b);
        EXPECT_EQ(c.toString(), "other");
        EXPECT_TRUE(b.isEmpty()); // NOLINT(bugprone-use-after-move): a moved-from cell is empty

        CellText& self = a;
        a = self;
        EXPECT_EQ(a.toString(), text);
        const CellText::Wide own = a.wide();
        a.assign(own.view()); // a cell given its own text as a view
        EXPECT_EQ(a.toString(), text);
        a.assign(a.toString());
        EXPECT_EQ(a.toString(), text);
    }
}

TEST(CellText, FormMarksGoWithTheTextTheyWereGivenFor)
{
    CellText cell(QStringLiteral("123456789012345"));
    cell.setFormMark(CellText::MaxFormMark);
    EXPECT_EQ(cell.formMark(), CellText::MaxFormMark);
    EXPECT_EQ(cell.size(), 15); // the mark shares the length's byte
    EXPECT_EQ(cell.toString(), "123456789012345");
    CellText copy = cell;
    EXPECT_EQ(copy.formMark(), CellText::MaxFormMark);
    EXPECT_TRUE(copy == CellText(QStringLiteral("123456789012345"))); // marks aside

    cell.assign(QStringLiteral("1"));
    EXPECT_EQ(cell.formMark(), 0u); // a new text has no mark
    EXPECT_TRUE(cell.isChar('1'));
    cell.setFormMark(CellText::MaxFormMark + 1); // not a mark: would read as a heap text
    EXPECT_EQ(cell.formMark(), 0u);
    EXPECT_TRUE(cell.isInline());

    CellText heap(QStringLiteral("三角波"));
    heap.setFormMark(3);
    EXPECT_EQ(heap.formMark(), 0u);
    EXPECT_EQ(heap.toString(), QStringLiteral("三角波"));
}

TEST(CellText, TableRowsReadAsNumbersWithoutText)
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
    EXPECT_TRUE(t.isEmpty(5000, 1));         // out of range reads as empty
    t.setCell(5000, 1, QStringLiteral("1")); // and is not written
    EXPECT_TRUE(t.isEmpty(5000, 1));
}
