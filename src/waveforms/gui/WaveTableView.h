#pragma once
// The view of the editor's point and harmonic tables. An edit of the current
// cell starts with a double-click (whole text selected), with Enter, or with a
// typed digit (and, where allowed, a minus sign), which then stands alone in
// the box with the caret after it. Enter ends the edit and keeps the value,
// Escape drops it without closing the dialog. The letters c, v and s and the
// Delete key are handed to the owner as commands; one wheel notch scrolls one
// row. Columns marked as computed are painted on the button colour.

#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>

namespace ivra {

class WaveTableView : public QTableView {
    Q_OBJECT
public:
    explicit WaveTableView(QWidget* parent = nullptr);

    void setMinusStartsEdit(bool on) { m_minus = on; }
    // The accessible name of the button in the corner of the headers (it selects every cell).
    void setCornerName(const QString& name);
    void setComputedColumns(const QSet<int>& columns);
    bool isComputed(int column) const { return m_computed.contains(column); }

    // The first and last selected row and column around the current cell
    // (the current cell alone when nothing is selected).
    struct Extent {
        int firstRow = 0;
        int lastRow = 0;
        int firstColumn = 0;
        int lastColumn = 0;
    };
    Extent selectionExtent() const;
    // The cell the selection was started from (where the mouse was pressed,
    // or the current cell before Shift extended the selection), while the
    // mouse or Shift moves the current cell to the far end; the current cell
    // when the anchor is no longer selected. Fill copies it and paste writes
    // from it.
    QModelIndex anchorIndex() const;

    // Widens each column to its header text where it is narrower, then fixes
    // the view's width to its columns, its row header and its scroll bar.
    void fitWidthToColumns();

    // Makes row the current row (in the current column, else the first),
    // scrolled so that topRow is the first row shown.
    void showRow(int row, int topRow);

Q_SIGNALS:
    void copyKey();
    void pasteKey();
    void fillKey();
    void deleteKey();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Notes the anchor: a selection that starts anew starts at the index.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A digit, or a minus sign where one may start an edit.
    bool startsEdit(const QString& typed) const;

    QSet<int> m_computed;
    mutable QPersistentModelIndex m_anchor;
    bool m_minus = false;
};

} // namespace ivra
