#pragma once
// The continuous-sequence list editor of the AC sources: the user adds
// sequence files, deletes and orders them, sets each one's judgement, sees
// the selected one's steps in the sequence graph, and opens and saves the
// list as a list file (".seq"). It never talks to an instrument.
//
// The frame's command builds it on its stack and runs it modally:
//   CSeqsData dlg({&frame.Config, &frame.profile(), frame.bPos, frame.WaveNameList});
//   dlg.DoModal();
// Closing with unsaved changes (the judgements included) asks to save them;
// Cancel keeps the dialog, and so does a failed save.

#include "config/ConfigSettings.h"
#include "controls/CResizeDlg.h"
#include "document/CSeqFile.h"
#include "run/SeqList.h"

#include <memory>

class QMenu;
class QPushButton;

namespace ivra {

class CHistoryCombo;
class CPicCtl;
class Profile;
class SeqListView;

class CSeqsData : public CResizeDlg {
    Q_OBJECT
public:
    struct Context {
        // The frame's settings: the files' separator (Ivx) and the waveform
        // check's reading of the sequences. Not changed.
        const ConfigSettings* config = nullptr;
        // Where the display option, the history and the placement live (null: nowhere).
        Profile* profile = nullptr;
        int bPos = 0; // 1: the stored placement is restored
        // The waveform names a step may use (the waveform files of the
        // waveform folder, the sine first): a sequence naming another is asked about.
        QStringList waveNames;
    };
    enum Column { RunNumberColumn = 0, PathColumn = 1, JudgementColumn = 2 };

    explicit CSeqsData(Context context, QWidget* parent = nullptr);
    ~CSeqsData() override;

    int DoModal();
    void OnInitDialog();

    // The handlers.
    void OnAddSequence();
    void OnDeleteEntry();
    void OnMoveUp();
    void OnMoveDown();
    void OnOpenList();
    void OnSaveList();
    void OnShowFileNames();
    void OnShowFullPaths();
    void OnJudgeOk();
    void OnJudgeNg();
    // The waveform check of the save: false (after its message) when the
    // sequences need more than 14 waveforms besides the sine.
    bool CheckWaveformCount();

    // The context menu as it opens over the list now.
    std::unique_ptr<QMenu> BuildContextMenu();

    const SeqList& list() const { return m_list; }
    SeqListView* listView() const { return m_view; }
    CHistoryCombo* fileCombo() const { return m_combo; }
    CPicCtl& graph() const { return *m_graph; }
    const ChainSequence& shownSequence() const { return m_loaded; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* closeButton() const { return m_close; }

protected:
    // The file dialogs; empty when the user cancels. Tests answer them.
    virtual QString askSequenceFile();
    virtual QString askListToOpen(const QString& proposed);
    virtual QString askListToSave(const QString& proposed);

    void okRequested(bool okHasFocus) override;
    void reject() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void UpdateButtons();
    void showRows();
    void setJudgement(const QString& judgement);
    void showSelected();
    // Saving through the file dialog; false when cancelled or failed.
    bool WriteListFile();
    // The question before the list is left with changes: true to go on.
    bool leaveChanges();
    void OnDestroy();

    Context m_context;
    ConfigSettings m_config;
    CSeqFile m_file;
    ChainSequence m_loaded;
    SeqList m_list;

    SeqListView* m_view = nullptr;
    CPicCtl* m_graph = nullptr;
    CHistoryCombo* m_combo = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ivra
