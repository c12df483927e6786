// The continuous-sequence commands on the program's frame: with the Narla
// series, 32890 opens the list editor and 32891 the runner (both need an
// open sequence); with the Mox series 32890 stays the protection dialog and
// 32891 opens nothing.

#include "shell/frame/SeqsCommands.h"

#include "run/gui/CSeqsData.h"
#include "run/gui/CSeqsRun.h"
#include "settings/gui/CProtectDlg5.h"
#include "shell/ShellFixture.h"
#include "shell/frame/SettingsCommands.h"

#include <QPushButton>

using namespace ivra;
using ivra::test::runWithDialog;
using ivra::test::ShellFrameTest;

namespace {

TEST_F(ShellFrameTest, ContinuousSequenceCommandsOfTheNarlaSeries)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installSettingsCommands(app, f, f.Mox);
    installSeqsCommands(f);
    // Whether a series serves a command does not depend on an open document. Whether the command
    // is enabled does, as the checks below show.
    EXPECT_FALSE(f.servesSeries(cmd::SeqsRun)) << "the Mox series runs no continuous sequence";

    f.SetSeries(Series::Narla);
    EXPECT_TRUE(f.servesSeries(cmd::SeqsEditOrProtect));
    EXPECT_TRUE(f.servesSeries(cmd::SeqsRun));
    // With no document, the runner is disabled although the Narla series serves it. A new document
    // then enables both commands.
    app.OnFileClose();
    EXPECT_FALSE(f.commandState(cmd::SeqsRun).enabled);
    app.OnFileNew();
    EXPECT_TRUE(f.commandState(cmd::SeqsEditOrProtect).enabled);
    EXPECT_TRUE(f.commandState(cmd::SeqsRun).enabled);

    EXPECT_TRUE(runWithDialog<CSeqsData>(f, cmd::SeqsEditOrProtect, [](CSeqsData& dlg) {
        // A fresh document starts with an empty continuous-sequence list.
        EXPECT_EQ(dlg.list().size(), 0);
        dlg.closeButton()->click();
    }));
    // The runner takes its result folder from the environment's Folders setting, which the dialog
    // is checked against below.
    f.Config.environment.Folders = m_dir.path();
    EXPECT_TRUE(runWithDialog<CSeqsRun>(f, cmd::SeqsRun, [&](CSeqsRun& dlg) {
        EXPECT_EQ(dlg.m_strResultFolder, m_dir.path());
        EXPECT_FALSE(dlg.runButton()->isEnabled());
        dlg.closeButton()->click();
    }));
    EXPECT_TRUE(m_notes.texts().isEmpty());

    f.SetSeries(Series::Mox);
    EXPECT_FALSE(f.servesSeries(cmd::SeqsRun));
    // Back on the Mox, the same command id opens the protection dialog instead of the list editor.
    EXPECT_TRUE(runWithDialog<CProtectDlg5>(f, cmd::SeqsEditOrProtect, [](CProtectDlg5& dlg) { dlg.reject(); }));
    shutDown(app);
}

} // namespace
