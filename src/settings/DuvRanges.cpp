/*
 * Turns a Duv model and its parallel-operation settings into range figures and dialog rules. A
 * fixed table holds one row of L, M and H maxima per model. factor multiplies a row for parallel
 * units, and rangeTexts formats the multiplied values. applyEnabling both reports which controls
 * take input and normalises the kind. checkCounts validates the unit counts.
 */
#include "settings/DuvRanges.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra::duvranges {
namespace {

// One row a model, in the order of DuvModel.
const std::array<ModelRanges, ModelCount> kRanges = {{
    {{0.33, 3.3, 33.0}, {1.65, 16.5, 165.0}, {0.22, 2.2, 22.0}, {0.000004, 0.00004, 0.0004}},
    {{0.66, 6.6, 66.0}, {3.3, 33.0, 330.0}, {0.44, 4.4, 44.0}, {0.000008, 0.00008, 0.0008}},
    {{2.0, 20.0, 200.0}, {10.0, 100.0, 1000.0}, {1.33332, 13.3332, 133.332}, {0.000024, 0.00024, 0.0024}},
    {{0.33, 3.3, 33.0}, {1.65, 16.5, 165.0}, {0.22, 2.2, 22.0}, {0.000004, 0.00004, 0.0004}},
    {{1.32, 13.2, 132.0}, {6.6, 66.0, 660.0}, {0.88, 8.8, 88.0}, {0.000016, 0.00016, 0.0016}},
}};

} // namespace

const ModelRanges& modelRanges(int model)
{
    // An out-of-range index falls back to row 0, so model 7 or -1 gets the DUV164W row instead of
    // reading past the table.
    return kRanges[model >= 0 && model < ModelCount ? size_t(model) : 0];
}

int factor(const DuvParallelSettings& s)
{
    if (s.parallelOn == 0) {
        return 1;
    }
    // Example: 3 booster units give 2·3+1 = 7; otherwise 4 slave units give 4+1 = 5.
    if (s.model == Duv1004W && s.parallelKind == 1) {
        return 2 * s.boosterCount + 1;
    }
    return s.slaveCount + 1;
}

RangeTexts rangeTexts(const DuvParallelSettings& s)
{
    const ModelRanges& m = modelRanges(s.model);
    const double f = factor(s);
    RangeTexts t;
    for (size_t r = 0; r < 3; ++r) {
        t.current[r] = num::format("0 - %0.2f [A]", {f * m.currentMax[r]});
        // The power lower bound is a tenth of the maximum: DUV164W range M alone gives 1.650 -
        // 16.50 [W].
        t.power[r] = num::format("%0.3f - %0.2f [W]", {f * m.powerMax[r] / 10.0, f * m.powerMax[r]});
        // Resistance is the inverse of conductance, so the largest conductance gives the low end.
        // DUV164W range L with factor 2 gives 1/(2·0.22) to 1/(2·0.000004).
        t.resistance[r] =
            num::format("%0.6f - %0.3f [Ω]", {1.0 / (f * m.conductanceMax[r]), 1.0 / (f * m.conductanceMin[r])});
    }
    return t;
}

Enabling applyEnabling(DuvParallelSettings& s)
{
    Enabling e;
    // With parallel operation off, every control is disabled and the settings are left unchanged.
    if (s.parallelOn == 0) {
        return e;
    }
    if (s.model != Duv1004W) {
        // Forcing the slave kind here means factor later uses slaveCount for these models.
        s.parallelKind = 0;
    }
    e.slaveRadio = true;
    e.boosterRadio = s.model == Duv1004W;
    e.slaveCount = s.parallelKind == 0;
    e.boosterCount = s.model == Duv1004W && s.parallelKind == 1;
    return e;
}

int countOf(const QString& text)
{
    return num::toInt(text);
}

QString checkCounts(int slaveCount, int boosterCount)
{
    // The slave count is checked first, so when both are out of range only the slave message is
    // returned.
    if (slaveCount < kMinUnits || slaveCount > kMaxUnits) {
        return str(StringTable::dialogKey(199, 9001));
    }
    if (boosterCount < kMinUnits || boosterCount > kMaxUnits) {
        return str(StringTable::dialogKey(199, 9002));
    }
    return {};
}

} // namespace ivra::duvranges
