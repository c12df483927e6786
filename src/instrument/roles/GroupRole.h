#pragma once
// The group-write role: a sequence split into several programs (one per run
// of steps with the same program number) and the script that runs them in
// turn, as the group table of the mode says.

#include "config/ConfigSettings.h"
#include "document/ProgramSplitTable.h"
#include "instrument/roles/StepSource.h"
#include "instrument/roles/TransferProgress.h"

namespace ivra {

class GroupRole {
public:
    virtual ~GroupRole() = default;

    // Writes the rows of steps as the programs of table (its entries in sheet
    // order, each the next stepCount rows) and the group script. As
    // ProgramRole::WriteProgram: 1 written, 0 failed (shown, link closed).
    virtual int WriteGroup(const StepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                           const ProgramSplitTable& table, TransferProgress* progress) = 0;
};

} // namespace ivra
