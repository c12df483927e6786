#pragma once
// The cells of the open sequence: 20 text columns by 1024 rows and a step
// count. Cells hold the texts the sheet shows and the file stores (numbers
// already formatted, flags "1" or "0"); readers convert them with atof/atoi, so
// an empty cell reads as 0.

#include "document/CellText.h"
#include "document/StepColumn.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace ivra {

class StepTable {
public:
    static constexpr int RowCount = 1024;
    static constexpr int ColumnCount = StepColumn::Count;

    StepTable();

    // Out-of-range rows or columns read as an empty text and are not written.
    const CellText& at(int row, int column) const
    {
        if (!isValid(row, column) || static_cast<size_t>(row) >= m_rows.size()) {
            return emptyCell();
        }
        return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    QString cell(int row, int column) const { return at(row, column).toString(); }
    bool isEmpty(int row, int column) const { return at(row, column).isEmpty(); }

    void setCell(int row, int column, QStringView text) { write(row, column, text); }
    void setCell(int row, int column, const QString& text) { write(row, column, text); } // shares a heap text
    void setCell(int row, int column, QLatin1StringView text) { write(row, column, text); }
    void setCell(int row, int column, const CellText& text) { write(row, column, text); }
    // Sets the text with a form mark (see CellText).
    void setCell(int row, int column, QStringView text, unsigned formMark)
    {
        if (CellText* cell = write(row, column, text)) {
            cell->setFormMark(formMark);
        }
    }
    void setFormMark(int row, int column, unsigned formMark)
    {
        if (isValid(row, column) && static_cast<size_t>(row) < m_rows.size()) {
            m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)].setFormMark(formMark);
        }
    }
    static bool isValid(int row, int column)
    {
        return row >= 0 && row < RowCount && column >= 0 && column < ColumnCount;
    }

    double number(int row, int column) const; // atof of the cell
    int integer(int row, int column) const;   // atoi of the cell

    // Makes rows 0 to count-1 ahead of writing them (no cell changes).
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
    static const CellText& emptyCell();
    // Writes the cell, with the rows up to it made, and returns it; null when
    // out of range, or when the row was never made and the text is empty.
    template <typename Text> CellText* write(int row, int column, const Text& text)
    {
        if (!isValid(row, column)) {
            return nullptr;
        }
        if (static_cast<size_t>(row) >= m_rows.size()) {
            if (text.isEmpty()) {
                return nullptr;
            }
            m_rows.resize(static_cast<size_t>(row) + 1);
        }
        CellText& cell = m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
        cell.assign(text);
        return &cell;
    }

    using Row = std::array<CellText, ColumnCount>;
    // Rows up to the last one ever written; the rows after them are empty.
    std::vector<Row> m_rows;
    int m_stepCount = 0;
};

} // namespace ivra
