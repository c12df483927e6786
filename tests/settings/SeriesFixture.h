#pragma once
// The transfer dialogs of the series other than Mox against the simulated
// instrument of each series' dialect: the real dialog, the real driver on the
// program's VISA layer (raw socket to the in-process simulator), the frame's
// settings, a document of the series' kind and the run the transfer prepares.
// The process clock and the simulator's are one fake clock, so the drivers'
// pauses take no time.

#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/DialectRegistry.h"
#include "settings/PreparedRun.h"
#include "settings/SeriesTransfer.h"
#include "settings/TransferFlow.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"
#include "support/StepRows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ivra::test {

class SeriesTransferTest : public ::testing::Test {
protected:
    // The simulator of a dialect ("legacy" with the model of its family).
    void startSim(const QString& dialect, const QString& model = {})
    {
        session.stop();
        sim::SimulatorOptions o = sim::optionsFor(dialect);
        if (!model.isEmpty()) {
            o.identity.model = model;
        }
        o.clock = &clock;
        session.start(std::move(o));
        session.wire.reset();
    }
    void TearDown() override { session.stop(); }

    std::unique_ptr<CMainDoc> makeDocument(int kind)
    {
        DocumentContext context;
        context.machineKind = kind;
        context.settings = &config;
        context.mismatches = &mismatches;
        context.userWaveFolder = folder.filePath(QStringLiteral("mox"));
        context.postCommand = [](int) {};
        context.setActiveSeqDoc = [](CMainDoc*) {};
        return std::make_unique<CMainDoc>(context);
    }

    // A read into a new document of the kind: no save question, the document made here.
    DocumentHost hostFor(std::unique_ptr<CMainDoc>& target, int kind)
    {
        DocumentHost host;
        host.closeDocuments = [&target] {
            target.reset();
            return true;
        };
        host.createDocument = [this, &target, kind] {
            target = makeDocument(kind);
            return target.get();
        };
        host.showDocument = [this](CMainDoc&) { ++shown; };
        return host;
    }

    sim::Simulator& simulator() { return session.simulator(); }
    QStringList received() const { return session.received(); }
    // What has arrived so far, without waiting for lines sent into a
    // dropped link (they never will).
    QStringList arrived()
    {
        QStringList lines;
        for (const QByteArray& line : session.simulator().transcript().received()) {
            lines << QString::fromLatin1(line);
        }
        return lines;
    }
    void clearTranscript() { session.clearTranscript(); }
    void setFaults(const sim::FaultPlan& plan) { session.simulator().instrument().setFaults(plan); }

    FakeClock clock;
    ScopedClock processClock{&clock};
    RecordingNotifier notifier;
    SimSession session;
    QTemporaryDir folder;
    ConfigSettings config;
    WaveMismatchList mismatches;
    PreparedRun prepared;
    int shown = 0;
};

// The two ways a write fails at a step: the link dropped when the step's line
// arrives, and the instrument refusing it.
inline QList<std::pair<const char*, sim::FaultPlan>> faultsAt(const QByteArray& stepLine)
{
    sim::FaultPlan drop;
    drop.dropOn = {true, stepLine};
    sim::FaultPlan error;
    error.errors << sim::FaultPlan::CommandError{stepLine, -222};
    return {{"link dropped", drop}, {"instrument error", error}};
}

} // namespace ivra::test
