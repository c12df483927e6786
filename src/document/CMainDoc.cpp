/*
 * Implements the sequence document's row edits on the step table, its copy and one-level undo
 * buffers, the cumulative-time column, the link to the two views, and the file commands that go
 * through the document's CSeqFile. The copy and undo buffers hold only the Kept columns. Views
 * register with attach and are dropped on detach or close, and RefreshViews redraws whichever ones
 * are attached. Open and save reset the modified flag and set or clear the path name.
 */
#include "document/CMainDoc.h"

#include "config/ConfigSettings.h"
#include "document/SeqFields.h"
#include "document/SeqTexts.h"
#include "document/ViewHooks.h"
#include "document/WaveMismatchList.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace ivra {

// CSeqFile's document constructor only stores the pointer, so passing this before the body runs is
// allowed.
CMainDoc::CMainDoc(DocumentContext context) : m_context(std::move(context)), m_file(this)
{
    m_cells.clearRows(0);
}

void CMainDoc::ClearRows(int first)
{
    m_cells.clearRows(first);
}

void CMainDoc::CopyRows(int first, int last)
{
    // An inverted range returns at once and leaves the old clipboard intact. Otherwise the 1-based
    // range is clamped to 1..RowCount and copied into slots from 0: first 0 and last 3 copy table
    // rows 0 to 2 and give rowCount 3. A range wholly past the table gives rowCount 0.
    if (last < first) {
        return;
    }
    const int from = std::max(first, 1);
    const int to = std::min(last, StepTable::RowCount);
    int count = 0;
    for (int row = from; row <= to; ++row) {
        m_clipboard.rows.take(count++, m_cells, row - 1, StepColumn::Kept);
    }
    m_clipboard.rowCount = count;
}

void CMainDoc::PasteRows(int first)
{
    // Slot k goes to 0-based row first−1+k, and pasting stops at the table's end: first 5 with
    // three slots fills rows 4, 5 and 6.
    for (int k = 0; k < m_clipboard.rowCount; ++k) {
        const int row = first - 1 + k;
        if (row >= StepTable::RowCount) {
            break;
        }
        m_clipboard.rows.put(k, m_cells, row, StepColumn::Kept);
    }
}

void CMainDoc::MoveRow(int source, int target)
{
    // The rows are 0-based. The Kept columns are copied to the target before the Cleared columns
    // of the source are blanked, so the source's values are read first; the target's cumulative
    // time is blanked for a later recompute.
    if (!StepRowBlock::inRange(source) || !StepRowBlock::inRange(target) || source == target) {
        return;
    }
    for (int column : StepColumn::Kept) {
        m_cells.setCell(target, column, m_cells.cell(source, column));
    }
    m_cells.setCell(target, StepColumn::CumulativeTime, QString());
    for (int column : StepColumn::Cleared) {
        m_cells.setCell(source, column, QString());
    }
}

void CMainDoc::SaveUndoRows(int first, int last, int stepLimit)
{
    // The step count is recorded even when nothing is saved. The saved rows are the last count
    // rows of the current steps, and only those with steps+i at or above stepLimit. Example: 10
    // steps, first 3, last 4 (count 2) and a limit of 11 save only row 9, into slot 0.
    const int count = last - first + 1;
    const int steps = m_cells.stepCount();
    m_undo.savedStepCount = steps;
    m_undo.savedRowCount = 0;
    if (steps < first || count <= 0) {
        return;
    }
    int saved = 0;
    for (int i = 0; i < count; ++i) {
        const int row = steps - count + i;
        if (steps + i >= stepLimit && StepRowBlock::inRange(row)) {
            m_undo.rows.take(saved++, m_cells, row, StepColumn::Kept);
        }
    }
    m_undo.savedRowCount = saved;
}

int CMainDoc::RestoreUndoRows()
{
    // Puts slot i back at row s−r+i, which mirrors SaveUndoRows: with s 10 and r 1, slot 0 returns
    // to row 9. It returns the saved step count and leaves setting that count to the caller.
    const int r = m_undo.savedRowCount;
    const int s = m_undo.savedStepCount;
    for (int i = 0; i < r; ++i) {
        m_undo.rows.put(i, m_cells, s - r + i, StepColumn::Kept);
    }
    return s;
}

double CMainDoc::UpdateCumulativeTimes(int first)
{
    const int from = std::max(first, 0);
    // Continues from the row before from, so a partial update keeps the earlier total. Example:
    // intervals 1.5 and 2 with one decimal give "1.5" and "3.5", and the function returns 3.5.
    // Without settings the format uses sequence mode 0 and unit 1.
    double total = from == 0 ? 0.0 : m_cells.number(from - 1, StepColumn::CumulativeTime);
    const ConfigSettings* s = m_context.settings;
    const int decimals = SeqFields::decimalsOf(
        SeqFields::cumulativeTimeFormat(machineKind(), s ? s->series.SeqMode : 0, s ? s->mode.Unit : 1));
    for (int row = from; row < m_cells.stepCount(); ++row) {
        total += m_cells.number(row, StepColumn::Interval);
        m_cells.setCell(row, StepColumn::CumulativeTime, num::fixed(total, decimals));
    }
    return total;
}

int CMainDoc::insertStepLimit() const
{
    return SeqFields::insertStepLimit(machineKind(), m_context.settings ? m_context.settings->series.SeqMode : 0);
}

void CMainDoc::detachGraphView(GraphViewHooks* view)
{
    // Only the view that is currently attached is cleared, so an old view that goes away after a
    // new one was attached does not detach the new one.
    if (m_graphView == view) {
        m_graphView = nullptr;
    }
}

void CMainDoc::detachGridView(GridViewHooks* view)
{
    if (m_gridView == view) {
        m_gridView = nullptr;
    }
}

void CMainDoc::RefreshViews()
{
    if (m_gridView) {
        m_gridView->FillSheet(m_sequenceIndex);
    }
    if (m_graphView) {
        m_graphView->RebuildChart(m_sequenceIndex, true);
    }
}

bool CMainDoc::OnNewDocument()
{
    m_pathName.clear();
    m_modified = false;
    return true;
}

bool CMainDoc::OnOpenDocument(const QString& path)
{
    if (!m_file.Load(path)) {
        Notifier::instance().information(SeqTexts::text(301));
        return false;
    }
    // A file read only up to a refused line keeps no name, so that Save asks
    // for one instead of cutting the file down to the steps read.
    m_pathName = m_file.readInPart() ? QString() : path;
    m_modified = false;
    return true;
}

bool CMainDoc::OnSaveDocument(const QString& path)
{
    if (m_cells.stepCount() == 0) {
        Notifier::instance().information(SeqTexts::text(302));
        m_modified = false;
        return true;
    }
    // The path is taken as the document's name only after the write succeeded. The mismatch list
    // is cleared after any successful save.
    if (!m_file.Save(path)) {
        Notifier::instance().information(SeqTexts::text(303));
        return false;
    }
    m_pathName = path;
    m_modified = false;
    if (m_context.mismatches) {
        m_context.mismatches->clear();
    }
    return true;
}

void CMainDoc::OnCloseDocument()
{
    if (m_context.setActiveSeqDoc) {
        m_context.setActiveSeqDoc(nullptr);
    }
    m_graphView = nullptr;
    m_gridView = nullptr;
}

} // namespace ivra
