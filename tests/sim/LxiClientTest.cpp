// Clients we did not write reach the simulator over VXI-11 through the port
// mapper on port 111: liblxi in-process and the lxi command of lxi-tools.
#include "instrument-sim/Simulator.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <lxi.h>

namespace ivra::sim {
namespace {

class LxiClient : public ::testing::Test {
protected:
    // The raw TCP port is left to the system (0), while the port mapper must be on 111 because the
    // clients look the service up there. If the start fails, the fixture skips the tests instead
    // of failing them.
    void SetUp() override
    {
        SimulatorOptions o;
        o.vxi11 = true;
        o.tcpPort = 0;
        o.portmapperPort = 111;
        o.portmapperWaitMs = 60000; // another simulator on the machine may hold it for a while
        m_sim = std::make_unique<Simulator>(o);
        QString error;
        if (!m_sim->start(&error)) {
            GTEST_SKIP() << "no port mapper on port 111 for VXI-11 clients: " << qPrintable(error);
        }
    }

    // Returns the tool's standard output. It returns a marker in angle brackets instead when the
    // tool is missing, does not finish within 30 s, crashes, or exits non-zero (then with its
    // stderr), so a failed expectation shows the reason.
    QByteArray lxi(const QStringList& args)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("lxi"));
        if (program.isEmpty()) {
            return "<lxi-tools missing>";
        }
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
            return "<lxi did not finish>";
        }
        return p.exitCode() == 0 ? p.readAllStandardOutput() : "<exit " + p.readAllStandardError() + ">";
    }

    std::unique_ptr<Simulator> m_sim;
};

TEST_F(LxiClient, LiblxiReadsTheIdentityAndTheErrorQueue)
{
    lxi_init();
    const int device = lxi_connect("127.0.0.1", 0, "inst0", 3000, VXI11);
    ASSERT_GE(device, 0);
    char reply[256] = {};
    ASSERT_GE(lxi_send(device, "*IDN?", 5, 3000), 0);
    const int n = lxi_receive(device, reply, sizeof reply - 1, 3000);
    ASSERT_GT(n, 0);
    EXPECT_EQ(QByteArray(reply, n), "TORVANE,MOX40-10,SIM00001,2.20\n");
    // An unknown header queues -113, which the next SYST:ERR? reads back.
    lxi_send(device, "NOPE", 4, 3000);
    lxi_send(device, "SYST:ERR?", 9, 3000);
    const int m = lxi_receive(device, reply, sizeof reply - 1, 3000);
    EXPECT_EQ(QByteArray(reply, std::max(m, 0)), "-113,\"Undefined header\"\n");
    lxi_disconnect(device);
}

TEST_F(LxiClient, LxiToolsScpiAndBenchmarkRunClean)
{
    if (QStandardPaths::findExecutable(QStringLiteral("lxi")).isEmpty()) {
        GTEST_SKIP() << "lxi-tools is not installed";
    }
    EXPECT_EQ(lxi({"scpi", "-a", "127.0.0.1", "*IDN?"}).trimmed(), "TORVANE,MOX40-10,SIM00001,2.20");
    const QString raw = QString::number(m_sim->tcpPort());
    // With -r and -p the tool talks over the simulator's plain TCP port instead of VXI-11.
    EXPECT_EQ(lxi({"scpi", "-r", "-a", "127.0.0.1", "-p", raw, "*IDN?"}).trimmed(), "TORVANE,MOX40-10,SIM00001,2.20");
    EXPECT_TRUE(lxi({"benchmark", "-a", "127.0.0.1", "-c", "50"}).contains("requests/second"));
    EXPECT_TRUE(lxi({"benchmark", "-r", "-a", "127.0.0.1", "-p", raw, "-c", "50"}).contains("requests/second"));
    // The two scpi calls and the two 50-request benchmarks make 102 identity queries, and the
    // transcript must have seen at least that many.
    EXPECT_GE(m_sim->transcript().received().count("*IDN?"), 102);
}

} // namespace
} // namespace ivra::sim
