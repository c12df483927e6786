#pragma once
// Long ramp steps and the pieces they are written as. A ramp longer than the
// instrument takes in one step is replaced by pieces of the threshold's
// length that follow the same straight line, and a last piece for what is
// left. The pieces are built into a table of their own from the copy of the
// sheet's rows; the sheet itself is never rewritten.

#include "document/RampSplitSource.h"
#include "document/StepTable.h"

namespace ivra {

// The longest ramp written as one step, in the sequence's time unit (0 ms,
// 1 s, 2 min, 3 h; any other unit as seconds).
double RampSplitThreshold(int unit);

// The first step (0-based) that is a ramp ("1" in the transition column)
// whose time is greater than the threshold; -1 when none is.
int FirstLongRamp(const StepTable& table, double threshold);

// Builds into rows the steps as written: every long ramp of source replaced by
// its pieces, every other step copied. rampStart 1: a ramp starts at its own
// start-value column, else at the previous step's value (0 for the first
// step). rows should start as a copy of the sheet: the columns the split does
// not use (0, 9, 11) keep their texts. Returns the number of rows the split
// produced; rows past the table's 1024 are counted but not stored, and the
// table's step count is set only when all of them fit.
int SplitLongRamps(const RampSplitSource& source, int rampStart, double threshold, StepTable& rows);

} // namespace ivra
