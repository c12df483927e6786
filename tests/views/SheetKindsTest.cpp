// The sheet and graph texts of the machine kinds other than the Mox: columns,
// headers, rows, cell texts, editors, commits and what a new step gets.
#include "views/SheetKinds.h"

#include "views/GraphTexts.h"

#include <gtest/gtest.h>

using namespace ivra::views;
using namespace ivra::views::sheet;

namespace {

// Builds settings for one machine kind, defaulting to mode 0, unit 1 and normal speed; every other
// field keeps its default.
ViewSettings kind(int machineKind, int mode = 0, int unit = 1, int seqMode = 0)
{
    ViewSettings s;
    s.machineKind = machineKind;
    s.mode = mode;
    s.unit = unit;
    s.seqMode = seqMode;
    return s;
}

// The headers of sheet columns 1..10, "-" for a hidden column.
QStringList shownHeaders(const ViewSettings& s)
{
    QStringList h;
    for (int c = 1; c <= 10; ++c)
        h << (columnShown(c, s) ? header(c, s) : QStringLiteral("-"));
    return h;
}

// With bCc set, Sov at mode 1 and unit 0 gains a second value column and its transition in columns
// 7 and 8; no kind listed shows any column from 11 on.
TEST(SheetKinds, EachKindShowsItsColumnsAndHeaders)
{
    ViewSettings sovLimits = kind(KindSov, 1, 0);
    sovLimits.bCc = true;
    struct Case {
        ViewSettings s;
        QStringList headers;
    };
    for (const Case& c : {
             Case{kind(KindSov), {"時間[s]", "電圧[V]", "間隔[s]", "遷移", "トリガ", "出力", "-", "-", "-", "-"}},
             Case{sovLimits,
                  {"時間[ms]", "電流[A]", "間隔[ms]", "遷移", "トリガ", "出力", "電圧[V]", "遷移(V)", "-", "-"}},
             Case{kind(KindKev, 0, 1, 1),
                  {"時間[ms]", "電圧[V]", "間隔[ms]", "遷移", "トリガ", "出力", "-", "-", "-", "-"}},
             Case{kind(KindTiv, 1), {"時間[s]", "電流[A]", "間隔[s]", "遷移", "トリガ", "出力", "-", "-", "-", "-"}},
             Case{kind(KindDuv3w, 3),
                  {"時間[s]", "抵抗[Ω]", "間隔[s]", "遷移", "トリガ", "ロード", "-", "-", "-", "-"}},
             Case{kind(KindDuv4w, 2),
                  {"時間[s]", "電力[W]", "間隔[s]", "遷移", "トリガ", "ロード", "-", "-", "-", "-"}},
             Case{kind(KindLom), {"時間[s]", "電圧[V]", "間隔[s]", "遷移", "出力", "-", "-", "-", "-", "-"}},
             Case{kind(KindNarla, 2),
                  {"時間[s]", "AC[V]", "間隔[s]", "遷移", "トリガ", "出力", "周波数", "遷移(f)", "DC[V]", "波形"}},
             Case{kind(KindNarla, 1), {"時間[s]", "DC[V]", "間隔[s]", "遷移", "トリガ", "出力", "-", "-", "-", "-"}},
             Case{kind(KindZok, 1), {"時間[s]", "電流[A]", "間隔[s]", "電圧[V]", "OVP[V]", "-", "-", "-", "-", "-"}},
         }) {
        // Tags each failure with the kind, since one loop checks them all.
        SCOPED_TRACE(c.s.machineKind);
        EXPECT_EQ(shownHeaders(c.s), c.headers);
        for (int col = 11; col <= kColumnCount; ++col)
            EXPECT_FALSE(columnShown(col, c.s)) << col;
    }
    // The rows a kind offers.
    for (const auto& [s, rows] : std::initializer_list<std::pair<ViewSettings, int>>{{kind(KindSov), 256},
                                                                                     {kind(KindSov, 0, 1, 1), 1024},
                                                                                     {kind(KindLom), 1024},
                                                                                     {kind(KindNarla), 100},
                                                                                     {kind(KindZok), 99},
                                                                                     {kind(KindMox), 1024}}) {
        // Sov offers 256 rows at normal speed but 1024 at fast speed (seqMode 1); Narla offers 100
        // and Zok 99.
        EXPECT_EQ(graph::stepLimit(s), rows) << s.machineKind;
    }
}

TEST(SheetKinds, RowTextsOfAFillAndARefill)
{
    RowCells d;
    d[0] = "3.0000";
    d[1] = "5.000";
    d[2] = "3.0000";
    d[3] = "2"; // neither "0" nor "1"
    d[4] = "1.2500";
    d[5] = "1";
    d[6] = "";
    d[7] = "0";
    d[8] = "0.500";
    d[10] = "三角波";
    // A first fill shows transition "2" as "ランプ" and the empty trigger as "off"; a refill shows
    // seven spaces in columns 4 and 5 instead.
    const std::array<QString, 19> fill = otherTexts(d, kind(KindSov), false);
    EXPECT_EQ(QStringList(fill.begin() + 1, fill.begin() + 9),
              (QStringList{"3.0000", "5.000", "3.0000", "ランプ", "off", "off", "1.2500", "ランプ"}));
    const std::array<QString, 19> refill = otherTexts(d, kind(KindSov), true);
    EXPECT_EQ(refill[4], "       ");
    EXPECT_EQ(refill[5], "       ");
    EXPECT_TRUE(refill[9].isEmpty());
    // Only Narla fills sheet columns 9 and 10, from d[8] and the wave name in d[10]; for Sov
    // column 9 stays empty.
    const std::array<QString, 19> narla = otherTexts(d, kind(KindNarla), true);
    EXPECT_EQ(narla[9], "0.500");
    EXPECT_EQ(narla[10], "三角波");
    const std::array<QString, 19> zok = otherTexts(d, kind(KindZok), true);
    EXPECT_EQ(zok[4], "0.500"); // the limit of column 8
    EXPECT_EQ(zok[5], "");      // the OVP of column 6
    EXPECT_EQ(docColumn(4, kind(KindZok)), 8);
    // The same sheet column 7 maps to document column 4 for Sov but 12 for Mox.
    EXPECT_EQ(docColumn(7, kind(KindSov)), 4);
    EXPECT_EQ(docColumn(7, kind(KindMox)), 12);
}

TEST(SheetKinds, EditorsAndWhatACommitWrites)
{
    const std::array<QString, 19> shown{};
    const RowCells doc{};
    struct Open {
        ViewSettings s;
        int column;
        EditorKind kind;
    };
    ViewSettings sovLimits = kind(KindSov);
    sovLimits.bCv = true;
    // Each case opens row 1 with no steps, so row 1 is the entry row and only the column and the
    // kind's settings decide the editor.
    for (const Open& o : {
             Open{kind(KindTiv), 3, EditorKind::Edit},
             Open{kind(KindTiv), 4, EditorKind::Combo},
             Open{kind(KindTiv), 6, EditorKind::Combo},
             Open{kind(KindTiv), 7, EditorKind::None}, // hidden
             Open{sovLimits, 7, EditorKind::Edit},
             Open{sovLimits, 8, EditorKind::Combo},
             Open{kind(KindSov, 0, 1, 1), 3, EditorKind::None}, // fast: value and trigger only
             Open{kind(KindSov, 0, 1, 1), 5, EditorKind::Combo},
             Open{kind(KindNarla, 1), 4, EditorKind::None},
             Open{kind(KindZok), 4, EditorKind::Edit},
             Open{kind(KindLom), 6, EditorKind::None},
         }) {
        EXPECT_EQ(editorFor(1, o.column, 0, shown, doc, o.s).kind, o.kind)
            << "kind " << o.s.machineKind << " column " << o.column;
    }
    // Row 257 opens nothing for Tiv even though the step count passed is 300.
    EXPECT_EQ(editorFor(257, 2, 300, shown, doc, kind(KindTiv)).kind, EditorKind::None); // past the rows offered

    struct Commit {
        ViewSettings s;
        int column;
        const char* typed;
        const char* cell; // null: refused
    };
    // Lom rounds a step time up to whole half seconds, 1.3 becoming 1.5, and refuses 0.2; Narla
    // refuses an interval of 1000 that Tiv accepts with four decimals; Narla's column 7 needs more
    // than 0.5 and takes two decimals.
    for (const Commit& c : {
             Commit{kind(KindLom), 3, "1.3", "1.5"}, // whole half seconds
             Commit{kind(KindLom), 3, "0.2", nullptr},
             Commit{kind(KindNarla), 3, "1000", nullptr},
             Commit{kind(KindTiv), 3, "1000", "1000.0000"},
             Commit{kind(KindSov, 3), 2, "12.5", "12.5000"},
             Commit{kind(KindSov), 7, "2", "2.000"},
             Commit{kind(KindNarla), 7, "60", "60.00"},
             Commit{kind(KindNarla), 7, "0.5", nullptr},
             Commit{kind(KindZok), 4, "3", "3.000"},
         }) {
        const std::optional<QString> accepted = acceptEdit(c.column, QString::fromLatin1(c.typed), QString(), c.s);
        EXPECT_EQ(accepted.has_value(), c.cell != nullptr) << c.typed;
        if (accepted && c.cell) {
            EXPECT_EQ(*accepted, QString::fromLatin1(c.cell)) << c.typed;
        }
    }
    EXPECT_EQ(comboCellText(8, "ランプ", kind(KindSov)), "1");
    // Narla's wave column stores the chosen name itself rather than a number.
    EXPECT_EQ(comboCellText(10, "三角波", kind(KindNarla)), "三角波");
}

// Defaults come back as (document column, text) pairs in a fixed order; at mode 1, Sov writes
// ccVal to column 4 as "12.000", not cvVal.
TEST(SheetKinds, WhatANewStepGets)
{
    using Cells = std::vector<std::pair<int, QString>>;
    ViewSettings sov = kind(KindSov, 1);
    sov.ccVal = 12;
    sov.cvVal = 3;
    sov.offCurr = 0.25;
    sov.state = 1;
    EXPECT_EQ(newStepDefaults(RowCells{}, nullptr, sov),
              (Cells{{6, "0"}, {7, "1"}, {8, "0.250"}, {4, "12.000"}, {5, "1"}}));
    ViewSettings lom = kind(KindLom);
    EXPECT_EQ(newStepDefaults(RowCells{}, nullptr, lom).front(), (std::pair<int, QString>{6, "1"}));
    ViewSettings zok = kind(KindZok, 0);
    zok.persentOvp = 10;
    zok.limitCurr = 2;
    RowCells value{};
    value[1] = "20.000";
    // The OVP is the value raised by persentOvp: 20 * (1 + 10/100) = 22.000.
    EXPECT_EQ(newStepDefaults(value, nullptr, zok), (Cells{{6, "22.000"}, {8, "2.000"}, {3, "0"}}));
    RowCells previous{};
    previous[1] = "4.000";
    previous[18] = "3";
    // A Mox step copies the previous row's value into column 8 as its ramp start and carries
    // column 18 over.
    const Cells mox = newStepDefaults(RowCells{}, &previous, kind(KindMox));
    EXPECT_NE(std::find(mox.begin(), mox.end(), std::pair<int, QString>{8, "4.000"}), mox.end());
    EXPECT_NE(std::find(mox.begin(), mox.end(), std::pair<int, QString>{18, "3"}), mox.end());
}

TEST(GraphKinds, CaptionsAndTipsByKind)
{
    ViewSettings sov = kind(KindSov, 0);
    sov.bInitVolt = sov.bInitCurr = true;
    sov.initVolt = 5;
    sov.initCurr = 1.5;
    // Both initial values join with a space; with only the current set, Sov keeps a leading space,
    // while Tiv's caption starts without one.
    EXPECT_EQ(graph::extraCaption(sov), "初期電圧:5.000[V] 初期電流:1.500[A]");
    sov.bInitVolt = false;
    EXPECT_EQ(graph::extraCaption(sov), " 初期電流:1.500[A]");
    ViewSettings tiv = kind(KindTiv, 1);
    tiv.bInitCurr = true;
    tiv.initCurr = 2;
    EXPECT_EQ(graph::extraCaption(tiv), "初期電流:2.000[A]");
    ViewSettings lom = kind(KindLom, 0);
    lom.limitCurr = 1.5;
    EXPECT_EQ(graph::extraCaption(lom), "制限電流値:1.500[A]");
    EXPECT_EQ(graph::extraCaption(kind(KindKev, 1)), "制限電圧値:10.000[V]");
    EXPECT_EQ(graph::extraCaption(kind(KindNarla)), "");
    // Narla tips show two decimals, Sov three, and Duv4w with currPlace 3 shows five.
    EXPECT_EQ(graph::valueTip(12.345, kind(KindNarla, 1)), "電圧:12.35[V]");
    EXPECT_EQ(graph::valueTip(2, kind(KindSov, 2)), "電圧:2.000[V]");
    ViewSettings duv4w = kind(KindDuv4w, 1);
    duv4w.currPlace = 3;
    EXPECT_EQ(graph::valueTip(0.5, duv4w), "電流:0.50000[A]");
    // Lom times show one decimal; dragging to 1.3 snaps to "1.5", while 0.3 gives an empty text.
    EXPECT_EQ(graph::timeTip(2.25, kind(KindLom)), "時間:2.2[s]");
    EXPECT_EQ(graph::dragTimeText(1.3, kind(KindLom)), "1.5");
    EXPECT_EQ(graph::dragTimeText(0.3, kind(KindLom)), "");
}

} // namespace
