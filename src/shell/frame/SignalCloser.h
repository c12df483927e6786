#pragma once
// Turns SIGTERM and SIGINT into the close File Exit does, so that the settings
// are saved: open menus and dialogs are closed first (each returns to its
// caller as if the user had cancelled it), then the main window, from the
// main event loop. The signal handler only writes a byte to a socket pair.
//
// The program installs it before the main window exists and calls
// setRunning() from its event loop once the window is shown; a signal that
// arrives earlier is kept and acted on then.

#include <QObject>

class QSocketNotifier;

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

private:
    void onSignal();
    // One step towards the close: the innermost menu or dialog, or the main
    // window once nothing else is open; asks for another step when needed.
    void closeStep();
    void nextStep();

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
    bool m_running = false;
    bool m_stepPending = false;
    int m_mainLevel = 0; // the nesting depth of the main event loop
};

} // namespace ivra
