#pragma once
// The setting ranges of the Duv4w loads: which model is connected and
// whether slave or booster units run in parallel with it give the current,
// power and resistance ranges of its three ranges (L, M, H). The rules of
// the range dialog, without widgets.

#include <QString>

#include <array>

namespace ivra {

// The range dialog's settings, kept by the direct-control dialog.
struct DuvParallelSettings {
    int model = 0;        // DuvModel
    int parallelOn = 0;   // 1: parallel operation
    int parallelKind = 0; // 0 slave units, 1 booster units (DUV1004W only)
    int slaveCount = 1;   // 1 to 19
    int boosterCount = 1; // 1 to 19
};

namespace duvranges {

enum DuvModel { Duv164W, Duv334W, Duv1004W, Duv164WA, Duv664WA, ModelCount };
// The models as the dialog lists them.
inline constexpr std::array<const char*, ModelCount> kModelNames = {"DUV164W", "DUV334W", "DUV1004W", "DUV164WA",
                                                                    "DUV664WA"};
inline constexpr int kMinUnits = 1;
inline constexpr int kMaxUnits = 19;

// The maxima (and conductance minima) of one model's ranges L, M, H.
struct ModelRanges {
    std::array<double, 3> currentMax;     // A
    std::array<double, 3> powerMax;       // W
    std::array<double, 3> conductanceMax; // S
    std::array<double, 3> conductanceMin; // S
};
// The model's row; the first model for an index out of range.
const ModelRanges& modelRanges(int model);

// How many times one unit's ranges the combination offers: 1 alone; with
// booster units on a DUV1004W 2b + 1; with slave units n + 1.
int factor(const DuvParallelSettings& settings);

// The texts of the nine range boxes: current "0 - %0.2f [A]", power
// "%0.3f - %0.2f [W]", resistance "%0.6f - %0.3f [Ω]" for L, M, H.
struct RangeTexts {
    std::array<QString, 3> current, power, resistance;
};
RangeTexts rangeTexts(const DuvParallelSettings& settings);

// Which parallel controls take input. With parallel operation on a model
// other than the DUV1004W the kind falls back to slave units.
struct Enabling {
    bool slaveRadio = false, boosterRadio = false, slaveCount = false, boosterCount = false;
};
Enabling applyEnabling(DuvParallelSettings& settings);

// A count as the dialog reads its box: the integer the text begins with (a
// text that is none reads as 0).
int countOf(const QString& text);
// The message refusing the counts at OK (slave first), or empty when both
// are 1 to 19; checked whether or not parallel operation is on.
QString checkCounts(int slaveCount, int boosterCount);

} // namespace duvranges
} // namespace ivra
