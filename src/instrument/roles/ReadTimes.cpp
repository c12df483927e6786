/*
 * Picks the time unit for read-back step times in one pass over the steps, then rewrites each
 * step's Interval cell in that unit from the seconds the driver stored.
 */
#include "instrument/roles/ReadTimes.h"

#include "document/StepColumn.h"
#include "platform/NumberText.h"

namespace ivra {

void ConvertReadTimes(ProgramReadBack& read, const ReadTimeRule& rule)
{
    QList<double> seconds;
    for (const QString& text : read.times) {
        seconds << num::toDouble(text);
    }
    int& unit = read.mode.Unit;
    // Seconds is the unit when no rule fires, including when there are no times at all.
    unit = 1;
    for (const double t : seconds) {
        if (t > rule.minutesAbove) {
            unit = 2;
        }
        if (t > rule.hoursAbove) {
            unit = 3;
            break;
        }
        // A later step can still override an earlier choice of minutes: with times 1200 s then
        // 0.05 s, the first step gives min (unit 2), and the second becomes 50 ms, which gives ms
        // and ends the look.
        if (!rule.milliseconds) {
            continue;
        }
        // Rounded to the tenth of a millisecond the times are stored with,
        // so that 4.3 s is not taken for 4299 ms.
        const double ms = num::roundThrough(t * 1000.0, "%.1f");
        if (ms < 100 || (ms < 10000 && static_cast<long long>(ms) % 100 != 0)) {
            unit = 0;
            break;
        }
    }
    // Only steps that have both a time and a row get a cell. Example: 1200 s with unit 2 becomes
    // "20.0", and 0.05 s with unit 0 and msDecimals 0 becomes "50".
    for (int i = 0; i < seconds.size() && i < read.rows.size(); ++i) {
        const double t = seconds[i];
        QString& cell = read.rows[i][StepColumn::Interval];
        switch (unit) {
        case 0:
            cell = num::fixed(t * 1000.0, rule.msDecimals);
            break;
        case 1:
            cell = num::fixed(t, 3);
            break;
        case 2:
            cell = num::fixed(t / 60.0, 1);
            break;
        default:
            cell = num::fixed(t / 3600.0, 1);
            break;
        }
    }
}

} // namespace ivra
