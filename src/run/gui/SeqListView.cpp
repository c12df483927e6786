/*
 * A table of list entries with one row per entry. Each path-column cell stores both the full path
 * and the file name in item data roles, so switching the display between them rewrites the text
 * without needing the entries again. setEntries creates an item in every cell, which lets setEntry
 * and setText find their cells; a cell without an item is skipped. The context menu's two
 * checkable actions call setFullPaths, and the judgement column is recoloured on each setText.
 */
#include "run/gui/SeqListView.h"

#include "controls/WaitCursor.h"
#include "platform/StringTable.h"
#include "run/ContinuousTexts.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

namespace ivra {

namespace {

// Data roles on the path cell for the full path and for the file name.
constexpr int kPathRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
const QColor kNgColour(255, 128, 64);

} // namespace

SeqListView::SeqListView(const QStringList& headers, const QList<int>& widths, int pathColumn, int ngColumn,
                         QWidget* parent)
    : QTableWidget(0, int(headers.size()), parent), m_pathColumn(pathColumn), m_ngColumn(ngColumn)
{
    setHorizontalHeaderLabels(headers);
    // Columns beyond the given widths keep the default width, and the last column stretches.
    for (int c = 0; c < widths.size(); ++c) {
        setColumnWidth(c, widths[c]);
    }
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    // The owner's customContextMenuRequested handler builds the menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void SeqListView::setFullPaths(int fullPaths)
{
    // Any value other than 1 means file names; for example, 2 is stored as 0.
    m_fullPaths = fullPaths == 1 ? 1 : 0;
    const WaitCursor wait;
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem* cell = item(row, m_pathColumn);
        if (cell) {
            // The text comes from the role stored by setEntry, so no entry is needed here.
            cell->setText(cell->data(m_fullPaths == 1 ? kPathRole : kNameRole).toString());
        }
    }
}

void SeqListView::setEntries(const QList<SeqListEntry>& entries)
{
    // Deletes the items but keeps the headers.
    clearContents();
    setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        for (int c = 0; c < columnCount(); ++c) {
            // An empty item in every cell, so later setText calls find a cell to write.
            setItem(row, c, new QTableWidgetItem);
        }
        setEntry(row, entries[row]);
    }
}

void SeqListView::setEntry(int row, const SeqListEntry& entry)
{
    QTableWidgetItem* cell = item(row, m_pathColumn);
    if (!cell) {
        return;
    }
    cell->setData(kPathRole, entry.path);
    cell->setData(kNameRole, entry.name);
    cell->setText(m_fullPaths == 1 ? entry.path : entry.name);
    // The tooltip shows the full path in either display mode.
    cell->setToolTip(entry.path);
}

void SeqListView::setText(int row, int column, const QString& text)
{
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        return;
    }
    cell->setText(text);
    if (column == m_ngColumn) {
        // Only exact "NG" is drawn in orange; any other text resets to the default brush, so a
        // cell rewritten from "NG" to "OK" loses the colour.
        cell->setForeground(text == u"NG" ? QBrush(kNgColour) : QBrush());
    }
}

QString SeqListView::text(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

int SeqListView::selectedRow() const
{
    const QList<QTableWidgetItem*> items = selectedItems();
    // Selection is single and by row, so the first selected item's row is the selected row.
    return items.isEmpty() ? -1 : items.first()->row();
}

void SeqListView::selectOnly(int row)
{
    if (row >= 0 && row < rowCount()) {
        selectRow(row);
        scrollToItem(item(row, 0));
    } else {
        // An out-of-range row such as -1 clears the selection.
        clearSelection();
    }
}

void SeqListView::addDisplayItems(QMenu& menu)
{
    QAction* full = menu.addAction(str(seqstext::kShowFullPaths), this, [this] { setFullPaths(1); });
    QAction* names = menu.addAction(str(seqstext::kShowFileNames), this, [this] { setFullPaths(0); });
    full->setCheckable(true);
    names->setCheckable(true);
    full->setChecked(m_fullPaths == 1);
    // Exactly one of the two items is checked, matching the current mode.
    names->setChecked(m_fullPaths != 1);
}

} // namespace ivra
