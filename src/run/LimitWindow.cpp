/*
 * Works out how long the PC-side limits apply: runPassSeconds gives one pass of the program, and
 * runLimitWindowSeconds scales it by the repeat count or picks a special value.
 */
#include "run/LimitWindow.h"

#include "document/StepColumn.h"

namespace ivra {

double runPassSeconds(const PreparedRun& p)
{
    if (p.group() != 1) {
        return p.passSeconds;
    }
    const MoxModeSettings& s = p.settings;
    double total = 0.0;
    // For a group script, each entry sums the Interval of the program steps whose Program equals
    // the entry's program and multiplies the sum by the entry's repeat count. For example, steps
    // of 10 and 5 repeated 3 times give 45 units.
    for (int entry = 0; entry < s.nGrpCount && entry < static_cast<int>(s.nGrpRun.size()); ++entry) {
        const auto e = static_cast<std::size_t>(entry);
        double program = 0.0;
        for (int row = 0; row < p.programSteps; ++row) {
            if (p.steps.integer(row, StepColumn::Program) == s.nGrpRun[e]) {
                program += p.steps.number(row, StepColumn::Interval);
            }
        }
        total += program * s.nGrpRepeat[e];
    }
    return total * PreparedRun::secondsPerUnit(s.Unit);
}

double runLimitWindowSeconds(const PreparedRun& p)
{
    // With no program steps, the window is a fixed 60000000 s.
    if (p.programSteps < 1) {
        return 60000000.0;
    }
    if (p.settings.bInf == 1) {
        return -1.0;
    }
    return runPassSeconds(p) * p.repeat;
}

} // namespace ivra
