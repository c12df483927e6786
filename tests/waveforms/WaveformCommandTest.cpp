// The waveform tools in the program's frame: F10 puts the default shapes
// where the editor reads them and runs the editor on the frame's settings;
// command 32958 shows the mismatch dialog on the frame's list; the waveform
// view opens and closes with the image view and follows slot writes.

#include "document/CMainDoc.h"
#include "document/UserWaveCatalog.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "shell/ShellFixture.h"
#include "shell/frame/WaveformCommands.h"
#include "views/WaveViewLink.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/gui/CArbitrayDlg1.h"
#include "waveforms/gui/CWaveChk.h"
#include "waveforms/gui/CWaveVwDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace ivra;

namespace {

using WaveformCommand = test::ShellFrameTest;

TEST_F(WaveformCommand, F10OpensTheEditorWithTheDefaultShapesInPlace)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    EXPECT_FALSE(f.commandState(cmd::ArbitraryWave).enabled);
    installWaveformCommands(f);
    EXPECT_TRUE(f.commandState(cmd::ArbitraryWave).enabled);
    // A file of the user's own stays as it is.
    QDir().mkpath(f.UserWaveFolder);
    ArbWaveRecord own;
    own.harmonics = {{1, 100.0, 0.0}};
    own.name = QStringLiteral("mine");
    ASSERT_TRUE(ArbWaveFile::write(QDir(f.UserWaveFolder).filePath(QStringLiteral("Arb16.mox")), own, u'\t').ok);

    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CArbitrayDlg1*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shown = true;
        dlg->kindRadio(CArbitrayDlg1::DefaultRadio)->click();
        EXPECT_EQ(dlg->m_nKind, ArbWaveKind::DefaultShape);
        EXPECT_EQ(dlg->points().front(), -32768); // Arb1.mox: the rising ramp
        dlg->reject();
    });
    EXPECT_TRUE(f.routeCommand(cmd::ArbitraryWave));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    EXPECT_EQ(ArbWaveFile::read(QDir(f.UserWaveFolder).filePath(QStringLiteral("Arb16.mox"))).record.kind,
              ArbWaveKind::Harmonics);
    EXPECT_TRUE(QFile::exists(QDir(f.UserWaveFolder).filePath(QStringLiteral("ArbSqu.mox"))));
    shutDown(app);
}

TEST_F(WaveformCommand, MismatchCommandShowsTheFrameListOneShowingAtATime)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installWaveformCommands(f);
    ASSERT_NE(f.GetActiveSeqDoc(), nullptr);
    EXPECT_TRUE(f.commandState(cmd::WaveMismatch).enabled);
    f.WaveMismatches.append({"3", "Saw", "saw.arb", WaveMismatch::UserFile});
    f.WaveMismatches.append({"4", "Sq", "sq.arb", WaveMismatch::UserFile});
    CWaveChk* shown = nullptr;
    int nested = 0;
    ASSERT_TRUE(test::runWithDialog<CWaveChk>(f, cmd::WaveMismatch, [&](CWaveChk& d) {
        shown = &d;
        EXPECT_EQ(d.list()->topLevelItemCount(), 2);
        EXPECT_TRUE(d.transferButton()->isEnabled());
        // A second request while it shows does nothing.
        f.routeCommand(cmd::WaveMismatch);
        nested = QApplication::topLevelWidgets().count(&d);
        d.accept();
    }));
    EXPECT_EQ(nested, 1);
    // The same dialog each time, built once with the frame.
    f.WaveMismatches.clear();
    ASSERT_TRUE(test::runWithDialog<CWaveChk>(f, cmd::WaveMismatch, [&](CWaveChk& d) {
        EXPECT_EQ(&d, shown);
        EXPECT_EQ(d.list()->topLevelItemCount(), 0);
        EXPECT_FALSE(d.transferButton()->isEnabled());
        d.accept();
    }));
    shutDown(app);
}

TEST_F(WaveformCommand, WaveViewOpensWithTheImageViewAndFollowsSlotWrites)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installWaveformCommands(f);
    ASSERT_TRUE(f.routeCommand(cmd::WaveView));
    auto* view = f.findChild<CWaveVwDlg*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_NE(f.imageFrame(), nullptr);
    ASSERT_EQ(view->combo()->count(), 19);
    EXPECT_EQ(view->combo()->itemText(0), str(418));
    EXPECT_EQ(view->combo()->currentIndex(), 0);
    EXPECT_EQ(view->captionLabel()->text(), str(400));
    EXPECT_EQ(view->slotList()->topLevelItemCount(), 16);
    // The sheet and the graph follow steps through the frame's link.
    views::WaveViewLink* link = f.waveViewHooks().link();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->followOn());
    link->showWave(4);
    link->setTitle(views::waveViewStepTitle(7));
    EXPECT_EQ(view->combo()->currentIndex(), 4);
    EXPECT_EQ(view->windowTitle(), views::waveViewStepTitle(7));

    // A slot write elsewhere: the view shows the catalogue and the sequence is modified.
    UserWaveCatalog catalog;
    ASSERT_EQ(catalog.setUserWave(3, "Ivx260101000000", "Saw", "saw.arb"), QString());
    ASSERT_TRUE(catalog.write(f.UserWaveFolder));
    f.GetActiveSeqDoc()->setModified(false);
    frameSlots(f).context().slotWritten();
    EXPECT_EQ(view->slotList()->topLevelItem(2)->text(1), QStringLiteral("Saw"));
    EXPECT_EQ(view->slotList()->topLevelItem(2)->text(3), QStringLiteral("26/01/01 00:00:00"));
    EXPECT_EQ(f.UserWaveTitles[2], QStringLiteral("Ivx260101000000"));
    EXPECT_TRUE(f.GetActiveSeqDoc()->isModified());
    f.GetActiveSeqDoc()->setModified(false); // nothing to ask at the end

    // F6 closes both and keeps the view's settings.
    ASSERT_TRUE(f.routeCommand(cmd::WaveView));
    EXPECT_EQ(f.findChild<CWaveVwDlg*>(), nullptr);
    EXPECT_EQ(f.imageFrame(), nullptr);
    EXPECT_EQ(f.profile().getInt(QString(), QStringLiteral("bWaveVw"), 0), 1);

    // Closed by the user, it is off now and at the next start.
    ASSERT_TRUE(f.routeCommand(cmd::WaveView));
    view = f.findChild<CWaveVwDlg*>();
    ASSERT_NE(view, nullptr);
    view->close();
    QApplication::processEvents();
    EXPECT_EQ(f.WaveViewShown, 0);
    EXPECT_EQ(f.Config.display.bWaveView, 0);
    EXPECT_EQ(f.findChild<CWaveVwDlg*>(), nullptr);
    EXPECT_EQ(f.imageFrame(), nullptr);
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

} // namespace
