// The other series' transfer and settings commands on the program's frame:
// with the series set to Sov, F8 opens "転送" and its write reaches the
// simulated Sov over the frame's own link; each series' options, initial
// values, node and waveform options open their own dialogs and give their
// settings back on OK only.

#include "shell/frame/TransferCommands.h"

#include "document/CMainDoc.h"
#include "instrument-sim/Simulator.h"
#include "platform/Profile.h"
#include "settings/gui/CInitDlg.h"
#include "settings/gui/CNodeDlg.h"
#include "settings/gui/CProtectDlg.h"
#include "settings/gui/CSeqChainDlg.h"
#include "settings/gui/CSeqOptionDlg.h"
#include "settings/gui/CSeqOptionDlg2.h"
#include "settings/gui/CSeqOptionDlg3.h"
#include "settings/gui/CSeqTransmitDlg.h"
#include "settings/gui/CSeqTransmitDlg2.h"
#include "shell/SerialSimulator.h"
#include "shell/ShellFixture.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/SettingsCommands.h"
#include "shell/frame/WaveformCommands.h"
#include "support/FakeClock.h"
#include "waveforms/gui/CWaveVwDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace ivra;
using ivra::test::runWithDialog;
using ivra::test::ShellFrameTest;

namespace {

// Sets the Sov series, fills two steps on the active document and writes them through the transfer
// dialog, then checks the simulator's received lines, the frame's settings and totals, the closed
// link and that no message was shown.
TEST_F(ShellFrameTest, WithTheSovSeriesF8OpensItsTransferAndTheWriteReachesTheInstrument)
{
    test::FakeClock clock; // the serial link's pauses take no time
    test::ScopedClock processClock(&clock);
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    // The commands routed below reach their dialogs through the handlers installed here.
    installSettingsCommands(app, f, f.Mox);
    installTransferCommands(app, f);
    f.SetSeries(Series::Sov);
    // SetSeries also sets the frame's MachineKind; the transfer and the simulator's model must
    // agree with it.
    ASSERT_EQ(f.MachineKind, MachineKind::Sov);

    // The simulator runs on the fake clock, so its replies and the link's pauses follow the same
    // time; started must be true or the write has nothing to answer it.
    test::SerialSimulator sim(f, m_dir.path(), "legacy", "SOV20-5", &clock);
    ASSERT_TRUE(sim.started);
    f.Config.mode.Mode = 0;
    f.Config.mode.Unit = 1;
    // The program written to is 2: it is the first field of both expected lines, "SEQUENCE 2,..."
    // and "STEP 2,...".
    f.Config.transfer.WriteProgNo = 2;

    CMainDoc* doc = f.GetActiveSeqDoc();
    ASSERT_NE(doc, nullptr);
    StepTable& cells = doc->cells();
    // Rows 0 and 1 get values in columns 1, 2, 3 and 7; row 1's 10.000 and 2.5000 reappear in the
    // STEP line as 10.000V and 2.5000S.
    cells.setCell(0, 1, QStringLiteral("5.000"));
    cells.setCell(0, 2, QStringLiteral("1.0000"));
    cells.setCell(0, 3, QStringLiteral("0"));
    cells.setCell(0, 7, QStringLiteral("1"));
    cells.setCell(1, 1, QStringLiteral("10.000"));
    cells.setCell(1, 2, QStringLiteral("2.5000"));
    cells.setCell(1, 3, QStringLiteral("1"));
    cells.setCell(1, 7, QStringLiteral("1"));
    // Two steps: the second field of "SEQUENCE 2,2,4,0,0" and the "/ 2" step total both follow
    // from this count.
    cells.setStepCount(2);

    // Checked first, so that a disabled Transfer fails here rather than as a dialog that never
    // opened.
    EXPECT_TRUE(f.commandState(cmd::Transfer).enabled);
    QString caption;
    QString status;
    // runWithDialog routes the command and runs the lambda on the dialog of that type, returning
    // whether such a dialog appeared.
    EXPECT_TRUE(runWithDialog<CSeqTransmitDlg>(f, cmd::Transfer, [&](CSeqTransmitDlg& dlg) {
        caption = dlg.windowTitle();
        dlg.repeatEdit()->setText(QStringLiteral("4"));
        dlg.writeButton()->click();
        // Read before Close, while the dialog still holds the write's outcome.
        status = dlg.statusText()->text();
        dlg.closeButton()->click();
    }));
    EXPECT_EQ(caption, QStringLiteral("転送"));
    EXPECT_EQ(status, QStringLiteral("終了"));
    const QStringList lines = sim.received();
    // On failure every received line is printed, joined by '|'.
    EXPECT_TRUE(lines.contains(QStringLiteral("SEQUENCE 2,2,4,0,0"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("STEP 2,1,10.000V, ,1A,0,1,0,2.5000S")));
    // The repeat typed into the dialog is kept in the frame's mode settings, and is the third
    // field of the SEQUENCE line.
    EXPECT_EQ(f.Config.mode.Repeat, 4);
    EXPECT_EQ(f.Prepared.stepTotal, QStringLiteral("/ 2"));
    EXPECT_FALSE(f.Link.isOpen());
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    sim.simulator->stop();
    // The sheet was modified, so shutting down asks to save; the scripted No answers that
    // question.
    m_notes.script({MessageAnswer::No}); // the sheet's steps are not saved
    shutDown(app);
}

// Walks the series in turn and checks, for each, which commands it serves and which dialog type
// each command opens, and what OK or Cancel leaves in the frame's settings.
TEST_F(ShellFrameTest, EachSeriesOpensItsOwnSettingsDialogs)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installSettingsCommands(app, f, f.Mox);
    installTransferCommands(app, f);

    // The Mox has none of them.
    for (const int command : {cmd::ChainTransfer, cmd::Options, cmd::InitialValues, cmd::Node, cmd::WaveOptions}) {
        EXPECT_FALSE(f.servesSeries(command)) << command;
    }

    f.SetSeries(Series::Sov);
    EXPECT_TRUE(f.commandState(cmd::ChainTransfer).enabled);
    EXPECT_TRUE(runWithDialog<CSeqChainDlg>(f, cmd::ChainTransfer, [](CSeqChainDlg& dlg) { dlg.reject(); }));
    // With a stored program out of range, the combo shows "1"; picking index 4 then stores program
    // 5, and for the Sov the run program follows it.
    f.Config.transfer.WriteProgNo = 12; // beyond the Sov's programs
    f.Config.run.RunProgNo = 1;
    EXPECT_TRUE(runWithDialog<CSeqOptionDlg>(f, cmd::Options, [](CSeqOptionDlg& dlg) {
        EXPECT_EQ(dlg.writeProgramCombo()->currentText(), QStringLiteral("1"));
        dlg.writeProgramCombo()->setCurrentIndex(4);
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.transfer.WriteProgNo, 5);
    EXPECT_EQ(f.Config.run.RunProgNo, 5);
    EXPECT_EQ(f.Prepared.loopTotal, QStringLiteral(" ")); // the run shows no program now
    // Cleared first, so the click on the check turns it on: bInitVolt becomes 1 and the typed 3.5
    // is stored.
    f.Config.initial.bInitVolt = 0;
    EXPECT_TRUE(runWithDialog<CInitOrgDlg>(f, cmd::InitialValues, [](CInitOrgDlg& dlg) {
        dlg.check(CInitDlg::Voltage)->click();
        dlg.edit(CInitDlg::Voltage)->setText(QStringLiteral("3.5"));
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.initial.bInitVolt, 1);
    EXPECT_EQ(f.Config.initial.InitVolt, 3.5);

    f.SetSeries(Series::Zok);
    EXPECT_FALSE(f.servesSeries(cmd::ChainTransfer));
    f.Config.run.RunProgNo = 3;
    EXPECT_TRUE(runWithDialog<CSeqOptionDlg>(f, cmd::Options, [](CSeqOptionDlg& dlg) {
        // The Zok lists ten programs; index 9 gives program 10, while its run program stays at 3.
        EXPECT_EQ(dlg.writeProgramCombo()->count(), 10);
        dlg.writeProgramCombo()->setCurrentIndex(9);
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.transfer.WriteProgNo, 10);
    EXPECT_EQ(f.Config.run.RunProgNo, 3); // the Zok's run program is not the options'

    f.SetSeries(Series::Duv4w);
    EXPECT_TRUE(runWithDialog<CSeqTransmitDlg2>(f, cmd::Transfer, [](CSeqTransmitDlg2& dlg) { dlg.reject(); }));
    EXPECT_TRUE(runWithDialog<CSeqOptionDlg2>(f, cmd::Options, [](CSeqOptionDlg2& dlg) {
        dlg.combo(1)->setCurrentIndex(0);
        dlg.reject();
    }));
    EXPECT_EQ(f.Config.display.CurrPlace, 2); // Cancel changes nothing
    // The Duv4w's initial values open CInitDlg, where the Sov's opened CInitOrgDlg.
    EXPECT_TRUE(runWithDialog<CInitDlg>(f, cmd::InitialValues, [](CInitDlg& dlg) { dlg.reject(); }));

    f.SetSeries(Series::Lom);
    // Its F8 opens its protection dialog; the item keeps the command's text.
    EXPECT_EQ(f.commandAction(cmd::Transfer)->text(), QStringLiteral("転送(&T)...\tF8"));
    EXPECT_TRUE(runWithDialog<CProtectDlg>(f, cmd::Transfer, [](CProtectDlg& dlg) { dlg.reject(); }));
    // The node has one item, the one that names it.
    EXPECT_FALSE(f.servesSeries(cmd::Options));
    // The first OK shows that 36 is preselected and kept; the second picks the first entry, which
    // stores node 5.
    f.Config.iface.Node = 36;
    EXPECT_TRUE(runWithDialog<CNodeDlg>(f, cmd::Node, [](CNodeDlg& dlg) {
        EXPECT_EQ(dlg.nodeCombo()->currentText(), QStringLiteral("36"));
        dlg.okButton()->click();
    }));
    EXPECT_TRUE(runWithDialog<CNodeDlg>(f, cmd::Node, [](CNodeDlg& dlg) {
        dlg.nodeCombo()->setCurrentIndex(0);
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.iface.Node, 5);

    f.SetSeries(Series::Narla);
    // For the Narla, Options is disabled, and waveform options open CSeqOptionDlg3; the false
    // radio of row 4 stores 0 in WaveType[4].
    EXPECT_FALSE(f.commandState(cmd::Options).enabled);
    EXPECT_TRUE(runWithDialog<CSeqOptionDlg3>(f, cmd::WaveOptions, [](CSeqOptionDlg3& dlg) {
        dlg.radio(4, false)->click();
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.series.WaveType[4], 0);
    f.SetSeries(Series::Narm);
    // The Narm serves neither transfer nor waveform options.
    EXPECT_FALSE(f.servesSeries(cmd::Transfer));
    EXPECT_FALSE(f.servesSeries(cmd::WaveOptions));
    shutDown(app);
}

// Checks that the Narla's transfer dialog keeps the add-waves choice across openings and that its
// page button turns the waveform view's tabs only while that view exists.
TEST_F(ShellFrameTest, TheNarlaTransferTurnsTheWaveformViewsPageAndKeepsTheAddChoice)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installTransferCommands(app, f);
    installWaveformCommands(f);
    f.SetSeries(Series::Narla);

    // Without the waveform view its page button is off.
    EXPECT_TRUE(runWithDialog<CSeqTransmitDlg>(f, cmd::Transfer, [](CSeqTransmitDlg& dlg) {
        EXPECT_FALSE(dlg.addWavesCheck()->isHidden());
        EXPECT_TRUE(dlg.addWavesCheck()->isChecked());
        EXPECT_FALSE(dlg.pageButton()->isEnabled());
        // Unchecking in a dialog that is then rejected still clears AddStepWaves.
        dlg.addWavesCheck()->click();
        dlg.reject();
    }));
    EXPECT_EQ(f.StepWaves.AddStepWaves, 0); // back however the dialog ended

    // The view's second page is the banks' write information.
    ASSERT_TRUE(f.routeCommand(cmd::WaveView));
    // The view is created as a child of the frame, so findChild finds it there.
    auto* view = f.findChild<CWaveVwDlg*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->writeInfoShown());
    EXPECT_TRUE(view->checkButton()->isHidden());
    // For the Narla the view lists 16 slots, numbered 1 to 16 in column 0.
    ASSERT_EQ(view->slotList()->topLevelItemCount(), 16);
    EXPECT_EQ(view->slotList()->topLevelItem(15)->text(0), QStringLiteral("16"));
    EXPECT_EQ(view->slotList()->topLevelItem(0)->text(1), str(400));
    // The view is put on its first page so that the page button starts as ">" and its click moves
    // the view to page 1.
    view->ShowTabPage(0);
    EXPECT_TRUE(runWithDialog<CSeqTransmitDlg>(f, cmd::Transfer, [view](CSeqTransmitDlg& dlg) {
        // Unchecked: the choice cleared in the first dialog is kept for the next one.
        EXPECT_FALSE(dlg.addWavesCheck()->isChecked());
        ASSERT_TRUE(dlg.pageButton()->isEnabled());
        EXPECT_EQ(dlg.pageButton()->text(), QStringLiteral(">"));
        dlg.pageButton()->click();
        EXPECT_EQ(view->tabs()->currentIndex(), 1);
        EXPECT_EQ(dlg.pageButton()->text(), QStringLiteral("<"));
        dlg.closeButton()->click();
    }));

    // Back to the Mox: the page lists the slots again.
    f.SetSeries(Series::Mox);
    // Switching back to the Mox switches the open view back to its slot list, with the check
    // button shown.
    EXPECT_FALSE(view->writeInfoShown());
    EXPECT_FALSE(view->checkButton()->isHidden());
    ASSERT_TRUE(f.routeCommand(cmd::WaveView));
    shutDown(app);
}

// A Duv4w read whose program's mode the load answers with garbage: the
// load's message, "エラー" in the dialog, and the window shows the new
// document's sheet and graph, empty, as the Mox's failed read leaves it.
TEST_F(ShellFrameTest, AFailedDuv4wReadShowsTheErrorAndTheNewDocumentsViews)
{
    test::FakeClock clock; // the serial link's pauses take no time
    test::ScopedClock processClock(&clock);
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installTransferCommands(app, f);
    f.SetSeries(Series::Duv4w);

    test::SerialSimulator sim(f, m_dir.path(), "duv4w", "DUV1004W", &clock);
    ASSERT_TRUE(sim.started);
    sim::FaultPlan plan;
    // The simulated instrument answers "PROG:MODE?" with "NCX" instead of a mode, so the read
    // fails at that query.
    plan.replies << sim::FaultPlan::Reply{"PROG:MODE?", "NCX"};
    sim.simulator->instrument().setFaults(plan);

    QString status;
    EXPECT_TRUE(runWithDialog<CSeqTransmitDlg2>(f, cmd::Transfer, [&](CSeqTransmitDlg2& dlg) {
        dlg.readButton()->click();
        status = dlg.statusText()->text();
        dlg.closeButton()->click();
    }));
    // The failed read shows exactly one message.
    EXPECT_EQ(m_notes.texts(), QStringList{QStringLiteral("Sequence Mode Error!")});
    EXPECT_EQ(status, QStringLiteral("エラー"));
    CMainDoc* doc = f.GetActiveSeqDoc();
    ASSERT_NE(doc, nullptr);
    // The failed read leaves a new, empty document active.
    EXPECT_EQ(doc->stepCount(), 0);
    ASSERT_NE(app.SheetFrame, nullptr);
    ASSERT_NE(app.GraphFrame, nullptr);
    EXPECT_FALSE(app.SheetFrame->isHidden());
    EXPECT_FALSE(app.GraphFrame->isHidden());
    // The link is closed after the failure as after a successful write.
    EXPECT_FALSE(f.Link.isOpen());
    sim.simulator->stop();
    shutDown(app);
}

} // namespace
