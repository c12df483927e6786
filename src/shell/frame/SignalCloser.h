#pragma once
// Turns SIGTERM and SIGINT into a close of the main window, exactly as File Exit
// closes it, so that the settings are saved. The signal handler only writes a
// byte to a socket pair; the window is closed from the event loop.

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

private:
    void onSignal();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace ivra
