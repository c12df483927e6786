/*
 * The point grid's keyboard and mouse behaviour. Outside editing, plain C, V, S and Delete emit
 * copyKey, pasteKey, fillKey and deleteKey, and Enter opens the current cell. A digit, or a minus
 * when m_minus is set, opens the cell with that character already typed; CellDelegate carries the
 * character into the new line edit. The cell that began the latest selection is kept as the
 * anchor, which selectionExtent and anchorIndex expose to the copy, paste and fill helpers.
 */
#include "waveforms/gui/WaveTableView.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>

namespace ivra {

namespace {

// Marks an editor begun by a key.
constexpr const char* kTyped = "ivraTyped";

// Paints the computed columns on the button colour, and starts an edit begun
// by a key with that key's character alone, the caret after it; what the user
// types is not replaced when the model refreshes the cell meanwhile.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(WaveTableView* view) : QStyledItemDelegate(view), m_view(view) {}

    void setTyped(const QString& text) { m_typed = text; }
    QLineEdit* lastEditor() const { return m_last; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // m_last lets keyPressEvent reach the editor that edit() has just created.
        m_last = qobject_cast<QLineEdit*>(editor);
        if (m_last && !m_typed.isEmpty()) {
            m_last->setProperty(kTyped, true);
            m_last->setText(m_typed);
        }
        // The typed text serves one editor only, so a later double-click edit starts from the
        // cell's value.
        m_typed.clear();
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // An editor opened by double-click or Enter has no mark and loads the cell's value as
        // usual.
        if (!editor->property(kTyped).toBool()) {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_view->isComputed(index.column())) {
            option->backgroundBrush = m_view->palette().button();
        }
    }

private:
    WaveTableView* m_view;
    mutable QString m_typed;
    mutable QPointer<QLineEdit> m_last;
};

CellDelegate* delegateOf(const WaveTableView* view)
{
    return static_cast<CellDelegate*>(view->itemDelegate());
}

} // namespace

WaveTableView::WaveTableView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new CellDelegate(this));
    // Allows a single contiguous block, and a double-click is the only mouse action that opens an
    // editor; keys are handled in keyPressEvent.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
}

void WaveTableView::setCornerName(const QString& name)
{
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner->setAccessibleName(name);
    }
}

void WaveTableView::fitWidthToColumns()
{
    // The fixed width is the row header, the vertical scroll bar and both frame sides, plus every
    // column's width.
    int width = verticalHeader()->sizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    for (int c = 0; model() != nullptr && c < model()->columnCount(); ++c) {
        // A column is at least as wide as its header text, in either language.
        setColumnWidth(c, std::max(columnWidth(c), horizontalHeader()->sectionSizeHint(c)));
        width += columnWidth(c);
    }
    setFixedWidth(width);
}

void WaveTableView::setComputedColumns(const QSet<int>& columns)
{
    m_computed = columns;
    viewport()->update();
}

bool WaveTableView::startsEdit(const QString& typed) const
{
    // Exactly one character: '0' to '9', or '-' only when m_minus is set.
    const bool digit = typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'9';
    return digit || (m_minus && typed == QStringLiteral("-"));
}

void WaveTableView::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState) {
        // Shift and keypad are ignored, so Shift+C still copies; Ctrl or Alt combinations fall
        // through to the base class.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (mods == Qt::NoModifier) {
            switch (event->key()) {
            case Qt::Key_C:
                Q_EMIT copyKey();
                return;
            case Qt::Key_V:
                Q_EMIT pasteKey();
                return;
            case Qt::Key_S:
                Q_EMIT fillKey();
                return;
            case Qt::Key_Delete:
                Q_EMIT deleteKey();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (currentIndex().isValid()) {
                    edit(currentIndex());
                }
                return; // Enter on a table never reaches the dialog
            default:
                break;
            }
        }
        const QModelIndex current = currentIndex();
        // A key starts an edit only in a valid cell that the model flags as editable; otherwise it
        // goes to the base class.
        if (startsEdit(event->text()) && current.isValid() && (model()->flags(current) & Qt::ItemIsEditable)) {
            CellDelegate* d = delegateOf(this);
            d->setTyped(event->text());
            edit(current);
            d->setTyped(QString());
            if (QLineEdit* box = d->lastEditor(); box && box->property(kTyped).toBool()) {
                // The view selects a new line edit's whole text; deselecting it and moving the
                // caret to the end lets the next key append to the typed character.
                box->deselect();
                box->setCursorPosition(static_cast<int>(box->text().size()));
            }
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void WaveTableView::wheelEvent(QWheelEvent* event)
{
    // Each wheel event moves exactly one row, whatever its size; an event without a vertical delta
    // goes to the base class.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QTableView::wheelEvent(event);
        return;
    }
    verticalScrollBar()->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
}

WaveTableView::Extent WaveTableView::selectionExtent() const
{
    const QModelIndex current = currentIndex();
    // Starting from the current cell, the extent always includes that cell, and it equals that
    // cell when nothing is selected.
    Extent e{current.row(), current.row(), current.column(), current.column()};
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    for (const QModelIndex& i : selected) {
        e.firstRow = std::min(e.firstRow, i.row());
        e.lastRow = std::max(e.lastRow, i.row());
        e.firstColumn = std::min(e.firstColumn, i.column());
        e.lastColumn = std::max(e.lastColumn, i.column());
    }
    return e;
}

QItemSelectionModel::SelectionFlags WaveTableView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    // A command that clears the selection starts a new one, so its cell becomes the anchor; a
    // Shift-extension does not clear and keeps the old anchor.
    if (flags.testFlag(QItemSelectionModel::Clear) && index.isValid()) {
        m_anchor = index;
    }
    return flags;
}

QModelIndex WaveTableView::anchorIndex() const
{
    const QModelIndex current = currentIndex();
    // The anchor counts only while it is still selected; otherwise the current cell is used.
    if (m_anchor.isValid() && selectionModel() != nullptr && selectionModel()->isSelected(m_anchor)) {
        return m_anchor;
    }
    return current;
}

void WaveTableView::showRow(int row, int topRow)
{
    if (model() == nullptr) {
        return;
    }
    // The current column is kept, or column 0 when there is no current cell.
    const int column = std::max(0, currentIndex().column());
    setCurrentIndex(model()->index(row, column));
    // The scroll bar's value is taken as the top row shown.
    verticalScrollBar()->setValue(topRow);
}

} // namespace ivra
