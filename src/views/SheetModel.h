#pragma once
// The cells the sheet shows: 1024 rows by the 18 sheet columns, with the header
// texts and the row numbers. The sheet logic fills it from the document's step
// table; the sheet widget shows it in a QTableView. Model row r and column c
// are sheet row r + 1 and sheet column c + 1.

#include "views/SheetColumns.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

namespace ivra::views {

class SheetModel final : public QAbstractTableModel {
public:
    explicit SheetModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Sheet coordinates (row 1..1024, column 1..18); others read "" and are not written.
    const QString& text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    std::array<QString, 19> rowTexts(int row) const;
    // Writes texts[1..18] of a sheet row; one change notification for the row.
    void setRowTexts(int row, const std::array<QString, 19>& texts);
    void setRowTexts(int row, std::array<QString, 19>&& texts);

    void setHeader(int column, const QString& text);
    const QString& header(int column) const;

    // Direct access for a bulk fill: the 18 texts of sheet row `row` (1..1024),
    // element c - 1 for sheet column c. Announce the filled rows with rowsFilled.
    QString* rowStorage(int row) { return &m_cells[cellIndex0(row)]; }
    void rowsFilled(int first, int last);

    // Empties every cell (the headers stay).
    void clearCells();
    // Empties the cells of sheet rows first to 1024.
    void clearRows(int first);
    // Opens an empty row at sheet row `at`; the last row falls off.
    void insertEmptyRow(int at);
    // Removes sheet row `at`; an empty row comes in at the bottom.
    void removeRowShift(int at);

    void setFixedColor(const QColor& c) { m_fixedColor = c; }

private:
    static size_t cellIndex0(int row) { return static_cast<size_t>(row - 1) * sheet::kColumnCount; }
    std::vector<QString> m_cells; // 1024 x 18
    QString m_headers[sheet::kColumnCount + 1];
    QColor m_fixedColor{240, 240, 240};
};

} // namespace ivra::views
