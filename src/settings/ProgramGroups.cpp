/*
 * Checks that a sheet written as several programs has each program's steps in one run and that
 * those programs match the mode's group table, filling the split table along the way.
 */
#include "settings/ProgramGroups.h"

#include "document/StepColumn.h"

#include <algorithm>
#include <array>

namespace ivra {
namespace {

// No means the program has not appeared yet, Open that its run is the current one, and Closed that
// its run ended and it may not appear again.
enum class Seen { No, Open, Closed };

} // namespace

ProgramGroupCheck BuildProgramSplit(const StepTable& steps, const MoxModeSettings& mode, ProgramSplitTable& table)
{
    table.clear();
    std::array<Seen, ProgramSplitTable::MaxPrograms + 1> seen{};
    int previous = 0;
    for (int row = 0; row < steps.stepCount(); ++row) {
        const int p = steps.integer(row, StepColumn::Program);
        // A file can carry any text here; only programs 1 to 16 exist.
        if (p < 1 || p > ProgramSplitTable::MaxPrograms) {
            return ProgramGroupCheck::Mismatch;
        }
        // For programs 1, 1, 2, 1, the change at the third row closes program 1, and the fourth
        // row finds it Closed, which gives NotContiguous.
        if (row > 0 && p != previous) {
            seen[static_cast<size_t>(previous)] = Seen::Closed;
        }
        previous = p;
        switch (seen[static_cast<size_t>(p)]) {
        case Seen::No:
            table.entries[static_cast<size_t>(table.count)] = {p, 1};
            ++table.count;
            seen[static_cast<size_t>(p)] = Seen::Open;
            break;
        case Seen::Open:
            // An Open program is always the previous row's, since any change closes it, so its
            // entry is the last one added.
            ++table.entries[static_cast<size_t>(table.count - 1)].stepCount;
            break;
        case Seen::Closed:
            return ProgramGroupCheck::NotContiguous;
        }
    }
    // Only the first nGrpCount entries of nGrpRun count, clamped to 0..MaxPrograms. Every program
    // on the sheet must be among them, each of them must be on the sheet, and an empty group table
    // is a Mismatch.
    const int groups = std::clamp(mode.nGrpCount, 0, ProgramSplitTable::MaxPrograms);
    const auto runBegin = mode.nGrpRun.begin();
    const auto runEnd = runBegin + groups;
    const auto splitBegin = table.entries.begin();
    const auto splitEnd = splitBegin + table.count;
    const bool everyProgramGrouped = std::all_of(splitBegin, splitEnd, [&](const ProgramSplitTable::Entry& e) {
        return std::find(runBegin, runEnd, e.programNumber) != runEnd;
    });
    const bool everyGroupWritten = std::all_of(runBegin, runEnd, [&](int program) {
        return std::any_of(splitBegin, splitEnd,
                           [program](const ProgramSplitTable::Entry& e) { return e.programNumber == program; });
    });
    if (groups == 0 || !everyProgramGrouped || !everyGroupWritten) {
        return ProgramGroupCheck::Mismatch;
    }
    return ProgramGroupCheck::Ok;
}

} // namespace ivra
