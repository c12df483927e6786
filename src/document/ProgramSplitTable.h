#pragma once
// How the Mox transfer splits the sequence into programs for a group write:
// filled by the transfer dialog, read by the group writer.

#include <array>

namespace ivra {

struct ProgramSplitTable {
    static constexpr int MaxPrograms = 16;

    struct Entry {
        int programNumber = 0;
        int stepCount = 0;
    };

    int count = 0; // 0..16
    std::array<Entry, MaxPrograms> entries{};

    void clear() { *this = ProgramSplitTable{}; }
};

} // namespace ivra
