#pragma once
// What every transfer dialog shares, whatever the series: the status line
// (control 1125) and, where the dialog has one, its second line (1126); the
// progress bar (1124), which shows its percentage; the Close button; and the
// rules while a transfer runs: the dialog's controls and Close are off, the
// window's close box and Escape do nothing, the wait cursor shows, and when
// the transfer ends the clicks and keys given meanwhile are dropped before
// the controls come back. A transfer dialog derives from it, builds its own
// controls and adds transferRows() to its layout.

#include "controls/OkButtonDialog.h"
#include "settings/TransferFlow.h"

#include <functional>

class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;

namespace ivra {

class TransferDialog : public OkButtonDialog, protected TransferView {
    Q_OBJECT
public:
    ~TransferDialog() override;

    bool transferring() const { return m_transferring; }
    QLabel* statusText() const { return m_status; }
    QLabel* detailText() const { return m_detail; } // null when the dialog has no second line
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* closeButton() const { return m_close; }

    // Called for each step the driver writes (after the bar moved), before
    // the waiting messages are handled: tests act in the middle of a transfer.
    void setStepHook(std::function<void(int position)> hook) { m_stepHook = std::move(hook); }

public Q_SLOTS:
    void reject() override;

protected:
    // pump: one round of the frame's waiting messages; empty: Qt's own.
    TransferDialog(std::function<void()> pump, QWidget* parent);

    struct RowTexts {
        QString statusLabel;  // the label before the status line
        QString progressName; // the progress bar's name
        QString closeText;
        bool withDetail = false; // the second status line
    };
    // Makes the status line(s), the progress bar and Close (the dialog's OK
    // button) and returns their rows for the dialog's layout.
    QLayout* transferRows(const RowTexts& texts);

    // The dialog's own controls a transfer turns off (Close is done here).
    virtual void enableOwnControls(bool enable) = 0;
    // Turns the controls off, or back on after dropping the input given meanwhile.
    void EnableControls(bool enable);

    // TransferView
    void transferStarted(int range) override;
    void transferEnded() override;
    void showStatus(int message) override;
    void showStatusText(const QString& status) override;
    void showDetail(const QString& detail) override;
    void restartProgress(int range) override;
    void setPosition(int position) override;
    void pump() override;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_pump;
    std::function<void(int)> m_stepHook;
    bool m_transferring = false;
    bool m_waitCursor = false;
    QLabel* m_status = nullptr;
    QLabel* m_detail = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ivra
