#include "shell/frame/SignalCloser.h"

#include "shell/frame/CMainFrame.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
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

void SignalCloser::retry()
{
    if (!m_stepPending) {
        m_stepPending = true;
        QTimer::singleShot(kRetryMs, this, [this] {
            m_stepPending = false;
            closeStep();
        });
    }
}

namespace {

// A message box that asks (more than an OK button), as opposed to one that tells.
bool isQuestion(const QWidget* widget)
{
    const auto* box = qobject_cast<const QMessageBox*>(widget);
    return box && box->buttons().size() > 1;
}

} // namespace

bool SignalCloser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && isQuestion(static_cast<QWidget*>(watched))) {
        m_asked = true;
    }
    return false;
}

bool SignalCloser::closeDialog(QDialog& dialog)
{
    const QPointer<QDialog> guard(&dialog);
    m_closing = true;
    m_asked = false;
    qApp->installEventFilter(this);
    dialog.reject();
    qApp->removeEventFilter(this);
    m_closing = false;
    return !(guard && guard->isVisible() && m_asked);
}

void SignalCloser::closeStep()
{
    if (!m_requested || m_closing) {
        return; // a close of ours runs: its question is asked once, whatever comes meanwhile
    }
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
    QWidget* modal = QApplication::activeModalWidget();
    if (isQuestion(modal)) {
        // A question on screen: the user answers it, and the close waits.
        m_waitingForAnswer = true;
        m_questionOwner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
        retry();
        return;
    }
    if (m_waitingForAnswer) {
        m_waitingForAnswer = false;
        if (m_questionOwner && m_questionOwner != frame && m_questionOwner->isVisible()) {
            m_requested = false; // the dialog that asked stays: the user declined its close
            return;
        }
    }
    if (modal) {
        // As the user's Cancel: the dialog returns to its caller, whose code
        // runs to its end before the frame goes. One that asks its question
        // and is kept ends the request; one that refuses without asking (a
        // run or transfer in progress) is asked again.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            if (!closeDialog(*dialog)) {
                m_requested = false;
                return;
            }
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
    if (!frame) {
        m_requested = false;
        QCoreApplication::quit();
        return;
    }
    // The close File Exit makes; the user may still keep the program open by
    // cancelling the question about unsaved changes.
    m_closing = true;
    const bool closed = frame->close();
    m_closing = false;
    m_requested = false;
    if (closed) {
        QCoreApplication::quit();
    }
}

} // namespace ivra
