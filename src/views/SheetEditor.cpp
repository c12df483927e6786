/*
 * Keeps the sheet model and the grid's current cell in step with the document's cell table, where
 * sheet row r shows document row r - 1. Refresh operations build row texts from the document cells
 * through the sheet helpers: the Mox layout through fillSheetTexts and fillRowTexts, other kinds
 * through otherTexts. OpenCellEditor records the cell being edited and its original text;
 * CommitEdit and CommitCombo check the input, write the document cell and refill the row. On the
 * entry row (document row stepCount) the value, interval and transition flags build up until
 * appendEntryRow turns it into a step. Delete and insert record m_nEditState with their range, so
 * OnEditUndo can run the opposite command once while the step count is still what they left.
 */
#include "views/SheetEditor.h"

#include "document/CMainDoc.h"
#include "document/ViewHooks.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "views/CDiagramCtl.h"
#include "views/DiagramFeed.h"
#include "views/GraphTexts.h"
#include "views/SheetKinds.h"
#include "views/WaveViewLink.h"

#include <algorithm>

namespace ivra::views {

using sheet::EditorKind;

namespace {
// Document rows run 0..kLastRow - 1 and sheet rows 1..kLastRow, so the same bound clamps the
// current row and limits FillRow.
constexpr int kLastRow = sheet::kRowCount;
const QString kEmpty;
} // namespace

SheetEditor::SheetEditor(CMainDoc& doc, SheetModel& model, ViewSettingsSource settings, SheetHost& host)
    : m_doc(doc), m_model(model), m_settings(std::move(settings)), m_host(host)
{
    // m_widths has one slot per sheet column plus index 0 for the row-number column; every slot
    // starts at the default.
    for (int& w : m_widths)
        w = sheet::kDefaultWidthTwips;
}

GraphViewHooks* SheetEditor::graph() const
{
    return m_doc.GetGraphView();
}

// A commit on a step that the graph view refreshes right after: the graph's
// rebuild draws the step diagram, so the sheet does not draw it first.
bool SheetEditor::graphRebuildsDiagram(bool isStep) const
{
    return isStep && graph() != nullptr;
}

QString SheetEditor::cell(int row, int column) const
{
    return m_doc.cells().cell(row, column);
}
void SheetEditor::setCell(int row, int column, const QString& text)
{
    m_doc.cells().setCell(row, column, text);
}

// Gathers document columns 0..19 of one row into the array shape that the sheet helpers read and
// complete.
RowCells SheetEditor::rowCells(int row) const
{
    RowCells c;
    for (int k = 0; k < 20; ++k)
        c[static_cast<size_t>(k)] = cell(row, k);
    return c;
}

// Only cells whose text differs are written back, so a row the helpers left untouched causes no
// writes.
void SheetEditor::writeRowCells(int row, const RowCells& cells)
{
    for (int k = 0; k < 20; ++k)
        if (cell(row, k) != cells[static_cast<size_t>(k)])
            setCell(row, k, cells[static_cast<size_t>(k)]);
}

// ----- Refresh operations

QString SheetEditor::title() const
{
    // String-table entry 156, a colon and the step count, e.g. "…:12" for 12 steps.
    return num::sprintf("%s:%d", str(156), m_doc.stepCount());
}

void SheetEditor::UpdateCaption()
{
    m_host.setTitle(title());
}

void SheetEditor::SetTimeHeaders()
{
    const ViewSettings s = settings();
    m_model.setHeader(1, sheet::header(1, s));
    m_model.setHeader(3, sheet::header(3, s));
    setCurrent(1, 1);
}

void SheetEditor::SetValueHeaders()
{
    const ViewSettings s = settings();
    // Only the headers that depend on the operation mode are refreshed; which sheet columns carry
    // them depends on the layout.
    static constexpr std::array<int, 5> kMoxByMode = {2, 8, 11, 12, 13};
    static constexpr std::array<int, 5> kOthersByMode = {2, 4, 5, 7, 8};
    for (int c : sheet::moxLayout(s) ? kMoxByMode : kOthersByMode)
        m_model.setHeader(c, sheet::header(c, s));
    setCurrent(1, 1);
}

void SheetEditor::ShowOptionColumns(int, int)
{
    // Both arguments are ignored: the host asks columnWidth for every column, which gives 0 to the
    // columns the flags hide.
    m_host.applyColumnWidths();
}

void SheetEditor::RestoreColumnWidths(int)
{
    // The user's current widths are remembered before they are applied again, so applying does not
    // overwrite them.
    m_host.rememberColumnWidths();
    m_host.applyColumnWidths();
}

void SheetEditor::SetupGrid()
{
    const ViewSettings s = settings();
    for (int c = 1; c <= sheet::kColumnCount; ++c)
        m_model.setHeader(c, sheet::header(c, s));
    setCurrent(1, 1);
    m_host.applyColumnWidths();
}

void SheetEditor::recomputeTimes(int fromSheetRow)
{
    const ViewSettings s = settings();
    const char* fmt = sheet::cumulativeFormat(s);
    double total = 0;
    const int n = m_doc.stepCount();
    for (int r = 0; r < n; ++r) {
        total += m_doc.cells().number(r, 2);
        const QString text = num::format(fmt, {total});
        if (m_doc.cells().cell(r, 0) != text)
            setCell(r, 0, text);
        if (r + 1 >= fromSheetRow)
            m_model.setText(r + 1, 1, text);
    }
}

void SheetEditor::FillSheet(int)
{
    m_nEditState = EDIT_NONE; // the rows the last row command saw are gone
    m_nNewRow = -1;
    // Rows past the steps are emptied; the steps' rows are overwritten below.
    m_model.clearRows(m_doc.stepCount() + 1);
    SetupGrid();
    const ViewSettings s = settings();
    const char* fmt = sheet::cumulativeFormat(s);
    double total = 0;
    const int n = m_doc.stepCount();
    for (int r = 0; r < n; ++r) {
        // The running time goes into column 0 and from there into the row's texts.
        total += m_doc.cells().number(r, 2);
        const QString text = num::format(fmt, {total});
        if (m_doc.cells().cell(r, 0) != text)
            setCell(r, 0, text);
        // texts[0] is sheet column 1. otherTexts returns a 19-entry array with index 0 unused, so
        // the copy starts at begin() + 1.
        QString* texts = m_model.rowStorage(r + 1);
        if (!sheet::moxLayout(s)) {
            const std::array<QString, 19> row = sheet::otherTexts(rowCells(r), s, false);
            std::copy(row.begin() + 1, row.end(), texts);
            continue;
        }
        const StepTable& table = m_doc.cells();
        sheet::fillSheetTexts([&table, r](int k) -> const QString& { return table.cell(r, k); },
                              [texts](int c) -> QString& { return texts[c - 1]; });
    }
    // The row texts were written directly into the model's storage, so the model is told about
    // rows 1..n afterwards.
    m_model.rowsFilled(1, n);
    setCurrent(1, 1);
    UpdateCaption();
}

void SheetEditor::FillRow(int row, bool rebuild)
{
    if (row < 0 || row >= kLastRow)
        return;
    RowCells cells = rowCells(row);
    const ViewSettings s = settings();
    if (!sheet::moxLayout(s)) {
        m_model.setRowTexts(row + 1, sheet::otherTexts(cells, s, true));
    } else {
        std::array<QString, 19> texts = m_model.rowTexts(row + 1);
        if (sheet::fillRowTexts(cells, texts))
            writeRowCells(row, cells);
        m_model.setRowTexts(row + 1, texts);
    }
    if (rebuild)
        rebuildDiagram(static_cast<int>(DiagramVariant::SheetRow), -1);
    UpdateCaption();
}

void SheetEditor::rebuildDiagram(int variant, int topOffset)
{
    // With the image view closed there is no diagram to feed, and diagramRebuilt is not called.
    CDiagramCtl* diagram = m_host.imageDiagram();
    if (diagram == nullptr)
        return;
    feedDiagram(*diagram, m_doc.cells(), settings(), static_cast<DiagramVariant>(variant), topOffset);
    m_host.diagramRebuilt();
}

void SheetEditor::RebuildDiagram(int topOffset)
{
    rebuildDiagram(static_cast<int>(DiagramVariant::SheetRebuild), topOffset);
}

void SheetEditor::RefreshTimes(int row)
{
    m_model.setText(row + 1, 3, cell(row, 2));
    const int n = m_doc.stepCount();
    for (int r = row; r < n; ++r)
        m_model.setText(r + 1, 1, cell(r, 0));
    setCurrent(row + 1, m_col);
}

void SheetEditor::InsertSheetRows(int first, int last, bool rebuild)
{
    m_nNewRow = -1; // the entry row moves on
    // Each new model row is filled at once from document row i - 1. The times are recomputed
    // afterwards because every later running sum has moved.
    for (int i = first; i <= last; ++i) {
        m_model.insertEmptyRow(i);
        FillRow(i - 1, rebuild);
    }
    RestoreCurrentCell();
    recomputeTimes(first);
    UpdateCaption();
}

void SheetEditor::RemoveSheetRows(int first, int last)
{
    m_nNewRow = -1; // the entry row moves up
    // The removal always happens at first, since each removal shifts the next row up into that
    // place; last - first + 1 rows go.
    for (int i = first; i <= last; ++i)
        m_model.removeRowShift(first);
    // The step that moved up shows its own ramp start (or "-" for a step).
    if (first - 1 < m_doc.stepCount())
        FillRow(first - 1, false);
    RestoreCurrentCell();
    recomputeTimes(first);
    UpdateCaption();
}

void SheetEditor::ShowRestoredRows()
{
    const StepUndoRecord& u = m_doc.undoRecord();
    // Refills the savedRowCount rows that end at savedStepCount. For example, savedStepCount 10
    // and savedRowCount 3 refill sheet rows 8..10.
    for (int r = u.savedStepCount - u.savedRowCount + 1; r <= u.savedStepCount; ++r)
        FillRow(r - 1, false);
}

void SheetEditor::SetAllIntervals(double interval)
{
    const ViewSettings s = settings();
    // Three decimals for Duv4w; one decimal at the fast sequence speed, for a unit other than 1,
    // or for Lom; otherwise four.
    const char* fmt = s.machineKind == KindDuv4w                                    ? "%.3f"
                      : (s.seqMode != 0 || s.unit != 1 || s.machineKind == KindLom) ? "%.1f"
                                                                                    : "%.4f";
    double total = 0;
    for (int r = 0; r < m_doc.stepCount(); ++r) {
        setCell(r, 2, num::format(fmt, {interval}));
        // The total adds the value read back from the cell, so it sums the rounded text. With
        // "%.4f", 0.33333 is written as 0.3333 and three rows give 0.9999. Only document cells
        // change; the sheet is not refreshed here.
        total += m_doc.cells().number(r, 2);
        setCell(r, 0, num::format(fmt, {total}));
    }
}

void SheetEditor::SetAllIntervals(const QString& interval, int)
{
    SetAllIntervals(num::toDouble(interval));
}

// ----- Current cell

void SheetEditor::setCurrent(int row, int column)
{
    // The selection collapses onto the clamped cell. gridCellChanged then runs the same path as a
    // user move, including the waveform-view follow.
    m_row = std::clamp(row, 1, kLastRow);
    m_col = std::clamp(column, 1, sheet::kColumnCount);
    m_rowSel = m_row;
    m_colSel = m_col;
    m_host.showCurrentCell(m_row, m_col, m_rowSel, m_colSel);
    gridCellChanged(m_row, m_col, m_rowSel, m_colSel);
}

void SheetEditor::RestoreCurrentCell()
{
    setCurrent(m_savedRow, m_savedCol);
}

void SheetEditor::FocusCurrentCell()
{
    RestoreCurrentCell();
    m_host.focusGrid();
}

void SheetEditor::gridCellChanged(int row, int column, int rowSel, int columnSel)
{
    m_row = row;
    m_col = column;
    m_rowSel = rowSel;
    m_colSel = columnSel;

    // Waveform-view follow on a row change.
    QString viewTitle = waveViewTitle();
    // The follow runs only when the row differs from the last followed row; resetFollow zeroes
    // both so the next change follows again.
    m_nCurRow = row;
    if (m_nCurRow == m_nFollowRow)
        return;
    m_nFollowRow = m_nCurRow;
    const ViewSettings s = settings();
    WaveViewLink* view = m_host.waveView();
    // A row is followed only in the Mox layout, for a real step, with AC enabled and the row's AC
    // flag (document column 13) equal to "1". Its waveform number comes from document column 10,
    // and only numbers 0..18 are shown.
    if (sheet::moxLayout(s) && row >= 1 && row <= m_doc.stepCount() && s.bAc &&
        cell(row - 1, 13) == QLatin1String("1")) {
        const int n = m_doc.cells().integer(row - 1, 10);
        if (view != nullptr && view->followOn()) {
            if (n >= 0 && n <= 18) {
                viewTitle = waveViewStepTitle(row);
                view->showWave(n);
            }
            m_host.resetGraphFollow();
        }
    }
    if (view != nullptr)
        view->setTitle(viewTitle);
}

void SheetEditor::followWave(int n, int row)
{
    WaveViewLink* view = m_host.waveView();
    if (view == nullptr || !view->followOn())
        return;
    // The title changes even when n is outside 0..18 and no waveform is shown.
    view->setTitle(waveViewStepTitle(row));
    if (n >= 0 && n <= 18)
        view->showWave(n);
    m_host.resetGraphFollow();
}

// ----- Editing

EditorRequest SheetEditor::OpenCellEditor(const QString& typedKey)
{
    // Saving and then restoring the current cell sends it through setCurrent, which clamps it,
    // collapses the selection and shows it before the editor opens.
    SaveCurrentCell();
    RestoreCurrentCell();
    m_host.focusGrid();
    EditorRequest req;
    const int r = m_row;
    const int c = m_col;
    const RowCells doc = r >= 1 && r <= kLastRow ? rowCells(r - 1) : RowCells{};
    const sheet::EditorSpec editorSpec =
        sheet::editorFor(r, c, m_doc.stepCount(), m_model.rowTexts(r), doc, settings());
    if (editorSpec.kind == EditorKind::None) {
        m_bEditing = false;
        return req;
    }
    req.kind = editorSpec.kind;
    req.row = r;
    req.column = c;
    req.items = editorSpec.items;
    req.current = editorSpec.current;
    if (editorSpec.kind == EditorKind::Edit) {
        // The original text is kept so that acceptEdit can refuse an unchanged step time at
        // commit.
        m_strOrgText = m_model.text(r, c);
        req.text = typedKey.isEmpty() ? m_strOrgText : typedKey;
        req.caretAfterFirst = !typedKey.isEmpty();
    }
    m_editRow = r;
    m_editCol = c;
    m_bEditing = true;
    return req;
}

void SheetEditor::CancelEdit()
{
    m_bEditing = false;
    m_host.focusGrid();
    RestoreCurrentCell();
}

void SheetEditor::CommitEdit(const QString& text)
{
    if (!m_bEditing) {
        m_host.focusGrid();
        return;
    }
    m_bEditing = false;
    const int r = m_editRow;
    const int c = m_editCol;
    // d is the document row; it is a step when below stepCount, otherwise it is the entry row
    // being built.
    const int d = r - 1;
    const ViewSettings s = settings();
    const std::optional<QString> accepted = sheet::acceptEdit(c, text, m_strOrgText, s);
    m_host.focusGrid();
    if (!accepted)
        return;
    const bool isStep = d < m_doc.stepCount();
    const bool mox = sheet::moxLayout(s);
    const int docCol = sheet::docColumn(c, s);
    setCell(d, docCol, *accepted);
    if (s.machineKind == KindZok && c == 4)
        setCell(d, 3, QStringLiteral("0")); // a Zok's limit goes with a step
    switch (c) {
    case 2:
        // Without ramps, the next step starts from this value: its ramp start (document column 8)
        // takes the new value, and that row is refilled.
        if (mox && isStep && !s.bRamp && d + 1 < m_doc.stepCount()) {
            setCell(d + 1, 8, *accepted);
            FillRow(d + 1, false);
        }
        if (!isStep && !mox && s.seqMode != 0) {
            // At the fast speed a value is a whole step: no transition, the sequence's interval.
            setCell(d, 3, QStringLiteral("0"));
            setCell(d, 2, intervalTextOf(s.seqTime, s));
        }
        // The row's diagram is rebuilt here unless the graph view's refresh will draw it.
        FillRow(d, !graphRebuildsDiagram(isStep));
        RestoreCurrentCell();
        if (isStep) {
            ApplyStepChange(1, d);
        } else {
            // On the entry row, the value flag is set. Once the interval and transition flags are
            // also set, the row becomes a step.
            entryRowFlagsFor(d);
            m_bNewValue = 1;
            if (!mox && s.seqMode != 0) {
                m_bNewInterval = m_bNewTransition = 1;
            }
            if (s.machineKind == KindZok || (s.machineKind == KindNarla && s.mode == 1)) {
                // These steps have no transition of their own to give.
                if (s.machineKind == KindNarla) {
                    setCell(d, 3, QStringLiteral("0"));
                    setCell(d, 5, QStringLiteral("0"));
                }
                m_bNewTransition = 1;
            }
            if (m_bNewInterval && m_bNewTransition)
                appendEntryRow(d);
        }
        break;
    case 3:
        if (isStep) {
            // Kind 2 updates the document's cumulative times before RefreshTimes shows them.
            ApplyStepChange(2, d);
            RefreshTimes(d);
        } else {
            RefreshTimes(d);
            entryRowFlagsFor(d);
            m_bNewInterval = 1;
            if (s.machineKind == KindZok || (s.machineKind == KindNarla && s.mode == 1))
                m_bNewTransition = 1;
            if (m_bNewValue && m_bNewTransition) {
                appendEntryRow(d);
                RefreshTimes(d);
            }
        }
        // The current cell stays in the time column after the commit.
        setCurrent(m_row, 3);
        break;
    case 8:
        FillRow(d, !graphRebuildsDiagram(isStep));
        RestoreCurrentCell();
        if (isStep)
            ApplyStepChange(1, d);
        break;
    default:
        // Other columns do not change the step timeline; they only rebuild the diagram and mark
        // the document modified.
        FillRow(d, true);
        RestoreCurrentCell();
        m_doc.setModified(true);
        break;
    }
}

void SheetEditor::CommitCombo(const QString& choice)
{
    if (!m_bEditing) {
        m_host.focusGrid();
        return;
    }
    m_bEditing = false;
    const int r = m_editRow;
    const int c = m_editCol;
    const int d = r - 1;
    const ViewSettings s = settings();
    const bool mox = sheet::moxLayout(s);
    const int docCol = sheet::docColumn(c, s);
    QString value = sheet::comboCellText(c, choice, s);
    // A column with no document column, or a choice that maps to no text, writes nothing.
    if (docCol < 0 || value.isEmpty()) {
        m_host.focusGrid();
        return;
    }
    // A Narla's first step starts where the sequence starts: no ramp of
    // either kind outside the DC mode.
    if (s.machineKind == KindNarla && d == 0 && (c == 4 || c == 8) && s.mode != 1)
        value = QStringLiteral("0");
    const bool isStep = d < m_doc.stepCount();
    setCell(d, docCol, value);
    // A transition chosen on the entry row does not mark the document modified; ApplyStepChange
    // does this when the row is appended.
    if (c != 4)
        m_doc.setModified(true);
    // Switching AC on makes the waveform view follow the wave number already stored in the row.
    if (mox && c == 9 && value == QLatin1String("1"))
        followWave(m_doc.cells().integer(d, 10), r);
    // The Mox combo value is the number text itself; other kinds map the choice to its index in
    // s.waveNames.
    if (c == 10)
        followWave(mox ? num::toInt(value) : static_cast<int>(s.waveNames.indexOf(value)), r);
    // The diagram is rebuilt here except for a transition change on a step, where the graph's
    // refresh draws it.
    FillRow(d, !(c == 4 && graphRebuildsDiagram(isStep)));
    RestoreCurrentCell();
    if (c == 4) {
        if (isStep) {
            m_doc.setModified(true);
            if (GraphViewHooks* g = graph())
                g->RefreshSequence(0);
        } else {
            entryRowFlagsFor(d);
            m_bNewTransition = 1;
            if (m_bNewValue && m_bNewInterval)
                appendEntryRow(d);
        }
    }
    m_host.focusGrid();
}

void SheetEditor::OnSelChangeCombo(int index)
{
    // The combo index is used directly as the waveform number while the combo is still open.
    if (m_bEditing && m_editCol == 10)
        followWave(index, m_editRow);
}

// The flags say which of value, time and transition the entry row at d has
// been given; flags set while the entry row was another row are dropped.
void SheetEditor::entryRowFlagsFor(int d)
{
    if (m_nNewRow != d) {
        m_bNewValue = m_bNewInterval = m_bNewTransition = 0;
        m_nNewRow = d;
    }
}

void SheetEditor::appendEntryRow(int d)
{
    // The flags are cleared first so that the next entry row starts with none set.
    m_bNewValue = m_bNewInterval = m_bNewTransition = 0;
    bool wrote = false;
    const RowCells previous = d > 0 ? rowCells(d - 1) : RowCells{};
    // Defaults fill only cells that are still empty; the previous step's cells are passed when
    // there is one (null for row 0).
    for (const auto& [column, text] : sheet::newStepDefaults(rowCells(d), d > 0 ? &previous : nullptr, settings())) {
        if (cell(d, column).isEmpty()) {
            setCell(d, column, text);
            wrote = true;
        }
    }
    if (wrote) {
        // The diagram is rebuilt here only without a graph view, whose refresh in ApplyStepChange
        // draws it.
        FillRow(d, graph() == nullptr);
        RestoreCurrentCell();
    }
    ApplyStepChange(0, d);
    RefreshTimes(d);
}

void SheetEditor::ApplyStepChange(int kind, int d)
{
    m_doc.setModified(true);
    GraphViewHooks* g = graph();
    switch (kind) {
    // The graph's refresh rebuilds its chart and the step diagram once.
    case 1:
        if (d < m_doc.stepCount() && g != nullptr)
            g->RefreshSequence(0);
        break;
    case 2:
        m_doc.UpdateCumulativeTimes(d);
        if (g != nullptr)
            g->RefreshSequence(0);
        break;
    case 0:
        m_doc.setStepCount(m_doc.stepCount() + 1);
        m_doc.UpdateCumulativeTimes(d);
        if (g != nullptr)
            g->RefreshSequence(0);
        UpdateCaption();
        break;
    default:
        break;
    }
}

// ----- Row commands

void SheetEditor::OnSelectAll()
{
    // The whole sheet is selected without calling gridCellChanged, so the waveform view does not
    // follow.
    m_row = 1;
    m_col = 1;
    m_rowSel = kLastRow;
    m_colSel = sheet::kColumnCount;
    m_host.showCurrentCell(m_row, m_col, m_rowSel, m_colSel);
}

void SheetEditor::CopyRows(bool showMessage)
{
    SaveCurrentCell();
    const int first = std::min(m_row, m_rowSel);
    int last = std::max(m_row, m_rowSel);
    // Nothing is copied when the top of the selection is not a step; the bottom is clipped to the
    // last step.
    if (first > 0 && first <= m_doc.stepCount()) {
        last = std::min(last, m_doc.stepCount());
        m_doc.CopyRows(first, last);
        if (showMessage) {
            Notifier::instance().information(first == last ? num::sprintf(str(321).toUtf8().constData(), first)
                                                           : num::sprintf(str(322).toUtf8().constData(), first, last));
        }
    }
    RestoreCurrentCell();
}

void SheetEditor::DeleteRows()
{
    SaveCurrentCell();
    // When undoing an insert, the range is the recorded inserted rows and no question is asked.
    // Otherwise the range is the selection, and the rows are copied to the clipboard so an undo
    // can insert them back.
    const bool undoingInsert = m_nEditState == EDIT_INSERTED;
    int i = 0;
    int e = 0;
    if (undoingInsert) {
        i = m_nEditFirst;
        e = m_nEditFirst + m_nEditCount - 1;
    } else {
        i = std::min(m_row, m_rowSel);
        e = std::max(m_row, m_rowSel);
    }
    m_host.setWaitCursor(true);
    CMainDoc& doc = m_doc;
    if (i > 0 && i <= doc.stepCount()) {
        const int n = doc.stepCount();
        const int h = std::min(e, n);
        if (!undoingInsert) {
            const QString question = i == h ? num::sprintf(str(326).toUtf8().constData(), i)
                                            : num::sprintf(str(327).toUtf8().constData(), i, h);
            if (Notifier::instance().show(question, MessageIcon::Information, MessageButtons::YesNo,
                                          MessageAnswer::Yes) != MessageAnswer::Yes) {
                RestoreCurrentCell();
                m_host.setWaitCursor(false);
                return;
            }
            m_nEditState = EDIT_DELETED;
            m_nEditFirst = i;
            CopyRows(false);
        }
        // Deleting through the last step only clears the tail. Otherwise the following rows move
        // up. For example, with n = 10, i = 3 and h = 5, three rows are removed: documents rows
        // 5..9 move to 2..6, and rows from 7 on are cleared.
        if (h == n) {
            doc.ClearRows(i - 1);
            doc.setStepCount(i - 1);
        } else {
            const int removed = h - i + 1;
            for (int k = h + 1; k <= n; ++k)
                doc.MoveRow(k - 1, k - 1 - removed);
            doc.setStepCount(n - removed);
            doc.ClearRows(doc.stepCount());
        }
        // The step now at i - 1 starts its ramp from the previous step's value, or from "0.000"
        // when it is the first step.
        if (i - 1 < doc.stepCount())
            setCell(i - 1, 8, i == 1 ? QStringLiteral("0.000") : cell(i - 2, 1));
        if (undoingInsert)
            doc.setStepCount(doc.RestoreUndoRows());
        RemoveSheetRows(i, h);
        if (undoingInsert)
            ShowRestoredRows();
        m_nEditStepCount = doc.stepCount();
        if (GraphViewHooks* g = graph())
            g->RebuildChart(0, true);
        doc.setModified(true);
    }
    // A selection made only of the entry row empties the entry row's listed columns and drops its
    // pending flags.
    if (i == doc.stepCount() + 1 && e == doc.stepCount() + 1) {
        for (int column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 18})
            setCell(i - 1, column, QString());
        FillRow(i - 1, true);
        m_bNewValue = m_bNewInterval = m_bNewTransition = 0;
    }
    RestoreCurrentCell();
    m_host.setWaitCursor(false);
}

void SheetEditor::InsertRows()
{
    SaveCurrentCell();
    const bool undoingDelete = m_nEditState == EDIT_DELETED;
    const int b = undoingDelete ? m_nEditFirst : m_row;
    const int n = m_doc.clipboard().rowCount;
    // An empty clipboard returns before the wait cursor is set and without restoring the current
    // cell.
    if (n == 0)
        return;
    m_host.setWaitCursor(true);
    // An undo puts the rows back where they were deleted, wherever the selection is now.
    const int m = undoingDelete ? b : std::min(m_rowSel, b);
    const int kStepLimit = graph::stepLimit(settings());
    CMainDoc& doc = m_doc;
    if (m > 0 && m <= doc.stepCount() + 1) {
        if (!undoingDelete) {
            if (Notifier::instance().show(num::sprintf(str(324).toUtf8().constData(), m, n), MessageIcon::Information,
                                          MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes) {
                RestoreCurrentCell();
                m_host.setWaitCursor(false);
                return;
            }
            m_nEditState = EDIT_INSERTED;
            m_nEditFirst = m;
            m_nEditCount = n;
            // The rows about to be overwritten are saved, with the step limit, before any move, so
            // that undo can restore them.
            doc.SaveUndoRows(m, m + n - 1, kStepLimit);
        }
        const int count = doc.stepCount();
        // Rows move from the end backwards so that none is overwritten before it has moved; rows
        // that would pass the limit are dropped. For example, with count 5, m 2, n 3 and limit 6,
        // only document rows 2 and 1 move, to 5 and 4, and the step count becomes 6.
        for (int k = count; k >= m; --k)
            if (k + n <= kStepLimit)
                doc.MoveRow(k - 1, k + n - 1);
        doc.PasteRows(m);
        doc.setStepCount(std::min(count + n, kStepLimit));
        const int last = std::min(m + n - 1, kStepLimit);
        // The first pasted row ramps from the row above it, and the first shifted row ramps from
        // the last pasted row's value.
        setCell(m - 1, 8, m == 1 ? QStringLiteral("0.000") : cell(m - 2, 1));
        const int follower = m - 1 + n;
        if (follower < doc.stepCount())
            setCell(follower, 8, cell(follower - 1, 1));
        InsertSheetRows(m, last, false);
        m_nEditStepCount = doc.stepCount();
        doc.setModified(true);
    }
    if (GraphViewHooks* g = graph())
        g->RebuildChart(0, true);
    RestoreCurrentCell();
    m_host.setWaitCursor(false);
}

bool SheetEditor::canUndo() const
{
    // Any step added or removed since the last row command makes the recorded range stale.
    return m_nEditState != EDIT_NONE && m_nEditStepCount == m_doc.stepCount();
}

void SheetEditor::OnEditUndo()
{
    if (!canUndo()) {
        m_nEditState = EDIT_NONE;
        return;
    }
    if (m_nEditState == EDIT_DELETED) {
        if (Notifier::instance().show(str(328), MessageIcon::Information, MessageButtons::YesNo, MessageAnswer::Yes) !=
            MessageAnswer::Yes)
            return;
        // The opposite command runs with the state still set, so it uses the recorded range and
        // skips its own question. If the user answers no, the state stays for a later undo.
        InsertRows();
    } else if (m_nEditState == EDIT_INSERTED) {
        if (Notifier::instance().show(str(329), MessageIcon::Information, MessageButtons::YesNo, MessageAnswer::Yes) !=
            MessageAnswer::Yes)
            return;
        DeleteRows();
    } else {
        return;
    }
    m_nEditState = EDIT_NONE;
    m_nEditFirst = 0;
}

// ----- Column widths

int SheetEditor::rememberedWidth(int column) const
{
    // Index 0 and indexes outside 1..18 give 0.
    return column >= 1 && column <= sheet::kColumnCount ? m_widths[column] : 0;
}

void SheetEditor::setRememberedWidth(int column, int twips)
{
    if (column >= 1 && column <= sheet::kColumnCount && twips > 0)
        m_widths[column] = twips;
}

int SheetEditor::columnWidth(int column) const
{
    // The width comes from the remembered value, or the default when none is positive.
    if (!sheet::columnShown(column, settings()))
        return 0;
    return m_widths[column] > 0 ? m_widths[column] : sheet::kDefaultWidthTwips;
}

} // namespace ivra::views
