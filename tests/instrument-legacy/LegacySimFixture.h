#pragma once
// The legacy drivers on the program's VISA layer, talking over a raw socket to
// the simulated instrument's legacy dialect on 127.0.0.1. The process clock
// and the simulator's are one fake clock: the drivers' pauses take no time,
// and a run moves on as the test moves the clock.

#include "document/StepColumn.h"
#include "instrument-exchange/ShownOnFailure.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-legacy/LegacyRows.h"
#include "instrument/roles/ProgramReadBack.h"
#include "platform/NumberText.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << '[' << lines.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace ivra::test {

class LegacySimTest : public ::testing::Test {
protected:
    // A simulator of the model's family; faults from the start.
    void start(const char* model, const char* firmware = "2.20", const sim::FaultPlan& faults = {})
    {
        stop();
        sim::SimulatorOptions o;
        o.dialect = QStringLiteral("legacy");
        o.identity.model = QString::fromLatin1(model);
        o.identity.firmware = QString::fromLatin1(firmware);
        o.clock = &clock;
        o.faults = faults;
        session.start(std::move(o));
        wire.reset();
    }
    void stop() { session.stop(); }
    void TearDown() override { stop(); }

    sim::Simulator& simulator() { return session.simulator(); }
    QStringList received() const { return session.received(); }
    // What arrived before a dropped connection: the lines sent after it
    // never will.
    QStringList receivedBeforeTheDrop()
    {
        QStringList lines;
        for (const QByteArray& line : session.simulator().transcript().received()) {
            lines << QString::fromLatin1(line);
        }
        return lines;
    }
    void clearTranscript() { session.clearTranscript(); }
    void setFaults(const sim::FaultPlan& faults) { session.simulator().instrument().setFaults(faults); }

    // The read cells of the given columns equal the written ones, and every
    // step's time in seconds equals the written time.
    static void expectSameSteps(const StepTable& written, const ProgramReadBack& read, double unitSeconds,
                                std::initializer_list<int> columns)
    {
        ASSERT_EQ(read.stepCount, written.stepCount());
        StepTable table;
        read.commitCells(table);
        for (int r = 0; r < written.stepCount(); ++r) {
            for (const int c : columns) {
                EXPECT_EQ(table.cell(r, c), written.cell(r, c)) << "step " << r + 1 << " column " << c;
            }
            EXPECT_DOUBLE_EQ(num::toDouble(read.times[r]), written.number(r, StepColumn::Interval) * unitSeconds)
                << "step " << r + 1;
        }
    }

    FakeClock clock;
    ScopedClock processClock{&clock};
    RecordingNotifier notifier;
    ShownOnFailure shown{notifier};
    SimSession session;
    TransportDriverLink& link = session.link;
    CountingLink& wire = session.wire;
};

} // namespace ivra::test
