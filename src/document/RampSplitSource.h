#pragma once
// The sequence as it stood before the Mox transfer split its long ramps: the
// transfer dialog saves the steps here before it rewrites the table and puts
// them back afterwards.

#include "document/StepRowBlock.h"
#include "document/StepTable.h"

namespace ivra {

struct RampSplitSource {
    int stepCount = 0;
    StepRowBlock rows; // step-table columns 1-8, 10, 12-19 in that order

    void saveFrom(const StepTable& table)
    {
        stepCount = table.stepCount();
        for (int row = 0; row < stepCount; ++row) {
            rows.take(row, table, row, StepColumn::RampSplitKept);
        }
    }
    void restoreTo(StepTable& table) const
    {
        table.clearRows(stepCount);
        for (int row = 0; row < stepCount; ++row) {
            rows.put(row, table, row, StepColumn::RampSplitKept);
        }
        table.setStepCount(stepCount);
    }
};

} // namespace ivra
