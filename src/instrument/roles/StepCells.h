#pragma once
// What every program writer does with the sheet's cells before the first
// command goes out: each cell it sends is checked (a plain finite number
// within the column's bounds, a flag "0" or "1"), then a number goes out as
// the cell writes it where the step line carries the cell, or in the line's
// own format where the line formats a value (whole seconds of a time in
// minutes or hours). The series differ in their columns, formats and column
// names.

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
    // ---- Cells a step line carries as they are written.
    // The cell's text: an empty cell stays empty; a plain decimal within the
    // range goes as it stands ("10.00" stays "10.00"); another number form
    // within the range ("1e1") with the decimals; anything else marks the
    // column bad.
    QString written(int column, const StepBounds::Range& range, int decimals = 3);
    // A step time, which must be a number within the range (an empty cell
    // marks it bad too); text gets it as written() gives it.
    double stepTime(int column, const StepBounds::Range& range, QString* text = nullptr);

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
// 2 min, 3 h) stands for, as the Mox gets it; empty for an unknown unit or a
// negative time.
//   ms: tenths of a millisecond as seconds with four decimals ("0.0505").
//   s: four decimals. min, h: whole seconds ("90"); anything else keeps its
//       fraction ("0.6") instead of becoming another step time.
QString stepSeconds(double value, int unit);

// The whole seconds of a step time in minutes or hours ("%.0f" of the value
// × 60 or × 3600: 0.25 min is "15"); empty for another unit.
QString wholeSeconds(double value, int unit);
// Whole milliseconds as seconds, "%d.%03d" (1500.7 ms is "1.500").
QString millisecondsAsSeconds(double ms);

// "ステップ%dの%sが正しくありません。": the step number (from 1) and the column's name.
QString badCell(int step, const QString& columnName);

} // namespace ivra::stepcells
