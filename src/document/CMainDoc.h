#pragma once
// The sequence document: the one open sequence as a table of text cells with
// its step count, the copy buffer, the one-level undo buffer of an insert, the
// Mox transfer's program-split table and ramp-split source, and the file
// reader and writer. The sequence settings are not members: they live in the
// main frame's settings, which the file header carries.

#include "document/CSeqFile.h"
#include "document/DocumentContext.h"
#include "document/ProgramSplitTable.h"
#include "document/RampSplitSource.h"
#include "document/StepClipboard.h"
#include "document/StepTable.h"
#include "document/StepUndoRecord.h"

#include <QString>

namespace ivra {

class GraphViewHooks;
class GridViewHooks;

class CMainDoc {
public:
    explicit CMainDoc(DocumentContext context);
    CMainDoc(const CMainDoc&) = delete;
    CMainDoc& operator=(const CMainDoc&) = delete;

    const DocumentContext& context() const { return m_context; }
    int machineKind() const { return m_context.machineKind; }
    // The series changed while this document was open (it holds no steps then).
    void setMachineKind(int kind) { m_context.machineKind = kind; }

    StepTable& cells() { return m_cells; }
    const StepTable& cells() const { return m_cells; }
    int stepCount() const { return m_cells.stepCount(); }
    void setStepCount(int count) { m_cells.setStepCount(count); }

    int sequenceIndex() const { return m_sequenceIndex; }
    StepClipboard& clipboard() { return m_clipboard; }
    StepUndoRecord& undoRecord() { return m_undo; }
    ProgramSplitTable& programSplit() { return m_programSplit; }
    RampSplitSource& rampSplitSource() { return m_rampSplit; }
    int chainedSequenceCount() const { return m_chainedCount; }
    void setChainedSequenceCount(int count) { m_chainedCount = count; }
    CSeqFile& file() { return m_file; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified = true) { m_modified = modified; }
    const QString& pathName() const { return m_pathName; }

    // Row operations. first/last are 1-based where noted, else 0-based rows.
    void ClearRows(int first);
    void CopyRows(int first, int last); // 1-based
    void PasteRows(int first);          // 1-based
    void MoveRow(int source, int target);
    void SaveUndoRows(int first, int last, int stepLimit); // 1-based rows of the insert
    int RestoreUndoRows();
    double UpdateCumulativeTimes(int first);

    // The step limit the sheet's insert passes to SaveUndoRows.
    int insertStepLimit() const;

    // The views attach themselves when they are created and detach when they go.
    void attachGraphView(GraphViewHooks* view) { m_graphView = view; }
    void attachGridView(GridViewHooks* view) { m_gridView = view; }
    void detachGraphView(GraphViewHooks* view);
    void detachGridView(GridViewHooks* view);
    GraphViewHooks* GetGraphView() const { return m_graphView; }
    GridViewHooks* GetGridView() const { return m_gridView; }
    // Rebuilds both attached views from the cells (after the cells were replaced
    // as a whole: a file opened into this document, a program read back).
    void RefreshViews();

    // File commands. Each shows its own messages through the notifier.
    bool OnNewDocument();
    bool OnOpenDocument(const QString& path);
    // A sequence without steps shows that there is nothing to save, writes
    // nothing (a file at path stays as it is) and keeps the document's name;
    // it counts as saved.
    bool OnSaveDocument(const QString& path);
    // Clears the frame's active document first, then lets the views go.
    void OnCloseDocument();

private:
    DocumentContext m_context;
    StepTable m_cells;
    StepClipboard m_clipboard;
    StepUndoRecord m_undo;
    ProgramSplitTable m_programSplit;
    RampSplitSource m_rampSplit;
    CSeqFile m_file;
    int m_sequenceIndex = 0;
    int m_chainedCount = 0;
    bool m_modified = false;
    QString m_pathName;
    GraphViewHooks* m_graphView = nullptr;
    GridViewHooks* m_gridView = nullptr;
};

} // namespace ivra
