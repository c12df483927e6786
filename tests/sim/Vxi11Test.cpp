#include "instrument-sim/OncRpc.h"
#include "instrument-sim/PortMapper.h"
#include "instrument-sim/Simulator.h"
#include "instrument-sim/Vxi11Transport.h"
#include "platform/NumberText.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

using rpc::XdrReader;
using rpc::XdrWriter;

// A VXI-11 client of our own on one TCP connection, to reach every corner of
// the core channel.
class CoreClient {
public:
    explicit CoreClient(quint16 port)
    {
        m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        m_socket.waitForConnected(3000);
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    // The results of one call; empty when the connection failed.
    QByteArray call(std::uint32_t procedure, const QByteArray& args)
    {
        const std::uint32_t xid = ++m_xid;
        m_socket.write(rpc::frameRecord(rpc::callMessage(xid, Vxi11Transport::kCoreProgram, 1, procedure, args)));
        m_socket.waitForBytesWritten(3000);
        while (m_socket.waitForReadyRead(3000)) {
            bool error = false;
            const auto records = m_reader.feed(m_socket.readAll(), &error);
            if (!records.isEmpty()) {
                QByteArray results;
                return rpc::parseReply(records.first(), xid, &results) ? results : QByteArray();
            }
        }
        return {};
    }

    // create_link: error and link id.
    std::pair<std::int32_t, std::int32_t> createLink(const QByteArray& device)
    {
        XdrWriter w;
        w.i32(7);
        w.boolean(false);
        w.u32(0);
        w.string(device);
        XdrReader r(m_last = call(10, w.bytes()));
        std::int32_t error = -1;
        std::int32_t lid = -1;
        r.i32(&error);
        r.i32(&lid);
        return {error, lid};
    }
    std::int32_t write(std::int32_t lid, const QByteArray& data, bool end = true)
    {
        XdrWriter w;
        w.i32(lid);
        w.u32(1000);
        w.u32(0);
        w.i32(end ? 0x08 : 0);
        w.opaque(data);
        XdrReader r(call(11, w.bytes()));
        std::int32_t error = -1;
        r.i32(&error);
        return error;
    }
    struct ReadResult {
        std::int32_t error = -1;
        std::int32_t reason = 0;
        QByteArray data;
    };
    ReadResult read(std::int32_t lid, std::uint32_t size = 1024)
    {
        XdrWriter w;
        w.i32(lid);
        w.u32(size);
        w.u32(1000);
        w.u32(0);
        w.i32(0);
        w.u32(0);
        XdrReader r(call(12, w.bytes()));
        ReadResult out;
        r.i32(&out.error);
        r.i32(&out.reason);
        r.opaque(&out.data);
        return out;
    }
    std::int32_t destroy(std::int32_t lid)
    {
        XdrWriter w;
        w.i32(lid);
        XdrReader r(call(23, w.bytes()));
        std::int32_t error = -1;
        r.i32(&error);
        return error;
    }

private:
    QTcpSocket m_socket;
    rpc::RecordReader m_reader;
    std::uint32_t m_xid = 100;
    QByteArray m_last;
};

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

SimulatorOptions vxiOptions(int mapperPort)
{
    SimulatorOptions o;
    o.vxi11 = true;
    o.portmapperPort = mapperPort;
    return o;
}

TEST(Vxi11Core, LinkWriteReadAndErrorsLikeAnInstrument)
{
    Simulator sim(vxiOptions(-1));
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    CoreClient c(sim.vxi11Port());
    ASSERT_TRUE(c.connected());

    EXPECT_EQ(c.createLink("gpib0,5").first, 3); // no such device
    const auto [err, lid] = c.createLink("inst0");
    ASSERT_EQ(err, 0);

    // A message in two writes, END on the second; no terminator needed.
    EXPECT_EQ(c.write(lid, "*ID", false), 0);
    EXPECT_EQ(c.write(lid, "N?"), 0);
    const auto whole = c.read(lid);
    EXPECT_EQ(whole.error, 0);
    EXPECT_EQ(whole.reason, 4); // END
    EXPECT_EQ(whole.data, "TORVANE,MOX40-10,SIM00001,2.20\n");

    // A reply read in pieces: request count first, END with the last piece.
    EXPECT_EQ(c.write(lid, "*IDN?\n"), 0);
    const auto head = c.read(lid, 8);
    EXPECT_EQ(head.data, "TORVANE,");
    EXPECT_EQ(head.reason, 1);
    EXPECT_EQ(c.read(lid).reason, 4);

    // Nothing to read: I/O time-out; an unknown link: invalid link.
    EXPECT_EQ(c.read(lid).error, 15);
    EXPECT_EQ(c.write(lid + 100, "*CLS"), 4);

    // A block write arrives whole through the core channel.
    QByteArray block = "USER2:DATA:FORM:BORD SWAP;:USER2:DATA #42048" + QByteArray(2048, '\x01');
    EXPECT_EQ(c.write(lid, block), 0);
    EXPECT_EQ(c.write(lid, "USER2:DATA:VAL? 5;:SYST:ERR?"), 0);
    EXPECT_EQ(c.read(lid).data, "257;0,\"No error\"\n");

    EXPECT_EQ(c.destroy(lid), 0);
    EXPECT_EQ(c.destroy(lid), 4);
    const QList<QByteArray> heard = sim.transcript().received();
    EXPECT_EQ(heard.first(), "*IDN?");
}

TEST(Vxi11Core, DroppedConnectionFault)
{
    SimulatorOptions o = vxiOptions(-1);
    o.faults.dropOn = {true, "PROG:EDIT:ADD"};
    Simulator sim(o);
    ASSERT_TRUE(sim.start());
    CoreClient c(sim.vxi11Port());
    const std::int32_t lid = c.createLink("inst0").second;
    EXPECT_EQ(c.write(lid, "*CLS"), 0);
    EXPECT_EQ(c.write(lid, "PROG:EDIT:ADD 1"), -1); // no reply: the connection is gone
    EXPECT_FALSE(c.connected());
}

TEST(PortMapper, AnswersVersion2And3AndServesOneSimulatorAtATime)
{
    const quint16 mapperPort = freePort();
    Simulator first(vxiOptions(mapperPort));
    QString error;
    ASSERT_TRUE(first.start(&error)) << qPrintable(error);
    EXPECT_EQ(first.portmapperPort(), mapperPort);

    XdrWriter getport;
    getport.u32(Vxi11Transport::kCoreProgram);
    getport.u32(1);
    getport.u32(PortMapper::kTcp);
    getport.u32(0);
    QByteArray results;
    ASSERT_TRUE(rpcCallTcp(mapperPort, PortMapper::kProgram, 2, 3, getport.bytes(), &results));
    std::uint32_t port = 0;
    XdrReader(results).u32(&port);
    EXPECT_EQ(port, first.vxi11Port());

    XdrWriter getaddr;
    getaddr.u32(Vxi11Transport::kCoreProgram);
    getaddr.u32(1);
    getaddr.string("tcp");
    getaddr.string("");
    getaddr.string("");
    ASSERT_TRUE(rpcCallTcp(mapperPort, PortMapper::kProgram, 3, 3, getaddr.bytes(), &results));
    QByteArray uaddr;
    XdrReader(results).string(&uaddr);
    EXPECT_EQ(uaddr, num::sprintf("127.0.0.1.%d.%d", first.vxi11Port() >> 8, first.vxi11Port() & 0xff).toLatin1());

    // The mapper keeps the first registration of the program, and a second
    // simulator does not wait for the port (it may: portmapperWaitMs).
    EXPECT_FALSE(registerMapping(mapperPort, Vxi11Transport::kCoreProgram, 1, 1234));
    Simulator second(vxiOptions(mapperPort));
    EXPECT_FALSE(second.start(&error));
    EXPECT_TRUE(error.contains(QLatin1String("another simulator"))) << qPrintable(error);

    // One that can do without VXI-11 runs without it and says why.
    SimulatorOptions optional = vxiOptions(mapperPort);
    optional.vxi11Optional = true;
    optional.tcpPort = 0;
    Simulator withoutVxi11(optional);
    ASSERT_TRUE(withoutVxi11.start(&error)) << qPrintable(error);
    EXPECT_TRUE(withoutVxi11.vxi11Unavailable().contains(QLatin1String("port mapper")));
    EXPECT_EQ(withoutVxi11.vxi11Port(), 0);
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, withoutVxi11.tcpPort());
    ASSERT_TRUE(raw.waitForConnected(5000));
    raw.write("*IDN?\n");
    while (!raw.canReadLine() && raw.waitForReadyRead(5000)) {
    }
    EXPECT_EQ(raw.readLine(), "TORVANE,MOX40-10,SIM00001,2.20\n");

    // Once the first unregisters (its mapper goes with it), the port is free again.
    first.stop();
    Simulator third(vxiOptions(mapperPort));
    EXPECT_TRUE(third.start(&error)) << qPrintable(error);
}

} // namespace
} // namespace ivra::sim
