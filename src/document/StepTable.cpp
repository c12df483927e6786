/*
 * Keeps the sequence cells in rows that grow only up to the highest row written with a non-empty
 * text. Reads past the stored rows return one shared empty text. Equality, clearing and the
 * numeric reads all go through cell(), so a short row vector and a long one compare alike.
 */
#include "document/StepTable.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace ivra {

const QString& StepTable::emptyText()
{
    static const QString empty;
    return empty;
}

StepTable::StepTable() = default;

void StepTable::setCell(int row, int column, QString text)
{
    if (!isValid(row, column)) {
        return;
    }
    // Writing an empty text past the stored rows would change nothing a reader can see, so the
    // vector is not grown for it.
    if (static_cast<size_t>(row) >= m_rows.size()) {
        if (text.isEmpty()) {
            return;
        }
        m_rows.resize(static_cast<size_t>(row) + 1);
    }
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
}

bool StepTable::operator==(const StepTable& other) const
{
    if (m_stepCount != other.m_stepCount) {
        return false;
    }
    // Walks the longer of the two row vectors. Rows that one side lacks read as empty, so a table
    // with extra all-empty rows still equals one without them.
    const int rows = static_cast<int>(std::max(m_rows.size(), other.m_rows.size()));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            if (cell(row, column) != other.cell(row, column)) {
                return false;
            }
        }
    }
    return true;
}

double StepTable::number(int row, int column) const
{
    return num::toDouble(cell(row, column));
}

int StepTable::integer(int row, int column) const
{
    return num::toInt(cell(row, column));
}

void StepTable::reserveRows(int count)
{
    m_rows.reserve(static_cast<size_t>(std::clamp(count, 0, RowCount)));
}

void StepTable::setStepCount(int count)
{
    m_stepCount = std::clamp(count, 0, RowCount);
}

void StepTable::clearRows(int first)
{
    // A negative first counts as 0. Rows past the stored ones are already empty.
    for (size_t row = static_cast<size_t>(std::max(first, 0)); row < m_rows.size(); ++row) {
        for (int column : StepColumn::Cleared) {
            m_rows[row][static_cast<size_t>(column)].clear();
        }
    }
}

void StepTable::clearAll()
{
    m_rows.clear();
    m_stepCount = 0;
}

} // namespace ivra
