#pragma once
// Step rows of the AC sources for the Narla family's driver tests.

#include "document/StepColumn.h"
#include "instrument/roles/StepSource.h"
#include "support/StepRows.h"

namespace ivra::test {

namespace col = StepColumn;

// An AC step as the sheet writes it: value, time, frequency, waveform name,
// voltage and frequency transitions; trigger 0, output 1.
inline Row acStep(const char* value, const char* time, const char* frequency, const char* wave = "正弦波",
                  const char* ramp = "0", const char* sweep = "0")
{
    return {{col::Value, value}, {col::Interval, time}, {col::Transition, ramp}, {col::Frequency, frequency},
            {col::Sweep, sweep}, {col::Trigger, "0"},   {col::Output, "1"},      {col::Wave, wave}};
}

} // namespace ivra::test
