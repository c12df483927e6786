#pragma once
// A driver's link to the simulated instrument for the driver tests: the
// program's VISA layer talking raw SCPI over TCP to an in-process simulator
// on 127.0.0.1, with what the instrument heard in order.

#include "instrument-exchange/QStringPrint.h"
#include "instrument-sim/Simulator.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "instrument/roles/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {

// The transport as the driver uses it, counting the messages it sends.
class CountingLink final : public DriverLink {
public:
    explicit CountingLink(DriverLink& link) : m_link(link) {}
    bool Open() override { return m_link.Open(); }
    bool OpenAlternate() override { return m_link.OpenAlternate(); }
    bool Close() override { return m_link.Close(); }
    bool SendLine(const QString& line) override { return count(m_link.SendLine(line)); }
    bool ReadLine(QString& reply) override { return m_link.ReadLine(reply); }
    bool ReadBytes(QByteArray& data, int maxLength) override { return m_link.ReadBytes(data, maxLength); }
    bool WriteBytes(const QByteArray& data) override { return count(m_link.WriteBytes(data)); }
    bool WriteBytesPaced(const QByteArray& data) override { return m_link.WriteBytesPaced(data); }
    void ReportError() override { m_link.ReportError(); }
    std::uint64_t settingsGeneration() const override { return m_link.settingsGeneration(); }
    int sent() const { return m_sent; }
    void reset() { m_sent = 0; }

private:
    bool count(bool ok)
    {
        m_sent += ok ? 1 : 0;
        return ok;
    }
    DriverLink& m_link;
    int m_sent = 0;
};

class SimSession {
public:
    // Starts the simulator on a free port with the options (on the wall
    // clock unless they name another) and points the link at it.
    void start(sim::SimulatorOptions options)
    {
        options.tcpPort = 0;
        if (!options.clock) {
            options.clock = &m_simClock;
        }
        m_sim = std::make_unique<sim::Simulator>(options);
        QString error;
        ASSERT_TRUE(m_sim->start(&error)) << error.toStdString();
        visa.setLanFlag(true);
        visa.setIoTimeout(3000);
        visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(m_sim->tcpPort())));
    }
    void stop()
    {
        link.Close();
        if (m_sim) {
            m_sim->stop();
        }
    }

    sim::Simulator& simulator() { return *m_sim; }
    // What the instrument received, in order, without terminators; waits
    // until every message the driver sent (also those without a reply) has
    // arrived, or a generous bound passed.
    QStringList received() const
    {
        QElapsedTimer timer;
        timer.start();
        QList<QByteArray> messages = m_sim->transcript().received();
        while (messages.size() < wire.sent() && timer.elapsed() < 10000) {
            QThread::msleep(5);
            messages = m_sim->transcript().received();
        }
        QStringList lines;
        for (const QByteArray& line : messages) {
            lines << QString::fromLatin1(line);
        }
        return lines;
    }
    void clearTranscript()
    {
        received(); // nothing still on its way may land in the cleared transcript
        m_sim->transcript().clear();
        wire.reset();
    }

    CVisaUsb visa;
    TransportDriverLink link{visa};
    CountingLink wire{link};

private:
    SystemClock m_simClock;
    std::unique_ptr<sim::Simulator> m_sim;
};

// Sets the instrument's faults once a writer reaches a step.
class FaultAtStep final : public TransferProgress {
public:
    FaultAtStep(sim::Simulator& s, int step, sim::FaultPlan plan) : m_sim(s), m_step(step), m_plan(std::move(plan)) {}
    void setPosition(int position) override
    {
        if (position == m_step) {
            m_sim.instrument().setFaults(m_plan);
        }
    }
    void pump() override {}

private:
    sim::Simulator& m_sim;
    int m_step;
    sim::FaultPlan m_plan;
};

} // namespace ivra::test
