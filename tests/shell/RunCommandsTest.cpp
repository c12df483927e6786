// F9 and the monitor-settings command on the program's frame: F9 needs an open
// sequence and runs the one run dialog with what the last transfer prepared
// and the frame's tab; the monitor settings come back on OK only.

#include "shell/frame/RunCommands.h"

#include "charts/gui/CPicCtl.h"
#include "controls/CStatusEdit.h"
#include "document/CMainDoc.h"
#include "run/gui/CMonitorDlg.h"
#include "run/gui/CSeqRunDlg.h"
#include "run/gui/CSeqRunDlg1.h"
#include "settings/PreparedRun.h"
#include "shell/ShellFixture.h"
#include "shell/frame/SignalCloser.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <csignal>

using namespace ivra;
using ivra::test::runWithDialog;
using ivra::test::ShellFrameTest;

namespace {

TEST_F(ShellFrameTest, RunAndMonitorSettingsCommands)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installRunCommands(f, f.Mox);

    app.OnFileClose();
    EXPECT_FALSE(f.commandState(cmd::Run).enabled);
    EXPECT_TRUE(f.commandState(cmd::MonitorSettings).enabled);
    app.OnFileNew();
    EXPECT_TRUE(f.commandState(cmd::Run).enabled);

    // What the transfer prepared reaches the dialog; the tab comes back.
    StepTable rows;
    rows.setCell(0, 1, QStringLiteral("2.000"));
    rows.setCell(0, 2, QStringLiteral("1.000"));
    rows.setStepCount(1);
    MoxModeSettings mode;
    mode.Repeat = 4;
    f.Prepared = PreparedRun::afterWrite(rows, mode, f.Prepared.serial);
    f.Config.run.nRunTab = 2;
    f.OutputOnFlag = 1;
    EXPECT_TRUE(runWithDialog<CSeqRunDlg1>(f, cmd::Run, [](CSeqRunDlg1& dlg) {
        EXPECT_EQ(dlg.loopTotalLabel()->text(), QStringLiteral("/ 4"));
        EXPECT_EQ(dlg.stepTotalLabel()->text(), QStringLiteral("/ 1"));
        EXPECT_EQ(dlg.statusBox()->text(), QStringLiteral("待機中"));
        EXPECT_EQ(dlg.tabs()->currentIndex(), 2);
        dlg.tabs()->setCurrentIndex(1);
        dlg.closeButton()->click(); // the output is off: the frame cleared the flag
    }));
    EXPECT_EQ(f.Config.run.nRunTab, 1);
    EXPECT_TRUE(m_notes.texts().isEmpty());

    // Monitor settings: Cancel changes nothing, OK takes the values.
    f.Config.monitor.Folder = m_dir.path();
    EXPECT_TRUE(runWithDialog<CMonitorDlg>(f, cmd::MonitorSettings, [](CMonitorDlg& dlg) {
        dlg.intervalEdit()->setText(QStringLiteral("2500"));
        dlg.reject();
    }));
    EXPECT_EQ(f.Config.monitor.MonitorTime, 1000);
    EXPECT_TRUE(runWithDialog<CMonitorDlg>(f, cmd::MonitorSettings, [](CMonitorDlg& dlg) {
        dlg.intervalEdit()->setText(QStringLiteral("2500"));
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.monitor.MonitorTime, 2500);
    shutDown(app);
}

TEST_F(ShellFrameTest, EachSeriesRunsItsOwnRunDialog)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installRunCommands(f, f.Mox);
    app.OnFileNew();
    f.GetActiveSeqDoc()->cells().setCell(0, 1, QStringLiteral("5.000"));
    f.GetActiveSeqDoc()->cells().setCell(0, 2, QStringLiteral("1.000"));
    f.GetActiveSeqDoc()->cells().setStepCount(1);
    f.Config.run.nRunTab = 2;
    // What the Mox's transfer prepared is not shown by another series' dialog.
    MoxModeSettings mox;
    mox.Repeat = 4;
    f.Prepared = PreparedRun::afterWrite(f.GetActiveSeqDoc()->cells(), mox, f.Prepared.serial);
    const Series others[] = {Series::Sov, Series::Tiv,   Series::Duv3w, Series::Narla,
                             Series::Kev, Series::Duv4w, Series::Lom,   Series::Zok};
    for (const Series s : others) {
        SCOPED_TRACE(int(s));
        f.SetSeries(s);
        ASSERT_TRUE(f.commandState(cmd::Run).enabled);
        EXPECT_TRUE(runWithDialog<CSeqRunDlg>(f, cmd::Run, [&f](CSeqRunDlg& dlg) {
            EXPECT_EQ(dlg.machineKind(), f.MachineKind);
            EXPECT_EQ(dlg.tabs()->currentIndex(), 0);
            EXPECT_NE(dlg.loopTotalLabel()->text(), QStringLiteral("/ 4"));
            if (f.MachineKind == MachineKind::Lom) {
                EXPECT_EQ(dlg.stepTotalLabel()->text(), QStringLiteral("/ 1")); // the open document
            }
            dlg.closeButton()->click();
        }));
        EXPECT_EQ(f.Config.run.nRunTab, 2); // the other series keep the frame's tab
    }
    // A Duv4w program runs in the ranges its transfer wrote: the setting
    // graph names them.
    f.SetSeries(Series::Duv4w);
    PreparedSeries duv4w;
    duv4w.mode = f.Config.mode;
    duv4w.currentRange = 3;
    duv4w.voltageRange = 1;
    f.Prepared = PreparedRun::forSeries(f.GetActiveSeqDoc()->cells(), duv4w, false, f.Prepared.serial);
    EXPECT_TRUE(runWithDialog<CSeqRunDlg>(f, cmd::Run, [](CSeqRunDlg& dlg) {
        EXPECT_EQ(dlg.settingGraph().currentLayer().texts.extra, QStringLiteral("電流レンジ:H,電圧レンジ:L"));
        dlg.closeButton()->click();
    }));
    // The NAR-M and NAR-W run no sequences.
    for (const Series s : {Series::Narm, Series::Narw}) {
        f.SetSeries(s);
        EXPECT_FALSE(f.commandState(cmd::Run).enabled);
    }
    f.SetSeries(Series::Mox);
    EXPECT_TRUE(runWithDialog<CSeqRunDlg1>(f, cmd::Run, [](CSeqRunDlg1& dlg) { dlg.closeButton()->click(); }));
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

// A signal while the run dialog is open closes it (as a cancel) and then the
// frame; nothing in between presses a button: a run start would open the
// link and show why it failed.
TEST_F(ShellFrameTest, ASignalClosesTheRunDialogWithoutStartingARun)
{
    for (const Series s : {Series::Mox, Series::Sov, Series::Lom}) {
        SCOPED_TRACE(int(s));
        QFile::remove(iniPath());
        bool dialogOpen = false;
        {
            SignalCloser closer;
            ASSERT_TRUE(closer.isActive());
            CIvraApp app(setup());
            ASSERT_TRUE(app.InitInstance());
            CMainFrame& f = *app.frame();
            installRunCommands(f, f.Mox);
            app.OnFileNew();
            f.SetSeries(s);
            QTimer::singleShot(0, &f, [&] {
                closer.setRunning();
                QTimer::singleShot(0, &f, [&] {
                    auto* dlg = qobject_cast<RunDialog*>(QApplication::activeModalWidget());
                    dialogOpen = dlg != nullptr;
                    if (dlg) {
                        dlg->runButton()->setFocus(); // where a stray Enter or Space would press it
                    }
                    std::raise(SIGTERM);
                });
                f.routeCommand(cmd::Run);
            });
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
            guard.start(30000);
            EXPECT_EQ(QCoreApplication::exec(), 0);
            EXPECT_FALSE(f.isVisible());
            app.ExitInstance();
        }
        EXPECT_TRUE(dialogOpen);
        EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    }
}

} // namespace
