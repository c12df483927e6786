// Every check box and radio button of every dialog the program opens, changed
// as an accessibility client changes it: its handler runs, and no handler
// listens to clicks alone. The dialogs are found, not listed: every command
// of the main window runs for every series, from the sheet and from the
// graph, and each dialog of the program's own that it opens is walked; then
// the dialogs that open from other dialogs or from graph controls (the shared
// factories) and those no command opens. A new command's dialog is walked
// without a change here.

#include "document/CMainDoc.h"
#include "run/gui/CMonitorDlg2.h"
#include "settings/gui/CSeqModeDlg.h"
#include "settings/gui/CSeqModeDlg5.h"
#include "settings/gui/CSeqModeDlg7.h"
#include "shell/DialogFactories.h"
#include "shell/ShellFixture.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/FrameCommands.h"
#include "support/ButtonToggles.h"
#include "waveforms/gui/CArbitrayDlg.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ivra;
using namespace ivra::test;

namespace {

// Commands that end the program, close or replace the sequence, or print:
// they open nothing to walk and would end the walk.
bool leftOut(int command)
{
    return command == cmd::AppExit || command == cmd::FileNew || command == cmd::FileOpen ||
           command == cmd::FileClose || command == cmd::FileSave || command == cmd::FileSaveAs ||
           command == cmd::FilePrint || command == cmd::FilePrintDirect || command == cmd::FilePrintPreview ||
           command == cmd::FilePrintSetup || command == cmd::WindowNew ||
           (command >= cmd::RecentFile1 && command < cmd::RecentFile1 + 4);
}

bool ours(const QWidget& dialog)
{
    return QString::fromLatin1(dialog.metaObject()->className()).startsWith(QLatin1String("ivra::"));
}

class EveryDialogButtons : public ShellFrameTest {
protected:
    // Walks the dialog's buttons and notes what went wrong.
    void walk(QWidget& dialog, const QString& where)
    {
        const ToggleWalk w = toggleEveryButton(dialog);
        const QString name = where + QStringLiteral(" (") + QString::fromLatin1(dialog.metaObject()->className()) +
                             QStringLiteral("): ");
        for (const QString& f : w.failures) {
            m_failures << name + f;
        }
        for (const QString& b : clickOnlyHandlers(dialog)) {
            m_failures << name + b + QStringLiteral(": handled on clicks only");
        }
        m_handled += w.handled;
        m_walked.insert(QString::fromLatin1(dialog.metaObject()->className()));
    }

    // Runs the command; a modal dialog of the program's own that it opens
    // is walked, any dialog it opens is closed.
    void runCommand(CMainFrame& frame, int command, const QString& where)
    {
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                return;
            }
            probe.stop();
            if (ours(*dialog)) {
                walk(*dialog, where);
            }
            QMetaObject::invokeMethod(dialog, "reject");
        });
        probe.start();
        frame.routeCommand(command);
        probe.stop();
    }

    QStringList m_failures;
    QSet<QString> m_walked;
    int m_handled = 0;
};

TEST_F(EveryDialogButtons, EveryRadioAndCheckBoxRunsItsHandlerHoweverItChanges)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    InterfaceDlgMemory memory;
    installFrameCommands(app, f, memory);
    ASSERT_NE(f.GetActiveSeqDoc(), nullptr);

    QList<int> commands;
    for (const QAction* a : f.findChildren<QAction*>()) {
        bool isCommand = false;
        const int command = a->data().toInt(&isCommand);
        if (isCommand && command > 0 && !leftOut(command) && !commands.contains(command)) {
            commands << command;
        }
    }
    for (int s = 0; s <= static_cast<int>(Series::Narw); ++s) {
        const auto series = static_cast<Series>(s);
        f.SetSeries(series);
        for (QMdiSubWindow* view : {app.SheetFrame, app.GraphFrame}) {
            for (int command : commands) {
                f.mdiArea()->setActiveSubWindow(view);
                if (f.commandState(command).enabled) {
                    runCommand(f, command, QStringLiteral("series %1, command %2").arg(s).arg(command));
                }
            }
        }
        ASSERT_NE(f.GetActiveSeqDoc(), nullptr) << "a command closed the sequence";
        f.GetActiveSeqDoc()->setModified(false);
    }

    for (const auto& [name, make] : dialogFactories()) {
        const std::unique_ptr<QWidget> dialog = make(f);
        walk(*dialog, QString::fromLatin1(name));
    }
    // The dialogs of the system that no command opens.
    const auto noSteps = [] { return 0; };
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> unopened[] = {
        {"judge mode",
         [] {
             return std::make_unique<CSeqModeDlg4>(MachineKind::Duv3w, seriesmode::ModeValues{},
                                                   CSeqModeDlg::Context{});
         }},
        {"load mode", [noSteps] { return std::make_unique<CSeqModeDlg5>(seriesmode::LoadModeValues{}, noSteps); }},
        {"AC mode", [noSteps] { return std::make_unique<CSeqModeDlg7>(seriesmode::AcModeValues{}, noSteps); }},
        {"monitor settings, second",
         [] { return std::make_unique<CMonitorDlg2>(MonitorDialogValues{}, MachineKind::Lom, 1); }},
        {"waveform editor, first",
         [&f] {
             ArbEditorContext context;
             context.profile = &f.profile();
             return std::make_unique<CArbitrayDlg>(context);
         }},
    };
    for (const auto& [name, make] : unopened) {
        const std::unique_ptr<QWidget> dialog = make();
        walk(*dialog, QString::fromLatin1(name));
    }

    EXPECT_TRUE(m_failures.isEmpty()) << m_failures.join(u'\n').toStdString();
    // The walk reached the dialogs of every subsystem.
    for (const char* dialog : {"ivra::CSeqModeDlg6", "ivra::CProtectDlg", "ivra::CProtectDlg3", "ivra::CProtectDlg1",
                               "ivra::CProtectDlg5", "ivra::CProtectDlgNarm", "ivra::CDirectDlg", "ivra::CDirectMoxDlg",
                               "ivra::CDirectDuvDlg", "ivra::CDirectNarDlg", "ivra::CArbitrayDlg1",
                               "ivra::CInterfaceDlg", "ivra::CMonitorDlg", "ivra::CSeqRunDlg1"}) {
        EXPECT_TRUE(m_walked.contains(QString::fromLatin1(dialog))) << dialog;
    }
    EXPECT_GT(m_handled, 100);
    shutDown(app);
}

} // namespace
