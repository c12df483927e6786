#pragma once
// What the editor's two tables share: a fixed number of rows of three number
// columns, the rows numbered in the vertical header from a first number, the
// columns headed by texts of the string table, every cell's text right-aligned.
// A table says what its cells hold.

#include <QAbstractTableModel>
#include <QString>

#include <array>

namespace ivra {

class NumberTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 3;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as the table shows it (empty outside the table).
    virtual QString cellText(int row, int column) const = 0;

protected:
    NumberTableModel(int rows, int firstNumber, std::array<int, ColumnCount> headings, QObject* parent);

private:
    int m_rows;
    int m_firstNumber;
    std::array<int, ColumnCount> m_headings;
};

} // namespace ivra
