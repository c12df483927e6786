/*
 * Builds the command lines for a node-addressed unit: a node query, node selection, the run limit,
 * protection settings, and the first step of a run. firstStep reads row 0 through a RowReader. The
 * reader names each column for its messages and collects read errors, which are checked once after
 * all cells are read. The value keeps the text the sheet writes instead of being formatted again.
 */
#include "instrument/legacy/LomCommands.h"

#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "instrument/legacy/LegacyTexts.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra::lomcmd {

namespace col = StepColumn;

QString nodeCheck(int node)
{
    return num::format("LON? 1,%d,\"040002\"", {node});
}

QString nodeLine(int node)
{
    return num::format("NODE %d", {node});
}

QString limitLine(int mode, double limitCurr, double limitVolt)
{
    // Mode 0 limits the current with ISET, and any other mode limits the voltage with VSET, each
    // to two decimals.
    return mode == 0 ? num::format("ISET %.2f", {limitCurr}) : num::format("VSET %.2f", {limitVolt});
}

bool firstStep(const StepSource& steps, const ConfigSettings& config, FirstStep& step, QString& error)
{
    // With no rows or no cell accessor it fails with the no-data message.
    if (steps.count < 1 || !steps.cell) {
        error = legacytext::noData();
        return false;
    }
    const int mode = config.mode.Mode;
    // The labels used in error messages: the value's label follows the mode, and every column
    // other than value, interval and transition falls to the output label.
    stepcells::RowReader cells(steps, 0, [mode](int column) {
        switch (column) {
        case col::Value:
            return str(mode == 0 ? 180 : 181);
        case col::Interval:
            return str(200);
        case col::Transition:
            return str(184);
        default:
            return str(185); // the Lom sheet's output column
        }
    });
    const QString value = cells.written(col::Value, StepBounds::Value); // as the sheet writes it
    const double time = cells.number(col::Interval);
    const bool ramp = cells.flag(col::Transition) == 1;
    step.outputOn = cells.flag(col::Trigger, 1) == 1;
    // Checked after every read, so any bad cell in row 0 fails the step with its message.
    if (!cells.ok(error)) {
        return false;
    }
    const QString prefix = mode == 0 ? QStringLiteral("VSET ") : QStringLiteral("ISET ");
    // Example: a ramp to 5 over 0.5 in a sequence in seconds (Unit 1) gives "VSET 5" in CV. The
    // same ramp over 1.0 gives "VSET 0", and a plain step always gives its value.
    const bool jumps = !ramp || (config.mode.Unit == 1 && time == 0.5);
    step.valueLine = prefix + (jumps ? value : QStringLiteral("0"));
    step.outputLine = step.outputOn ? QStringLiteral("OUT 1") : QStringLiteral("OUT 0");
    return true;
}

QString protectionLine(const char* command, double value)
{
    // For example, ("OVSET", 12.5) gives "OVSET 12.50".
    return QString::fromLatin1(command) + num::format(" %.2f", {value});
}

} // namespace ivra::lomcmd
