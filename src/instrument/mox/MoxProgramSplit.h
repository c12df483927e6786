#pragma once
// One program of a sequence split into groups, in sheet order: the program
// number and how many sheet rows go into it.

namespace ivra {

struct MoxProgramSplit {
    int program = 1;  // 1..16
    int stepCount = 0;
};

}  // namespace ivra
