#include "instrument/narm/NarmCommands.h"

#include "document/StepColumn.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/NumberText.h"

#include <cmath>

namespace ivra::narmcmd {
namespace {

namespace col = StepColumn;

// A cell as a number re-formatted; false for anything else.
bool number(const StepSource& steps, int column, int decimals, QString& text)
{
    const QString t = steps.cell(0, column).trimmed();
    const double v = t.isEmpty() ? 0.0 : num::toDouble(t);
    if ((!t.isEmpty() && !num::isNumber(t)) || !std::isfinite(v)) {
        return false;
    }
    text = num::fixed(v, decimals);
    return true;
}

} // namespace

bool isDcCoupling(const QString& coupling)
{
    return coupling.contains(QStringLiteral("DC")) && !coupling.contains(QStringLiteral("ACDC"));
}

QString measureQuery(int quantity, bool dc)
{
    static const char* const names[3] = {"CURR", "VOLT", "POW"};
    return QStringLiteral("MEAS:") + QLatin1String(names[quantity]) +
           (dc ? QStringLiteral(":DC?") : QStringLiteral(":AC?"));
}

int readingDecimals(int quantity)
{
    return quantity == 0 ? 2 : 1;
}

bool firstStep(const StepSource& steps, int mode, int unit, bool legacy, FirstStep& lines, QString& error)
{
    const bool dc = mode == 1;
    lines = FirstStep();
    if (steps.count < 1 || !steps.cell) {
        error = narlatext::badCell(1, narlatext::columnName(col::Value, dc));
        return false;
    }
    QString frequency, value, dcPart, time;
    int bad = -1;
    const QString ramp = steps.cell(0, col::Transition).trimmed();
    const QString output = steps.cell(0, col::Trigger).trimmed();
    if (!dc && !number(steps, col::Frequency, 3, frequency)) {
        bad = col::Frequency;
    } else if (!number(steps, col::Value, 3, value)) {
        bad = col::Value;
    } else if (!number(steps, col::Interval, 4, time)) {
        bad = col::Interval;
    } else if (mode == 2 && !number(steps, col::RampStart, 3, dcPart)) {
        bad = col::RampStart;
    } else if (!ramp.isEmpty() && ramp != u"0" && ramp != u"1") {
        bad = col::Transition;
    } else if (!output.isEmpty() && output != u"0" && output != u"1") {
        bad = col::Trigger;
    }
    if (bad >= 0) {
        error = narlatext::badCell(1, narlatext::columnName(bad, dc));
        return false;
    }
    // A ramp is stepped from the PC, from 0, unless the step is the shortest one.
    if (ramp == u"1" && !(unit == 1 && num::toDouble(time) == 0.5)) {
        value = QStringLiteral("0");
    }
    const char* couplings[3] = {"AC", "DC", "ACDC"};
    const int m = mode >= 0 && mode <= 2 ? mode : 0;
    if (legacy) {
        lines.coupling = num::sprintf("ACDC %d", m);
        if (!dc) {
            lines.settings << QStringLiteral("FSET ") + frequency;
        }
        lines.settings << (dc ? QStringLiteral("DCVSET ") : QStringLiteral("ACVSET ")) + value;
        if (m == 2) {
            lines.settings << QStringLiteral("DCVSET ") + dcPart;
        }
        lines.output = output == u"0" ? QStringLiteral("OUT 0") : QStringLiteral("OUT 1");
    } else {
        lines.coupling = QStringLiteral("OUTP:COUP ") + QLatin1String(couplings[m]);
        if (!dc) {
            lines.settings << QStringLiteral("FREQ ") + frequency;
        }
        lines.settings << (dc ? QStringLiteral("VOLT:OFFS ") : QStringLiteral("VOLT ")) + value;
        if (m == 2) {
            lines.settings << QStringLiteral("VOLT:OFFS ") + dcPart;
        }
        lines.output = output == u"0" ? QStringLiteral("OUTP 0") : QStringLiteral("OUTP 1");
    }
    return true;
}

} // namespace ivra::narmcmd
