/*
 * Numbers and checks the step waveforms of the older transfer from the step table's wave-name
 * column. BuildStepWaveTable restarts from entry 0 and numbers names in order of first use.
 * CollectNewStepWaves compares against whatever StepWaveNames last held, so its result depends on
 * the last build or read.
 */
#include "document/StepWaveTables.h"

#include "document/StepColumn.h"
#include "document/StepTable.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {

namespace {
constexpr int kMostWaves = 15;
} // namespace

StepWaveTables::StepWaveTables() : StepWaveNames{str(400)}, StepWaveTypes{3}, WrittenStepWaves{str(400)}
{
}

bool StepWaveTables::BuildStepWaveTable(StepTable& cells)
{
    const auto resetToSine = [this] {
        StepWaveNames = QStringList{str(400)};
        StepWaveTypes = QList<int>{3};
    };
    resetToSine();
    WrittenStepWaves = QStringList{str(400)};
    StepWaveKind = 3;
    for (int row = 0; row < cells.stepCount(); ++row) {
        const QString& name = cells.cell(row, StepColumn::Wave);
        // Example: steps naming A, B, A get indices 1, 2, 1, since entry 0 is already taken and a
        // repeated name reuses its index.
        qsizetype index = StepWaveNames.indexOf(name);
        if (index < 0) {
            StepWaveNames << name;
            StepWaveTypes << StepWaveKind;
            index = StepWaveNames.size() - 1;
        }
        cells.setCell(row, StepColumn::WaveIndex, num::sprintf("%d", static_cast<int>(index)));
        if (StepWaveNames.size() > kMostWaves) {
            resetToSine();
            return false;
        }
    }
    return true;
}

bool StepWaveTables::CollectNewStepWaves(const StepTable& cells)
{
    NewStepWaves.clear();
    for (int row = 0; row < cells.stepCount(); ++row) {
        const QString& name = cells.cell(row, StepColumn::Wave);
        if (StepWaveNames.contains(name)) {
            continue;
        }
        if (!NewStepWaves.contains(name)) {
            NewStepWaves << name;
        }
        // The second test counts the known names too. With 13 known names, two new ones pass and a
        // third gives 16 and fails.
        if (NewStepWaves.size() > kMostWaves || StepWaveNames.size() + NewStepWaves.size() > kMostWaves) {
            NewStepWaves.clear();
            return false;
        }
    }
    return true;
}

} // namespace ivra
