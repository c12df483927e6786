// F7, F8 and the protection command on the program's frame: when they are on,
// and that each dialog gets the frame's settings and gives them back on OK only.

#include "shell/frame/SettingsCommands.h"

#include "document/CMainDoc.h"
#include "platform/NumberText.h"
#include "settings/gui/CProtectDlg.h"
#include "settings/gui/CProtectDlg2.h"
#include "settings/gui/CProtectDlg5.h"
#include "settings/gui/CSeqModeDlg.h"
#include "settings/gui/CSeqModeDlg2.h"
#include "settings/gui/CSeqModeDlg3.h"
#include "settings/gui/CSeqModeDlg8.h"
#include "settings/gui/CSeqTransmitDlg3.h"
#include "shell/ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>

#include <functional>

using namespace ivra;
using ivra::test::runWithDialog;
using ivra::test::ShellFrameTest;

namespace {

// Starts the application as the program does and installs the settings commands on the frame.
// Later steps start from the document and settings the earlier steps leave, so their order
// matters.
TEST_F(ShellFrameTest, ModeTransferAndProtectionCommands)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installSettingsCommands(app, f, f.Mox);
    // The lambda reads only the enabled flag from commandState, so these checks follow the frame's
    // enabling rule without running any command.
    const auto enabled = [&f](int c) { return f.commandState(c).enabled; };

    // Closing the file leaves no active document, the case where the mode and protection commands
    // must be off. The assertion makes sure no document is left over.
    app.OnFileClose();
    ASSERT_EQ(f.GetActiveSeqDoc(), nullptr);
    EXPECT_FALSE(enabled(cmd::Mode));
    EXPECT_FALSE(enabled(cmd::SeqsEditOrProtect));
    EXPECT_TRUE(enabled(cmd::Transfer)); // F8 is always on: a read needs no open sequence
    // OnFileNew opens an empty sequence as the active document. doc keeps it for the isModified
    // checks below.
    app.OnFileNew();
    CMainDoc* doc = f.GetActiveSeqDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(enabled(cmd::Mode));
    EXPECT_TRUE(enabled(cmd::SeqsEditOrProtect));

    // F7: Cancel changes nothing, OK takes the mode and marks the document.
    f.Config.mode.Repeat = 7;
    // runWithDialog returns true only if a CSeqModeDlg8 became the active modal widget. Here radio
    // 1021 is clicked and the dialog is then rejected, so Mode must stay 0 and the document must
    // stay unmodified.
    EXPECT_TRUE(runWithDialog<CSeqModeDlg8>(f, cmd::Mode, [](CSeqModeDlg8& dlg) {
        dlg.radio(1021)->click();
        dlg.reject();
    }));
    EXPECT_EQ(f.Config.mode.Mode, 0);
    EXPECT_FALSE(doc->isModified());
    // The same click is now confirmed with OK. Mode becomes 1, Repeat stays at the 7 the dialog
    // was given, and the document is marked modified.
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
        // WriteProgNo 4 shows as combo index 3, so the combo index is the program number less one.
        // By the same rule, read index 9 comes back as ReadProgNo 10.
        EXPECT_EQ(dlg.writeProgramCombo()->currentIndex(), 3);
        dlg.readProgramCombo()->setCurrentIndex(9);
        dlg.closeButton()->click();
    }));
    EXPECT_EQ(f.Config.transfer.ReadProgNo, 10);
    // Changing the read combo to index 2 and rejecting must leave ReadProgNo at the 10 from the
    // pass before.
    EXPECT_TRUE(runWithDialog<CSeqTransmitDlg3>(f, cmd::Transfer, [](CSeqTransmitDlg3& dlg) {
        dlg.readProgramCombo()->setCurrentIndex(2);
        dlg.reject();
    }));
    EXPECT_EQ(f.Config.transfer.ReadProgNo, 10);

    // The protection: only the PC-side part comes back on OK.
    f.Config.protection.OvpOnSoft = 0;
    f.Config.protection.m_bOvpLoad = 0;
    // Check 1092 comes back as OvpOnSoft 1, while m_bOvpLoad stays 0 even though check 1137 was
    // clicked before OK.
    EXPECT_TRUE(runWithDialog<CProtectDlg5>(f, cmd::SeqsEditOrProtect, [](CProtectDlg5& dlg) {
        dlg.check(1092)->click();
        dlg.check(1137)->click(); // not written to the instrument: not kept
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.protection.OvpOnSoft, 1);
    EXPECT_EQ(f.Config.protection.m_bOvpLoad, 0);
    // The accepted mode change left the document modified, so shutting down asks whether to save,
    // and the scripted No answers that question.
    m_notes.script({MessageAnswer::No}); // the mode change is not saved
    shutDown(app);
}

// For the Zok series, F7 opens CSeqModeDlg3 and the initial-values command opens CProtectDlg2.
// Each writes its own fields back on OK.
TEST_F(ShellFrameTest, WithTheZokF7AndItsInitialSettingsOpenItsOwnDialogs)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installSettingsCommands(app, f, f.Mox);
    ASSERT_NE(f.GetActiveSeqDoc(), nullptr);
    // SetSeries changes the frame's machine kind, which decides the dialog class each command
    // opens. The assertion confirms the change took effect.
    f.SetSeries(Series::Zok);
    ASSERT_EQ(f.MachineKind, MachineKind::Zok);

    f.Config.mode.Unit = 2;
    EXPECT_TRUE(runWithDialog<CSeqModeDlg3>(f, cmd::Mode, [](CSeqModeDlg3& dlg) {
        EXPECT_EQ(dlg.unitCombo()->currentIndex(), 1); // "min": the frame's unit less one
        dlg.unitCombo()->setCurrentIndex(2);
        // Edit 1116 fills the protection field LimitPower, even though it sits on the mode dialog.
        // The text 123.44 is stored as 123.4, one decimal place.
        dlg.edit(1116)->setText(QStringLiteral("123.44"));
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.mode.Unit, 3);
    EXPECT_EQ(f.Config.protection.LimitPower, 123.4);
    EXPECT_TRUE(f.GetActiveSeqDoc()->isModified());

    // ProtectStop starts at 0, so clicking the stop check and OK must turn it into 1.
    f.Config.protection.ProtectStop = 0;
    EXPECT_TRUE(runWithDialog<CProtectDlg2>(f, cmd::InitialValues, [](CProtectDlg2& dlg) {
        dlg.stopCheck()->click();
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.protection.ProtectStop, 1);
    // Clearing the modified flag spares shutDown a save question, for which no answer is scripted
    // here.
    f.GetActiveSeqDoc()->setModified(false);
    shutDown(app);
}

// For each series in the table, every listed command opens exactly the named dialog class, and no
// two commands of one series open the same class. A served command that is not listed opens no
// mode or protection dialog.
TEST_F(ShellFrameTest, EverySeriesReachesEachOfItsProtectionDialogsOnce)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installSettingsCommands(app, f, f.Mox);
    ASSERT_NE(f.GetActiveSeqDoc(), nullptr);

    // What each of these commands opens for the series (none: disabled).
    const int commands[] = {cmd::Mode,          cmd::Transfer,      cmd::Protection,
                            cmd::ProtectLegacy, cmd::InitialValues, cmd::SeqsEditOrProtect};
    struct Expected {
        Series series;
        QList<std::pair<int, const char*>> dialogs;
    };
    // Names are compared with QMetaObject::className, so they carry the ivra namespace. Lom's
    // Transfer command opens CProtectDlg.
    const Expected table[] = {
        {Series::Sov, {{cmd::Mode, "ivra::CSeqModeDlg6"}, {cmd::Protection, "ivra::CProtectDlg"}}},
        {Series::Tiv,
         {{cmd::Mode, "ivra::CSeqModeDlg6"},
          {cmd::Protection, "ivra::CProtectDlg3"},
          {cmd::ProtectLegacy, "ivra::CProtectDlg"}}},
        {Series::Duv3w, {{cmd::Mode, "ivra::CSeqModeDlg"}}},
        {Series::Narla, {{cmd::Mode, "ivra::CSeqModeDlg"}}},
        {Series::Kev, {{cmd::Mode, "ivra::CSeqModeDlg"}}},
        {Series::Duv4w, {{cmd::Mode, "ivra::CSeqModeDlg1"}, {cmd::Protection, "ivra::CProtectDlg1"}}},
        {Series::Lom, {{cmd::Mode, "ivra::CSeqModeDlg2"}, {cmd::Transfer, "ivra::CProtectDlg"}}},
        {Series::Zok, {{cmd::Mode, "ivra::CSeqModeDlg3"}, {cmd::InitialValues, "ivra::CProtectDlg2"}}},
        {Series::Narm, {{cmd::Mode, "ivra::CSeqModeDlg"}, {cmd::Protection, "ivra::CProtectDlgNarm"}}},
        {Series::Narw, {{cmd::Mode, "ivra::CSeqModeDlg"}, {cmd::Protection, "ivra::CProtectDlgNarw"}}},
        {Series::Mox,
         {{cmd::Mode, "ivra::CSeqModeDlg8"},
          {cmd::Transfer, "ivra::CSeqTransmitDlg3"},
          {cmd::SeqsEditOrProtect, "ivra::CProtectDlg5"}}},
    };
    // Every row switches the same frame's series in table order. The trace adds the status pane
    // texts to any failure, so the failing series can be seen.
    for (const Expected& e : table) {
        f.SetSeries(e.series);
        SCOPED_TRACE(f.statusPaneTexts().join(u'|').toStdString());
        // Each protection item carries its command's own text.
        if (f.servesSeries(cmd::Protection)) {
            EXPECT_EQ(f.commandAction(cmd::Protection)->text(), QStringLiteral("保護設定(&P)..."));
        }
        if (f.servesSeries(cmd::ProtectLegacy)) {
            EXPECT_EQ(f.commandAction(cmd::ProtectLegacy)->text(), QStringLiteral("保護設定(&N)..."));
        }
        QSet<QString> opened;
        for (int command : commands) {
            SCOPED_TRACE(command);
            const auto expected = std::find_if(e.dialogs.begin(), e.dialogs.end(),
                                               [command](const auto& d) { return d.first == command; });
            // end means the row lists no dialog for this command.
            if (expected == e.dialogs.end()) {
                // Another issue's dialog may serve it later; never one of these.
                if (f.servesSeries(command)) {
                    QString name;
                    // QDialog as the type catches whatever modal dialog opens. Its class name is
                    // taken and the dialog rejected, so no setting changes.
                    runWithDialog<QDialog>(f, command, [&name](QDialog& dlg) {
                        name = QString::fromLatin1(dlg.metaObject()->className());
                        dlg.reject();
                    });
                    EXPECT_FALSE(name.contains(QStringLiteral("Protect")) || name.contains(QStringLiteral("SeqMode")))
                        << name.toStdString();
                }
                continue;
            }
            // A listed command must be enabled; the assertion stops the test here, since a
            // disabled command would show no dialog to name.
            ASSERT_TRUE(f.commandState(command).enabled);
            QString name;
            EXPECT_TRUE(runWithDialog<QDialog>(f, command, [&name](QDialog& dlg) {
                name = QString::fromLatin1(dlg.metaObject()->className());
                dlg.reject();
            }));
            EXPECT_EQ(name, QString::fromLatin1(expected->second));
            // opened is fresh for each series, so one class may serve two series, as CSeqModeDlg
            // does, but only one command within a series.
            EXPECT_FALSE(opened.contains(name)) << "two commands open " << name.toStdString();
            opened.insert(name);
        }
    }
    f.GetActiveSeqDoc()->setModified(false);
    shutDown(app);
}

// Duv3w with SeqMode 1, Mode 1 and an interval of 0.5, and three steps that each hold 0.5 in
// column 2. Setting 0.7 in the mode dialog rewrites every step's column 2 and their times.
TEST_F(ShellFrameTest, AFastIntervalChangeRewritesEveryStepOfTheSheet)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installSettingsCommands(app, f, f.Mox);
    f.SetSeries(Series::Duv3w);
    f.Config.series.SeqMode = 1;
    f.Config.mode.Mode = 1;
    f.Config.series.SeqTime = 0.5;
    CMainDoc* doc = f.GetActiveSeqDoc();
    ASSERT_NE(doc, nullptr);
    // Each row gets value 1.000 in column 1 and 0.5 in column 2. setStepCount makes the three rows
    // count as steps, and RefreshViews shows them.
    for (int row = 0; row < 3; ++row) {
        doc->cells().setCell(row, 1, QStringLiteral("1.000"));
        doc->cells().setCell(row, 2, QStringLiteral("0.5"));
    }
    doc->setStepCount(3);
    doc->RefreshViews();

    // The Yes is scripted for the message box the interval change raises; the rows are rewritten
    // after that answer.
    m_notes.script({MessageAnswer::Yes});
    EXPECT_TRUE(runWithDialog<CSeqModeDlg>(f, cmd::Mode, [](CSeqModeDlg& dlg) {
        dlg.edit(1019)->setText(QStringLiteral("0.7"));
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.Config.series.SeqTime, 0.7);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(doc->cells().cell(row, 2), QStringLiteral("0.7")) << row;
    }
    // Column 0 of row 2 holds the time summed through that row: 0.7 + 0.7 + 0.7 = 2.1.
    EXPECT_EQ(num::toDouble(doc->cells().cell(2, 0)), 2.1);
    EXPECT_TRUE(doc->isModified());
    doc->setModified(false);
    shutDown(app);
}

} // namespace
