#pragma once
// The Mox driver on the program's VISA layer, talking raw SCPI over TCP to
// the simulated instrument on 127.0.0.1.

#include "instrument-exchange/ShownOnFailure.h"
#include "instrument-exchange/SimSession.h"
#include "instrument/mox/CMox.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

namespace ivra::test {

class MoxSimTest : public ::testing::Test {
protected:
    void startSim(sim::SimulatorOptions options = {}) { session.start(std::move(options)); }
    void SetUp() override { startSim(); }
    void TearDown() override { session.stop(); }

    sim::Simulator& simulator() { return session.simulator(); }
    QStringList received() const { return session.received(); }
    void clearTranscript() { session.clearTranscript(); }

    RecordingNotifier notifier;
    ShownOnFailure messagesOnFailure{notifier};
    SimSession session;
    TransportDriverLink& link = session.link;
    CountingLink& wire = session.wire;
    CMox mox{wire};
};

} // namespace ivra::test
