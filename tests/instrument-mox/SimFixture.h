#pragma once
// The Mox driver on the program's link, talking raw SCPI over TCP to the
// simulated instrument on 127.0.0.1.

#include "instrument-sim/Simulator.h"
#include "instrument/link/CInterface.h"
#include "instrument/mox/CMox.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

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
        link.setLinkKind(6);
        link.setAddress(1);
        link.setMachineKind(8);
        link.setFindUsb(num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(m_sim->tcpPort())));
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
    // What the instrument received, in order, without terminators.
    QStringList received() const
    {
        QStringList lines;
        for (const QByteArray& line : m_sim->transcript().received()) {
            lines << QString::fromLatin1(line);
        }
        return lines;
    }
    void clearTranscript() { m_sim->transcript().clear(); }

    RecordingNotifier notifier;
    CInterface link;
    CMox mox{link};

private:
    SystemClock m_simClock;
    std::unique_ptr<sim::Simulator> m_sim;
};

}  // namespace ivra::test
