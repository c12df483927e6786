// F9 and the monitor-settings command on the program's frame: F9 needs an open
// sequence and runs the one run dialog with what the last transfer prepared
// and the frame's tab; the monitor settings come back on OK only.

#include "shell/frame/RunCommands.h"

#include "controls/CStatusEdit.h"
#include "run/gui/CMonitorDlg.h"
#include "run/gui/CSeqRunDlg1.h"
#include "settings/PreparedRun.h"
#include "shell/ShellFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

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

} // namespace
