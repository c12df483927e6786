#pragma once
// The list of a continuous sequence as its editor and its runner show it: a
// report with full-row selection and grid lines, one row per entry, the
// entry's path or file name in one column (the display option), and "NG" in
// the judgement column drawn in orange.

#include "run/SeqListFile.h"

#include <QTableWidget>

class QMenu;

namespace ivra {

class SeqListView : public QTableWidget {
    Q_OBJECT
public:
    // headers and widths of the columns; pathColumn shows the path or the
    // name; ngColumn is drawn in orange where it reads "NG".
    SeqListView(const QStringList& headers, const QList<int>& widths, int pathColumn, int ngColumn,
                QWidget* parent = nullptr);

    // 1 full paths, 0 file names; rewrites the path column.
    void setFullPaths(int fullPaths);
    int fullPaths() const { return m_fullPaths; }

    // Replaces the rows, one per entry: the path column from the entry, the
    // other columns empty.
    void setEntries(const QList<SeqListEntry>& entries);
    void setEntry(int row, const SeqListEntry& entry);
    void setText(int row, int column, const QString& text);
    QString text(int row, int column) const;

    // -1 without a selection.
    int selectedRow() const;
    void selectOnly(int row);

    // The two display items of the context menus (full paths, file names),
    // the one in use checked.
    void addDisplayItems(QMenu& menu);

private:
    int m_pathColumn;
    int m_ngColumn;
    int m_fullPaths = 1;
};

} // namespace ivra
