// The frame's drivers of the legacy command set, reached once the machine
// kind is set (the frame itself always works with the Mox): each opens the
// frame's link with the kind's line ends and talks to its own series.
#include "config/MachineKind.h"
#include "instrument-sim/Simulator.h"
#include "instrument/dialogs/CCommandDlg.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "platform/Profile.h"
#include "shell/SerialSimulator.h"
#include "shell/ShellFixture.h"
#include "shell/frame/InstrumentCommands.h"
#include "support/FakeClock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ivra;
using ivra::test::runWithDialog;
using ivra::test::ShellFrameTest;

namespace {

TEST_F(ShellFrameTest, LegacyDriversAnswerForTheirMachineKind)
{
    test::FakeClock clock; // the serial link's pauses take no time
    test::ScopedClock processClock(&clock);
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    EXPECT_FALSE(f.Link.isOpen()); // building the drivers touched no instrument

    struct Case {
        int kind;
        const char* model;
        CommandRole* driver;
        const char* identity;
    };
    for (const Case& c : {Case{MachineKind::Sov, "SOV20-5", &f.Sov, "SOV SOV20-5 VER2.20"},
                          Case{MachineKind::Tiv, "TIV35-3", &f.Tiv, "TIV TIV35-3 VER2.20"},
                          Case{MachineKind::Duv3w, "DUV300-3W", &f.Duv, "DUV300-3W VER2.20"},
                          Case{MachineKind::Kev, "KEV20-10", &f.Kev, "KEV KEV20-10 VER2.20"}}) {
        SCOPED_TRACE(c.model);
        f.MachineKind = c.kind;
        test::SerialSimulator serial(f, m_dir.path(), "legacy", c.model);
        ASSERT_TRUE(serial.started);
        sim::Simulator& simulator = *serial.simulator;
        QString reply;
        EXPECT_EQ(c.driver->SendCommand(QStringLiteral("IDN?"), reply, 0, 0), 1);
        EXPECT_EQ(reply, QString::fromLatin1(c.identity));
        const QList<QByteArray> lines = simulator.transcript().received();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(simulator.transcript().entries().at(1).bytes, QByteArray("SILENT 1\r")); // CR line ends
        EXPECT_FALSE(f.Link.isOpen());
    }
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

// The command console speaks to the instrument of the series in use through
// that series' driver: its identity check and its error query, not the Mox's.
TEST_F(ShellFrameTest, TheCommandConsoleSpeaksTheSeriesOwnCommandSet)
{
    test::FakeClock clock;
    test::ScopedClock processClock(&clock);
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    InterfaceDlgMemory memory;
    installInstrumentCommands(f, memory);

    struct Case {
        Series series;
        const char* dialect;
        const char* model;
        const char* command;
        const char* identityLine; // what the driver asks first
        const char* errorLine;    // what it asks after the command
    };
    for (const Case& c : {Case{Series::Sov, "legacy", "SOV20-5", "VOUT?", "IDN?", "ERR?"},
                          Case{Series::Zok, "zok", "ZOK", "MEAS:VOLT?", "*IDN?", "SYST:ERR?"},
                          Case{Series::Mox, "mox", "MOX40-10", "MEAS:VOLT?", "*IDN?", "SYST:ERR?"}}) {
        SCOPED_TRACE(c.dialect);
        f.SetSeries(c.series);
        test::SerialSimulator serial(f, m_dir.path(), c.dialect, QByteArray(c.model) != "ZOK" ? c.model : nullptr);
        ASSERT_TRUE(serial.started);
        sim::Simulator& simulator = *serial.simulator;
        QString result;
        EXPECT_TRUE(runWithDialog<CCommandDlg>(f, cmd::CommandControl, [&](CCommandDlg& dlg) {
            dlg.commandBox()->setEditText(QString::fromLatin1(c.command));
            dlg.sendButton()->click();
            result = dlg.resultBox()->text();
            dlg.reject();
        }));
        EXPECT_NE(result, QStringLiteral("NG"));
        EXPECT_FALSE(result.isEmpty());
        QList<QByteArray> lines;
        for (const QByteArray& line : simulator.transcript().received()) {
            lines << line.trimmed();
        }
        const QByteArray all = lines.join('|');
        const qsizetype identity = lines.indexOf(QByteArray(c.identityLine));
        const qsizetype command = lines.indexOf(QByteArray(c.command));
        EXPECT_GE(identity, 0) << all.toStdString();
        EXPECT_GT(command, identity) << all.toStdString();
        EXPECT_GT(lines.indexOf(QByteArray(c.errorLine), command), command) << all.toStdString();
    }
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

} // namespace
