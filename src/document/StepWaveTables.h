#pragma once
// The step waveforms of the older transfer (the series other than Mox): the
// waveforms the steps use, numbered from the sine (entry 0, wave type 3), the
// new ones the instrument lacks, the list written to it, the waveform-kind
// value and the add-waveforms choice. The main frame keeps one.

#include <QList>
#include <QStringList>

namespace ivra {

class StepTable;

struct StepWaveTables {
    // Holds the sine only (its name in the language in use).
    StepWaveTables();

    QStringList StepWaveNames;
    QList<int> StepWaveTypes;
    QStringList NewStepWaves;
    QStringList WrittenStepWaves;
    int StepWaveKind = 3;
    int AddStepWaves = 1;

    // Numbers the waveforms the steps name (StepColumn::Wave) into
    // StepWaveNames and writes each step's number into StepColumn::WaveIndex;
    // false (the table cut back to the sine) when more than 15 different
    // waveforms are named.
    bool BuildStepWaveTable(StepTable& cells);
    // Collects into NewStepWaves the step waveforms StepWaveNames lacks, each
    // once; false (the list emptied) when they would make more than 15.
    bool CollectNewStepWaves(const StepTable& cells);
};

} // namespace ivra
