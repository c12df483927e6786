/*
 * Turns each table row into one diagram step. A step holds a level from column 1, a ramp
 * direction, an AC sketch code, amplitude and frequency trends and a start jump. The variant and
 * the ViewSettings flags choose which columns feed each part. The user-waveform source is
 * installed before the clear; topOffset is applied after it.
 */
#include "views/DiagramFeed.h"

#include "document/StepTable.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <iterator>

namespace ivra::views {

namespace {
// Three-way comparison giving -1, 0 or 1; exact equality gives 0.
int compare(double a, double b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}
} // namespace

void feedDiagram(CDiagramCtl& diagram, const StepTable& table, const ViewSettings& s, DiagramVariant variant,
                 int topOffset)
{
    // The host's settings name the user-waveform folder and the slot titles.
    const bool titled = std::any_of(std::begin(s.userWaveTitles), std::end(s.userWaveTitles),
                                    [](const QString& t) { return !t.isEmpty(); });
    // The source is installed only when a folder is named and at least one title is non-empty;
    // otherwise the diagram keeps its previous source.
    if (!s.userWaveFolder.isEmpty() && titled) {
        QStringList titles;
        for (const QString& t : s.userWaveTitles)
            titles << t;
        diagram.setUserWaveSource(
            s.userWaveFolder, [titles](int slot) { return slot >= 1 && slot <= 16 ? titles.at(slot - 1) : QString(); });
    }
    diagram.Clear();
    if (topOffset >= 0)
        diagram.m_nTopOffset = topOffset;
    const int n = table.stepCount();
    for (int r = 0; r < n; ++r) {
        const double v = table.number(r, 1);
        const int k = table.integer(r, 3);
        // Graph treats only k == 1 as a ramp; the sheet variants treat any non-zero k as one.
        const bool ramp = variant == DiagramVariant::Graph ? k == 1 : k != 0;
        const double previous = r > 0 ? table.number(r - 1, 1) : 0.0;
        double start = previous;
        // The start is column 8 for SheetRebuild or when bRamp is on; otherwise it is the previous
        // row's level, 0 for the first row.
        if (variant == DiagramVariant::SheetRebuild || s.bRamp)
            start = table.number(r, 8);

        const int rampDir = ramp ? compare(v, start) : 0;

        int waveCode = 0;
        const bool acStep = table.cell(r, 13) == QLatin1String("1");
        if (acStep && (variant != DiagramVariant::Graph || s.bAc)) {
            const int w = table.integer(r, 10);
            // Column 10 values 0..18 map to codes 1..19, for example 4 gives 5.
            waveCode = w >= 0 && w <= 18 ? w + 1 : 0; // a number outside the table draws no sketch
        }
        const int ampTrend = s.bAmp ? compare(table.number(r, 15), table.number(r, 14)) : 0;
        // Negated: column 19 above column 4 gives -1.
        const int freqTrend = s.bFreq ? -compare(table.number(r, 19), table.number(r, 4)) : 0;
        int jump = 0;
        // The jump compares column 8 with the previous level: 7 after 5 gives 1.
        if (variant != DiagramVariant::SheetRebuild && ramp && s.bRamp)
            jump = compare(table.number(r, 8), previous);
        diagram.AddStep(v, rampDir, waveCode, ampTrend, freqTrend, jump);
    }
}

} // namespace ivra::views
