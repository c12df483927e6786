#pragma once
// Column numbers of the step table. The meanings are those of the Mox series;
// the other machine kinds reuse a subset (see CSeqFile for their file fields).

#include <array>

namespace ivra::StepColumn {

inline constexpr int CumulativeTime = 0; // running sum of the step times, recomputed
inline constexpr int Value = 1;          // output value ("%.3f")
inline constexpr int Interval = 2;       // step time in the time unit
inline constexpr int Transition = 3;     // "1" ramp, "0" step
inline constexpr int Frequency = 4;      // frequency, start of a sweep
inline constexpr int Sweep = 5;          // "1" logarithmic sweep
inline constexpr int Trigger = 6;        // "1" trigger output on
inline constexpr int Output = 7;         // "1" output on
inline constexpr int RampStart = 8;      // ramp start value
inline constexpr int Unused9 = 9;
inline constexpr int Wave = 10;      // AC waveform number 0..18 (Narla: the waveform's name)
inline constexpr int WaveIndex = 11; // step-waveform index of the other kinds
inline constexpr int Pause = 12;     // "1" the program pauses at this step
inline constexpr int AcOn = 13;      // "1" the step carries the AC settings
inline constexpr int AmplitudeStart = 14;
inline constexpr int AmplitudeEnd = 15;
inline constexpr int Phase = 16;
inline constexpr int Duty = 17;
inline constexpr int Program = 18; // program number of the step (group split)
inline constexpr int FrequencyEnd = 19;

inline constexpr int Count = 20;

// The 17 columns the copy and undo buffers keep, in their order: every column
// but the cumulative time (recomputed) and the two unused ones.
inline constexpr std::array<int, 17> Kept = {1, 8, 2, 3, 4, 5, 6, 7, 10, 12, 13, 14, 15, 16, 17, 18, 19};

// The columns the ramp-split source keeps, in their order.
inline constexpr std::array<int, 17> RampSplitKept = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16, 17, 18, 19};

// The columns that clearing or moving a row empties (everything but 9 and 11).
inline constexpr std::array<int, 18> Cleared = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16, 17, 18, 19};

} // namespace ivra::StepColumn
