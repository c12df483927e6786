#pragma once
// The sheet's layout as plain functions (the Mox's here, the other kinds' in
// SheetKinds, which these hand them to): which document column each sheet
// column shows, its header by operation mode and time unit, whether the option
// flags show it, the display texts of a row, which editor a cell opens and how
// a typed text becomes a document cell. Sheet columns are numbered 1 to 18
// (0 is the row-number column), sheet rows 1 to 1024 show document rows 0 to 1023.

#include "views/SheetTexts.h"
#include "views/ViewSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace ivra::views {

using RowCells = std::array<QString, 20>;

namespace sheet {

constexpr int kColumnCount = 18; // sheet columns 1..18
constexpr int kRowCount = 1024;  // sheet rows 1..1024
constexpr int kDefaultWidthTwips = 1000;

// The document column shown by sheet column c (1..18) of the Mox's sheet,
// -1 for any other c; and of the kind's sheet.
int docColumn(int c);
int docColumn(int c, const ViewSettings& s);

// Texts of the time unit (0 ms, 1 s, 2 min, 3 h) and the value header by mode.
QString timeUnitText(int unit);
QString header(int c, const ViewSettings& s);
bool columnShown(int c, const ViewSettings& s);

// Display name of an AC waveform number; "" for a number outside 0..18.
QString waveName(int number);
// The waveform number a cell holds (atoi).
int waveNumber(QStringView cell);
const QStringList& waveNames();

// Running-sum format of column 0 for the current speed, unit and kind.
const char* cumulativeFormat(const ViewSettings& s);

// The display texts of a whole-sheet fill: texts[c] for c = 1..18. cell(k)
// gives the text of document column k of the row.
template <typename CellOf, typename TextOf> void fillSheetTexts(const CellOf& cell, const TextOf& text);
std::array<QString, 19> fillSheetTexts(const RowCells& doc);

// The display texts of a row refill. Empty AC cells of an AC step are completed
// in doc first (returns true when a cell was written). A text of current that a
// cell does not define stays as it is.
bool fillRowTexts(RowCells& doc, std::array<QString, 19>& texts);

enum class EditorKind { None, Edit, Combo };

struct EditorSpec {
    EditorKind kind = EditorKind::None;
    QStringList items; // combo items
    int current = 0;   // combo selection
};

// Which editor sheet cell (r, c) opens; shown is the sheet's current row texts
// (shown[c] for c = 1..18) and doc the document row r - 1.
EditorSpec editorFor(int r, int c, int stepCount, const std::array<QString, 19>& shown, const RowCells& doc,
                     const ViewSettings& s);

// The cell text for a typed text in an edit-box column, or nullopt when the
// text is refused (empty, out of bounds, an unchanged step time).
std::optional<QString> acceptEdit(int c, const QString& typed, const QString& previousText, const ViewSettings& s);

// The cell text that a combo choice writes into the column's document cell
// (of the Mox's sheet; of the kind's sheet).
QString comboCellText(int c, const QString& choice);
QString comboCellText(int c, const QString& choice, const ViewSettings& s);

// Writes the texts of sheet columns 1..18 through text(c), which gives the
// display text of sheet column c.
template <typename CellOf, typename TextOf> void fillSheetTexts(const CellOf& cell, const TextOf& t)
{
    const SheetWords& words = sheetWords();
    const QString& step = words.step;
    const QString& ramp = words.ramp;
    static const QString on = QStringLiteral("on");
    static const QString off = QStringLiteral("off");
    static const QString dash = QStringLiteral("-");
    const QString& log = words.log;
    const QString& linear = words.linear;
    const auto is = [&cell](int k, char flag) {
        const QString& v = cell(k);
        return v.size() == 1 && v.front() == QLatin1Char(flag);
    };
    const auto take = [&cell, &t](int c, int k) { t(c) = cell(k); };
    take(1, 0);
    take(2, 1);
    take(3, 2);
    t(4) = is(3, '0') ? step : ramp;
    t(5) = is(6, '1') ? on : off;
    t(6) = is(7, '0') ? off : on;
    t(7) = is(12, '0') ? off : on;
    if (is(3, '1')) {
        take(8, 8);
    } else {
        t(8) = dash;
    }
    if (!is(13, '1')) {
        t(9) = off;
        for (int c = 10; c <= 17; ++c)
            t(c) = dash;
    } else {
        t(9) = on;
        t(10) = waveName(waveNumber(cell(10)));
        take(11, 14);
        take(12, 15);
        take(13, 4);
        take(14, 19);
        t(15) = is(5, '1') ? log : linear;
        take(16, 16);
        if (is(10, '2')) {
            take(17, 17);
        } else {
            t(17) = dash;
        }
    }
    take(18, 18);
}

} // namespace sheet
} // namespace ivra::views
