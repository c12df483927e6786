// The protection dialogs as the main window runs them, against the simulated
// instrument on the frame's serial link: what the frame and the profile keep
// of an exchange when the dialog is cancelled.

#include "platform/Profile.h"
#include "settings/gui/CProtectDlg.h"
#include "shell/SerialSimulator.h"
#include "shell/ShellFixture.h"
#include "shell/frame/SettingsCommands.h"
#include "support/FakeClock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

using namespace ivra;
using ivra::test::ShellFrameTest;

namespace {

// Sends new OVP and OCP values to the simulated SOV instrument, then cancels. The instrument does
// receive them, but the frame's config, the reopened dialog and the saved profile all keep 30 and
// 5.
TEST_F(ShellFrameTest, SovProtectionCancelledAfterAWriteKeepsTheEarlierValues)
{
    test::FakeClock clock; // the serial link's pauses take no time
    test::ScopedClock processClock(&clock);
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installSettingsCommands(app, f, f.Mox);
    f.SetSeries(Series::Sov);

    test::SerialSimulator sim(f, m_dir.path(), "legacy", "SOV20-5", &clock);
    ASSERT_TRUE(sim.started);
    f.Config.protection.Ovp = 30.0;
    f.Config.protection.Ocp = 5.0;

    EXPECT_TRUE(test::runWithDialog<CProtectDlg>(f, cmd::Protection, [](CProtectDlg& dlg) {
        dlg.edit(1087)->setText(QStringLiteral("25"));
        dlg.edit(1088)->setText(QStringLiteral("4"));
        dlg.hardBox()->writeButton()->click();
        dlg.cancelButton()->click();
    }));
    const QStringList lines = sim.received();
    // The write reaches the instrument with three decimals, while the profile checked below holds
    // two; both are compared as text.
    EXPECT_TRUE(lines.contains(QStringLiteral("OCPSET 4.000")) && lines.contains(QStringLiteral("OVPSET 25.000")))
        << lines.join(u'|').toStdString();
    // Exactly one note is expected from this exchange, and no other message.
    EXPECT_EQ(m_notes.texts(), QStringList{str(223)});
    // Cancel after the write does not copy the written values into the frame's config.
    EXPECT_EQ(f.Config.protection.Ovp, 30.0);
    EXPECT_EQ(f.Config.protection.Ocp, 5.0);

    QStringList shown;
    EXPECT_TRUE(test::runWithDialog<CProtectDlg>(f, cmd::Protection, [&shown](CProtectDlg& dlg) {
        shown << dlg.edit(1087)->text() << dlg.edit(1088)->text();
        dlg.reject();
    }));
    // Reopening the dialog shows the frame's values, not the ones sent before the cancel.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("30"), QStringLiteral("5")}));
    sim.simulator->stop();
    shutDown(app);

    // The profile is read only after shutDown, once the frame has saved its config.
    const QSettings profile(iniPath(), QSettings::IniFormat);
    // Reals are saved with two decimals, so 30.0 reads back as "30.00".
    EXPECT_EQ(profile.value(QStringLiteral("Config/Ovp")).toString(), QStringLiteral("30.00"));
    EXPECT_EQ(profile.value(QStringLiteral("Config/Ocp")).toString(), QStringLiteral("5.00"));
}

} // namespace
