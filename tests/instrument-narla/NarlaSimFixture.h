#pragma once
// A driver of the Narla family on the program's VISA layer against the
// simulated instrument (SimSession). The driver and the simulator share one
// fake clock: the driver's pauses take no time, and the simulated run moves
// only when the test (or a pause) moves the clock.

#include "instrument-exchange/ShownOnFailure.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/DialectRegistry.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace ivra::test {

class NarlaSimTest : public ::testing::Test {
protected:
    // The dialect ("narla", "narm" or "hov") with its own identity unless
    // model names another (the model names the family).
    void startSim(const char* dialect, const char* model = nullptr, sim::SimulatorOptions options = {})
    {
        const sim::SimulatorOptions own = sim::optionsFor(QString::fromLatin1(dialect));
        options.dialect = own.dialect;
        options.identity.model = model ? QString::fromLatin1(model) : own.identity.model;
        options.clock = &clock;
        session.stop();
        session.start(std::move(options));
        wire.reset(); // what the link sent to the last simulator is forgotten
    }
    void TearDown() override { session.stop(); }

    sim::Simulator& simulator() { return session.simulator(); }
    QStringList received() const { return session.received(); }
    void clearTranscript() { session.clearTranscript(); }
    // Runs f with the dialect D's state while the simulated instrument is
    // locked; fails the test when another dialect runs.
    template <typename D, typename F> void inDialect(F&& f)
    {
        ASSERT_TRUE(simulator().withDialect<D>(std::forward<F>(f)));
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

    FakeClock clock;
    ScopedClock scoped{&clock};
    RecordingNotifier notifier;
    ShownOnFailure shown{notifier};
    SimSession session;
    CVisaUsb& visa = session.visa;
    TransportDriverLink& link = session.link;
    CountingLink& wire = session.wire;
};

} // namespace ivra::test
