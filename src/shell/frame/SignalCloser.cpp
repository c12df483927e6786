#include "shell/frame/SignalCloser.h"

#include "shell/frame/CMainFrame.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ivra {

namespace {

int g_fds[2] = {-1, -1};

// A menu or dialog that refuses to close is asked again after this pause.
constexpr int kRetryMs = 10;

void onUnixSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}

} // namespace

SignalCloser::SignalCloser(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) {
        return;
    }
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloser::onSignal);
    struct sigaction sa = {};
    sa.sa_handler = onUnixSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

SignalCloser::~SignalCloser()
{
    if (m_notifier) {
        struct sigaction sa = {};
        sa.sa_handler = SIG_DFL;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
        ::close(g_fds[0]);
        ::close(g_fds[1]);
        g_fds[0] = g_fds[1] = -1;
    }
}

void SignalCloser::setRunning()
{
    m_running = true;
    m_mainLevel = QThread::currentThread()->loopLevel();
    closeStep();
}

void SignalCloser::onSignal()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(g_fds[1], &byte, 1);
    m_requested = true;
    nextStep();
}

void SignalCloser::nextStep()
{
    if (m_stepPending) {
        return;
    }
    m_stepPending = true;
    // From the event loop: the step never runs inside the signal's own dispatch.
    QTimer::singleShot(0, this, [this] {
        m_stepPending = false;
        closeStep();
    });
}

void SignalCloser::closeStep()
{
    if (!m_requested) {
        return;
    }
    const auto retry = [this] {
        if (!m_stepPending) {
            m_stepPending = true;
            QTimer::singleShot(kRetryMs, this, [this] {
                m_stepPending = false;
                closeStep();
            });
        }
    };
    CMainFrame* frame = CMainFrame::instance();
    if (frame && frame->isPumping()) {
        retry(); // an exchange is in progress: it ends first
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        retry();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // As the user's Cancel: the dialog returns to its caller, whose code
        // runs to its end before the frame goes.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        retry();
        return;
    }
    if (!m_running) {
        return; // the main window is not up yet: setRunning() acts on the request
    }
    if (QThread::currentThread()->loopLevel() > m_mainLevel) {
        retry(); // a closed dialog's loop has not returned yet
        return;
    }
    m_requested = false;
    if (!frame) {
        QCoreApplication::quit();
        return;
    }
    // The close File Exit makes; the user may still keep the program open by
    // cancelling the question about unsaved changes.
    if (frame->close()) {
        QCoreApplication::quit();
    }
}

} // namespace ivra
