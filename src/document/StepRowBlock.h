#pragma once
// 17 text columns by 1024 rows: the rows that the copy buffer, the undo buffer
// and the ramp-split source keep. Column k of a block holds the step-table
// column named by the block's column list at position k.

#include "document/StepTable.h"

#include <QString>

#include <array>
#include <vector>

namespace ivra {

class StepRowBlock {
public:
    static constexpr int ColumnCount = 17;
    using ColumnList = std::array<int, ColumnCount>;

    // The cells are allocated on the first write: most documents never copy a row.
    StepRowBlock() = default;

    const QString& text(int row, int k) const
    {
        static const QString empty;
        return m_cells.empty() || !inRange(row) || k < 0 || k >= ColumnCount ? empty : m_cells[index(row, k)];
    }

    // Copies the listed columns of a table row into block row blockRow, and back.
    // Rows outside 0..1023 are ignored.
    void take(int blockRow, const StepTable& table, int tableRow, const ColumnList& columns)
    {
        if (!inRange(blockRow) || !inRange(tableRow)) {
            return;
        }
        if (m_cells.empty()) {
            m_cells.resize(static_cast<size_t>(StepTable::RowCount) * ColumnCount);
        }
        for (int k = 0; k < ColumnCount; ++k) {
            m_cells[index(blockRow, k)] = table.cell(tableRow, columns[static_cast<size_t>(k)]);
        }
    }
    void put(int blockRow, StepTable& table, int tableRow, const ColumnList& columns) const
    {
        if (!inRange(blockRow) || !inRange(tableRow)) {
            return;
        }
        for (int k = 0; k < ColumnCount; ++k) {
            table.setCell(tableRow, columns[static_cast<size_t>(k)], text(blockRow, k));
        }
    }

    static bool inRange(int row) { return row >= 0 && row < StepTable::RowCount; }

private:
    static size_t index(int row, int k) { return static_cast<size_t>(row) * ColumnCount + static_cast<size_t>(k); }

    std::vector<QString> m_cells;
};

} // namespace ivra
