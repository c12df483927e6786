#pragma once
// The Mox transfer dialog (dialog 210): write the sheet into a program (or,
// split into programs, several and their group script), or read a program
// into a new document. The work is MoxTransfer's; the dialog shows its
// status and progress, and keeps its controls, Close and Escape off while a
// transfer runs. The frame hands in the transfer settings and takes
// settings() back when the dialog is closed with its Close button.

#include "config/ConfigSettings.h"
#include "controls/OkButtonDialog.h"
#include "settings/TransferFlow.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ivra {

class CMainDoc;
class MoxTransfer;

class CSeqTransmitDlg3 : public OkButtonDialog, private TransferView {
    Q_OBJECT
public:
    struct Context {
        MoxTransfer* transfer = nullptr;
        std::function<CMainDoc*()> activeDocument; // the frame's open document, or null
        DocumentHost host;                         // the read into a new document
        std::function<void()> pump;                // one round of waiting messages (the frame's); empty: Qt's
        int group = 0;                             // bGroup: a group write takes its programs from the sheet
    };

    CSeqTransmitDlg3(const TransferSettings& settings, Context context, QWidget* parent = nullptr);
    ~CSeqTransmitDlg3() override;

    // The four transfer settings as the controls hold them.
    TransferSettings settings() const;

    void OnWrite();
    void OnRead();
    bool transferring() const { return m_transferring; }

    QComboBox* writeProgramCombo() const { return m_writeProgram; }
    QComboBox* readProgramCombo() const { return m_readProgram; }
    QCheckBox* allDeleteCheck() const { return m_allDelete; }
    QCheckBox* rampSplitCheck() const { return m_rampSplit; }
    QPushButton* writeButton() const { return m_write; }
    QPushButton* readButton() const { return m_read; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* statusText() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }

    // Called for each step the driver writes (after the bar moved), before
    // the waiting messages are handled: tests act in the middle of a transfer.
    void setStepHook(std::function<void(int position)> hook) { m_stepHook = std::move(hook); }

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // TransferView
    void transferStarted(int range) override;
    void transferEnded() override;
    void showStatus(int message) override;
    void setPosition(int position) override;
    void pump() override;

    void EnableControls(bool enable);

    Context m_context;
    bool m_transferring = false;
    std::function<void(int)> m_stepHook;
    QComboBox* m_writeProgram = nullptr;
    QComboBox* m_readProgram = nullptr;
    QCheckBox* m_allDelete = nullptr;
    QCheckBox* m_rampSplit = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace ivra
