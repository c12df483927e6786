/*
 * Maps the polyphase options to a phase count and builds the column titles and padded field lists
 * of the per-phase reading layout.
 */
#include "run/PhaseReadings.h"

#include "run/MonitorColumns.h"

namespace ivra {

int phaseCount(int polyphaseOption, int twoPhaseOption)
{
    // The two-phase option is ignored unless polyphase is 1.
    if (polyphaseOption != 1) {
        return 1;
    }
    return twoPhaseOption == 1 ? 2 : 3;
}

namespace {

// The columns a quantity has in the layout.
int columnsOf(int quantity, int phases)
{
    if (phases == 1) {
        return 1;
    }
    // Quantity 2 gets one extra column, its total: three phases give 4.
    return quantity == 2 ? phases + 1 : phases; // the power's total
}

} // namespace

QStringList phaseTitles(int phases, int passTime)
{
    if (phases == 1) {
        return {MonitorColumns::title(MC_TIME, passTime), MonitorColumns::title(MC_CURR, passTime),
                MonitorColumns::title(MC_VOLT, passTime), MonitorColumns::title(MC_POWER, passTime)};
    }
    const QStringList names = phases == 2 ? QStringList{QStringLiteral("U"), QStringLiteral("V")}
                                          : QStringList{QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
    QStringList titles{MonitorColumns::title(MC_TIME, passTime)};
    // For two phases: time, U[A], V[A], U[V], V[V], U[W], V[W], U+V[W].
    for (const char* unit : {"[A]", "[V]", "[W]"}) {
        for (const QString& n : names) {
            titles << n + QLatin1String(unit);
        }
    }
    titles << names.join(u'+') + QStringLiteral("[W]");
    return titles;
}

PhaseReading splitPhaseReading(const QString& list, int quantity, int phases)
{
    PhaseReading r;
    r.fields = list.split(u',');
    r.shown = r.fields.first();
    // Short lists are padded with empty fields; longer lists are kept whole.
    while (r.fields.size() < columnsOf(quantity, phases)) {
        r.fields << QString();
    }
    return r;
}

} // namespace ivra
