#pragma once
// The continuous-sequence runner of the AC sources: the user opens a list
// file, and Run writes and runs its sequences one after another on the Narla
// source, each judged in the list, with a result file for the run and a
// monitor file per sequence. The work is the ContinuousRunner's, on its own
// thread; this dialog shows what it reports and owns the two timers of a
// running sequence (the elapsed time every 2 s, the monitor samples).
//
// Escape, the close box or the close button while a run goes on stop the run
// first and wait for its end (the sequence is stopped and the output
// switched off); nothing the worker uses goes before it has ended.
//
// The frame's command builds it on its stack:
//   CSeqsRun dlg(context);
//   dlg.m_strResultFolder = frame.Config.environment.Folders;
//   dlg.DoModal();

#include "instrument/narla/CNarla.h"
#include "run/ContinuousRunner.h"
#include "run/gui/SeqListDialog.h"

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ivra {

class CArbitrayTransDlg;
class CEditTips;
class CStatusEdit;
class DriverLink;
class QtTimers;
class Timers;

class CSeqsRun : public SeqListDialog {
    Q_OBJECT
public:
    struct Context {
        // The frame's settings: the monitor settings, the files' separator,
        // the waveform folder and the result folder ("Folders"), which the
        // folder button changes.
        ConfigSettings* config = nullptr;
        Profile* profile = nullptr; // options, history and placement (null: nowhere)
        int bPos = 0;
        DriverLink* link = nullptr;   // the frame's link: the runner's own driver uses it
        CNarla* frameNarla = nullptr; // the frame's driver: the samples and the banks
        QStringList waveNames;        // the waveform files of the waveform folder, the sine first
        std::function<void()> pump;   // the frame's pump for the bank transfer (may be empty)
        Timers* timers = nullptr;     // null: the dialog's own
        QString holdingFolder;        // where monitor files grow (empty: the program's)
    };
    enum Column { RunNumberColumn = 0, StateColumn = 1, PathColumn = 2 };
    enum TimerId { ElapsedTimer = 1, SampleTimer = 2 };

    explicit CSeqsRun(Context context, QWidget* parent = nullptr);
    ~CSeqsRun() override;

    void OnInitDialog() override;

    // Set before DoModal: where the result files go.
    QString m_strResultFolder;

    void OnOpenList();
    void OnRun();
    void OnStop();
    void OnResultFileCheck();
    void OnBrowseResultFolder();
    void OnTimer(int id);

    bool running() const { return m_runner->isRunning(); }
    ContinuousRunner& runner() { return *m_runner; }
    CNarla& ownNarla() { return m_narla; }
    const QStringList& waveTable() const { return m_waveTable; }
    CStatusEdit* statusBox() const { return m_status; }
    QLineEdit* runNumberBox() const { return m_runNumber; }
    QLineEdit* elapsedBox() const { return m_elapsed; }
    QLabel* daysLabel() const { return m_days; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* folderButton() const { return m_folder; }
    QPushButton* closeButton() const { return m_close; }
    QCheckBox* fromSelectionCheck() const { return m_fromSelection; }
    QCheckBox* resultFileCheck() const { return m_resultFile; }
    CEditTips* waitEdit() const { return m_wait; }

protected:
    // The folder dialog and the bank transfer; tests answer them.
    virtual QString askResultFolder(const QString& start);
    virtual int runBankTransfer(CArbitrayTransDlg& dialog);

    void okRequested(bool okHasFocus) override;
    void reject() override;
    void done(int result) override;
    CSeqFile& sequenceFile() override { return m_file; }
    // Nothing while a run goes on: the runner draws its sequences.
    void showSelected() override;

private:
    void build();
    void connectRunner();
    void EnableControls(int enable);
    void ShowStatus(ContinuousRunner::Status status, const QString& text);
    void showElapsed();
    // Stops a run that goes on and waits for its end.
    void endRun();
    void OnDestroy();

    Context m_context;
    CNarla m_narla;
    std::unique_ptr<QtTimers> m_ownTimers;
    Timers* m_timers = nullptr;
    std::unique_ptr<ContinuousRunner> m_runner;
    CSeqFile m_file;
    QStringList m_waveTable;
    std::int64_t m_startMs = 0;

    CStatusEdit* m_status = nullptr;
    QLineEdit* m_runNumber = nullptr;
    QLineEdit* m_elapsed = nullptr;
    QLabel* m_days = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_folder = nullptr;
    QPushButton* m_close = nullptr;
    QCheckBox* m_fromSelection = nullptr;
    QCheckBox* m_resultFile = nullptr;
    CEditTips* m_wait = nullptr;
    QWidget* m_waitSpin = nullptr;
};

} // namespace ivra
