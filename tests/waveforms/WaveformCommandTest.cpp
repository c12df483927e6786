// F10 in the program's frame: the command is enabled, puts the default shapes
// where the editor reads them and runs the editor on the frame's settings.

#include "shell/ShellFixture.h"
#include "shell/frame/WaveformCommands.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/gui/CArbitrayDlg1.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTimer>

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

} // namespace
