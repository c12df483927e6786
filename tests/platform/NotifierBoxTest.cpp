// The program's message box shows its text as written: a reply or a file's
// text with markup is not rendered (no links, no images loaded).

#include "platform/WaitPump.h"
#include "platform/gui/QtNotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ivra;

namespace {

TEST(NotifierBox, ShowsOutsideTextAsPlainText)
{
    const QString reply = QStringLiteral("<b>x</b><img src=\"/etc/hosts\"><a href=\"http://127.0.0.1/\">y</a>");
    const auto box = QtNotifier::makeBox(QStringLiteral("Error: ") + reply, MessageIcon::Error, MessageButtons::Ok,
                                         MessageAnswer::Ok);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("Error: ") + reply);
    EXPECT_EQ(box->buttons().size(), 1);
}

TEST(NotifierBox, ButtonsAndDefaultFollowTheRequest)
{
    const auto box =
        QtNotifier::makeBox(QStringLiteral("?"), MessageIcon::Warning, MessageButtons::YesNoCancel, MessageAnswer::No);
    EXPECT_EQ(box->buttons().size(), 3);
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
}

// A worker's message waits while the user-interface thread waits for the
// instrument: its box would run a message loop inside the wait.
TEST(NotifierBox, WorkerMessageWaitsForTheEndOfAWaitForTheInstrument)
{
    WaitPump::install(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers); });
    int boxes = 0;
    bool openedInsideTheWait = false;
    QTimer closer; // answers the box once it shows
    QObject::connect(&closer, &QTimer::timeout, qApp, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            openedInsideTheWait = openedInsideTheWait || WaitPump::running();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start(5);

    std::atomic<bool> asking{false};
    std::atomic<bool> answered{false};
    std::thread worker([&] {
        QtNotifier notifier;
        asking = true;
        notifier.show(QStringLiteral("late"), MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok);
        answered = true;
    });
    // The wait: pump rounds only, for a while after the worker asked.
    while (!asking) {
        WaitPump::run();
    }
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 200) {
        WaitPump::run();
    }
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(answered);

    // After the wait the box shows and the worker gets its answer.
    QElapsedTimer after;
    after.start();
    while (!answered && after.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    worker.join();
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(openedInsideTheWait);
    WaitPump::install({});
}

} // namespace
