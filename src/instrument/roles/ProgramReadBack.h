#pragma once
// A program read back from the instrument, held apart from the document and
// the settings until the whole read succeeded: the caller commits it then.

#include "config/ConfigSettings.h"
#include "document/StepTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace ivra {

// Settings beyond the sequence mode that a series' program carries and its
// reader sets (the Duv4w's ranges, end value, input at the end and fast
// interval, the Zok's power limit, the per-step limits of a legacy supply's
// sequence); each is committed only when read.
struct SeriesReadBack {
    std::optional<int> CurrRange;  // 1 low, 2 middle, 3 high
    std::optional<int> nVoltRange; // 1 low, 2 high
    std::optional<double> OffCurr; // the value kept after the program's end
    std::optional<int> OutOff;     // 1: input or output off at the end
    std::optional<double> SeqTime; // the fast program's interval in ms
    std::optional<double> LimitPower;
    std::optional<int> bCv; // 1: each step carries a voltage limit
    std::optional<int> bCc; // 1: each step carries a current limit
};

struct ProgramReadBack {
    MoxModeSettings mode;    // the sequence mode as read (mode, unit, loop, option flags)
    int seqMode = 0;         // the speed as read; 0 for a series with one speed
    int stepCount = 0;       // 0: the program holds no step (the document keeps its count)
    QList<QStringList> rows; // stepCount rows of StepColumn::Count cells
    QStringList times;       // each step's time in seconds, as the driver keeps it
    // The sheet columns the driver filled (a series' constant table); the
    // other cells keep their texts.
    std::span<const int> columns;
    SeriesReadBack series;

    // Copies the settings the read changed into the frame's settings.
    void commitSettings(ConfigSettings& config) const;
    // Writes the read columns of the read rows and the step count (kept
    // when the program held no step); other cells keep their texts.
    void commitCells(StepTable& table) const;
};

} // namespace ivra
