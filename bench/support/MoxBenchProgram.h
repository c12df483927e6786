#pragma once
// The Mox program the transfer benchmarks write and read back, and the number
// of lines the writer's and the reader's algorithms send for it.

#include "config/ConfigSettings.h"
#include "document/StepTable.h"

namespace ivra::bench {

// 1024 steps, every one AC with swept amplitude and frequency; every third a
// ramp, every nineteenth a square wave.
StepTable acProgram1024();
// Mode settings with every optional step column in use.
MoxModeSettings everyColumn();
// The lines a program write (no erase of all programs) and the read-back of
// the same program send for the table; "*IDN?" counted only while the
// identity check is still pending.
int expectedLines(const StepTable& table, bool identityPending);

} // namespace ivra::bench
