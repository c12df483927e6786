/*
 * Unit tests of the free sheet functions that choose column headers, decide which columns are
 * shown, turn a row's cells into display texts, pick the editor a cell opens, check and format
 * typed text, and turn combo choices back into cell flags. Most tests start from acRow, one
 * document row with AC on and a ramp. fillRowTexts and fillSheetTexts translate that row.
 * editorFor then reads both the translated texts and the raw cells, so its answer changes when
 * either of them changes.
 */
#include "views/SheetColumns.h"

#include <gtest/gtest.h>

using namespace ivra::views;
using namespace ivra::views::sheet;

namespace {

// Cells are indexed by document column, while the texts come back by sheet column, so some values
// move: d[13] drives sheet column 9, the AC on/off choice.
RowCells acRow()
{
    RowCells d;
    d[0] = "3.0000";
    d[1] = "5.000";
    d[2] = "3.0000";
    d[3] = "1";
    d[6] = "0";
    d[7] = "1";
    d[8] = "1.500";
    d[12] = "0";
    d[13] = "1";
    d[10] = "4";
    d[18] = "2";
    return d;
}

} // namespace

// Mode 0 names voltage and mode 1 names current, and unit 0 gives milliseconds; with bAmp and
// bFreq set, columns 11 and 13 become start columns.
TEST(SheetColumns, HeadersFollowModeUnitAndFlags)
{
    ViewSettings s;
    s.unit = 0;
    s.mode = 1;
    EXPECT_EQ(header(1, s), "時間[ms]");
    EXPECT_EQ(header(2, s), "電流[A]");
    EXPECT_EQ(header(8, s), "開始[A](ランプ)");
    EXPECT_EQ(header(11, s), "振幅[App]");
    s.bAmp = true;
    s.bFreq = true;
    s.mode = 0;
    EXPECT_EQ(header(11, s), "開始[Vpp]");
    EXPECT_EQ(header(13, s), "開始[Hz]");
    s.seqMode = 1;
    s.unit = 1;
    EXPECT_EQ(header(3, s), "間隔[ms]"); // fast speed always counts in ms
}

// While bAc is off, columns 9 to 17 stay hidden whatever their own flags say; column 18 is hidden
// even with every flag on.
TEST(SheetColumns, AcOffHidesEveryAcColumn)
{
    ViewSettings s;
    s.bAmp = s.bFreq = s.bPhase = s.bDuty = true;
    for (int c = 9; c <= 17; ++c)
        EXPECT_FALSE(columnShown(c, s)) << c;
    s.bAc = true;
    for (int c = 9; c <= 17; ++c)
        EXPECT_TRUE(columnShown(c, s)) << c;
    EXPECT_TRUE(columnShown(4, s));
    EXPECT_FALSE(columnShown(18, s));
}

TEST(SheetColumns, FillRowCompletesAcDefaultsAndTranslates)
{
    RowCells d = acRow();
    std::array<QString, 19> t;
    // Besides translating, fillRowTexts writes the missing AC defaults into d itself and returns
    // true when it wrote any.
    EXPECT_TRUE(fillRowTexts(d, t));
    EXPECT_EQ(d[14], "0.00");
    EXPECT_EQ(d[4], "50.00");
    EXPECT_EQ(d[17], "50.0");
    EXPECT_EQ(t[4], "ランプ");
    EXPECT_EQ(t[8], "1.500");
    EXPECT_EQ(t[9], "on");
    EXPECT_EQ(t[10], "任意2");
    EXPECT_EQ(t[15], "リニア");
    EXPECT_EQ(t[17], "-"); // duty only for the square wave
    EXPECT_EQ(t[18], "2");
    // Completed once, a second fill writes nothing.
    EXPECT_FALSE(fillRowTexts(d, t));
}

// For the same trigger cell "2", fillSheetTexts shows "off" but fillRowTexts shows seven spaces;
// with d[13] at "0", columns 10 to 17 show "-".
TEST(SheetColumns, FillSheetAndFillRowDifferOnUnknownFlags)
{
    RowCells d = acRow();
    d[6] = "2"; // a trigger cell that is neither 0 nor 1
    d[13] = "0";
    EXPECT_EQ(fillSheetTexts(d)[5], "off");
    std::array<QString, 19> t;
    t[7] = "keep";
    d[12] = "x";
    fillRowTexts(d, t);
    EXPECT_EQ(t[5], "       ");
    EXPECT_EQ(t[7], "keep"); // an undefined pause text leaves the cell alone
    EXPECT_EQ(t[9], "off");
    for (int c = 10; c <= 17; ++c)
        EXPECT_EQ(t[static_cast<size_t>(c)], "-");
}

// Only wave numbers 0 to 18 have a name; 18 is the last and shows as "任意16", and anything outside
// that range shows as empty text.
TEST(SheetColumns, WaveNumbersOutsideTheTableShowNothing)
{
    RowCells d = acRow();
    for (const char* n : {"19", "-1", "999999"}) {
        d[10] = n;
        EXPECT_EQ(fillSheetTexts(d)[10], "") << n;
    }
    d[10] = "18";
    EXPECT_EQ(fillSheetTexts(d)[10], "任意16");
}

// The third argument is the step count: with 1 step, row 2 is the entry row that still opens an
// editor and row 3 is past it.
TEST(SheetColumns, EditorsByColumnAndRow)
{
    ViewSettings s;
    RowCells d = acRow();
    std::array<QString, 19> shown;
    fillRowTexts(d, shown);
    EXPECT_EQ(editorFor(1, 2, 1, shown, d, s).kind, EditorKind::Edit);
    EXPECT_EQ(editorFor(2, 2, 1, shown, d, s).kind, EditorKind::Edit);  // the entry row
    EXPECT_EQ(editorFor(3, 2, 1, shown, d, s).kind, EditorKind::None);  // below it
    EXPECT_EQ(editorFor(1, 1, 1, shown, d, s).kind, EditorKind::None);  // cumulative time
    EXPECT_EQ(editorFor(1, 8, 1, shown, d, s).kind, EditorKind::Edit);  // ramp start of a ramp
    EXPECT_EQ(editorFor(1, 17, 1, shown, d, s).kind, EditorKind::None); // duty needs the square
    d[10] = "2";
    EXPECT_EQ(editorFor(1, 17, 1, shown, d, s).kind, EditorKind::Edit);
    // The wave combo lists 19 names and preselects index 2, the number held in d[10].
    const EditorSpec wave = editorFor(1, 10, 1, shown, d, s);
    EXPECT_EQ(wave.kind, EditorKind::Combo);
    EXPECT_EQ(wave.items.size(), 19);
    EXPECT_EQ(wave.current, 2);
    // Editors follow the shown texts as well as the cells: AC shown as "off" closes column 11, and
    // a step transition closes the ramp start.
    shown[9] = "off";
    EXPECT_EQ(editorFor(1, 11, 1, shown, d, s).kind, EditorKind::None);
    shown[4] = "ステップ";
    EXPECT_EQ(editorFor(1, 8, 1, shown, d, s).kind, EditorKind::None);
    const EditorSpec trans = editorFor(1, 4, 1, shown, d, s);
    EXPECT_EQ(trans.items, QStringList({"ステップ", "ランプ"}));
    EXPECT_EQ(trans.current, 0);
}

// At unit 1, a value must lie in -1000..300000 and is written with three decimals; an interval
// must lie in 0.0001..99999.9999 with four decimals and is refused when it equals the previous
// text; phase must be 0..359 and column 18 1..16; column 11 is rounded to two decimals, and a
// non-number in column 8 becomes "0.000".
TEST(SheetColumns, TypedTextsAreCheckedAndFormatted)
{
    ViewSettings s;
    s.unit = 1;
    struct Case {
        int column;
        const char* typed;
        const char* previous;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {2, "5", "", "5.000"},
        {2, "300000", "", "300000.000"},
        {2, "300000.1", "", nullptr},
        {2, "-1000", "", "-1000.000"},
        {2, "-1000.5", "", nullptr},
        {2, "", "", nullptr},
        {3, "2", "", "2.0000"},
        {3, "0.00005", "", nullptr},
        {3, "2.0000", "2.0000", nullptr},
        {3, "99999.9999", "", "99999.9999"},
        {16, "-1", "", nullptr},
        {16, "360", "", nullptr},
        {16, "359", "", "359"},
        {18, "0", "", nullptr},
        {18, "17", "", nullptr},
        {18, "16", "", "16"},
        {17, "0.05", "", nullptr},
        {17, "99.9", "", "99.9"},
        {11, "1.234", "", "1.23"},
        {8, "abc", "", "0.000"},
    };
    for (const Case& c : cases) {
        const auto r = acceptEdit(c.column, c.typed, c.previous, s);
        if (c.expected == nullptr)
            EXPECT_FALSE(r.has_value()) << c.column << " " << c.typed;
        else
            EXPECT_EQ(r.value_or("refused"), c.expected) << c.column << " " << c.typed;
    }
    // Mode 3 writes values with four decimals; at unit 0 an interval of 0.05 is refused and 12.34
    // keeps one decimal, becoming "12.3".
    s.mode = 3;
    EXPECT_EQ(acceptEdit(2, "1.5", "", s).value_or(""), "1.5000");
    s.unit = 0;
    EXPECT_EQ(acceptEdit(3, "0.05", "", s), std::nullopt);
    EXPECT_EQ(acceptEdit(3, "12.34", "", s).value_or(""), "12.3");
}

// Wave names carry an offset of 2, so "任意3" is stored as "5", and an unknown name falls back to
// "0".
TEST(SheetColumns, ComboChoicesBecomeFlags)
{
    EXPECT_EQ(comboCellText(4, "ステップ"), "0");
    EXPECT_EQ(comboCellText(4, "ランプ"), "1");
    EXPECT_EQ(comboCellText(7, "on"), "1");
    EXPECT_EQ(comboCellText(7, "off"), "0");
    EXPECT_EQ(comboCellText(9, "on"), "1");
    EXPECT_EQ(comboCellText(10, "任意3"), "5");
    EXPECT_EQ(comboCellText(10, "unknown"), "0");
    EXPECT_EQ(comboCellText(15, "ログ"), "1");
}
