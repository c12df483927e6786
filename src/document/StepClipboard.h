#pragma once
// Rows copied or cut from the sheet, in the kept columns.

#include "document/StepRowBlock.h"

namespace ivra {

struct StepClipboard {
    int rowCount = 0;
    StepRowBlock rows;
};

} // namespace ivra
