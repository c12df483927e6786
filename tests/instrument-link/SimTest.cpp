// The link, the Mox exchange and the command console against the simulated
// instrument: RS-232C over its pseudo-terminal, VXI-11 and the raw socket.

#include "instrument-sim/MoxDialect.h"
#include "instrument-sim/Simulator.h"
#include "instrument-sim/Transcript.h"
#include "instrument/dialogs/CommandConsole.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/CRs232.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/LinkTexts.h"
#include "instrument/link/VisaLibrary.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/MoxUserWave.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/RecordingNotifier.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace ivra;

namespace {

QStringList wireLines(const sim::Transcript& t, sim::TranscriptEntry::Direction d)
{
    QStringList lines;
    for (const auto& e : t.entries()) {
        if (e.direction == d) {
            lines << sim::Transcript::escape(e.bytes);
        }
    }
    return lines;
}

struct SerialConsole : ::testing::Test {
    void SetUp() override
    {
        sim::SimulatorOptions o;
        o.ptyPath = dir.filePath(QStringLiteral("ttySim"));
        simulator = std::make_unique<sim::Simulator>(o);
        QString error;
        ASSERT_TRUE(simulator->start(&error)) << error.toStdString();
        profile = std::make_unique<Profile>(dir.filePath(QStringLiteral("Mox2.ini")));
        profile->writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), o.ptyPath);
        link.setProfile(profile.get());
        link.rs232().setReadTimeouts(700, 700);
        CInterface::Settings s;
        s.linkKind = 0;
        s.address = 1;
        s.machineKind = MachineKind::Mox;
        link.setSettings(s);
    }
    CommandConsole::Outcome send(const QString& command)
    {
        return console.send(command,
                            [this](const QString& c, QString& reply) { return mox.SendCommand(c, reply, 0, 0); });
    }

    QTemporaryDir dir;
    test::RecordingNotifier notifier;
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<Profile> profile;
    CInterface link;
    CMox mox{link};
    CommandConsole console{MachineKind::Mox};
};

TEST_F(SerialConsole, TranscriptHoldsExactlyThePrescribedLines)
{
    const auto identity = send(QStringLiteral("*IDN?"));
    EXPECT_EQ(identity.result, 1);
    EXPECT_EQ(identity.shown, QStringLiteral("TORVANE,MOX40-10,SIM00001,2.20"));
    EXPECT_EQ(send(QStringLiteral("OUTP 0")).shown, QStringLiteral("OK"));
    EXPECT_FALSE(link.isOpen());

    using D = sim::TranscriptEntry::Direction;
    EXPECT_EQ(wireLines(simulator->transcript(), D::Received),
              (QStringList{"*IDN?\\n", "*CLS\\n", "*IDN?\\n", "SYST:ERR?\\n", "*CLS\\n", "OUTP 0\\n", "SYST:ERR?\\n"}));
    // Replies end in CR LF on this line and are read without it.
    for (const QString& reply : wireLines(simulator->transcript(), D::Sent)) {
        EXPECT_TRUE(reply.endsWith(QLatin1String("\\r\\n"))) << reply.toStdString();
    }
    EXPECT_EQ(console.entries(), (QStringList{QStringLiteral("OUTP 0"), QStringLiteral("*IDN?")}));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(SerialConsole, EachFailureHasItsOwnMessageAndLeavesNoLinkOpen)
{
    ASSERT_EQ(send(QStringLiteral("*IDN?")).result, 1);
    struct Row {
        const char* command;
        std::function<void(sim::FaultPlan&)> fault;
        int result;
        QString message; // shown by the link; empty: none
    };
    const QList<Row> rows = {
        {"MEAS:VOLT?",
         [](sim::FaultPlan& f) {
             f.noReply = {true, "MEAS"};
         },
         0, linktext::rs232(4)},
        {"MEAS:CURR?",
         [](sim::FaultPlan& f) {
             f.garbage = {true, "MEAS"};
         },
         0, linktext::rs232(6)},
        {"VOLT 5",
         [](sim::FaultPlan& f) {
             f.errors = {{"VOLT", -222}};
         },
         -1, QString()},
        {"OUTP?",
         [](sim::FaultPlan& f) {
             f.dropOn = {true, "OUTP"};
         },
         0, linktext::rs232(3)},
    };
    for (const Row& r : rows) {
        sim::FaultPlan plan;
        r.fault(plan);
        simulator->instrument().setFaults(plan);
        notifier.clear();
        const auto outcome = send(QString::fromLatin1(r.command));
        EXPECT_EQ(outcome.result, r.result) << r.command;
        EXPECT_FALSE(link.isOpen()) << r.command;
        if (r.result == 0) {
            EXPECT_EQ(outcome.shown, QStringLiteral("NG"));
            ASSERT_FALSE(notifier.texts().isEmpty()) << r.command;
            EXPECT_EQ(notifier.texts().first().section(QLatin1Char('\n'), 0, 0), r.message) << r.command;
        } else {
            EXPECT_TRUE(outcome.shown.startsWith(str(245))) << outcome.shown.toStdString();
            EXPECT_TRUE(outcome.shown.contains(QStringLiteral("-222"))) << outcome.shown.toStdString();
            EXPECT_TRUE(notifier.texts().isEmpty());
        }
        EXPECT_FALSE(console.entries().contains(QString::fromLatin1(r.command)));
    }
}

// VXI-11 through liblxi and the raw socket through the built-in VISA.
struct NetworkLink : ::testing::Test {
    void SetUp() override { visa::Library::setSystemCandidates({}); }
    void TearDown() override { visa::Library::setSystemCandidates({QStringLiteral("visa"), QStringLiteral("rsvisa")}); }

    // VXI-11 clients ask the port mapper on port 111, which one simulator on
    // the machine serves at a time: the simulator waits for another one to end
    // and, when a program it cannot share the port with holds it, runs without
    // VXI-11.
    static sim::SimulatorOptions withVxi11(sim::SimulatorOptions o)
    {
        o.vxi11 = true;
        o.vxi11Optional = true;
        o.portmapperWaitMs = 60000;
        return o;
    }
    // True when VXI-11 is served; else the reason is printed and the VXI-11
    // part of the test is left out.
    static bool vxi11Served(const sim::Simulator& simulator)
    {
        if (!simulator.vxi11Unavailable().isEmpty()) {
            std::printf("[  SKIPPED ] the VXI-11 part: %s\n", qPrintable(simulator.vxi11Unavailable()));
            return false;
        }
        return true;
    }

    test::RecordingNotifier notifier;
};

TEST_F(NetworkLink, LanLinkOverVxi11AndRawSocket)
{
    sim::SimulatorOptions o;
    o.tcpPort = 0;
    sim::Simulator simulator(withVxi11(o));
    QString error;
    ASSERT_TRUE(simulator.start(&error)) << error.toStdString();

    CVisaUsb raw;
    raw.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", simulator.tcpPort()));
    ASSERT_EQ(raw.Open(), 1);
    ASSERT_EQ(raw.SendLine(QStringLiteral("*IDN?"), 0), 1);
    EXPECT_EQ(raw.ReadLine(0), QStringLiteral("TORVANE,MOX40-10,SIM00001,2.20"));
    raw.Close();
    if (!vxi11Served(simulator)) {
        return;
    }

    CInterface link;
    CInterface::Settings s;
    s.linkKind = 6;
    s.address = LanAddress;
    s.machineKind = MachineKind::Mox;
    s.findLan = QStringLiteral("127.0.0.1");
    link.setSettings(s);
    CMox mox(link);
    QString reply;
    ASSERT_EQ(mox.SendCommand(QStringLiteral("*IDN?"), reply, 0, 0), 1)
        << notifier.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(reply, QStringLiteral("TORVANE,MOX40-10,SIM00001,2.20"));
    EXPECT_FALSE(link.isOpen());
}

// User-waveform blocks whose bytes hold LF and CR come back whole, and leave
// the link in step, over every transport the simulator offers: the raw socket
// and the serial line end their reads at every LF.
TEST_F(NetworkLink, BlocksHoldingLineEndsComeBackWholeOnEveryTransport)
{
    QTemporaryDir dir;
    sim::SimulatorOptions o;
    o.tcpPort = 0;
    o.ptyPath = dir.filePath(QStringLiteral("ttySim"));
    sim::Simulator simulator(withVxi11(o));
    QString error;
    ASSERT_TRUE(simulator.start(&error)) << error.toStdString();
    QStringList resources{num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", simulator.tcpPort()),
                          QStringLiteral("ASRL") + o.ptyPath + QStringLiteral("::INSTR")};
    if (vxi11Served(simulator)) {
        resources << QStringLiteral("TCPIP::127.0.0.1::inst0::INSTR");
    }

    const auto filled = [](std::uint16_t value) { return QList<std::int16_t>(1024, std::int16_t(value)); };
    QList<std::int16_t> edges = filled(0x4141);
    edges.first() = 0x0A0A; // the block starts with LF LF
    edges.last() = 0x0D0A;  // and ends with LF CR just before the terminator
    const QList<QList<std::int16_t>> waves = {filled(0x0A0A), filled(0x0A0D), filled(0x0D0A), edges};

    for (const QString& resource : resources) {
        SCOPED_TRACE(resource.toStdString());
        CVisaUsb visa;
        visa.setLanFlag(true);
        visa.setResource(0, resource);
        ASSERT_EQ(visa.Open(), 1) << notifier.texts().join(u'|').toStdString();
        ASSERT_EQ(visa.SendLine(QStringLiteral("USER1:DATA:FORM:BORD SWAP"), 0), 1);
        for (const QList<std::int16_t>& wave : waves) {
            ASSERT_TRUE(
                simulator.withDialect<sim::MoxDialect>([&wave](sim::MoxDialect& d) { d.model().slotData(1) = wave; }));
            ASSERT_EQ(visa.SendLine(QStringLiteral("USER1:DATA?"), 0), 1);
            QByteArray buffer(moxwave::kReadLength, '\0');
            int received = 0;
            ASSERT_EQ(visa.ReadBytes(buffer.data(), int(buffer.size()), 0, received), 1)
                << visa.lastError().message.toStdString() << ' ' << visa.lastError().detail.toStdString();
            EXPECT_EQ(buffer.left(received), "#42048" + moxwave::writeBlock(1, wave).mid(17));
            // The terminator went with the block: the next reply is the next line.
            ASSERT_EQ(visa.SendLine(QStringLiteral("*IDN?"), 0), 1);
            EXPECT_EQ(visa.ReadLine(0), QStringLiteral("TORVANE,MOX40-10,SIM00001,2.20"));
        }
        visa.Close();
    }
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

} // namespace
