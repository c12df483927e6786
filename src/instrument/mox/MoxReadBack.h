#pragma once
// How a Mox program read back becomes sheet cells: the columns the reader
// fills and the unit that shows its step times best.

#include "document/StepColumn.h"
#include "instrument/roles/ProgramReadBack.h"

#include <array>

namespace ivra::moxread {

namespace col = StepColumn;

// The sheet columns the reader fills; the others keep their texts.
inline constexpr std::array<int, 16> kColumns = {col::Value,        col::Interval, col::Transition, col::Frequency,
                                                 col::Sweep,        col::Trigger,  col::Output,     col::RampStart,
                                                 col::Wave,         col::Pause,    col::AcOn,       col::AmplitudeStart,
                                                 col::AmplitudeEnd, col::Phase,    col::Duty,       col::FrequencyEnd};

// Chooses the time unit that shows the read step times (read.times, in
// seconds) best and writes the step-time cells in that unit.
void ConvertReadTimes(ProgramReadBack& read);

} // namespace ivra::moxread
