#pragma once
// The Mox driver on the program's VISA layer, talking raw SCPI over TCP to
// the simulated instrument on 127.0.0.1.

#include "instrument-sim/Simulator.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/TransportMoxLink.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "support/RecordingNotifier.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ivra::test {

class MoxSimTest : public ::testing::Test {
protected:
    void startSim(sim::SimulatorOptions options = {})
    {
        options.tcpPort = 0;
        options.clock = &m_simClock;
        m_sim = std::make_unique<sim::Simulator>(options);
        QString error;
        ASSERT_TRUE(m_sim->start(&error)) << error.toStdString();
        visa.setLanFlag(true);
        visa.setIoTimeout(3000);
        visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(m_sim->tcpPort())));
    }
    void SetUp() override { startSim(); }
    void TearDown() override
    {
        link.Close();
        if (m_sim) {
            m_sim->stop();
        }
    }

    sim::Simulator& simulator() { return *m_sim; }
    // What the instrument received, in order, without terminators; waits
    // until the commands sent without a reply have arrived.
    QStringList received() const
    {
        QElapsedTimer timer;
        timer.start();
        int size = -1;
        while (timer.elapsed() < 2000 && m_sim->transcript().size() != size) {
            size = m_sim->transcript().size();
            QThread::msleep(30);
        }
        QStringList lines;
        for (const QByteArray& line : m_sim->transcript().received()) {
            lines << QString::fromLatin1(line);
        }
        return lines;
    }
    void clearTranscript() { m_sim->transcript().clear(); }

    RecordingNotifier notifier;
    CVisaUsb visa;
    TransportMoxLink link{visa};
    CMox mox{link};

private:
    SystemClock m_simClock;
    std::unique_ptr<sim::Simulator> m_sim;
};

} // namespace ivra::test
