/*
 * Turns coupling replies, quantity choices and a sequence's first row into Narm/Narw command text
 * for CNarm to send. firstStep reads the row through a stepcells::RowReader and checks every cell
 * once. It then picks one table of command words, so the SCPI set and the older set produce the
 * same lines.
 */
#include "instrument/narm/NarmCommands.h"

#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "instrument/narla/NarlaTexts.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"

#include <cmath>

namespace ivra::narmcmd {
namespace {

namespace col = StepColumn;

} // namespace

bool isDcCoupling(const QString& coupling)
{
    // "ACDC" also holds "DC", so it is excluded: "DC" gives true, while "ACDC" and "AC" give
    // false.
    return coupling.contains(QStringLiteral("DC")) && !coupling.contains(QStringLiteral("ACDC"));
}

QString measureQuery(int quantity, bool dc)
{
    // quantity indexes names directly, so only 0, 1 or 2 are valid; measureQuery(1, true) gives
    // "MEAS:VOLT:DC?".
    static const char* const names[3] = {"CURR", "VOLT", "POW"};
    return QStringLiteral("MEAS:") + QLatin1String(names[quantity]) +
           (dc ? QStringLiteral(":DC?") : QStringLiteral(":AC?"));
}

bool firstStep(const StepSource& steps, int mode, int unit, bool legacy, FirstStep& lines, QString& error)
{
    const bool dc = mode == 1;
    // lines is reset first, so a failure leaves it empty.
    lines = FirstStep();
    // With no rows or no cell reader, the message names row 1's value column.
    if (steps.count < 1 || !steps.cell) {
        error = stepcells::badCell(1, narlatext::columnName(col::Value, dc));
        return false;
    }
    stepcells::RowReader cells(steps, 0, [dc](int column) { return narlatext::columnName(column, dc); });
    // The cells as the sheet writes them.
    const QString frequency = dc ? QString() : cells.written(col::Frequency, StepBounds::Frequency);
    QString value = cells.written(col::Value, StepBounds::Value);
    const QString dcPart = mode == 2 ? cells.written(col::RampStart, StepBounds::Value) : QString();
    const double time = cells.number(col::Interval);
    const bool ramp = cells.flag(col::Transition) == 1;
    const bool on = cells.flag(col::Trigger, 1) == 1; // an empty cell is on, as the sheet leaves it
    if (!cells.ok(error)) {
        return false;
    }
    // A ramp is stepped from the PC, from 0, unless the step is the shortest one.
    if (ramp && !(unit == 1 && time == 0.5)) {
        // For example, a ramp with time 2 sends 0, while one with unit 1 and time 0.5 sends the
        // written value.
        value = QStringLiteral("0");
    }
    // The same settings in either command set.
    struct Words {
        const char* coupling[3];
        const char *frequency, *ac, *dc, *output;
    };
    static const Words scpi = {
        {"OUTP:COUP AC", "OUTP:COUP DC", "OUTP:COUP ACDC"}, "FREQ ", "VOLT ", "VOLT:OFFS ", "OUTP "};
    static const Words older = {{"ACDC 0", "ACDC 1", "ACDC 2"}, "FSET ", "ACVSET ", "DCVSET ", "OUT "};
    const Words& w = legacy ? older : scpi;
    // A mode outside 0 to 2 takes the AC coupling line; dc is false then, so the frequency is sent
    // as well.
    const int m = mode >= 0 && mode <= 2 ? mode : 0;
    lines.coupling = QLatin1String(w.coupling[m]);
    if (!dc) {
        lines.settings << QLatin1String(w.frequency) + frequency;
    }
    lines.settings << QLatin1String(dc ? w.dc : w.ac) + value;
    // AC+DC sends the AC value, then the DC part, e.g. on the older set "ACDC 2", "FSET f",
    // "ACVSET v", "DCVSET d".
    if (m == 2) {
        lines.settings << QLatin1String(w.dc) + dcPart;
    }
    lines.output = QLatin1String(w.output) + (on ? u'1' : u'0');
    return true;
}

} // namespace ivra::narmcmd
