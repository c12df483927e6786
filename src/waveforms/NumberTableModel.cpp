/*
 * Supplies the shared table shape: a fixed row count, three columns, right-aligned cells and
 * headers, with every cell's text taken from the subclass's cellText().
 */
#include "waveforms/NumberTableModel.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {

NumberTableModel::NumberTableModel(int rows, int firstNumber, std::array<int, ColumnCount> headings, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_firstNumber(firstNumber), m_headings(headings)
{
}

int NumberTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int NumberTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant NumberTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // The edit role returns the same text, so an editor opens with what the cell shows.
        return cellText(index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

QVariant NumberTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // With firstNumber 1, section 0 is headed "1"; with 0, it is headed "0".
        return num::sprintf("%d", section + m_firstNumber);
    }
    return section >= 0 && section < ColumnCount ? QVariant(str(m_headings[static_cast<std::size_t>(section)]))
                                                 : QVariant();
}

} // namespace ivra
