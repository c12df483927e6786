#pragma once
// How a program read back shows its step times: the time unit that fits them
// best, and the step-time cells in that unit. The series differ in where the
// larger units begin and whether milliseconds are offered.

#include "instrument/roles/ProgramReadBack.h"

namespace ivra {

struct ReadTimeRule {
    double minutesAbove = 999.9; // a step longer than this (s) asks for min, unless a later one decides
    double hoursAbove = 59994.0; // a step longer than this (s) gives h and decides
    bool milliseconds = true;    // whether a short or finely divided step gives ms and decides
    int msDecimals = 0;          // decimals of a cell in ms
};

// Chooses read.mode.Unit for the step times in read.times (seconds) and
// writes the step-time cells of read.rows in that unit: s "%.3f", min and h
// "%.1f", ms with the rule's decimals. Steps are looked at in order: a step
// above hoursAbove gives h and ends the look; with milliseconds, a step under
// 100 ms or under 10 s whose milliseconds are no multiple of 100 gives ms and
// ends it; a step above minutesAbove gives min and the look goes on.
void ConvertReadTimes(ProgramReadBack& read, const ReadTimeRule& rule);

} // namespace ivra
