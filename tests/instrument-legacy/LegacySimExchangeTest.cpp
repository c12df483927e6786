// The legacy exchange helper on the program's link against the simulated
// instrument's legacy dialect: over RS-232C (the pseudo-terminal: lines end in
// CR, replies in CR LF) and over a raw socket.
#include "instrument-legacy/LegacyRows.h"
#include "instrument-sim/Simulator.h"
#include "instrument/exchange/LegacyExchange.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/CSov.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/CRs232.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "instrument/link/TransportDriverLink.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

// Collects one direction's transcript bytes in escaped form, so a CR shows up as the text "\\r" in
// the expected lists.
QStringList wire(const sim::Transcript& t, sim::TranscriptEntry::Direction d)
{
    QStringList lines;
    for (const auto& e : t.entries()) {
        if (e.direction == d) {
            lines << sim::Transcript::escape(e.bytes);
        }
    }
    return lines;
}

TEST(LegacySimExchange, SerialLinesEndInCrAndAnInstrumentErrorIsNoSuccess)
{
    FakeClock clock; // the link's and the driver's pauses take no time
    // The process clock is replaced with the fake one for this scope, so the pauses advance no
    // real time.
    ScopedClock processClock(&clock);
    QTemporaryDir dir;
    RecordingNotifier notifier;
    sim::SimulatorOptions o;
    o.dialect = QStringLiteral("legacy");
    o.identity.model = QStringLiteral("SOV20-5");
    o.identity.firmware = QStringLiteral("1.26");
    o.ptyPath = dir.filePath(QStringLiteral("ttySim"));
    // The simulator answers OVPSET with error -200, so the error path runs on a real exchange.
    o.faults.errors.append({"OVPSET", -200});
    sim::Simulator simulator(o);
    QString error;
    ASSERT_TRUE(simulator.start(&error)) << error.toStdString();
    Profile profile(dir.filePath(QStringLiteral("Mox2.ini")));
    // The link finds its serial port through ComPath1 in this temporary profile, pointed at the
    // simulator's pseudo-terminal.
    profile.writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), o.ptyPath);
    CInterface link;
    link.setProfile(&profile);
    link.rs232().setReadTimeouts(700, 700);
    CInterface::Settings s;
    s.linkKind = 0;
    s.address = 1;
    s.machineKind = MachineKind::Sov;
    link.setSettings(s);
    InterfaceDriverLink driverLink(link);
    LegacyExchange x(driverLink, CSov::Series().dialect);

    QString reply;
    // 1 means success. The identity reply also sets the firmware number, here 1.26.
    EXPECT_EQ(x.SendCommand(QStringLiteral("IDN?"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("SOV SOV20-5 VER1.26"));
    EXPECT_DOUBLE_EQ(x.firmware(), 1.26);
    // An instrument error returns -1, and the reply becomes the error message carrying the number
    // 200.
    EXPECT_EQ(x.SendCommand(QStringLiteral("OVPSET 10.000"), reply, 0, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。200"));
    // The exchange leaves the link closed, and the error shows no notification, since it goes back
    // only in the reply.
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());

    using D = sim::TranscriptEntry::Direction;
    // Each SendCommand opens the link and sends SILENT 1, TERM 0, HEAD 0 and IDN? before its own
    // line, then ERR? after it; the first call's own line is a second IDN?.
    EXPECT_EQ(wire(simulator.transcript(), D::Received),
              (QStringList{"SILENT 1\\r", "TERM 0\\r", "HEAD 0\\r", "IDN?\\r", "IDN?\\r", "ERR?\\r", "SILENT 1\\r",
                           "TERM 0\\r", "HEAD 0\\r", "IDN?\\r", "OVPSET 10.000\\r", "ERR?\\r"}));
    for (const QString& sent : wire(simulator.transcript(), D::Sent)) {
        EXPECT_TRUE(sent.endsWith(QLatin1String("\\r\\n"))) << sent.toStdString();
    }

    // The driver on the program's link: a program written and read back.
    simulator.transcript().clear();
    // The driver reuses the same open-on-demand link, and the transcript is cleared so only its
    // lines are checked.
    CSov sov(link);
    ConfigSettings config;
    config.mode.Unit = 0;
    config.iface.Interface = 0;
    // Unit 0 makes 100.0 go out as "100.0MS"; the second row's column 3 of 1 shows as the "1"
    // after the step number.
    const StepTable table = tableOf({{{1, "5.000"}, {2, "100.0"}}, {{1, "7.500"}, {2, "100.0"}, {3, "1"}}});
    ASSERT_EQ(sov.WriteProgram(stepsOf(table), config, nullptr), 1);
    ProgramReadBack read;
    ASSERT_EQ(sov.ReadProgram(config, read), 1);
    ASSERT_EQ(read.stepCount, 2);
    // Read-back cells keep the instrument's texts, such as "7.500".
    EXPECT_EQ(read.rows[1][1], QStringLiteral("7.500"));
    EXPECT_EQ(read.rows[1][3], QStringLiteral("1"));
    const QStringList lines = wire(simulator.transcript(), D::Received);
    EXPECT_TRUE(lines.contains(QStringLiteral("STEP 2,1,7.500V, ,1A,0,1,0,100.0MS\\r")));
    EXPECT_TRUE(lines.contains(QStringLiteral("SEQUENCE?,1\\r"))); // firmware 1.26 answers over RS-232C
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST(LegacySimExchange, ControllerIdentityAndErrorsReadAsNumbersOverASocket)
{
    RecordingNotifier notifier;
    sim::SimulatorOptions o;
    o.dialect = QStringLiteral("legacy");
    o.identity.model = QStringLiteral("LOM20-10");
    // Port 0 lets the simulator take a port, which is read back through tcpPort() to build the
    // socket resource.
    o.tcpPort = 0;
    sim::Simulator simulator(o);
    QString error;
    ASSERT_TRUE(simulator.start(&error)) << error.toStdString();
    CVisaUsb visa;
    visa.setLanFlag(true);
    visa.setIoTimeout(3000);
    visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(simulator.tcpPort())));
    TransportDriverLink link(visa);

    // The controller's row without the node check.
    const LegacyDialect d = CLom::Dialect({});
    LegacyExchange x(link, d);
    QString reply;
    // An unknown command comes back as -1, with the error message carrying 113.
    EXPECT_EQ(x.SendCommand(QStringLiteral("NOSUCH 1"), reply, 0, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。113"));
    // A command with no reply text succeeds and reads back as "OK".
    EXPECT_EQ(x.SendCommand(QStringLiteral("HEAD 0"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("OK"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

} // namespace
} // namespace ivra::test
