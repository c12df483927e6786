// F11 opens the direct-control dialog whatever the frame holds, and the frame
// keeps the dialog's monitor folder when it closes.

#include "direct/gui/CDirectDlg.h"
#include "direct/gui/CDirectMoxDlg.h"
#include "shell/ShellFixture.h"
#include "shell/frame/DirectCommands.h"

#include <QApplication>
#include <QTimer>

namespace ivra::test {
namespace {

// The command is checked both with a sequence open and after OnFileClose has left no sequence
// document. In both cases it stays enabled.
TEST_F(ShellFrameTest, F11OpensDirectControlWithOrWithoutADocument)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installDirectCommands(f);
    EXPECT_EQ(f.commandAction(cmd::DirectControl)->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_TRUE(f.commandState(cmd::DirectControl).enabled);
    app.OnFileClose();
    ASSERT_EQ(f.GetActiveSeqDoc(), nullptr);
    EXPECT_TRUE(f.commandState(cmd::DirectControl).enabled);

    QString opened;
    // The zero-delay timer fires inside the modal loop that routeCommand starts, so the dialog is
    // the active modal widget by then. The lambda must end the dialog, or routeCommand would not
    // return.
    QTimer::singleShot(0, &f, [&] {
        auto* dlg = qobject_cast<CDirectMoxDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        opened = dlg->windowTitle();
        // The folder is set just before reject. The frame still takes it over, as the check on
        // FolderMon below shows, even though the dialog is cancelled.
        dlg->core().setMonitorFolder(QStringLiteral("/chosen/folder"));
        dlg->reject();
    });
    EXPECT_TRUE(f.routeCommand(cmd::DirectControl));
    EXPECT_EQ(opened, str(StringTable::dialogKey(216, 0)));
    EXPECT_EQ(f.Config.environment.FolderMon, QStringLiteral("/chosen/folder"));
    shutDown(app);
}

TEST_F(ShellFrameTest, F11OpensTheLegacyDialogForEachLegacySeriesWithItsKind)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installDirectCommands(f);
    // The legacy dialog must report machineKindOf for each series. SCOPED_TRACE names the series
    // in any failure.
    for (const Series s : {Series::Sov, Series::Tiv, Series::Duv3w, Series::Kev, Series::Lom, Series::Zok}) {
        SCOPED_TRACE(int(s));
        f.SetSeries(s);
        EXPECT_TRUE(f.commandState(cmd::DirectControl).enabled);
        int kind = -1;
        QString caption;
        EXPECT_TRUE(runWithDialog<CDirectDlg>(f, cmd::DirectControl, [&](CDirectDlg& dlg) {
            kind = dlg.core().kind();
            caption = dlg.windowTitle();
            dlg.reject();
        }));
        EXPECT_EQ(kind, machineKindOf(s));
        EXPECT_EQ(caption, str(StringTable::dialogKey(190, 0)));
    }
    shutDown(app);
}

} // namespace
} // namespace ivra::test
