// SIGTERM and SIGINT close the program as File Exit does, at any moment: open
// dialogs first (each returns to its caller), then the main window.

#include "config/CommandIds.h"
#include "document/CMainDoc.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "shell/ShellFixture.h"
#include "shell/frame/InstrumentCommands.h"
#include "shell/frame/SignalCloser.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace ivra;
using ivra::test::ShellFrameTest;

namespace {

// Notes the main window's close event and whether a dialog was open then.
class CloseWatch : public QObject {
public:
    QStringList events;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close) {
            events << (QApplication::activeModalWidget() ? QStringLiteral("frame closed over a dialog")
                                                         : QStringLiteral("frame closed"));
        }
        return false;
    }
};

// Runs the event loop as the program does; 99 when nothing ends it.
int runEventLoop()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(30000);
    return QCoreApplication::exec();
}

TEST_F(ShellFrameTest, ASignalClosesOpenDialogsFirstThenTheFrame)
{
    for (int command : {cmd::CommandControl, cmd::Interface}) {
        SCOPED_TRACE(command);
        QFile::remove(iniPath());
        {
            SignalCloser closer;
            ASSERT_TRUE(closer.isActive());
            CIvraApp app(setup());
            ASSERT_TRUE(app.InitInstance());
            CMainFrame& f = *app.frame();
            InterfaceDlgMemory memory;
            installInstrumentCommands(f, memory);
            CloseWatch watch;
            f.installEventFilter(&watch);
            QTimer::singleShot(0, &f, [&] {
                closer.setRunning();
                // Runs inside the dialog's own loop: the signal comes while it is open.
                QTimer::singleShot(0, &f, [&] {
                    watch.events << (QApplication::activeModalWidget() ? QStringLiteral("dialog open")
                                                                       : QStringLiteral("no dialog"));
                    std::raise(command == cmd::Interface ? SIGINT : SIGTERM);
                });
                f.routeCommand(command);
                watch.events << QStringLiteral("dialog returned");
            });
            EXPECT_EQ(runEventLoop(), 0);
            EXPECT_EQ(watch.events, (QStringList{QStringLiteral("dialog open"), QStringLiteral("dialog returned"),
                                                 QStringLiteral("frame closed")}));
            EXPECT_FALSE(f.isVisible());
            f.removeEventFilter(&watch);
            app.ExitInstance();
        }
        // Closed as File Exit closes it: the settings are written.
        QSettings ini(iniPath(), QSettings::IniFormat);
        EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("Config")));
    }
}

TEST_F(ShellFrameTest, ASignalBeforeTheWindowIsUpClosesItOnceItIs)
{
    SignalCloser closer;
    std::raise(SIGTERM);
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    QCoreApplication::processEvents(); // the signal is seen while the window is still being set up
    EXPECT_TRUE(closer.closeRequested());
    EXPECT_TRUE(app.frame()->isVisible());
    QTimer::singleShot(0, &closer, [&] { closer.setRunning(); });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_FALSE(app.frame()->isVisible());
    app.ExitInstance();
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("Config")));
}

// A dialog that asks a question as it closes, as the run dialog does with
// the output on; No keeps it open.
class AskingDialog : public QDialog {
public:
    using QDialog::QDialog;
    int asked = 0;
    void done(int result) override
    {
        ++asked;
        QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No, this);
        if (box.exec() == QMessageBox::Yes) {
            QDialog::done(result);
        }
    }
};

// A signal at such a dialog: the question is asked once, a second signal
// meanwhile changes nothing, and the answer decides: Yes closes the dialog
// and then the frame; No keeps both and ends the request, as a declined
// File Exit does.
TEST_F(ShellFrameTest, ASignalAsksADialogsCloseQuestionOnceAndTheAnswerDecides)
{
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "yes" : "no");
        SignalCloser closer;
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        AskingDialog dlg(&f);
        int shown = 0;
        bool answered = false;
        bool requestAfterNo = true;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, &f, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && ++shown == 1) {
                std::raise(SIGTERM); // a second signal while the question is asked
            } else if (box && shown == 5) {
                box->button(answer)->click();
                answered = true;
            } else if (!box && answered && dlg.isVisible()) {
                // Kept open by the answer: nothing is left of the request.
                requestAfterNo = closer.closeRequested();
                dlg.QDialog::done(QDialog::Rejected);
            }
        });
        answerer.start(10);
        int result = -1;
        QTimer::singleShot(0, &f, [&] {
            closer.setRunning();
            QTimer::singleShot(0, &f, [] { std::raise(SIGTERM); });
            result = dlg.exec();
            if (answer == QMessageBox::No) {
                QCoreApplication::exit(7);
            }
        });
        EXPECT_EQ(runEventLoop(), answer == QMessageBox::Yes ? 0 : 7);
        answerer.stop();
        EXPECT_EQ(dlg.asked, 1);
        EXPECT_EQ(result, QDialog::Rejected);
        if (answer == QMessageBox::Yes) {
            EXPECT_FALSE(f.isVisible());
            app.ExitInstance();
        } else {
            EXPECT_FALSE(requestAfterNo);
            EXPECT_TRUE(f.isVisible());
            shutDown(app);
        }
    }
}

// A signal at the dialog's question with the document changed: the questions
// File Exit asks come in its order, each once (the dialog's, then the save
// question); Cancel of the save question keeps the program open.
TEST_F(ShellFrameTest, ASignalAsksTheDialogsThenTheSaveQuestionEachOnce)
{
    for (const auto save : {MessageAnswer::No, MessageAnswer::Cancel}) {
        SCOPED_TRACE(save == MessageAnswer::No ? "no" : "cancel");
        SignalCloser closer;
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        f.GetActiveSeqDoc()->setModified(true);
        m_notes.script({save});
        AskingDialog dlg(&f);
        int shown = 0;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, &f, [&] {
            if (save == MessageAnswer::Cancel && !m_notes.texts().isEmpty()) {
                QCoreApplication::exit(7); // the save question was answered: nothing more comes
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && ++shown == 1) {
                EXPECT_TRUE(m_notes.texts().isEmpty()); // not yet the save question
                std::raise(SIGTERM);                    // a second signal while it is asked
            } else if (box && shown == 3) {
                box->button(QMessageBox::Yes)->click();
            }
        });
        answerer.start(10);
        QTimer::singleShot(0, &f, [&] {
            closer.setRunning();
            QTimer::singleShot(0, &f, [] { std::raise(SIGTERM); });
            dlg.exec();
        });
        EXPECT_EQ(runEventLoop(), save == MessageAnswer::No ? 0 : 7);
        answerer.stop();
        EXPECT_EQ(dlg.asked, 1);
        ASSERT_EQ(m_notes.texts().size(), 1);
        EXPECT_TRUE(m_notes.texts().first().endsWith(str(734).section(u' ', 1)))
            << m_notes.texts().first().toStdString();
        m_notes.clear();
        if (save == MessageAnswer::No) {
            EXPECT_FALSE(f.isVisible());
            app.ExitInstance();
        } else {
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(closer.closeRequested());
            f.GetActiveSeqDoc()->setModified(false);
            shutDown(app);
        }
    }
}

} // namespace
