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
#include "run/gui/SeqListDialog.h"

class QPushButton;

namespace ivra {

class CSeqsData : public SeqListDialog {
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

    void OnInitDialog() override;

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

    // The context menu as it opens over the list now: the display items and
    // the judgement of the selected entry.
    std::unique_ptr<QMenu> BuildContextMenu() override;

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
    virtual QString askListToSave(const QString& proposed);

    void okRequested(bool okHasFocus) override;
    void reject() override;
    void done(int result) override;
    CSeqFile& sequenceFile() override { return m_file; }

private:
    void build();
    void UpdateButtons();
    void showRows();
    void setJudgement(const QString& judgement);
    // Saving through the file dialog; false when cancelled or failed.
    bool WriteListFile();
    // The question before the list is left with changes: true to go on.
    bool leaveChanges();
    void OnDestroy();

    Context m_context;
    ConfigSettings m_config;
    CSeqFile m_file;

    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ivra
