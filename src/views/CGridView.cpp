/*
 * Hosts a SheetEditor in a QTableView. The editor fills the shared model and decides what each
 * cell edit means; this widget shows the table, lays a QLineEdit or QComboBox over the cell being
 * edited, and passes keys, menus and commands to the editor. Selection flows both ways:
 * syncFromGrid reports the grid's current cell and range to the editor in 1-based rows and
 * columns, and showCurrentCell moves the grid for the editor, with m_syncing stopping the echo.
 * The editor keeps column widths in twips, shown here as pixels at 15 twips each, and widths the
 * user changed are written to the profile on close.
 */
#include "views/CGridView.h"

#include "config/CommandIds.h"
#include "document/CMainDoc.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "views/CWaveEditVw.h"
#include "views/GraphEditor.h"
#include "views/GraphTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ivra::views {

namespace {
const QString kConfig = QStringLiteral("Config");
// Twips become pixels by integer division: 1500 twips show as 100 pixels, and the vertical
// header's minimum of 500 twips is 33 pixels.
constexpr int kTwipsPerPixel = 15;

bool isDigitKey(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}
} // namespace

// The table's own editing is off, so every cell edit goes through the overlaid line edit or combo
// box, which stay hidden until openEditor. The filter is installed on the table, its viewport and
// both editors, so their keys, focus loss and context menu all arrive here.
CGridView::CGridView(CMainDoc& doc, Profile* profile, bool savePositions, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_profile(profile), m_grid(new QTableView(this)), m_edit(new QLineEdit(this)),
      m_combo(new QComboBox(this))
{
    m_editor = std::make_unique<SheetEditor>(doc, m_model, documentSettingsSource(doc), *this);
    m_model.setFixedColor(palette().color(QPalette::Button));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->setModel(&m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setAccessibleName(str(700));
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->setMinimumWidth(500 / kTwipsPerPixel);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_edit->hide();
    m_edit->setAccessibleName(str(701));
    m_edit->installEventFilter(this);
    m_combo->hide();
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setAccessibleName(str(702));
    m_combo->installEventFilter(this);
    // Changes while the combo is hidden are ignored, so filling or clearing it outside an edit
    // does not reach the editor.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_combo->isVisible())
            m_editor->OnSelChangeCombo(index);
    });
    // A new current cell and a new range both report to the editor.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { syncFromGrid(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { syncFromGrid(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { openEditor(QString()); });
    // A header that changes (the mode's value, the time unit) keeps its column wide enough.
    connect(&m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        if (o == Qt::Horizontal)
            for (int s = first; s <= last; ++s)
                fitHeader(s);
    });

    if (m_profile != nullptr) {
        // Widths are read only when there is a profile, and the per-column widths only when
        // savePositions is set, each defaulting to sheet::kDefaultWidthTwips.
        m_widthWave = m_profile->getInt(kConfig, QStringLiteral("WidthWave"), 1500);
        if (savePositions)
            for (int c = 1; c <= sheet::kColumnCount; ++c)
                m_editor->setRememberedWidth(
                    c, m_profile->getInt(kConfig, num::sprintf("GridWidth%d", c), sheet::kDefaultWidthTwips));
    }
    doc.attachGridView(m_editor.get());
    // The sheet is filled only after the editor is attached to the document.
    m_editor->FillSheet(0);
}

CGridView::~CGridView()
{
    // A closing sheet clears the image view's diagram and repaints it, then saves the widths and
    // detaches.
    if (CWaveEditVw* view = m_imageView ? m_imageView() : nullptr) {
        view->diagram().Clear();
        view->viewport()->update();
    }
    saveColumnWidths();
    m_doc.detachGridView(m_editor.get());
}

void CGridView::setSettingsSource(ViewSettingsSource source)
{
    m_editor->setSettingsSource(std::move(source));
    // A new settings source refills the sheet at once.
    m_editor->FillSheet(0);
}

void CGridView::rememberColumnWidths()
{
    for (int c = 1; c <= sheet::kColumnCount; ++c) {
        const int px = m_grid->columnWidth(c - 1);
        // Only a width the user changed: a width shown as it was remembered
        // (or as the default) keeps its twips, so that merely showing a
        // column does not round it down, and a width given for a header text
        // is not the user's either.
        const int remembered = m_editor->rememberedWidth(c);
        // Example: a remembered 1500 twips shows as 100 pixels. A column still 100 pixels wide
        // keeps 1500 twips, and one the user dragged to 120 pixels is remembered as 1800. Hidden
        // columns keep their remembered width.
        const int shown = (remembered > 0 ? remembered : sheet::kDefaultWidthTwips) / kTwipsPerPixel;
        const int fitted = m_fittedWidth[static_cast<std::size_t>(c)];
        if (!m_grid->isColumnHidden(c - 1) && px > 0 && px != shown && px != fitted)
            m_editor->setRememberedWidth(c, px * kTwipsPerPixel);
    }
}

void CGridView::saveColumnWidths()
{
    if (m_profile == nullptr)
        return;
    const ViewSettings s = m_editor->settings();
    // WidthWave is written except in mode 1. The remembered widths are refreshed from the grid
    // before all of them are written.
    if (s.mode != 1)
        m_profile->writeInt(kConfig, QStringLiteral("WidthWave"), m_widthWave);
    rememberColumnWidths();
    for (int c = 1; c <= sheet::kColumnCount; ++c)
        m_profile->writeInt(kConfig, num::sprintf("GridWidth%d", c), m_editor->rememberedWidth(c));
}

// ----- SheetHost

void CGridView::showCurrentCell(int row, int column, int rowSel, int columnSel)
{
    // m_syncing keeps the selection signals raised here from reporting back through syncFromGrid.
    m_syncing = true;
    QItemSelectionModel* sel = m_grid->selectionModel();
    // Editor rows and columns count from 1, the model's from 0. The current index is set without
    // touching the selection, and then the range from it to (rowSel, columnSel) replaces the
    // selection.
    const QModelIndex current = m_model.index(row - 1, column - 1);
    sel->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    sel->select(QItemSelection(current, m_model.index(rowSel - 1, columnSel - 1)), QItemSelectionModel::ClearAndSelect);
    m_grid->scrollTo(current);
    m_syncing = false;
}

void CGridView::syncFromGrid()
{
    if (m_syncing)
        return;
    const QModelIndex current = m_grid->selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    // With no range containing the current cell, the selection end is the current cell itself.
    int rowSel = current.row();
    int colSel = current.column();
    // The selection end is the corner of the selected range farthest from the current cell.
    const QItemSelection selection = m_grid->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        if (range.contains(current)) {
            // Example: a range over rows 2 to 5 and columns 1 to 3, with the current cell at row 2
            // and column 3, gives rowSel 5 and colSel 1. When several ranges contain the current
            // cell, the last one wins.
            rowSel = range.top() == current.row() ? range.bottom() : range.top();
            colSel = range.left() == current.column() ? range.right() : range.left();
        }
    }
    // Sent 1-based, so the example above reports (3, 4, 6, 2).
    m_editor->gridCellChanged(current.row() + 1, current.column() + 1, rowSel + 1, colSel + 1);
}

void CGridView::focusGrid()
{
    m_grid->setFocus(Qt::OtherFocusReason);
}

void CGridView::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void CGridView::fitHeader(int section)
{
    if (m_grid->isColumnHidden(section))
        return;
    // Only widens a visible column to its header's size hint. The width it set is recorded under
    // the 1-based column, so rememberColumnWidths does not take it for the user's.
    const int needed = m_grid->horizontalHeader()->sectionSizeHint(section);
    if (m_grid->columnWidth(section) < needed) {
        m_grid->setColumnWidth(section, needed);
        m_fittedWidth[static_cast<std::size_t>(section) + 1] = needed;
    }
}

void CGridView::applyColumnWidths()
{
    for (int c = 1; c <= sheet::kColumnCount; ++c) {
        const int twips = m_editor->columnWidth(c);
        // A zero width hides the column. Fitted widths are cleared because the width comes from
        // the editor again, and fitHeader records them anew.
        m_grid->setColumnHidden(c - 1, twips == 0);
        m_fittedWidth[static_cast<std::size_t>(c)] = 0;
        if (twips > 0) {
            m_grid->setColumnWidth(c - 1, twips / kTwipsPerPixel);
            fitHeader(c - 1);
        }
    }
    // The rows past the steps a kind's sequence may hold are not offered.
    const int rows = graph::stepLimit(m_editor->settings());
    for (int r = 1; r <= sheet::kRowCount; ++r) {
        const bool hidden = r > rows;
        // A row's hidden state is changed only when it differs from the one wanted.
        if (m_grid->isRowHidden(r - 1) != hidden)
            m_grid->setRowHidden(r - 1, hidden);
    }
}

CDiagramCtl* CGridView::imageDiagram()
{
    CWaveEditVw* view = m_imageView ? m_imageView() : nullptr;
    if (view == nullptr)
        return nullptr;
    // The diagram's extents are set up before the diagram is handed out.
    view->SetupExtents();
    return &view->diagram();
}

void CGridView::diagramRebuilt()
{
    if (CWaveEditVw* view = m_imageView ? m_imageView() : nullptr)
        view->diagramRebuilt();
}

WaveViewLink* CGridView::waveView()
{
    return m_waveView ? m_waveView() : nullptr;
}

void CGridView::resetGraphFollow()
{
    // Acts only when the document's graph view is a GraphEditor; otherwise nothing happens.
    if (auto* graph = dynamic_cast<GraphEditor*>(m_doc.GetGraphView()))
        graph->m_nFollowStep = 0;
}

void CGridView::setWaitCursor(bool on)
{
    // Qt stacks override cursors, so each call with on must be matched by one with off.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// ----- Editors

void CGridView::openEditor(const QString& typedKey)
{
    // The editor decides whether and how the current cell is edited. typedKey is the key that
    // started the edit, and it is empty for Enter and double click.
    const EditorRequest req = m_editor->OpenCellEditor(typedKey);
    if (req.kind == sheet::EditorKind::None)
        return;
    // The editor covers the cell's own rectangle in this widget's coordinates.
    const QRect cellRect = m_grid->visualRect(m_model.index(req.row - 1, req.column - 1));
    // visualRect is in viewport coordinates; mapping it into this widget puts the overlay over the
    // cell.
    const QPoint origin = m_grid->viewport()->mapTo(this, cellRect.topLeft());
    const QRect rect(origin, cellRect.size());
    if (req.kind == sheet::EditorKind::Edit) {
        m_edit->setGeometry(rect.adjusted(0, 0, 2, 2));
        m_edit->setText(req.text);
        m_edit->show();
        m_edit->raise();
        m_edit->setFocus(Qt::OtherFocusReason);
        // With a typed key the caret sits after the first character, so further typing appends;
        // otherwise the whole text is selected, so typing replaces it.
        if (req.caretAfterFirst) {
            m_edit->deselect();
            m_edit->setCursorPosition(1);
        } else {
            m_edit->selectAll();
        }
    } else {
        // Signals stay blocked while the list is filled. Width example: an 80-pixel cell with a
        // 120-pixel size hint gives a 120-pixel combo, and with a 60-pixel hint it gives 82.
        m_combo->blockSignals(true);
        m_combo->clear();
        m_combo->addItems(req.items);
        m_combo->setCurrentIndex(req.current);
        m_combo->blockSignals(false);
        // As wide as the cell, or wider when its choices need it.
        m_combo->setGeometry(
            QRect(rect.topLeft(), QSize(std::max(rect.width() + 2, m_combo->sizeHint().width()), rect.height())));
        m_combo->show();
        m_combo->raise();
        m_combo->setFocus(Qt::OtherFocusReason);
    }
}

void CGridView::commitOpenEditor()
{
    // The overlay is hidden before its value is committed, so a FocusOut raised by hiding it finds
    // neither editor visible and cannot commit a second time.
    if (m_edit->isVisible()) {
        m_edit->hide();
        m_editor->CommitEdit(m_edit->text());
    } else if (m_combo->isVisible()) {
        m_combo->hide();
        m_editor->CommitCombo(m_combo->currentText());
    }
}

bool CGridView::handleKey(QObject* watched, QKeyEvent* key)
{
    // An editor counts as focused when the event came to it while shown, or when either editor has
    // the focus.
    const bool editorFocused = (watched == m_edit && m_edit->isVisible()) ||
                               (watched == m_combo && m_combo->isVisible()) || m_edit->hasFocus() ||
                               m_combo->hasFocus();
    const int k = key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (editorFocused) {
            commitOpenEditor();
            // Enter in an open editor commits it and returns to the current cell; Enter on the
            // grid opens the editor.
            m_editor->RestoreCurrentCell();
        } else {
            openEditor(QString());
        }
        return true;
    }
    if (k == Qt::Key_Escape && m_editor->isEditing()) {
        m_edit->hide();
        m_combo->hide();
        m_editor->CancelEdit();
        return true;
    }
    // A digit or minus starts an edit with that key as its first character. If an editor still has
    // the focus while the editor reports no edit, the key only commits it.
    if (!m_editor->isEditing() && (isDigitKey(k) || k == Qt::Key_Minus)) {
        if (editorFocused) {
            commitOpenEditor();
            return true;
        }
        // For example, Key_7 opens the editor with "7".
        openEditor(isDigitKey(k) ? num::sprintf("%d", k - Qt::Key_0) : QStringLiteral("-"));
        return true;
    }
    // Other keys in an open editor are left to that editor.
    if (editorFocused)
        return false;
    // On the grid, these shortcuts are matched by key code alone.
    switch (k) {
    case Qt::Key_A:
        m_editor->OnSelectAll();
        return true;
    case Qt::Key_Z:
        m_editor->OnEditUndo();
        return true;
    case Qt::Key_Delete:
        m_editor->OnDelete();
        return true;
    case Qt::Key_C:
        m_editor->OnCopy();
        return true;
    case Qt::Key_V:
        m_editor->OnInsert();
        return true;
    default:
        return false;
    }
}

// Decides which keys are claimed in ShortcutOverride, following handleKey: Enter, digits and minus
// always, Escape only while editing, and the letters and Delete only on the grid.
bool CGridView::isSheetKey(QObject* watched, const QKeyEvent* key) const
{
    const int k = key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || isDigitKey(k) || k == Qt::Key_Minus)
        return true;
    if (k == Qt::Key_Escape)
        return m_editor->isEditing();
    if (watched != m_grid)
        return false;
    return k == Qt::Key_A || k == Qt::Key_Z || k == Qt::Key_Delete || k == Qt::Key_C || k == Qt::Key_V;
}

bool CGridView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The sheet's keys reach the sheet before the main window's accelerators.
        if ((watched == m_grid || watched == m_edit || watched == m_combo) &&
            isSheetKey(watched, static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_grid || watched == m_edit || watched == m_combo)
            return handleKey(watched, static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusOut:
        // Losing the focus commits an open edit.
        if ((watched == m_edit || watched == m_combo) && m_editor->isEditing()) {
            // A combo box's own popup takes the focus without ending the edit.
            if (watched == m_combo && m_combo->view()->isVisible())
                break;
            commitOpenEditor();
        }
        break;
    case QEvent::ContextMenu:
        // Right clicks on the cells show the sheet's menu. The event is consumed, so the table
        // does not handle it as well.
        if (watched == m_grid->viewport()) {
            showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool CGridView::onCommand(int command)
{
    switch (command) {
    case cmd::SheetSelectAll:
        m_editor->OnSelectAll();
        return true;
    case cmd::SheetUndo:
        m_editor->OnEditUndo();
        return true;
    case cmd::SheetDelete:
        m_editor->OnDelete();
        return true;
    case cmd::SheetCopy:
        m_editor->OnCopy();
        return true;
    case cmd::SheetInsert:
        m_editor->OnInsert();
        return true;
    default:
        return false;
    }
}

bool CGridView::updateCommand(int command, CommandState& state)
{
    switch (command) {
    case cmd::SheetUndo:
        state.enabled = m_editor->canUndo();
        return true;
    case cmd::SheetSelectAll:
    case cmd::SheetDelete:
    case cmd::SheetCopy:
    case cmd::SheetInsert:
        return true;
    // Only the enabled state is answered here, taken from the settings' bGroup; onCommand has no
    // case for it.
    case cmd::SheetGroupRepeat:
        state.enabled = m_editor->settings().bGroup;
        return true;
    default:
        return false;
    }
}

void CGridView::showContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    // Each item's enabled state is read once, when the menu is built.
    const auto add = [&](int command) {
        CommandState state;
        updateCommand(command, state);
        QAction* a =
            menu.addAction(str(StringTable::commandKey(command)), this, [this, command] { onCommand(command); });
        a->setEnabled(state.enabled);
    };
    add(cmd::SheetSelectAll);
    add(cmd::SheetUndo);
    menu.addSeparator();
    add(cmd::SheetDelete);
    add(cmd::SheetCopy);
    add(cmd::SheetInsert);
    menu.exec(globalPos);
}

} // namespace ivra::views
