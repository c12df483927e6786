// SIGTERM and SIGINT close the program as File Exit does, at any moment: open
// dialogs first (each returns to its caller), then the main window.

#include "config/CommandIds.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "shell/ShellFixture.h"
#include "shell/frame/InstrumentCommands.h"
#include "shell/frame/SignalCloser.h"

#include <QApplication>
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

} // namespace
