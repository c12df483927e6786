#pragma once
// The step table of a sequence or waveform graph: its own copy of up to eight
// sequences (slots 0 to 7) as the texts the sheet shows, so that a graph can
// show a sequence independently of the open document. Numbers are parsed when
// the chart is built (atof, atoi).

#include <QString>

#include <array>
#include <deque>

namespace ivra {

struct GraphStepRow {
    QString endTime; // cumulative end time, written when the chart is built
    QString value;
    QString stepTime;
    QString transition; // "1" ramp, "0" step
    QString waveNumber; // the step's AC waveform number
    QString startValue; // the ramp start value
    QString column6;    // trigger flag, or the end-condition code of the third speed
};

class GraphStepTable {
public:
    static constexpr int kSlots = 8;
    static constexpr int kMaxSteps = 2048;

    // Step count of each slot (0 after construction).
    std::array<int, kSlots> stepCount{};

    // Row of a slot; a slot or step outside the table is clamped into it.
    GraphStepRow& row(int slot, int step);
    const GraphStepRow& row(int slot, int step) const;
    // The AC-on flag of a step ("1" or "0"), shared by all slots.
    QString& acFlag(int step);
    const QString& acFlag(int step) const;

    // The number of steps of a slot that the table can hold.
    int count(int slot) const;

private:
    static int clampSlot(int slot);
    static int clampStep(int step);
    mutable std::array<std::deque<GraphStepRow>, kSlots> m_rows;
    mutable std::deque<QString> m_acFlags;
};

} // namespace ivra
