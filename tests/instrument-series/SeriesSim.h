#pragma once
// A series driver on the program's VISA layer against the simulated
// instrument of its dialect, and what the series' sim tests share.

#include "config/ConfigSettings.h"
#include "document/StepTable.h"
#include "instrument-exchange/ShownOnFailure.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/DialectRegistry.h"
#include "instrument-sim/Simulator.h"
#include "instrument/roles/SeriesRunRole.h"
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
    // A new simulator: what the link sent to the last one is forgotten.
    void startSim(sim::SimulatorOptions o)
    {
        session.stop();
        session.start(std::move(o));
        session.wire.reset();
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
    // Polls until the state is the wanted one (or the poll failed), moving
    // the instrument's time on by 20 ms after each other answer.
    int pollUntil(int wanted, SeriesPoll& poll)
    {
        int state = -1;
        for (int i = 0; i < 100; ++i) {
            state = driver.PollStatus(poll, config.run);
            if (state == wanted || state == SeriesRunRole::PollFailed) {
                break;
            }
            runClock.advanceMs(20);
        }
        return state;
    }
    // The frame's settings as a program write gets them: the mode and the
    // transfer settings the test set.
    ConfigSettings writing() const
    {
        ConfigSettings c = config;
        c.mode = mode;
        c.transfer = transfer;
        return c;
    }
    // The frame's settings as a read of the program gets them, the mode
    // starting from current.
    ConfigSettings reading(int program, const MoxModeSettings& current) const
    {
        ConfigSettings c = config;
        c.mode = current;
        c.transfer.ReadProgNo = program;
        return c;
    }
    QStringList received() const { return session.received(); }
    void clearTranscript() { session.clearTranscript(); }
    bool linkOpen() const { return session.link.isOpen(); }

    RecordingNotifier notifier;
    ShownOnFailure shown{notifier};
    FakeClock runClock;
    ConfigSettings config;
    MoxModeSettings mode; // what a program write is given
    TransferSettings transfer;
    SimSession session;
    Driver driver{session.wire};

private:
    QString m_dialect;
};

// The cells of the columns a reader fills, row by row.
template <typename Columns> QList<QStringList> columnsOf(const StepTable& table, const Columns& columns)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.stepCount(); ++r) {
        QStringList row;
        for (const int column : columns) {
            row << table.cell(r, column);
        }
        rows << row;
    }
    return rows;
}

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
