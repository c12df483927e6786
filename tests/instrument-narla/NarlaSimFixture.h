#pragma once
// A driver of the Narla family on the program's VISA layer, talking over a raw
// socket to the simulated instrument on 127.0.0.1. The driver and the
// simulator share one fake clock: the driver's pauses take no time, and the
// simulated run moves only when the test (or a pause) moves the clock.

#include "instrument-exchange/SimSession.h"
#include "instrument-sim/Simulator.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "platform/NumberText.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {

class NarlaSimTest : public ::testing::Test {
protected:
    // dialect "narla", "narm" or "hov"; the model names the family.
    void startSim(const QString& dialect, const QString& model, sim::SimulatorOptions options = {})
    {
        options.dialect = dialect;
        options.identity.model = model;
        options.tcpPort = 0;
        options.clock = &clock;
        m_sim = std::make_unique<sim::Simulator>(options);
        QString error;
        ASSERT_TRUE(m_sim->start(&error)) << error.toStdString();
        visa.setLanFlag(true);
        visa.setIoTimeout(3000);
        visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(m_sim->tcpPort())));
    }
    void TearDown() override
    {
        link.Close();
        if (m_sim) {
            m_sim->stop();
        }
    }

    sim::Simulator& simulator() { return *m_sim; }
    // Runs f with the dialect D's state while the simulated instrument is
    // locked; fails the test when another dialect runs.
    template <typename D, typename F> void inDialect(F&& f) { ASSERT_TRUE(m_sim->withDialect<D>(std::forward<F>(f))); }
    // What the instrument received, in order, without terminators; waits
    // until every line the driver sent has arrived.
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
    // Waits (a generous bound) until done() holds, for what the instrument
    // does after lines that have no reply.
    template <typename Done> bool eventually(Done&& done) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 10000) {
                return false;
            }
            QThread::msleep(2);
        }
        return true;
    }
    void clearTranscript()
    {
        received();
        m_sim->transcript().clear();
        wire.reset();
    }

    FakeClock clock;
    ScopedClock scoped{&clock};
    RecordingNotifier notifier;
    CVisaUsb visa;
    TransportDriverLink link{visa};
    CountingLink wire{link};

private:
    std::unique_ptr<sim::Simulator> m_sim;
};

} // namespace ivra::test
