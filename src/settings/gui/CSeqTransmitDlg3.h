#pragma once
// The Mox transfer dialog (dialog 210): write the sheet into a program (or,
// split into programs, several and their group script), or read a program
// into a new document. The work is MoxTransfer's; the dialog shows its
// status and progress, and keeps its controls, Close and Escape off while a
// transfer runs. The frame hands in the transfer settings and takes
// settings() back when the dialog is closed with its Close button.

#include "config/ConfigSettings.h"
#include "settings/gui/TransferDialog.h"

#include <functional>

class QCheckBox;
class QComboBox;

namespace ivra {

class CMainDoc;
class MoxTransfer;

class CSeqTransmitDlg3 : public TransferDialog {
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

    QComboBox* writeProgramCombo() const { return m_writeProgram; }
    QComboBox* readProgramCombo() const { return m_readProgram; }
    QCheckBox* allDeleteCheck() const { return m_allDelete; }
    QCheckBox* rampSplitCheck() const { return m_rampSplit; }
    QPushButton* writeButton() const { return m_write; }
    QPushButton* readButton() const { return m_read; }

protected:
    void enableOwnControls(bool enable) override;

private:
    Context m_context;
    QComboBox* m_writeProgram = nullptr;
    QComboBox* m_readProgram = nullptr;
    QCheckBox* m_allDelete = nullptr;
    QCheckBox* m_rampSplit = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_read = nullptr;
};

} // namespace ivra
