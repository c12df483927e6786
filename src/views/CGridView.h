#pragma once
// The sheet view: the open sequence as a table of steps (QTableView over the
// SheetModel) with in-place editors laid over the current cell. Editing starts
// on a double click, Enter, a typed digit or minus; Enter, focus loss or a
// click elsewhere commits, Escape cancels. The keys A, Z, Delete, C, V and
// their Ctrl forms run select all, undo, delete, copy and insert; the right
// button opens the sheet's context menu. All decisions are SheetEditor's.
//
// Hosting: construct it with the document (it attaches itself as the
// document's grid view and fills the sheet), put it into the sheet child
// frame, and follow windowTitleChanged for the frame's title. Give it the
// image view and the waveform view through the two setters when they exist.

#include "config/CommandTarget.h"
#include "views/SheetColumns.h"
#include "views/SheetEditor.h"
#include "views/SheetModel.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;

namespace ivra {
class CMainDoc;
class Profile;
} // namespace ivra

namespace ivra::views {

class CWaveEditVw;
class WaveViewLink;

class CGridView final : public QWidget, public SheetHost, public CommandTarget {
public:
    // profile may be null (widths are then neither read nor written).
    CGridView(CMainDoc& doc, Profile* profile, bool savePositions, QWidget* parent = nullptr);
    ~CGridView() override;

    SheetEditor& editor() { return *m_editor; }
    SheetModel& model() { return m_model; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* editBox() const { return m_edit; }
    QComboBox* comboBox() const { return m_combo; }

    void setSettingsSource(ViewSettingsSource source);
    void setImageView(std::function<CWaveEditVw*()> source) { m_imageView = std::move(source); }
    void setWaveView(std::function<WaveViewLink*()> source) { m_waveView = std::move(source); }

    // Rebuilds the image view's diagram with a top offset (the image view asks).
    void RebuildDiagram(int topOffset) { m_editor->RebuildDiagram(topOffset); }
    // Writes the column widths to the profile (also done when the view is destroyed).
    void saveColumnWidths();

    // The sheet's commands (config/CommandIds.h): select all, undo, delete,
    // copy, insert; it also enables the group repeat while the sequence is grouped.
    bool onCommand(int command) override;
    bool updateCommand(int command, CommandState& state) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // SheetHost
    void showCurrentCell(int row, int column, int rowSel, int columnSel) override;
    void focusGrid() override;
    void setTitle(const QString& title) override;
    void applyColumnWidths() override;
    void rememberColumnWidths() override;
    CDiagramCtl* imageDiagram() override;
    void diagramRebuilt() override;
    WaveViewLink* waveView() override;
    void resetGraphFollow() override;
    void setWaitCursor(bool on) override;

    void openEditor(const QString& typedKey);
    void commitOpenEditor();
    bool handleKey(QObject* watched, QKeyEvent* key);
    bool isSheetKey(QObject* watched, const QKeyEvent* key) const;
    void showContextMenu(const QPoint& globalPos);
    void syncFromGrid();
    // Widens a shown column to its header text (whatever the language). The
    // width given for a header is not taken as the user's width of the column.
    void fitHeader(int section);

    CMainDoc& m_doc;
    Profile* m_profile;
    SheetModel m_model;
    std::unique_ptr<SheetEditor> m_editor;
    QTableView* m_grid;
    QLineEdit* m_edit;
    QComboBox* m_combo;
    std::function<CWaveEditVw*()> m_imageView;
    std::function<WaveViewLink*()> m_waveView;
    bool m_syncing = false;
    std::array<int, sheet::kColumnCount + 1> m_fittedWidth{}; // pixels given for a header, by column
    int m_widthWave = 1500;
};

} // namespace ivra::views
