/*
 * Moves a program read back into the frame once the read has succeeded. commitSettings copies the
 * mode and speed as read, and copies each series setting only when that series' reader filled it.
 * commitCells writes just the columns the driver filled, so every other cell keeps its text.
 */
#include "instrument/roles/ProgramReadBack.h"

namespace ivra {

void ProgramReadBack::commitSettings(ConfigSettings& config) const
{
    config.mode = mode;
    config.series.SeqMode = seqMode;
    // An empty optional means the series' reader never set that value, so the frame keeps the
    // value it already had.
    const auto take = [](const auto& read, auto& setting) {
        if (read) {
            setting = *read;
        }
    };
    take(series.CurrRange, config.series.CurrRange);
    take(series.nVoltRange, config.series.nVoltRange);
    take(series.OffCurr, config.series.OffCurr);
    take(series.OutOff, config.run.OutOff);
    take(series.SeqTime, config.series.SeqTime);
    take(series.LimitPower, config.protection.LimitPower);
    take(series.bCv, config.series.bCv);
    take(series.bCc, config.series.bCc);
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
