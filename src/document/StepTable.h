#pragma once
// The cells of the open sequence: 20 text columns by 1024 rows and a step
// count. Cells hold the texts the sheet shows and the file stores (numbers
// already formatted, flags "1" or "0"); readers convert them with atof/atoi, so
// an empty cell reads as 0.

#include "document/StepColumn.h"

#include <QString>

#include <array>
#include <vector>

namespace ivra {

class StepTable {
public:
    static constexpr int RowCount = 1024;
    static constexpr int ColumnCount = StepColumn::Count;

    StepTable();

    // Out-of-range rows or columns read as an empty text and are not written.
    const QString& cell(int row, int column) const
    {
        if (!isValid(row, column) || static_cast<size_t>(row) >= m_rows.size()) {
            return emptyText();
        }
        return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    bool isEmpty(int row, int column) const { return cell(row, column).isEmpty(); }

    void setCell(int row, int column, QString text);
    static bool isValid(int row, int column)
    {
        return row >= 0 && row < RowCount && column >= 0 && column < ColumnCount;
    }

    double number(int row, int column) const; // atof of the cell
    int integer(int row, int column) const;   // atoi of the cell

    // Makes room for rows 0 to count-1 ahead of writing them (no cell changes).
    void reserveRows(int count);

    int stepCount() const { return m_stepCount; }
    void setStepCount(int count); // clamped to 0..1024

    // Empties columns 0-8, 10 and 12-19 of the rows first to 1023.
    void clearRows(int first);
    // Empties every cell, columns 9 and 11 included, and sets the step count to 0.
    void clearAll();

    // Same step count and same texts in every cell.
    bool operator==(const StepTable& other) const;

private:
    static const QString& emptyText();

    using Row = std::array<QString, ColumnCount>;
    // Rows up to the last one ever written; the rows after them are empty.
    std::vector<Row> m_rows;
    int m_stepCount = 0;
};

} // namespace ivra
