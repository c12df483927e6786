// Direct control through the main window for the series that are not Mox:
// the series chosen, F11 pressed on the window, the series' own dialog with
// its controls, and what it sends reaching the simulated instrument over the
// frame's serial link.
#include "controls/CStatusEdit.h"
#include "direct/gui/CDirectDuvDlg.h"
#include "instrument-sim/Simulator.h"
#include "platform/Profile.h"
#include "shell/ShellFixture.h"
#include "shell/frame/DirectCommands.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ivra;
using ivra::test::ShellFrameTest;

namespace {

// The simulator on a pseudo-terminal as the frame's COM1.
struct SerialSimulator {
    SerialSimulator(CMainFrame& frame, const QString& folder, const char* dialect, const char* model)
    {
        sim::SimulatorOptions o;
        o.dialect = QString::fromLatin1(dialect);
        o.identity.model = QString::fromLatin1(model);
        o.ptyPath = QDir(folder).filePath(QStringLiteral("ttyDirect"));
        simulator = std::make_unique<sim::Simulator>(o);
        QString error;
        started = simulator->start(&error);
        EXPECT_TRUE(started) << error.toStdString();
        frame.profile().writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), o.ptyPath);
        frame.Config.iface.Interface = 0;
        frame.Config.iface.Port = 1;
        frame.ApplyInterfaceSettings();
    }
    QStringList received() const
    {
        QStringList lines;
        for (const QByteArray& line : simulator->transcript().received()) {
            lines << QString::fromLatin1(line);
        }
        return lines;
    }
    std::unique_ptr<sim::Simulator> simulator;
    bool started = false;
};

// Presses F11 on the window; act gets the dialog once it shows and must end it.
template <typename Dialog> bool pressF11(CMainFrame& frame, const std::function<void(Dialog&)>& act)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &frame, [&] {
        if (auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            act(*dlg);
        }
    });
    poll.start(10);
    frame.activateWindow();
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
    ASSERT_TRUE(sim.started);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    QString caption;
    QString result;
    bool controls = false;
    EXPECT_TRUE(pressF11<CDirectDuvDlg>(f, [&](CDirectDuvDlg& dlg) {
        caption = dlg.windowTitle();
        controls = dlg.control(1177) && dlg.control(1261) && dlg.control(1262) && dlg.control(1277) &&
                   dlg.control(1014) && dlg.control(1178);
        dlg.edit(1026)->setText(QStringLiteral("1.5"));
        dlg.button(1176)->click(); // CC: the current
        result = dlg.edit(1218)->text();
        dlg.reject();
    }));
    EXPECT_EQ(caption, QString::fromUtf8("直接制御"));
    EXPECT_TRUE(controls);
    EXPECT_EQ(result, QString::fromUtf8("OK - 電流"));
    EXPECT_TRUE(sim.received().contains(QStringLiteral("CURR 1.50000"))) << sim.received().join(u'|').toStdString();
    EXPECT_FALSE(f.Link.isOpen());
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

} // namespace
