#pragma once
// The readings of a Narla source, one value per phase in a comma list
// ("1.00,1.01,0.99"): the first value is shown and plotted, every value is
// recorded in a column of its own. A polyphase instrument records each
// quantity in its phase columns (three-phase: U, V, W and the total power;
// two-phase: U, V and their total), whether or not a quantity was read.

#include <QString>
#include <QStringList>

namespace ivra {

// The phase layout of the instrument's options: 1 single-phase, 2 two-phase,
// 3 three-phase.
int phaseCount(int polyphaseOption, int twoPhaseOption);

// The monitor file's titles: time, then the current, voltage and power
// columns of the layout ("電流[A]" ... for a single phase, "U[A]" ... else).
QStringList phaseTitles(int phases, int passTime);

// One reading: what is shown, and the record's fields (at least as many as
// the quantity has columns in the layout; an empty reading gives empty
// fields, more values than columns are all kept).
struct PhaseReading {
    QString shown;
    QStringList fields;
};
// quantity: 0 current, 1 voltage, 2 power.
PhaseReading splitPhaseReading(const QString& list, int quantity, int phases);

} // namespace ivra
