#pragma once
// Turns SIGTERM and SIGINT into the close File Exit does, so that the settings
// are saved: open menus and dialogs are closed first (each returns to its
// caller as if the user had cancelled it), then the main window, from the
// main event loop. The signal handler only writes a byte to a socket pair.
//
// A question is the user's to answer, and each is asked once: a dialog that
// asks one as it closes (the run dialog with the output on) and the main
// window (a changed document) ask it as they do for the user, and the close
// waits for the answer; a question on screen when the signal comes is
// waited for too. A close the user declines in such an answer ends the
// request: the program stays open, as after Cancel of File Exit's question.
// Further signals while a question is asked change nothing. A message box
// that only tells something is closed as its OK would.
//
// The program installs it before the main window exists and calls
// setRunning() from its event loop once the window is shown; a signal that
// arrives earlier is kept and acted on then.

#include <QObject>
#include <QPointer>

class QDialog;
class QSocketNotifier;
class QWidget;

namespace ivra {

class SignalCloser : public QObject {
    Q_OBJECT
public:
    explicit SignalCloser(QObject* parent = nullptr);
    ~SignalCloser() override;

    // False when the signals could not be hooked (the program runs on without).
    bool isActive() const { return m_notifier != nullptr; }

    // Called from the main event loop once the main window is shown.
    void setRunning();
    bool closeRequested() const { return m_requested; }

protected:
    // Notes a question shown while a close of ours runs.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSignal();
    // One step towards the close: the innermost menu or dialog, or the main
    // window once nothing else is open; asks for another step when needed.
    void closeStep();
    void nextStep();
    void retry();
    // Asks the dialog to close as the user's Cancel does; false when the user
    // declined its question.
    bool closeDialog(QDialog& dialog);

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
    bool m_running = false;
    bool m_stepPending = false;
    int m_mainLevel = 0;    // the nesting depth of the main event loop
    bool m_closing = false; // a close of ours runs (its question may be on screen)
    bool m_asked = false;   // a question showed during it
    // The window whose question on screen the close waits for.
    QPointer<QWidget> m_questionOwner;
    bool m_waitingForAnswer = false;
};

} // namespace ivra
