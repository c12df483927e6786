#pragma once
// Makes the 1024 points of a waveform record the way the editor's generate
// command does: the parameters of the record's kind are checked (the ranges of
// the editor's controls, then the duty limits and the trapezoid's sum), then
// the kind's shape is computed. Kinds 4 and 6 give their samples; kind 7 (and
// any kind outside 0..7) gives no points and no complaint.

#include "waveforms/ArbWaveRecord.h"

#include <QString>

namespace ivra {

class WaveGenerator {
public:
    struct Result {
        bool ok = false;        // false: refused, message says why
        bool hasPoints = false; // false for a kind that makes no points
        wave::WavePoints points{};
        QString message;
    };

    // Whose rules: the editor's, or the first-generation editor's (duties
    // rounded to one decimal, point counts rounded with "%.0f", the square's
    // high points counted of 1023 and limited to 0.1..99.9, the peak clip's
    // negative half scaled like its positive one; kinds 0 to 4 only).
    enum class Rules { Editor, FirstGeneration };

    // Generates from the record. As the generation does, it sets d3 to
    // 100 - d1 - d2 (through "%.2f", "%.1f" under the first generation's
    // rules) for a trapezoid and rounds the crest factor of a peak clip to
    // two decimals; the first generation's rules also round the duties they
    // use to one decimal.
    static Result generate(ArbWaveRecord& record, Rules rules = Rules::Editor);

    // The message the editor's range check gives for value outside min..max,
    // or an empty text when it lies within (not-a-number never does).
    static QString rangeProblem(double value, double minimum, double maximum);

    // The ranges of the editor's parameter controls.
    static constexpr double DutyMin = 0.0;
    static constexpr double DutyMax = 100.0;
    static constexpr double CrestMin = 1.1;
    static constexpr double CrestMax = 1.41;
    // What the generate command accepts of the square's duty.
    static constexpr double SquareDutyMin = 0.01;
    static constexpr double SquareDutyMax = 99.99;
};

} // namespace ivra
