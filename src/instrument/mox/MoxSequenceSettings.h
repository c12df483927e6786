#pragma once
// What the Mox program writer, reader and run start take from the main
// frame's sequence-mode and transfer settings. The caller fills it from the
// settings ("SeqMode2", "Mode", "Unit", "Repeat", "bInf", the response
// indexes, the option flags, the group entries, "WriteProgNo", "AllDel") and
// copies back what a read-back changed.

#include <QList>

namespace ivra {

struct MoxGroupEntry {
    int program = 1;  // 1..16
    int repeat = 1;
};

// One program of a sequence split into groups, in sheet order.
struct MoxProgramSplit {
    int program = 1;    // 1..16
    int stepCount = 0;  // sheet rows that go into it
};

struct MoxSequenceSettings {
    int polarity = 0;  // "SeqMode2": 0 bipolar, otherwise unipolar
    int mode = 0;      // "Mode": 0 CV, otherwise CC
    int unit = 1;      // "Unit": 0 ms, 1 s, 2 min, 3 h
    int repeat = 1;    // "Repeat": 1..10000
    int infinite = 0;  // "bInf"
    int voltResponse = 0;  // "m_nVoltResponce"
    int currResponse = 0;  // "m_nCurrResponce"
    // Option flags: 1 = the step column is written, otherwise a fixed value.
    int ramp = 1, out = 1, trig = 1, pause = 1, ac = 1, amp = 1, freq = 1, phase = 1, duty = 1;
    QList<MoxGroupEntry> groups;  // "nGrpRun%d", "nGrpRepeat%d"
    int writeProgram = 1;         // "WriteProgNo"
    int deleteAll = 0;            // "AllDel"

    bool isCv() const { return mode == 0; }
};

}  // namespace ivra
