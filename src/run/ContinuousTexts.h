#pragma once
// The text numbers of the continuous sequences: the program's shared messages
// they show, and their own; those of the waveform banks come with the banks.

#include "waveforms/WaveBankTexts.h"

namespace ivra::seqstext {

// Shared messages.
inline constexpr int kCreateFailed = 304; // the file cannot be created
inline constexpr int kSine = 400;         // the sine's name

// The list and its sequences.
inline constexpr int kBadListLine = 3104;     // line %s holds no valid data
inline constexpr int kBadListPath = 3105;     // the second field of line %s is not valid
inline constexpr int kUnlistableName = 3106;  // a path a list line cannot hold
inline constexpr int kNoSequenceFiles = 3107; // the list names no sequence
inline constexpr int kEmptySequence = 3108;   // sequence [%s] holds no steps
inline constexpr int kTooManyWaves = 3109;    // more than 14 waveforms besides the sine
inline constexpr int kNoSequenceData = 3110;  // a sequence without steps
inline constexpr int kTwoSteps = 3111;        // a sequence of one step

// The run and its result file.
inline constexpr int kNoResultFile = 3112;      // the result file cannot be made
inline constexpr int kResultHeader = 3113;      // the result file's first word
inline constexpr int kStartError = 3114;        // result line of a failed start
inline constexpr int kThreadErrorWord = 3115;   // result line of a save that could not start
inline constexpr int kStoppedLine = 3116;       // result line: stopped between sequences
inline constexpr int kReadErrorLine = 3117;     // result line: a sequence file that cannot be read
inline constexpr int kNoDataLine = 3118;        // result line: a sequence without steps
inline constexpr int kOneStepLine = 3119;       // result line: a sequence of one step
inline constexpr int kWriteErrorLine = 3120;    // result line: the write failed
inline constexpr int kMonitorCreateLine = 3121; // result line: the monitor file cannot be made
inline constexpr int kMonitorWriteLine = 3122;  // result line: a monitor record cannot be stored
inline constexpr int kSaveFailed = 3123;        // a monitor or result file could not be saved
inline constexpr int kSaveThreadError = 3124;   // the save of a monitor file could not start
inline constexpr int kTransferring = 3125;      // status while a sequence is written
inline constexpr int kWaiting = 3126;           // status between two sequences
inline constexpr int kSeconds = 3127;           // "%d" seconds of the wait
inline constexpr int kDays = 3128;              // "(%d" days")"
inline constexpr int kNoResultFolder = 3129;    // the result folder is missing
inline constexpr int kNoMonitorFolder = 3130;   // the monitor folder is missing
inline constexpr int kChooseRunNumber = 3131;   // start at the selection without one
inline constexpr int kThreadError = 3132;       // the worker could not start

// The editor.
inline constexpr int kSaveChanges = 3133;    // save the changes?
inline constexpr int kChooseToDelete = 3134; // delete without a selection

// Shared by the editor and the runner.
inline constexpr int kShowFullPaths = 3136;  // menu item: full paths
inline constexpr int kShowFileNames = 3137;  // menu item: file names
inline constexpr int kRunNumber = 3138;      // column: run number
inline constexpr int kFileName = 3139;       // column: file name
inline constexpr int kListFile = 3140;       // the list file's group
inline constexpr int kSequenceFilter = 3141; // file filter: sequence files
inline constexpr int kListFilter = 3142;     // file filter: list files

// The waveform banks' transfer.
inline constexpr int kBadWaveName = 3135;   // a waveform name that cannot name a file
inline constexpr int kNotWritten = 409;     // going on before the banks were written
inline constexpr int kAbandonWritten = 414; // abandoning after the banks were written

} // namespace ivra::seqstext
