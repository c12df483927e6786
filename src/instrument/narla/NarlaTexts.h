#pragma once
// The messages of the Narla and Narl drivers (the exchange's are in
// ExchangeTexts).

#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QString>

namespace ivra::narlatext {

inline constexpr int kNarlaSeries = 113;
inline constexpr int kNarlSeries = 114;
inline constexpr int kFirstStepFrequencySweep = 246;
inline constexpr int kFirstStepVoltageSweep = 247;
inline constexpr int kAcOnly = 257;
inline constexpr int kSine = 400;

// The name of a step column in the bad-cell message; column 1 holds the DC
// value in DC mode.
inline QString columnName(int column, bool dcValue)
{
    namespace col = StepColumn;
    switch (column) {
    case col::Value:
        return str(dcValue ? 120 : 119);
    case col::RampStart:
        return str(120);
    case col::Interval:
        return str(195);
    case col::Transition:
        return str(184);
    case col::Frequency:
        return str(187);
    case col::Sweep:
        return str(187) + str(184);
    case col::Trigger:
        return str(186);
    case col::Output:
        return str(185);
    default:
        return str(264);
    }
}
inline QString bankFailed(int bank)
{
    return num::format(str(660).toUtf8().constData(), {bank});
}
inline QString specialModeKept()
{
    return str(661);
}
// An empty measurement reply of the continuous run.
inline QString currentError()
{
    return str(662);
}
inline QString voltageError()
{
    return str(663);
}
inline QString powerError()
{
    return str(664);
}
inline QString runningError()
{
    return str(665);
}

} // namespace ivra::narlatext
