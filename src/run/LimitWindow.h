#pragma once
// How long after the start of a run the PC-side limits apply: one pass of the
// program as written (a group script: each entry's program as often as the
// entry repeats it) times the repeat count; 60000000 s when nothing was
// written; the whole run for a program that repeats without end.

#include "settings/PreparedRun.h"

namespace ivra {

// One pass in seconds.
double runPassSeconds(const PreparedRun& prepared);
// The window in seconds; negative: the whole run.
double runLimitWindowSeconds(const PreparedRun& prepared);

} // namespace ivra
