// Direct control through the main window for the series that are not Mox:
// the series chosen, F11 pressed on the window, the series' own dialog with
// its controls, and what it sends reaching the simulated instrument over the
// frame's serial link.
#include "controls/CStatusEdit.h"
#include "direct/gui/CDirectDlg.h"
#include "direct/gui/CDirectDuvDlg.h"
#include "direct/gui/CDirectNarDialog.h"
#include "platform/Profile.h"
#include "shell/SerialSimulator.h"
#include "shell/ShellFixture.h"
#include "shell/frame/DirectCommands.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ivra;
using ivra::test::SerialSimulator;
using ivra::test::ShellFrameTest;

namespace {

// Presses F11 on the window; act gets the dialog once it shows and must end it.
template <typename Dialog> bool pressF11(CMainFrame& frame, const std::function<void(Dialog&)>& act)
{
    // seen is set only inside the poll, which runs while keyClick is blocked in the dialog's modal
    // loop. It stays false if the dialog never becomes active.
    bool seen = false;
    QTimer poll;
    // The poll repeats every 10 ms instead of firing once, because the dialog may not be the
    // active modal widget yet at the first timeout. It stops before act, so act runs only once.
    QObject::connect(&poll, &QTimer::timeout, &frame, [&] {
        if (auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            act(*dlg);
        }
    });
    poll.start(10);
    // The frame is made active so that the F11 shortcut on its window receives the key.
    frame.activateWindow();
    // keyClick returns only after the modal dialog ends, which is why act must close the dialog
    // itself.
    QTest::keyClick(&frame, Qt::Key_F11);
    return seen;
}

TEST_F(ShellFrameTest, Duv4wF11OpensItsDialogAndASetPointReachesTheLoad)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installDirectCommands(f);
    f.SetSeries(Series::Duv4w);
    SerialSimulator sim(f, m_dir.path(), "duv4w", "DUV1004W");
    // If the simulator did not start, there is no instrument on the frame's serial link, and the
    // rest of the test would mean nothing.
    ASSERT_TRUE(sim.started);
    // The window must be shown and active before F11 is pressed.
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    QString caption;
    QString result;
    bool controls = false;
    EXPECT_TRUE(pressF11<CDirectDuvDlg>(f, [&](CDirectDuvDlg& dlg) {
        caption = dlg.windowTitle();
        // The && chain is true only when the dialog has all six controls.
        controls = dlg.control(1177) && dlg.control(1261) && dlg.control(1262) && dlg.control(1277) &&
                   dlg.control(1014) && dlg.control(1178);
        // The value is typed before the button is clicked so that the click sends it. The status
        // field is read straight after the click, so the reply must already have arrived.
        dlg.edit(1026)->setText(QStringLiteral("1.5"));
        dlg.button(1176)->click(); // CC: the current
        result = dlg.edit(1218)->text();
        dlg.reject();
    }));
    EXPECT_EQ(caption, QString::fromUtf8("直接制御"));
    EXPECT_TRUE(controls);
    EXPECT_EQ(result, QString::fromUtf8("OK - 電流"));
    // The 1.5 typed above reaches the load as CURR 1.50000, written with five decimal places.
    EXPECT_TRUE(sim.received().contains(QStringLiteral("CURR 1.50000"))) << sim.received().join(u'|').toStdString();
    // The frame's link is closed again once the dialog has ended.
    EXPECT_FALSE(f.Link.isOpen());
    // The whole run must raise no notices.
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

TEST_F(ShellFrameTest, NarlF11OpensItsDialogAndMonitoringWritesItsFile)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installDirectCommands(f);
    f.SetSeries(Series::Narla);
    SerialSimulator sim(f, m_dir.path(), "narla", "NARLA500");
    ASSERT_TRUE(sim.started);
    QTemporaryDir monitorFolder;
    // A new empty folder ensures the monitor file is created fresh, so the lines counted below
    // come only from this run.
    f.Config.environment.FolderMon = monitorFolder.path();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    QString caption;
    QString file;
    bool read = false;
    EXPECT_TRUE(pressF11<CDirectNarDlg>(f, [&](CDirectNarDlg& dlg) {
        caption = dlg.windowTitle();
        dlg.button(1225)->click(); // the file
        dlg.button(1014)->click(); // start
        file = dlg.core().monitor().filePath();
        // A reading on the dialog's own timer.
        read = QTest::qWaitFor(
            [&file] {
                QFile monitorFile(file);
                // The file is reopened on each check to read what has been written so far. Three
                // newlines mean the header plus at least two readings.
                return monitorFile.open(QIODevice::ReadOnly) && monitorFile.readAll().count('\n') >= 3;
            },
            10000);
        dlg.button(1015)->click();
        dlg.reject();
    }));
    EXPECT_EQ(caption, QString::fromUtf8("直接制御"));
    EXPECT_TRUE(read);
    QFile monitorFile(file);
    ASSERT_TRUE(monitorFile.open(QIODevice::ReadOnly)) << file.toStdString();
    // Three newlines split into at least four parts, the last being whatever follows the final
    // newline. This is why at least 4 parts are expected below.
    const QList<QByteArray> lines = monitorFile.readAll().split('\n');
    EXPECT_GE(lines.size(), 4) << lines.join('|').toStdString(); // the header, two readings or more
    // Lines end in CR LF, so splitting on LF leaves a CR at the end of the header.
    EXPECT_TRUE(lines.first().endsWith('\r'));
    // VOUT? reaching the simulator shows that the readings came from the instrument.
    EXPECT_TRUE(sim.received().contains(QStringLiteral("VOUT?")));
    EXPECT_FALSE(f.Link.isOpen());
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

// The legacy dialog's only traffic: the link's lines after the opening, then
// the Sov's measurement; no identity query, and nothing from its upper half.
TEST_F(ShellFrameTest, SovF11MonitoringSendsThePostOpenLinesThenItsMeasurement)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installDirectCommands(f);
    f.SetSeries(Series::Sov);
    SerialSimulator sim(f, m_dir.path(), "legacy", "SOV20-5");
    ASSERT_TRUE(sim.started);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    bool monitored = false;
    EXPECT_TRUE(pressF11<CDirectDlg>(f, [&](CDirectDlg& dlg) {
        // None of these five buttons may add traffic, because the first five lines heard must be
        // only the opening lines and the measurement.
        for (int id : {1176, 1174, 1178, 1179, 1068}) { // set, set, ON, OFF, clear
            dlg.button(id)->click();
        }
        dlg.button(1014)->click(); // start
        // monitoring is read between start and stop, while it should be on.
        monitored = dlg.core().monitoring();
        dlg.button(1015)->click();
        dlg.reject();
    }));
    EXPECT_TRUE(monitored);
    const QStringList heard = sim.received();
    // There are three lines after the link opens, then IOUT? and VOUT?, five in all.
    EXPECT_EQ(heard.mid(0, 5), (QStringList{"SILENT 1", "TERM 0", "HEAD 0", "IOUT?", "VOUT?"}))
        << heard.join(u'|').toStdString();
    EXPECT_FALSE(heard.contains(QStringLiteral("IDN?")));
    EXPECT_FALSE(f.Link.isOpen());
    shutDown(app);
}

TEST_F(ShellFrameTest, F11OpensTheNarmAndNarwDialogsForTheirVariants)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    installDirectCommands(f);
    f.SetSeries(Series::Narm);
    // No simulator is started here: the dialog only has to open and report its variant.
    EXPECT_TRUE(test::runWithDialog<CDirectNarmDlg>(f, cmd::DirectControl, [](CDirectNarmDlg& dlg) {
        EXPECT_EQ(dlg.core().variant(), NarVariant::Narm);
        dlg.reject();
    }));
    f.SetSeries(Series::Narw);
    EXPECT_TRUE(test::runWithDialog<CDirectNarwDlg>(f, cmd::DirectControl, [](CDirectNarwDlg& dlg) {
        EXPECT_EQ(dlg.core().variant(), NarVariant::Narw);
        dlg.reject();
    }));
    shutDown(app);
}

} // namespace
