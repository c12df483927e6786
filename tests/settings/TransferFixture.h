#pragma once
// The Mox transfer against the simulated instrument: the driver on raw TCP
// (MoxSimTest), the frame's settings, a document of its own and the run the
// transfer prepares.

#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "instrument-mox/AllColumns.h"
#include "instrument-mox/MoxReplies.h"
#include "instrument-mox/SimFixture.h"
#include "settings/MoxTransfer.h"
#include "support/StepRows.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace ivra::test {

inline void setRows(StepTable& table, std::initializer_list<Row> rows)
{
    table = tableOf(rows);
}

// What the transfer showed of itself.
class RecordingView final : public TransferView {
public:
    void transferStarted(int range) override
    {
        ranges << range;
        busy = true;
    }
    void transferEnded() override
    {
        ++ended;
        busy = false;
    }
    void showStatus(int message) override { statuses << message; }
    void showStatusText(const QString& status) override { statusTexts << status; }
    void showDetail(const QString& detail) override { details << detail; }
    void restartProgress(int range) override { restarts << range; }
    void setPosition(int position) override
    {
        positions << position;
        if (onStep) {
            onStep(position);
        }
    }
    void pump() override {}

    QList<int> ranges;
    QList<int> restarts;
    QList<int> statuses;
    QStringList statusTexts;
    QStringList details;
    QList<int> positions;
    int ended = 0;
    bool busy = false;
    std::function<void(int)> onStep;
};

class TransferSimTest : public MoxSimTest {
protected:
    TransferSimTest()
    {
        config.mode = allColumns();
        config.mode.bAc = 0;
        config.environment.bSeqMsg = 0;
        config.transfer.AllDel = 0;
        document = makeDocument();
    }

    std::unique_ptr<CMainDoc> makeDocument()
    {
        DocumentContext context;
        context.machineKind = MachineKind::Mox;
        context.settings = &config;
        context.mismatches = &mismatches;
        context.userWaveFolder = folder.filePath(QStringLiteral("mox"));
        context.waveNames = WaveNames::MoxWaveNames();
        context.postCommand = [](int) {};
        context.setActiveSeqDoc = [](CMainDoc*) {};
        return std::make_unique<CMainDoc>(context);
    }

    // A read into a new document: no save question, the document made here.
    DocumentHost hostFor(std::unique_ptr<CMainDoc>& target)
    {
        DocumentHost host;
        host.closeDocuments = [&target] {
            target.reset();
            return true;
        };
        host.createDocument = [this, &target] {
            target = makeDocument();
            return target.get();
        };
        host.showDocument = [this](CMainDoc&) { ++shown; };
        return host;
    }

    // The two ways a write can fail at a step: the link dropped when the step
    // is selected, or the instrument refusing its selection.
    static QList<std::pair<const char*, sim::FaultPlan>> failuresAtStep(int step)
    {
        const QByteArray select = "PROG:EDIT:STEP:SEL " + QByteArray::number(step);
        sim::FaultPlan drop;
        drop.dropOn = {true, select};
        sim::FaultPlan error;
        error.errors << sim::FaultPlan::CommandError{select, -222};
        return {{"link dropped", drop}, {"instrument error", error}};
    }

    // Fault plan set once the writer reaches a sheet row.
    void faultAtStep(int step, const sim::FaultPlan& plan)
    {
        view.onStep = [this, step, plan](int position) {
            if (position == step) {
                simulator().instrument().setFaults(plan);
            }
        };
    }

    QTemporaryDir folder;
    ConfigSettings config;
    WaveMismatchList mismatches;
    PreparedRun prepared;
    MoxTransfer transfer{config, mox, mox, prepared};
    RecordingView view;
    std::unique_ptr<CMainDoc> document;
    int shown = 0;
};

} // namespace ivra::test
