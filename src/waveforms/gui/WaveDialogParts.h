#pragma once
// Small parts the waveform dialogs share: a label that names its control, the
// point table's copy, paste and fill through the clipboard, and what both waveform
// editors do alike with their points, files and crest factor (WaveEditorDlg,
// the base of both).

#include "charts/ChartHosts.h"
#include "controls/CResizeDlg.h"
#include "platform/Notifier.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/ArbWaveRecord.h"
#include "waveforms/WaveShapes.h"

#include <QString>

#include <functional>

class QEvent;
class QLabel;
class QObject;
class QWidget;

namespace ivra {

class CConvertDlg;
class CPicCtl3;
class PointTableModel;
class Profile;
class UserWaveSlots;
class WaveTableView;

struct ArbEditorContext {
    Profile* profile = nullptr; // required: "Config", "Graph2" and the placement keys
    int ivx = 0;                // the setting "Ivx": 1 writes files with ",", else TAB
    QString waveFolder;         // the setting "WaveFolder"
    QString userWaveFolder;     // the folder of the default shapes "Arb%d.mox"
    int bPos = 0;               // 1: the saved placement is restored
    // The writer and reader of the user slots, made for each transfer.
    std::function<UserWaveSlots()> slots;
    // Keeps the windows painting during a value-by-value transfer.
    std::function<void()> pump;
};

QLabel* labelFor(QWidget* buddy, const QString& caption, QWidget* parent);

// Copy: one text per selected row (the selection's last column). Paste: the
// clipboard's texts from the current cell down. Fill: the current cell's
// value into the selected rows, the current row moving to the selection's
// other end.
void copyPoints(const WaveTableView& view, const PointTableModel& points);
void pastePoints(WaveTableView& view, PointTableModel& points);
void fillPoints(WaveTableView& view, PointTableModel& points);

// The editors' points: into the table and the graph, the graph redrawn from
// the table, a point's row shown (n counted from 1: row 1 at the top below
// 20, else the row ten above it), and the graph laid out again when it
// changes size (true when event was that).
void showWavePoints(CPicCtl3& graph, PointTableModel& points, const wave::WavePoints& values);
void redrawWave(CPicCtl3& graph, const PointTableModel& points);
void selectPointRow(WaveTableView& view, int n);
bool layOutOnResize(CPicCtl3& graph, const QObject* watched, const QEvent* event);

// "任意波形", and " - " and the file's name when it has one.
QString editorCaption(const QString& fileName);
// The save dialog of the waveform files (extension "arb"); empty when cancelled.
QString askWaveSavePath(QWidget* parent, const QString& proposed, const QString& filter);
// "変更を保存しますか?" with Yes, No and Cancel.
MessageAnswer askSaveChangesAnswer();
// The crest factor one hundredth up or down, when it stays within 1.10..1.41.
bool stepCrestFactor(double& crest, int delta);

// What both waveform editors share: the context, the kind, the graph and the
// point table with its clipboard keys, the waveform's name, file and modified
// flag, writing and saving the file, the steps of a text import around the
// converter, the file dialogs and the converter run (tests answer them), and
// closing. The editors differ in the file layout (given here), the kinds,
// their parameters and rounding, the names a file may not be saved under
// (acceptSavePath), the question about changes and what closing asks first
// (mayClose), and what they keep in the profile (saveSettings).
class WaveEditorDlg : public CResizeDlg, public GraphRowHost {
    Q_OBJECT
public:
    int m_nKind;
    QString m_strName;
    QString m_strPath;     // the file read or written last
    QString m_strFileName; // the waveform's file, without folder; empty without one
    int m_bModified = 0;

    // The waveform as it stands: kind, parameters, name and the points of the table.
    virtual ArbWaveRecord record() const = 0;
    const wave::WavePoints& points() const;

    // Members from the controls (true) with the range checks, or the controls
    // from the members (false).
    virtual bool UpdateData(bool saveAndValidate) = 0;
    // Applies the parameters: the checks of the kind, then its points.
    virtual bool Generate() = 0;
    virtual void EnableKindControls() = 0;
    void RedrawFromGrid();
    // Writes the waveform to m_strPath with the separator of "Ivx".
    bool WriteWaveFile();
    bool SaveAs(const QString& proposed);
    // The point table's clipboard keys; only an edited waveform takes them.
    void OnCopy();
    void OnPaste();
    void OnFillPaste();
    void SelectGridRow(int n) override;
    // Closing: a modified waveform asks first; the settings are written once.
    void reject() override;
    void done(int result) override;

    CPicCtl3* graph() const { return m_graph; }
    WaveTableView* pointTable() const { return m_pointView; }
    PointTableModel* pointModel() const { return m_points; }

protected:
    WaveEditorDlg(ArbEditorContext context, ArbWaveFile::Layout layout, int kind, QWidget* parent);

    // The file dialogs; tests answer them.
    virtual QString askOpenPath(const QString& startFolder, const QString& filter);
    virtual QString askSavePath(const QString& proposed, const QString& filter);
    // Shows the converter; tests drive it.
    virtual int runConverter(CConvertDlg& converter);
    // Enter outside the number edits does nothing; in them it generates.
    void okRequested(bool okHasFocus) override;
    // Lays the graph out again when it changes size.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A path the save dialog gave: false (with the message shown) refuses it.
    virtual bool acceptSavePath(const QString& path);
    // "変更を保存しますか?" answered: true when the editor may go on.
    virtual bool askSaveChanges() = 0;
    // A modified waveform on closing: true when the dialog may close.
    virtual bool mayClose() = 0;
    // Writes what the editor keeps in the profile, once.
    virtual void saveSettings() = 0;

    // The graph's point readout and row selection, its row host this editor.
    void prepareGraph();
    // The table's copy, paste and fill keys to OnCopy, OnPaste and OnFillPaste.
    void connectPointKeys();
    void setCaption();
    void showPoints(const wave::WavePoints& points);
    // A file just read into the members: the controls, the points, the file's name and the caption.
    void showReadFile(const QString& path);
    // The start of a text import: a modified waveform asks first, the editor
    // loses its file, and the text file is asked for (empty: not going on).
    QString askImportPath();
    // The text file through the converter from the line and column given;
    // true with the converted points shown.
    bool importThrough(CConvertDlg& converter, const QString& path, int startLine, int column);
    QChar separator() const;

    ArbEditorContext m_context;
    ArbWaveFile::Layout m_layout;
    PointTableModel* m_points = nullptr;
    CPicCtl3* m_graph = nullptr;
    WaveTableView* m_pointView = nullptr;
};

} // namespace ivra
