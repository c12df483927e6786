#include "document/StepTable.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace ivra {

namespace {
const QString& emptyText()
{
    static const QString empty;
    return empty;
}
}  // namespace

StepTable::StepTable() : m_cells(static_cast<size_t>(RowCount) * ColumnCount) {}

const QString& StepTable::cell(int row, int column) const
{
    if (!isValid(row, column)) {
        return emptyText();
    }
    return m_cells[static_cast<size_t>(row) * ColumnCount + static_cast<size_t>(column)];
}

void StepTable::setCell(int row, int column, const QString& text)
{
    if (isValid(row, column)) {
        m_cells[static_cast<size_t>(row) * ColumnCount + static_cast<size_t>(column)] = text;
    }
}

double StepTable::number(int row, int column) const
{
    return num::toDouble(cell(row, column));
}

int StepTable::integer(int row, int column) const
{
    return num::toInt(cell(row, column));
}

void StepTable::setStepCount(int count)
{
    m_stepCount = std::clamp(count, 0, RowCount);
}

void StepTable::clearRows(int first)
{
    for (int row = std::max(first, 0); row < RowCount; ++row) {
        for (int column : StepColumn::Cleared) {
            m_cells[static_cast<size_t>(row) * ColumnCount + static_cast<size_t>(column)].clear();
        }
    }
}

void StepTable::clearAll()
{
    for (QString& text : m_cells) {
        text.clear();
    }
    m_stepCount = 0;
}

}  // namespace ivra
