// The frame's drivers of the legacy command set, reached once the machine
// kind is set (the frame itself always works with the Mox): each opens the
// frame's link with the kind's line ends and talks to its own series.
#include "config/MachineKind.h"
#include "instrument-sim/Simulator.h"
#include "platform/Profile.h"
#include "shell/ShellFixture.h"
#include "support/FakeClock.h"

using namespace ivra;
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
        sim::SimulatorOptions o;
        o.dialect = QStringLiteral("legacy");
        o.identity.model = QString::fromLatin1(c.model);
        o.ptyPath = m_dir.filePath(QStringLiteral("ttyLegacy"));
        sim::Simulator simulator(o);
        QString error;
        ASSERT_TRUE(simulator.start(&error)) << error.toStdString();
        f.profile().writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), o.ptyPath);
        f.MachineKind = c.kind;
        f.Config.iface.Interface = 0;
        f.Config.iface.Port = 1;
        f.ApplyInterfaceSettings();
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

} // namespace
