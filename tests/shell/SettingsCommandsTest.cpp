// F7, F8 and the protection command on the program's frame: when they are on,
// and that each dialog gets the frame's settings and gives them back on OK only.

#include "shell/frame/SettingsCommands.h"

#include "document/CMainDoc.h"
#include "settings/gui/CProtectDlg5.h"
#include "settings/gui/CSeqModeDlg8.h"
#include "settings/gui/CSeqTransmitDlg3.h"
#include "shell/ShellFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace ivra;
using ivra::test::runWithDialog;
using ivra::test::ShellFrameTest;

namespace {

TEST_F(ShellFrameTest, ModeTransferAndProtectionCommands)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installSettingsCommands(app, f, f.Mox);
    const auto enabled = [&f](int c) { return f.commandState(c).enabled; };

    app.OnFileClose();
    ASSERT_EQ(f.GetActiveSeqDoc(), nullptr);
    EXPECT_FALSE(enabled(cmd::Mode));
    EXPECT_FALSE(enabled(cmd::SeqsEditOrProtect));
    EXPECT_TRUE(enabled(cmd::Transfer)); // F8 is always on: a read needs no open sequence
    app.OnFileNew();
    CMainDoc* doc = f.GetActiveSeqDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(enabled(cmd::Mode));
    EXPECT_TRUE(enabled(cmd::SeqsEditOrProtect));

    // F7: Cancel changes nothing, OK takes the mode and marks the document.
    f.Config.mode.Repeat = 7;
    EXPECT_TRUE(runWithDialog<CSeqModeDlg8>(f, cmd::Mode, [](CSeqModeDlg8& dlg) {
        dlg.radio(1021)->click();
        dlg.reject();
    }));
    EXPECT_EQ(f.Config.mode.Mode, 0);
    EXPECT_FALSE(doc->isModified());
    EXPECT_TRUE(runWithDialog<CSeqModeDlg8>(f, cmd::Mode, [](CSeqModeDlg8& dlg) {
        EXPECT_EQ(dlg.settings().Repeat, 7);
        dlg.radio(1021)->click();
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.mode.Mode, 1);
    EXPECT_EQ(f.Config.mode.Repeat, 7);
    EXPECT_TRUE(doc->isModified());

    // F8: the four transfer settings in, and back with Close.
    f.Config.transfer.WriteProgNo = 4;
    EXPECT_TRUE(runWithDialog<CSeqTransmitDlg3>(f, cmd::Transfer, [](CSeqTransmitDlg3& dlg) {
        EXPECT_EQ(dlg.writeProgramCombo()->currentIndex(), 3);
        dlg.readProgramCombo()->setCurrentIndex(9);
        dlg.closeButton()->click();
    }));
    EXPECT_EQ(f.Config.transfer.ReadProgNo, 10);
    EXPECT_TRUE(runWithDialog<CSeqTransmitDlg3>(f, cmd::Transfer, [](CSeqTransmitDlg3& dlg) {
        dlg.readProgramCombo()->setCurrentIndex(2);
        dlg.reject();
    }));
    EXPECT_EQ(f.Config.transfer.ReadProgNo, 10);

    // The protection: only the PC-side part comes back on OK.
    f.Config.protection.OvpOnSoft = 0;
    f.Config.protection.m_bOvpLoad = 0;
    EXPECT_TRUE(runWithDialog<CProtectDlg5>(f, cmd::SeqsEditOrProtect, [](CProtectDlg5& dlg) {
        dlg.check(1092)->click();
        dlg.check(1137)->click(); // not written to the instrument: not kept
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.protection.OvpOnSoft, 1);
    EXPECT_EQ(f.Config.protection.m_bOvpLoad, 0);
    m_notes.script({MessageAnswer::No}); // the mode change is not saved
    shutDown(app);
}

} // namespace
