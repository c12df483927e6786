#pragma once
// A series driver on the program's VISA layer against the simulated
// instrument of its dialect, and what the series' sim tests share.

#include "config/ConfigSettings.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/DialectRegistry.h"
#include "instrument-sim/Simulator.h"
#include "instrument/roles/TransferProgress.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

namespace ivra::test {

template <typename Driver> class SeriesSimTest : public ::testing::Test {
protected:
    explicit SeriesSimTest(const char* dialect) : m_dialect(QString::fromLatin1(dialect)) {}

    // The dialect's simulator with its own identity, on the run clock.
    sim::SimulatorOptions options()
    {
        sim::SimulatorOptions o = sim::optionsFor(m_dialect);
        o.clock = &runClock;
        o.speed = 10.0;
        return o;
    }
    void startSim(sim::SimulatorOptions o)
    {
        session.stop();
        session.start(std::move(o));
    }
    void SetUp() override
    {
        startSim(options());
        if constexpr (requires { driver.setFrameSettings(&config); }) {
            driver.setFrameSettings(&config);
        }
    }
    void TearDown() override { session.stop(); }

    sim::Simulator& simulator() { return session.simulator(); }
    QStringList received() const { return session.received(); }
    void clearTranscript() { session.clearTranscript(); }
    bool linkOpen() const { return session.link.isOpen(); }

    RecordingNotifier notifier;
    FakeClock runClock;
    ConfigSettings config;
    SimSession session;
    Driver driver{session.wire};

private:
    QString m_dialect;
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

// The faults a write meets at a step: the link dropped when the step's line
// arrives, and the step refused by the instrument.
struct MidWriteFault {
    const char* name;
    sim::FaultPlan plan;
    const char* message; // how the message begins; empty: the link's own
};
inline QList<MidWriteFault> midWriteFaults(const QByteArray& stepLine)
{
    sim::FaultPlan drop;
    drop.dropOn = {true, stepLine};
    sim::FaultPlan error;
    error.errors << sim::FaultPlan::CommandError{stepLine, -222};
    return {{"dropped link", drop, ""}, {"instrument error", error, "エラーが発生しました。-222"}};
}

} // namespace ivra::test
