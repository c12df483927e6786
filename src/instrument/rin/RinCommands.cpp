#include "instrument/rin/RinCommands.h"

#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <cmath>

namespace ivra::rincmd {
namespace {

namespace col = StepColumn;

// The columns the Rin reads of a step: value, time, transition, output.
constexpr int kOutputColumn = col::Trigger;

QString columnName(int column, int mode)
{
    switch (column) {
    case col::Value:
        return str(mode == 0 ? 180 : 181);
    case col::Interval:
        return str(195);
    case col::Transition:
        return str(184);
    case kOutputColumn:
        return str(185);
    default:
        return {};
    }
}

} // namespace

bool stepLines(const StepSource& steps, int row, const ConfigSettings& config, StepLines& lines, QString& error)
{
    const int mode = config.mode.Mode;
    if (row < 0 || row >= steps.count || !steps.cell || (mode != 0 && mode != 1)) {
        error = exchangetext::badSettings();
        return false;
    }
    stepcells::RowReader cells(steps, row, [mode](int column) { return columnName(column, mode); });
    const QString word = mode == 0 ? QStringLiteral("VOLT ") : QStringLiteral("CURR ");
    const QString value = cells.written(col::Value, StepBounds::Value); // as the sheet writes it
    // As the sheet leaves them: a transition other than "0" is a ramp, an
    // output other than "0" is on (an empty cell included).
    const bool step = steps.cell(row, col::Transition).trimmed() == QLatin1String("0");
    const bool on = steps.cell(row, kOutputColumn).trimmed() != QLatin1String("0");
    if (!steps.cell(row, col::Transition).trimmed().isEmpty()) {
        cells.flag(col::Transition);
    }
    if (!steps.cell(row, kOutputColumn).trimmed().isEmpty()) {
        cells.flag(kOutputColumn);
    }
    const double time = cells.number(col::Interval);
    const double limit = mode == 0 ? config.protection.LimitCurr : config.protection.LimitVolt;
    if (!std::isfinite(limit)) {
        error = exchangetext::badSettings();
        return false;
    }
    if (!cells.ok(error)) {
        return false;
    }
    // A ramp starts from zero (the PC ramps it), except the half-second
    // ramp, which the supply takes at once.
    const bool atOnce = step || (config.mode.Unit == 1 && time == 0.5);
    lines.value = word + (atOnce ? value : QStringLiteral("0"));
    lines.limit = num::format(mode == 0 ? "CURR %.2f" : "VOLT %.2f", {limit});
    lines.output = on ? QStringLiteral("OUTP 1") : QStringLiteral("OUTP 0");
    return true;
}

int alarmCode(int q)
{
    if ((q & 0x3D3) == 0) {
        return NoAlarm;
    }
    if (q & 0x02) {
        return AlarmOcp;
    }
    if (q & 0x10) {
        return AlarmOht;
    }
    if (q & 0x01) {
        return AlarmOvp;
    }
    return AlarmOther;
}

void outputMode(int operation, int& mode)
{
    if (operation & 0x100) {
        mode = 1;
    } else if (operation & 0x400) {
        mode = 2;
    }
}

QStringList protectionCommands(double ovp, double ocp)
{
    return {num::format("VOLT:PROT %.2f", {ovp}), num::format("CURR:PROT %.2f", {ocp})};
}

} // namespace ivra::rincmd
