/*
 * Keeps the sheet's texts in one flat row-major vector of kRows × kCols strings, plus one header
 * text per column, and shows them to Qt views as a read-only table. Callers use 1-based sheet
 * coordinates. data, headerData and every change signal shift Qt's 0-based indices by one. Each
 * mutator announces the range it touched; writes made through rowStorage must be announced with
 * rowsFilled.
 */
#include "views/SheetModel.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace ivra::views {

namespace {
// Out-of-range reads return a reference to this empty string, which lives as long as the program.
const QString kEmpty;
constexpr int kRows = sheet::kRowCount;
constexpr int kCols = sheet::kColumnCount;
size_t cellIndex(int row, int column)
{
    // (row − 1) × kCols + (column − 1), so row 2, column 1 lands at index kCols.
    return static_cast<size_t>(row - 1) * kCols + static_cast<size_t>(column - 1);
}
bool valid(int row, int column)
{
    return row >= 1 && row <= kRows && column >= 1 && column <= kCols;
}
} // namespace

SheetModel::SheetModel(QObject* parent) : QAbstractTableModel(parent), m_cells(static_cast<size_t>(kRows) * kCols)
{
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: an item under a valid parent has no rows or columns.
    return parent.isValid() ? 0 : kRows;
}
int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCols;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !valid(index.row() + 1, index.column() + 1))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_cells[cellIndex(index.row() + 1, index.column() + 1)];
    case Qt::BackgroundRole:
        // Only the first column gets the fixed background; the others return no value, so the
        // view's default applies.
        return index.column() == 0 ? QVariant(m_fixedColor) : QVariant();
    default:
        return {};
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < kCols ? QVariant(m_headers[section + 1]) : QVariant();
    return section >= 0 && section < kRows ? QVariant(num::sprintf("%d", section + 1)) : QVariant();
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No item is editable through the model; only enabled and selectable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

const QString& SheetModel::text(int row, int column) const
{
    return valid(row, column) ? m_cells[cellIndex(row, column)] : kEmpty;
}

void SheetModel::setText(int row, int column, const QString& text)
{
    if (!valid(row, column))
        return;
    QString& cell = m_cells[cellIndex(row, column)];
    // Writing the same text emits nothing.
    if (cell == text)
        return;
    cell = text;
    const QModelIndex i = createIndex(row - 1, column - 1);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
}

std::array<QString, 19> SheetModel::rowTexts(int row) const
{
    std::array<QString, 19> t;
    for (int c = 1; c <= kCols; ++c)
        t[static_cast<size_t>(c)] = text(row, c);
    return t;
}

void SheetModel::setRowTexts(int row, const std::array<QString, 19>& texts)
{
    if (row < 1 || row > kRows)
        return;
    // texts[0] and anything above kCols are ignored.
    for (int c = 1; c <= kCols; ++c)
        m_cells[cellIndex(row, c)] = texts[static_cast<size_t>(c)];
    Q_EMIT dataChanged(createIndex(row - 1, 0), createIndex(row - 1, kCols - 1), {Qt::DisplayRole});
}

void SheetModel::setRowTexts(int row, std::array<QString, 19>&& texts)
{
    if (row < 1 || row > kRows)
        return;
    // The texts are moved out, so the caller's array is left with moved-from strings.
    for (int c = 1; c <= kCols; ++c)
        m_cells[cellIndex(row, c)] = std::move(texts[static_cast<size_t>(c)]);
    Q_EMIT dataChanged(createIndex(row - 1, 0), createIndex(row - 1, kCols - 1), {Qt::DisplayRole});
}

void SheetModel::setHeader(int column, const QString& text)
{
    if (column < 1 || column > kCols || m_headers[column] == text)
        return;
    m_headers[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

const QString& SheetModel::header(int column) const
{
    return column >= 1 && column <= kCols ? m_headers[column] : kEmpty;
}

void SheetModel::clearCells()
{
    clearRows(1);
}

void SheetModel::rowsFilled(int first, int last)
{
    // The range is clamped to 1..kRows, and a range that ends up empty emits nothing.
    first = std::max(first, 1);
    last = std::min(last, kRows);
    if (first <= last)
        Q_EMIT dataChanged(createIndex(first - 1, 0), createIndex(last - 1, kCols - 1), {Qt::DisplayRole});
}

void SheetModel::clearRows(int first)
{
    first = std::max(first, 1);
    if (first > kRows)
        return;
    // Clears from the first cell of row `first` to the end of the vector, which is every later
    // row.
    for (size_t i = cellIndex(first, 1); i < m_cells.size(); ++i)
        m_cells[i].clear();
    Q_EMIT dataChanged(createIndex(first - 1, 0), createIndex(kRows - 1, kCols - 1), {Qt::DisplayRole});
}

void SheetModel::insertEmptyRow(int at)
{
    if (at < 1 || at > kRows)
        return;
    // Moves from the bottom up, so each row is copied down before it is overwritten; the old last
    // row is dropped.
    for (int r = kRows; r > at; --r)
        for (int c = 1; c <= kCols; ++c)
            m_cells[cellIndex(r, c)] = std::move(m_cells[cellIndex(r - 1, c)]);
    for (int c = 1; c <= kCols; ++c)
        m_cells[cellIndex(at, c)].clear();
    Q_EMIT dataChanged(createIndex(at - 1, 0), createIndex(kRows - 1, kCols - 1), {Qt::DisplayRole});
}

void SheetModel::removeRowShift(int at)
{
    if (at < 1 || at > kRows)
        return;
    // Moves from the top down, so each row takes the one below before that one changes.
    for (int r = at; r < kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            m_cells[cellIndex(r, c)] = std::move(m_cells[cellIndex(r + 1, c)]);
    for (int c = 1; c <= kCols; ++c)
        m_cells[cellIndex(kRows, c)].clear();
    Q_EMIT dataChanged(createIndex(at - 1, 0), createIndex(kRows - 1, kCols - 1), {Qt::DisplayRole});
}

} // namespace ivra::views
