#pragma once
// What every program writer does with the sheet's cells before the first
// command goes out: each cell it sends is read as a whole number text and
// re-formatted, so nothing a cell holds reaches the instrument as text of its
// own. The series differ in their columns, formats and column names only.

#include "document/StepBounds.h"
#include "instrument/roles/StepSource.h"

#include <QString>

#include <functional>

namespace ivra::stepcells {

// The sheet's name of a column, for the message about a bad cell.
using ColumnName = std::function<QString(int column)>;

// Reads the cells of one row. The first cell that is not what its column
// takes is remembered; ok() then gives the message naming it.
class RowReader {
public:
    RowReader(const StepSource& source, int row, ColumnName names);

    // The cell without surrounding blanks.
    QString text(int column) const;
    bool empty(int column) const { return text(column).isEmpty(); }
    // The cell as a number: an empty cell is 0, anything else must be a
    // finite number as a whole.
    double number(int column);
    // The same, which must lie in the range as well.
    double number(int column, const StepBounds::Range& range);
    // number() formatted with the decimals.
    QString fixed(int column, int decimals);
    QString fixed(int column, int decimals, const StepBounds::Range& range);
    // The cell's own text when it is a plain decimal ("-12.50"), which is how
    // the sheet writes every value; another number form ("1e3") formatted
    // with the decimals. The instrument gets the value as the user sees it.
    QString decimal(int column, int decimals);
    // The step time in seconds of a step-time cell in the unit (see
    // stepSeconds); with asWritten a time in s goes as the cell writes it
    // and whole milliseconds in three decimals. A time that is none marks the
    // column bad.
    QString seconds(int column, int unit, bool asWritten);
    // A flag cell: 0 or 1; an empty cell is emptyValue.
    int flag(int column, int emptyValue = 0) { return empty(column) ? emptyValue : integer(column, 0, 1); }
    // A whole number in [low, high].
    int integer(int column, int low, int high);
    // Marks the column as bad (the first one counts).
    void fail(int column);
    // True when every cell read so far was good; else error names the first
    // bad one with its step number.
    bool ok(QString& error) const;

private:
    const StepSource& m_source;
    int m_row;
    ColumnName m_names;
    int m_badColumn = -1;
};

// A number's text as a cell or a command holds it: its own text (blanks
// trimmed) when it is a plain decimal, else the number with the decimals.
// Empty when the text is no finite number as a whole.
QString decimalText(const QString& text, int decimals);

// The step time in seconds that a step-time cell of the unit (0 ms, 1 s,
// 2 min, 3 h) stands for; empty for an unknown unit or a negative time.
//   ms: tenths of a millisecond as seconds with four decimals ("0.0505");
//       with wholeMsInThree, a whole number of milliseconds as three
//       decimals ("1.500"), as the series that take milliseconds get them.
//   s: four decimals. min, h: whole seconds as the instruments always got
//       them ("90"); anything else keeps its fraction ("0.6") instead of
//       becoming another step time.
QString stepSeconds(double value, int unit, bool wholeMsInThree = false);

// "ステップ%dの%sが正しくありません。": the step number (from 1) and the column's name.
QString badCell(int step, const QString& columnName);

} // namespace ivra::stepcells
