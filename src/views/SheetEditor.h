#pragma once
// The sheet's logic: fills the sheet model from the document's cells, keeps the
// grid's current cell and selection, checks and writes what the user types
// into a cell, appends the entry row as a new step, and runs the row commands
// (select all, copy, delete, insert, one-level undo) with their questions.
// The sheet widget (CGridView) shows the model, places the editors and passes
// keys and clicks here; everything a test wants to reach lives here.

#include "document/ViewHooks.h"
#include "views/SheetColumns.h"
#include "views/SheetModel.h"
#include "views/ViewSettings.h"

#include <QString>

namespace ivra {
class CMainDoc;
class GraphViewHooks;
} // namespace ivra

namespace ivra::views {

class CDiagramCtl;
class WaveViewLink;

// What the sheet logic asks of its widget and its neighbours.
class SheetHost {
public:
    virtual ~SheetHost() = default;
    // The grid's current cell and selection end moved (sheet coordinates).
    virtual void showCurrentCell(int row, int column, int rowSel, int columnSel) = 0;
    virtual void focusGrid() {}
    virtual void setTitle(const QString& title) = 0;
    // The widths of the columns changed (hidden columns have width 0).
    virtual void applyColumnWidths() {}
    // The widths the user gave the shown columns become the remembered ones.
    virtual void rememberColumnWidths() {}
    // The image view's diagram, or null when the image view is closed.
    virtual CDiagramCtl* imageDiagram() { return nullptr; }
    // The diagram was rebuilt: lay the image view out, repaint, report problems.
    virtual void diagramRebuilt() {}
    virtual WaveViewLink* waveView() { return nullptr; }
    // The graph view follows the waveform view again at its next hover.
    virtual void resetGraphFollow() {}
    virtual void setWaitCursor(bool) {}
};

enum SheetEditStateValue { EDIT_NONE = 0, EDIT_DELETED = 1, EDIT_INSERTED = 2 };

struct EditorRequest {
    sheet::EditorKind kind = sheet::EditorKind::None;
    int row = 0;
    int column = 0;
    QStringList items;            // combo box
    int current = 0;              // combo selection
    QString text;                 // edit box
    bool caretAfterFirst = false; // opened by a typed key: caret after it, else all selected
};

class SheetEditor final : public GridViewHooks {
public:
    SheetEditor(CMainDoc& doc, SheetModel& model, ViewSettingsSource settings, SheetHost& host);

    SheetModel& model() { return m_model; }
    CMainDoc& document() { return m_doc; }
    ViewSettings settings() const { return m_settings(); }
    void setSettingsSource(ViewSettingsSource source) { m_settings = std::move(source); }

    // ----- Refresh operations
    void FillSheet(int slot = 0) override;
    void SetupGrid();
    void FillRow(int row, bool rebuild) override;
    void RefreshTimes(int row) override;
    void InsertSheetRows(int first, int last, bool rebuild);
    void RemoveSheetRows(int first, int last) override;
    void ShowRestoredRows();
    void SetAllIntervals(double interval);
    void SetAllIntervals(const QString& interval, int sequence) override;
    void SetTimeHeaders();
    void SetValueHeaders();
    // Shows or hides the optional columns by the current option flags.
    void ShowOptionColumns(int slot = 0, int widthFlag = 0);
    // Keeps the current widths of the shown columns and applies them again.
    void RestoreColumnWidths(int slot = 0);
    void UpdateCaption();
    QString title() const;
    // Rebuilds the image view's diagram from the cells with a top offset.
    void RebuildDiagram(int topOffset);

    // ----- Current cell, selection and the saved cell
    int currentRow() const { return m_row; }
    int currentColumn() const { return m_col; }
    int selectionRow() const { return m_rowSel; }
    // The grid reports a new current cell and selection end (user clicks, keys).
    void gridCellChanged(int row, int column, int rowSel, int columnSel);
    void SaveCurrentCell()
    {
        m_savedRow = m_row;
        m_savedCol = m_col;
    }
    void setSavedCell(int row, int column)
    {
        m_savedRow = row;
        m_savedCol = column;
    }
    void RestoreCurrentCell() override;
    // Restores the current cell and gives the grid the keyboard focus.
    void FocusCurrentCell() override;

    // ----- In-place editing
    // Opens the editor on the current cell; typedKey is the typed text ("0".."9"
    // or "-") or empty for a double click or Enter. None when the cell is locked.
    EditorRequest OpenCellEditor(const QString& typedKey = QString());
    bool isEditing() const { return m_bEditing; }
    void CommitEdit(const QString& text);
    void CommitCombo(const QString& choice);
    void CancelEdit();
    // The combo of the waveform column changed its selection while open.
    void OnSelChangeCombo(int index);

    // ----- Row commands
    void OnSelectAll();
    void OnCopy()
    {
        m_nEditState = EDIT_NONE;
        CopyRows(true);
    }
    void OnDelete()
    {
        m_nEditState = EDIT_NONE;
        DeleteRows();
    }
    void OnInsert()
    {
        m_nEditState = EDIT_NONE;
        InsertRows();
    }
    void OnEditUndo();
    // The last row command can be undone while the steps are as it left them.
    bool canUndo() const;
    void CopyRows(bool showMessage);
    void DeleteRows();
    void InsertRows();
    void ApplyStepChange(int kind, int row);

    // ----- Waveform-view follow
    void resetFollow()
    {
        m_nCurRow = 0;
        m_nFollowRow = 0;
    }

    // ----- Column widths in twips (sheet columns 1..18)
    int rememberedWidth(int column) const;
    void setRememberedWidth(int column, int twips);
    // The width a column is shown with: 0 when its flags hide it.
    int columnWidth(int column) const;

    int m_nEditFirst = 0;
    int m_nEditCount = 0;
    int m_nEditState = EDIT_NONE;
    int m_nEditStepCount = 0; // the step count the last row command left
    int m_bNewValue = 0;
    int m_bNewInterval = 0;
    int m_bNewTransition = 0;
    int m_nNewRow = -1; // the document row the three flags above were set for

private:
    RowCells rowCells(int row) const;
    void writeRowCells(int row, const RowCells& cells);
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    void recomputeTimes(int fromSheetRow);
    void entryRowFlagsFor(int d);
    void appendEntryRow(int row);
    void setCurrent(int row, int column);
    void followWave(int n, int row);
    GraphViewHooks* graph() const;
    bool graphRebuildsDiagram(bool isStep) const;
    void rebuildDiagram(int variant, int topOffset);

    CMainDoc& m_doc;
    SheetModel& m_model;
    ViewSettingsSource m_settings;
    SheetHost& m_host;

    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_savedRow = 1;
    int m_savedCol = 1;

    bool m_bEditing = false;
    int m_editRow = 0;
    int m_editCol = 0;
    QString m_strOrgText;

    int m_nCurRow = 0;
    int m_nFollowRow = 0;

    int m_widths[sheet::kColumnCount + 1] = {};
};

} // namespace ivra::views
