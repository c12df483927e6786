#include "platform/gui/QtNotifier.h"

#include "platform/StringTable.h"
#include "platform/WaitPump.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

namespace ivra {

namespace {

// How soon a message held back by a wait for the instrument tries again.
constexpr int kWaitRetryMs = 50;

QMessageBox::StandardButton toButton(MessageAnswer a)
{
    switch (a) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

MessageAnswer fromButton(int b, MessageButtons buttons)
{
    switch (b) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        // Escape or the close box: the "no" answer of the box.
        return buttons == MessageButtons::YesNo ? MessageAnswer::No
               : buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                                : MessageAnswer::Cancel;
    }
}

MessageAnswer showHere(const QString& text, MessageIcon icon, MessageButtons buttons, MessageAnswer defaultAnswer)
{
    // Over the dialog that asks, where one is open: the box belongs to it.
    QWidget* owner = QApplication::activeModalWidget();
    const std::unique_ptr<QMessageBox> box =
        QtNotifier::makeBox(text, icon, buttons, defaultAnswer, owner ? owner : QApplication::activeWindow());
    return fromButton(box->exec(), buttons);
}

} // namespace

std::unique_ptr<QMessageBox> QtNotifier::makeBox(const QString& text, MessageIcon icon, MessageButtons buttons,
                                                 MessageAnswer defaultAnswer, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(str(128));
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    switch (icon) {
    case MessageIcon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (QAbstractButton* b = box->button(toButton(defaultAnswer))) {
        box->setDefaultButton(qobject_cast<QPushButton*>(b));
    }
    return box;
}

MessageAnswer QtNotifier::show(const QString& text, MessageIcon icon, MessageButtons buttons,
                               MessageAnswer defaultAnswer)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        return showHere(text, icon, buttons, defaultAnswer);
    }
    // The box opens on the user-interface thread, and not while that thread
    // waits for the instrument: a box's message loop would run timers whose
    // work reaches for the link or a driver lock the waiting thread holds.
    // The pump lets no timer through, so a retry comes after the wait.
    MessageAnswer answer = defaultAnswer;
    QSemaphore shown;
    std::function<void()> attempt;
    attempt = [&] {
        if (WaitPump::running()) {
            QTimer::singleShot(kWaitRetryMs, app, attempt);
            return;
        }
        answer = showHere(text, icon, buttons, defaultAnswer);
        shown.release();
    };
    QMetaObject::invokeMethod(app, attempt, Qt::QueuedConnection);
    shown.acquire();
    return answer;
}

} // namespace ivra
