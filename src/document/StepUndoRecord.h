#pragma once
// The rows that the last insert pushed past the step limit, with the step
// count before the insert, so that undo can put them back.

#include "document/StepRowBlock.h"

namespace ivra {

struct StepUndoRecord {
    int savedStepCount = 0;
    int savedRowCount = 0;
    StepRowBlock rows;
};

} // namespace ivra
