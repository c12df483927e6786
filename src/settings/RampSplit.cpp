/*
 * Finds and splits long ramps. RampSplitThreshold gives the longest piece for a time unit, and
 * FirstLongRamp finds the first ramp on the sheet longer than that. SplitLongRamps rebuilds the
 * rows to write from the ramp-split source, with each long ramp as equal pieces plus a remainder.
 */
#include "settings/RampSplit.h"

#include "document/StepColumn.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace ivra {
namespace {

namespace col = StepColumn;

// Where a sheet column sits in the ramp-split source's rows.
int keptIndex(int column)
{
    const auto& kept = col::RampSplitKept;
    return static_cast<int>(std::find(kept.begin(), kept.end(), column) - kept.begin());
}

// A remainder shorter than this is rounding, not time.
constexpr double kLeastRemainder = 0.00001;

} // namespace

double RampSplitThreshold(int unit)
{
    switch (unit) {
    case 0:
        return 1000000.0;
    case 2:
        return 16.6; // 996 s: whole pieces of the minute unit
    case 3:
        return 0.2; // 720 s
    default:
        return 1000.0;
    }
}

int FirstLongRamp(const StepTable& table, double threshold)
{
    for (int row = 0; row < table.stepCount(); ++row) {
        if (table.cell(row, col::Transition) == QLatin1String("1") && table.number(row, col::Interval) > threshold) {
            return row;
        }
    }
    return -1;
}

int SplitLongRamps(const RampSplitSource& source, int rampStart, double threshold, StepTable& rows)
{
    const int value = keptIndex(col::Value);
    const int interval = keptIndex(col::Interval);
    const int transition = keptIndex(col::Transition);
    const int start = keptIndex(col::RampStart);
    const StepRowBlock& from = source.rows;

    int produced = 0;
    // Appends step i of the source, with the given texts in place of its
    // value, time and start value where they are not null.
    const auto append = [&](int i, const QString* v, const QString* time, const QString* begin) {
        if (produced < StepTable::RowCount) {
            for (int k = 0; k < StepRowBlock::ColumnCount; ++k) {
                rows.setCell(produced, col::RampSplitKept[static_cast<size_t>(k)], from.text(i, k));
            }
            if (v) {
                rows.setCell(produced, col::Value, *v);
            }
            if (time) {
                rows.setCell(produced, col::Interval, *time);
            }
            if (begin) {
                rows.setCell(produced, col::RampStart, *begin);
            }
        }
        // produced keeps counting past the table's rows without writing them, so the caller learns
        // how many rows the split needed.
        ++produced;
    };

    for (int i = 0; i < source.stepCount; ++i) {
        const double total = num::toDouble(from.text(i, interval));
        if (!(from.text(i, transition) == QLatin1String("1") && total > threshold)) {
            append(i, nullptr, nullptr, nullptr);
            continue;
        }
        // The pieces start from the step's own start value when rampStart is 1, otherwise from the
        // previous step's value, and from 0 for the first step.
        const double first = rampStart == 1 ? num::toDouble(from.text(i, start))
                             : i > 0        ? num::toDouble(from.text(i - 1, value))
                                            : 0.0;
        const double last = num::toDouble(from.text(i, value));
        // For example, with a threshold of 1000 and a ramp of 2500 from 0 to 10, there are two
        // pieces of "1000.000" ending at 4.000 and 8.000, then a rest of 500 starting at 8.000
        // that keeps the step's own value of 10.
        const int pieces = std::max(1, static_cast<int>(total / threshold));
        const QString pieceTime = num::fixed(threshold, 3);
        double previous = first;
        for (int k = 1; k <= pieces; ++k) {
            const double v = first + k * threshold * (last - first) / total;
            const QString end = num::fixed(v, 3);
            const QString begin = num::fixed(previous, 3);
            append(i, &end, &pieceTime, &begin);
            previous = v;
        }
        const double rest = total - pieces * threshold;
        // A remainder below 0.00001 is dropped, so a ramp of exactly two thresholds gives two
        // pieces, the second ending at the step's value.
        if (rest >= kLeastRemainder) {
            const QString time = num::fixed(rest, 4);
            const QString begin = num::fixed(previous, 3);
            append(i, nullptr, &time, &begin);
        }
    }
    // The step count is set only when every row fit; a larger return value tells the caller the
    // rows overflowed.
    if (produced <= StepTable::RowCount) {
        rows.setStepCount(produced);
    }
    return produced;
}

} // namespace ivra
