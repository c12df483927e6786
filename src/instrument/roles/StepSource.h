#pragma once
// The sheet rows a program writer reads: the step count and a cell reader
// (row 0..count-1, column 0..19, see StepColumn), so any table of text cells
// can be written.

#include "document/StepTable.h"

#include <QString>

#include <functional>

namespace ivra {

struct StepSource {
    int count = 0;
    std::function<QString(int row, int column)> cell;
};

// The steps of a document's table.
inline StepSource stepsOf(const StepTable& table)
{
    return {table.stepCount(), [&table](int row, int column) { return table.cell(row, column); }};
}

} // namespace ivra
