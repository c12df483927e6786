#include "instrument/hov/HovCommands.h"

#include "document/StepColumn.h"
#include "instrument/narla/NarlaTexts.h"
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
    const auto cell = [&](int column) { return steps.cell(row, column).trimmed(); };
    const auto isNumber = [](const QString& t) {
        return t.isEmpty() || (num::isNumber(t) && std::isfinite(num::toDouble(t)) && num::toDouble(t) >= 0);
    };
    const auto isFlag = [](const QString& t) { return t.isEmpty() || t == u"0" || t == u"1"; };
    int bad = -1;
    if (row < 0 || row >= steps.count || !steps.cell || !isNumber(cell(col::Value))) {
        bad = col::Value;
    } else if (!isNumber(cell(col::Interval))) {
        bad = col::Interval;
    } else if (!isFlag(cell(col::Transition))) {
        bad = col::Transition;
    } else if (!isFlag(cell(col::Trigger))) {
        bad = col::Trigger;
    }
    if (bad >= 0) {
        error = narlatext::badCell(row + 1, columnName(bad, mode));
        return false;
    }
    static const char* const setters[3] = {"ISET ", "RSET ", "PSET "};
    const bool ramp = cell(col::Transition) == u"1";
    const bool shortest = unit == 1 && num::toDouble(cell(col::Interval)) == 0.5;
    const QString value = ramp && !shortest ? QStringLiteral("0") : num::fixed(num::toDouble(cell(col::Value)), 3);
    lines.value = QLatin1String(setters[mode >= 0 && mode <= 2 ? mode : 0]) + value;
    lines.load = cell(col::Trigger) == u"0" ? QStringLiteral("LOAD 0") : QStringLiteral("LOAD 1");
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
