#include "document/StepTable.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace ivra {

const CellText& StepTable::emptyCell()
{
    static const CellText empty;
    return empty;
}

StepTable::StepTable() = default;

bool StepTable::operator==(const StepTable& other) const
{
    if (m_stepCount != other.m_stepCount) {
        return false;
    }
    const int rows = static_cast<int>(std::max(m_rows.size(), other.m_rows.size()));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            if (!(at(row, column) == other.at(row, column))) {
                return false;
            }
        }
    }
    return true;
}

double StepTable::number(int row, int column) const
{
    const CellText& cell = at(row, column);
    if (cell.isInline()) {
        return num::toDouble(cell.inlineText());
    }
    const CellText::Wide text = cell.wide();
    return num::toDouble(text);
}

int StepTable::integer(int row, int column) const
{
    const CellText& cell = at(row, column);
    if (cell.isInline()) {
        return num::toInt(cell.inlineText());
    }
    const CellText::Wide text = cell.wide();
    return num::toInt(text);
}

void StepTable::reserveRows(int count)
{
    const size_t rows = static_cast<size_t>(std::clamp(count, 0, RowCount));
    if (rows > m_rows.size()) {
        m_rows.resize(rows);
    }
}

void StepTable::setStepCount(int count)
{
    m_stepCount = std::clamp(count, 0, RowCount);
}

void StepTable::clearRows(int first)
{
    for (size_t row = static_cast<size_t>(std::max(first, 0)); row < m_rows.size(); ++row) {
        for (int column : StepColumn::Cleared) {
            m_rows[row][static_cast<size_t>(column)].clear();
        }
    }
}

void StepTable::clearAll()
{
    // The rows stay made, so that the next rows written (a file read into the
    // table) find them ready.
    for (Row& row : m_rows) {
        for (CellText& cell : row) {
            cell.clear();
        }
    }
    m_stepCount = 0;
}

} // namespace ivra
