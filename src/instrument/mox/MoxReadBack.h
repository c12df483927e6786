#pragma once
// A program read back from the instrument, held apart from the document and
// the settings until the whole read succeeded: the caller commits it then.

#include "config/ConfigSettings.h"
#include "document/StepTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace ivra {

struct MoxReadBack {
    // The sheet columns the reader fills; the others keep their texts.
    static constexpr std::array<int, 16> kColumns = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16, 17, 19};

    MoxModeSettings mode;    // polarity, mode, loop, unit and the option flags as read
    int stepCount = 0;       // 0: the program holds no step (the document keeps its count)
    QList<QStringList> rows; // stepCount rows of 20 cells
    QStringList times;       // each step's time in seconds, "%.4f"

    // The unit that shows the step times best, and column 2 in that unit.
    void ConvertReadTimes();
    // Copies the settings the read changed into the frame's settings.
    void commitSettings(ConfigSettings& config) const;
    // Writes the read columns of the read rows and the step count (kept
    // when the program held no step); other cells keep their texts.
    void commitCells(StepTable& table) const;
};

} // namespace ivra
