/*
 * Builds the record of a written or read program from a sheet's rows and the mode settings, and
 * works out from those settings how long its protected window lasts. fromSteps copies each row's
 * cells as text, parsing only the program number. passSeconds adds up the step times: once each
 * without a group, or once per group entry that names their program. limitWindowSeconds multiplies
 * one pass by the repeat count.
 */
#include "run/PreparedRun.h"

#include "document/StepColumn.h"
#include "platform/NumberText.h"

#include <atomic>

namespace ivra {

namespace {
// Shared by every preparation. It starts at 0, so the first serial handed out is 1 and 0 keeps
// meaning nothing prepared. Being atomic, concurrent calls to fromSteps still get distinct
// serials.
std::atomic<int> g_serial{0};
}

PreparedRun PreparedRun::fromSteps(const StepSource& rows, const MoxModeSettings& written, bool isWrite)
{
    PreparedRun p;
    p.serial = ++g_serial;
    p.written = isWrite;
    p.mode = written;
    p.steps.reserve(rows.count);
    for (int i = 0; i < rows.count; ++i) {
        PreparedStep s;
        s.value = rows.cell(i, StepColumn::Value);
        s.stepTime = rows.cell(i, StepColumn::Interval);
        s.transition = rows.cell(i, StepColumn::Transition);
        s.wave = rows.cell(i, StepColumn::Wave);
        s.trigger = rows.cell(i, StepColumn::Trigger);
        s.rampStart = rows.cell(i, StepColumn::RampStart);
        s.acOn = rows.cell(i, StepColumn::AcOn);
        // Only the program number is converted here; every other cell keeps the text the sheet
        // held.
        s.program = num::toInt(rows.cell(i, StepColumn::Program));
        p.steps.append(s);
    }
    return p;
}

// Codes 0, 2 and 3 map to milliseconds, minutes and hours. Code 1, and any code not listed, counts
// as seconds.
double PreparedRun::unitSeconds(int unit)
{
    switch (unit) {
    case 0:
        return 0.001;
    case 2:
        return 60.0;
    case 3:
        return 3600.0;
    default:
        return 1.0;
    }
}

double PreparedRun::passSeconds() const
{
    const double unit = unitSeconds(mode.Unit);
    // Without a group every step counts once: steps of 2 and 3 in unit 2 give 5 × 60 = 300 s.
    if (!group()) {
        double total = 0.0;
        for (const PreparedStep& s : steps) {
            total += num::toDouble(s.stepTime);
        }
        return total * unit;
    }
    double total = 0.0;
    // Each entry adds the time of every step tagged with its program, times that entry's repeat.
    // With entries (1, ×3) and (2, ×1), a 10 s step in program 1 and a 5 s step in program 2, the
    // pass is 35 s. A program named by two entries is counted twice.
    for (int entry = 0; entry < mode.nGrpCount && entry < static_cast<int>(mode.nGrpRun.size()); ++entry) {
        const int program = mode.nGrpRun[static_cast<std::size_t>(entry)];
        double programTime = 0.0;
        for (const PreparedStep& s : steps) {
            if (s.program == program) {
                programTime += num::toDouble(s.stepTime);
            }
        }
        total += programTime * mode.nGrpRepeat[static_cast<std::size_t>(entry)];
    }
    return total * unit;
}

double PreparedRun::limitWindowSeconds() const
{
    if (steps.isEmpty()) {
        // The empty case is checked first, so a stepless program returns this value even when bInf
        // is set.
        return 60000000.0;
    }
    if (endless()) {
        return -1.0;
    }
    // A Repeat of 0 gives a zero-second window.
    return passSeconds() * mode.Repeat;
}

} // namespace ivra
