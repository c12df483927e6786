#pragma once
// The base of the continuous-sequence dialogs of the AC sources, the list
// editor (CSeqsData) and the runner (CSeqsRun): the dialog's texts, the list
// of entries (SeqListView) with its context menu, the graph of the selected
// entry's sequence, the list file's box with its history, the list file
// dialog, and what both keep in the profile: the history of list files
// (shown without a current text) and the window's placement (restored when
// the frame's "bPos" is 1).

#include "controls/CResizeDlg.h"
#include "document/CSeqFile.h"
#include "run/SeqList.h"

#include <functional>
#include <memory>

class QGroupBox;
class QMenu;

namespace ivra {

class CHistoryCombo;
class CPicCtl;
class Profile;
class SeqListView;

class SeqListDialog : public CResizeDlg {
    Q_OBJECT
public:
    ~SeqListDialog() override;

    int DoModal();
    // Sets the graph up, restores the placement and reads the history.
    virtual void OnInitDialog();

    // The context menu as it opens over the list now: the display items.
    virtual std::unique_ptr<QMenu> BuildContextMenu();

    const SeqList& list() const { return m_list; }
    SeqListView* listView() const { return m_view; }
    CHistoryCombo* fileCombo() const { return m_combo; }
    CPicCtl& graph() const { return *m_graph; }

protected:
    // dialog: the number of the dialog's texts; window: its placement's
    // word; historyPrefix: the keys of its history of list files.
    SeqListDialog(int dialog, QString window, QString historyPrefix, Profile* profile, int bPos, QWidget* parent);

    QString ownText(int control) const;
    // The list file to open; empty when the user cancels. Tests answer it.
    virtual QString askListToOpen(const QString& proposed);

    // The list in its columns (the run number first), with the context menu
    // and the graph following the selection.
    SeqListView* makeListView(const QStringList& headers, const QList<int>& widths, int pathColumn, int ngColumn);
    CPicCtl* makeGraph(int minimumHeight);
    // The list file's box with its history.
    QGroupBox* makeListFileBox();
    // Shows the list's entries: each run number, and in the column the
    // entry's text there.
    void showEntries(int column, const std::function<QString(const SeqListEntry&)>& text);
    // The reader of the dialog's sequence files.
    virtual CSeqFile& sequenceFile() = 0;
    // Draws the selected entry's sequence.
    virtual void showSelected();
    // At the end: the history without a current text, and the placement.
    void saveHistoryAndPlacement();

    bool eventFilter(QObject* watched, QEvent* event) override;

    Profile* m_profile;
    SeqList m_list;
    ChainSequence m_loaded;
    SeqListView* m_view = nullptr;
    CPicCtl* m_graph = nullptr;
    CHistoryCombo* m_combo = nullptr;

private:
    int m_dialog;
    QString m_window;
    QString m_historyPrefix;
    int m_bPos;
};

} // namespace ivra
