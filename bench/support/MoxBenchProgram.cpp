#include "support/MoxBenchProgram.h"

#include "platform/NumberText.h"

namespace ivra::bench {

StepTable acProgram1024()
{
    StepTable t;
    for (int r = 0; r < 1024; ++r) {
        t.setCell(r, 1, num::fixed((r % 40) * 0.25, 3));
        t.setCell(r, 2, num::fixed(0.1 * (1 + r % 20), 4));
        t.setCell(r, 3, r % 3 == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        t.setCell(r, 4, QStringLiteral("50.00"));
        t.setCell(r, 5, QStringLiteral("0"));
        t.setCell(r, 6, QStringLiteral("0"));
        t.setCell(r, 7, QStringLiteral("1"));
        t.setCell(r, 8, QStringLiteral("0.000"));
        t.setCell(r, 10, num::format("%d", {r % 19}));
        t.setCell(r, 12, QStringLiteral("0"));
        t.setCell(r, 13, QStringLiteral("1"));
        t.setCell(r, 14, QStringLiteral("0.10"));
        t.setCell(r, 15, QStringLiteral("0.50"));
        t.setCell(r, 16, QStringLiteral("0"));
        t.setCell(r, 17, QStringLiteral("50.0"));
        t.setCell(r, 18, QStringLiteral("1"));
        t.setCell(r, 19, QStringLiteral("60.00"));
    }
    t.setStepCount(1024);
    return t;
}

MoxModeSettings everyColumn()
{
    MoxModeSettings m;
    m.bRamp = m.bOut = m.bTrig = m.bPause = m.bAc = m.bAmp = m.bFreq = m.bPhase = m.bDuty = 1;
    return m;
}

int expectedLines(const StepTable& t, bool identityPending)
{
    int lines = (identityPending ? 1 : 0) + 2; // "*IDN?" (the first check only), "*CLS" for the write and the read
    lines += 2 + 2 + 1 + 4;                    // responses, select and delete, free count, polarity/mode/title/loop
    lines += 5;                                // read: select, polarity, mode, loop, count
    for (int r = 0; r < t.stepCount(); ++r) {
        const bool ramp = t.integer(r, 3) == 1;
        const bool square = t.integer(r, 10) == 2;
        lines += 6 + (ramp ? 1 : 0) + 6 + (square ? 1 : 0) + 1; // write: step, AC lines, error query
        lines += 13;                                            // read: both sweeps asked
    }
    return lines;
}

} // namespace ivra::bench
