#include "instrument/roles/ProgramReadBack.h"

namespace ivra {

void ProgramReadBack::commitSettings(ConfigSettings& config) const
{
    config.mode = mode;
    config.series.SeqMode = seqMode;
}

void ProgramReadBack::commitCells(StepTable& table) const
{
    for (int row = 0; row < rows.size(); ++row) {
        for (const int column : columns) {
            table.setCell(row, column, rows[row][column]);
        }
    }
    if (stepCount > 0) {
        table.setStepCount(stepCount);
    }
}

} // namespace ivra
