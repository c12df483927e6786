#pragma once
// The settings of the direct-control monitor file that the folder dialog
// edits (its folder, the unit of its time column, the order of its columns)
// and the check OK makes before it accepts them.

#include <QString>

#include <array>

namespace ivra {

struct DirectFolderChoice {
    QString folder;
    int timeUnit = 0;                       // 0 seconds, 1 h:m:s
    std::array<int, 4> columns{0, 1, 2, 3}; // 0 time, 1 voltage, 2 current, 3 power

    // The text number of the first refusal, or 0: two columns of the same
    // kind (377 to 382, pairs 1-2, 1-3, 4-1, 2-3, 4-2, 4-3), then a folder
    // that does not exist (222).
    int refusal() const;
};

} // namespace ivra
