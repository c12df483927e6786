#pragma once
// Sheet rows and settings for the legacy drivers' tests.

#include "config/ConfigSettings.h"
#include "document/StepTable.h"

#include <map>

namespace ivra::test {

using Row = std::map<int, const char*>;

inline StepTable tableOf(std::initializer_list<Row> rows)
{
    StepTable table;
    int r = 0;
    for (const Row& row : rows) {
        for (const auto& [column, text] : row) {
            table.setCell(r, column, QString::fromUtf8(text));
        }
        ++r;
    }
    table.setStepCount(r);
    return table;
}

// Sequence settings: operation mode, speed, time unit.
inline ConfigSettings settingsOf(int mode, int seqMode, int unit)
{
    ConfigSettings c;
    c.mode.Mode = mode;
    c.mode.Unit = unit;
    c.mode.Repeat = 1;
    c.series.SeqMode = seqMode;
    c.series.SeqTime = 10.0;
    c.series.Memory = 0;
    c.iface.Interface = 2;
    return c;
}

} // namespace ivra::test
