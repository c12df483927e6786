// The pseudo-terminal as QtSerialPort (the program's RS-232C transport) uses
// it: Mox line settings accepted, LF out, CR LF back.
#include "instrument-sim/Simulator.h"

#include <QSerialPort>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

QByteArray readLine(QSerialPort& port)
{
    QByteArray line;
    while (!line.endsWith('\n') && port.waitForReadyRead(3000)) {
        line += port.readAll();
    }
    return line;
}

TEST(SimSerialPort, MoxLineSettingsOnThePseudoTerminal)
{
    QTemporaryDir dir;
    SimulatorOptions o;
    o.ptyPath = dir.filePath(QStringLiteral("ttyS-mox"));
    Simulator sim(o);
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);

    QSerialPort port(sim.ptyPath());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << qPrintable(port.errorString());
    EXPECT_TRUE(port.setBaudRate(19200));
    EXPECT_TRUE(port.setDataBits(QSerialPort::Data8));
    EXPECT_TRUE(port.setStopBits(QSerialPort::OneStop));
    EXPECT_TRUE(port.setFlowControl(QSerialPort::SoftwareControl));
    port.setDataTerminalReady(true); // a pseudo-terminal refuses it; the link ignores that

    port.write("*IDN?\n");
    ASSERT_TRUE(port.waitForBytesWritten(3000));
    EXPECT_EQ(readLine(port), "TORVANE,MOX40-10,SIM00001,2.20\r\n");
    port.write("SYST:ERR?\n");
    EXPECT_EQ(readLine(port), "0,\"No error\"\r\n");
    EXPECT_EQ(sim.transcript().received(), (QList<QByteArray>{"*IDN?", "SYST:ERR?"}));
}

} // namespace
} // namespace ivra::sim
