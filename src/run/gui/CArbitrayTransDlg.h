#pragma once
// Writes the waveforms a continuous run needs into the AC source's banks,
// before the run: for each waveform name of the runner's table but the sine,
// the file "<name>.arb" of the waveform folder goes into the bank numbered by
// the name's place in the table. Every file is read and checked before the
// first command goes out, so a bad file leaves the banks as they were.
//
// "Next" (OK) goes on with the run, asking first when nothing was written;
// "Abort" (Cancel) abandons it, asking first when the banks were written.
// While the banks are written the buttons, Escape and the close box do
// nothing.

#include "controls/OkButtonDialog.h"

#include <QStringList>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ivra {

class CNarla;

class CArbitrayTransDlg : public OkButtonDialog {
    Q_OBJECT
public:
    struct Context {
        CNarla* narla = nullptr; // the frame's driver
        QStringList waveNames;   // the runner's table, the sine first
        QString waveFolder;      // where the ".arb" files are
        // Handles the window's waiting events between two samples (the
        // frame's pump); empty: the events of this thread.
        std::function<void()> pump;
    };

    explicit CArbitrayTransDlg(Context context, QWidget* parent = nullptr);
    ~CArbitrayTransDlg() override;

    int DoModal() { return exec(); }
    void OnWrite();
    void OnNext();
    void OnAbort();

    // 1 while the controls take input, 0 while the banks are written.
    int m_bEnable = 1;
    // 1 once every bank has been written.
    int m_bWritten = 0;

    QProgressBar* progressBar() const { return m_progress; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* writeButton() const { return m_write; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* abortButton() const { return m_abort; }

protected:
    void okRequested(bool okHasFocus) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void EnableControls(int enable);
    void fail();

    Context m_context;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_abort = nullptr;
};

} // namespace ivra
