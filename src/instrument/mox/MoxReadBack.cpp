#include "instrument/mox/MoxReadBack.h"

#include "platform/NumberText.h"

namespace ivra {

void MoxReadBack::ConvertReadTimes()
{
    QList<double> seconds;
    for (const QString& text : times) {
        seconds << num::toDouble(text);
    }
    mode.Unit = 1;
    for (const double t : seconds) {
        if (t > 99999.9) {
            mode.Unit = 2;
        }
        if (t > 599994) {
            mode.Unit = 3;
            break;
        }
        // Rounded to the tenth of a millisecond the times are stored with,
        // so that 4.3 s is not taken for 4299 ms.
        const double ms = num::roundThrough(t * 1000.0, "%.1f");
        if (ms < 100 || (ms < 10000 && static_cast<long long>(ms) % 100 != 0)) {
            mode.Unit = 0;
            break;
        }
    }
    for (int i = 0; i < seconds.size() && i < rows.size(); ++i) {
        const double t = seconds[i];
        switch (mode.Unit) {
        case 0:
            rows[i][2] = num::fixed(t * 1000.0, 1);
            break;
        case 1:
            rows[i][2] = num::fixed(t, 3);
            break;
        case 2:
            rows[i][2] = num::fixed(t / 60.0, 1);
            break;
        default:
            rows[i][2] = num::fixed(t / 3600.0, 1);
            break;
        }
    }
}

void MoxReadBack::commitSettings(ConfigSettings& config) const
{
    config.mode = mode;
    config.series.SeqMode = 0;
}

void MoxReadBack::commitCells(StepTable& table) const
{
    for (int row = 0; row < rows.size(); ++row) {
        for (const int column : kColumns) {
            table.setCell(row, column, rows[row][column]);
        }
    }
    if (stepCount > 0) {
        table.setStepCount(stepCount);
    }
}

} // namespace ivra
