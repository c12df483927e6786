#include "instrument/hov/HovCommands.h"

#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <cmath>

namespace ivra::hovcmd {
namespace {

namespace col = StepColumn;

// The name of a step column in the bad-cell message: the value by the mode.
QString columnName(int column, int mode)
{
    switch (column) {
    case col::Value:
        return str(mode == 1 ? 124 : mode == 2 ? 123 : 122);
    case col::Interval:
        return str(195);
    case col::Transition:
        return str(184);
    default:
        return str(185);
    }
}

} // namespace

QString modeCommand(int mode)
{
    return num::sprintf("CCRP %d", mode + 1);
}

QStringList limitCommands(int mode, const Limits& l)
{
    switch (mode) {
    case 0:
        return {num::sprintf("PSET %.0f", l.power)};
    case 1:
        return {num::sprintf("CRRANGE %d", l.crRange), num::sprintf("PSET %.0f", l.power),
                num::sprintf("ISET %.2f", l.current)};
    default:
        return {num::sprintf("ISET %.2f", l.current)};
    }
}

bool stepLines(const StepSource& steps, int row, int mode, int unit, StepLines& lines, QString& error)
{
    if (row < 0 || row >= steps.count || !steps.cell) {
        error = stepcells::badCell(row + 1, columnName(col::Value, mode));
        return false;
    }
    stepcells::RowReader cells(steps, row, [mode](int column) { return columnName(column, mode); });
    // The value as the sheet writes it; a load takes no negative one.
    const QString value = cells.written(col::Value, StepBounds::Value);
    if (cells.number(col::Value) < 0) {
        cells.fail(col::Value);
    }
    const double time = cells.number(col::Interval);
    const bool ramp = cells.flag(col::Transition) == 1;
    const bool on = cells.flag(col::Trigger, 1) == 1; // an empty cell is on, as the sheet leaves it
    if (!cells.ok(error)) {
        return false;
    }
    static const char* const setters[3] = {"ISET ", "RSET ", "PSET "};
    // A ramp starts from 0 (the PC ramps it), except the half-second step.
    const bool atOnce = !ramp || (unit == 1 && time == 0.5);
    lines.value = QLatin1String(setters[mode >= 0 && mode <= 2 ? mode : 0]) + (atOnce ? value : QStringLiteral("0"));
    lines.load = on ? QStringLiteral("LOAD 1") : QStringLiteral("LOAD 0");
    return true;
}

int faultState(int faults)
{
    if (faults & 0x10) {
        return 3;
    }
    if (faults & 0x08) {
        return 4;
    }
    if (faults & 0x04) {
        return 5;
    }
    return 2;
}

} // namespace ivra::hovcmd
