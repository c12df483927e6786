#pragma once
// The group check of a sequence written as several programs: the program
// numbers of the steps (column 18) in runs, each program one run of
// consecutive steps, and the same programs as the group table of the mode.

#include "config/ConfigSettings.h"
#include "document/ProgramSplitTable.h"
#include "document/StepTable.h"

namespace ivra {

enum class ProgramGroupCheck {
    Ok,
    NotContiguous, // a program's steps are not one run (text 390)
    Mismatch,      // the sheet's programs and the group table differ, or a step names no program 1-16 (text 391)
};

// Fills table with the programs of the steps in order of their first step and
// the number of steps of each. On a refusal the table holds what was found
// up to the refused step.
ProgramGroupCheck BuildProgramSplit(const StepTable& steps, const MoxModeSettings& mode, ProgramSplitTable& table);

} // namespace ivra
