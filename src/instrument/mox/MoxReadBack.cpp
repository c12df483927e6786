#include "instrument/mox/MoxReadBack.h"

#include "platform/NumberText.h"

namespace ivra::moxread {

void ConvertReadTimes(ProgramReadBack& read)
{
    QList<double> seconds;
    for (const QString& text : read.times) {
        seconds << num::toDouble(text);
    }
    int& unit = read.mode.Unit;
    unit = 1;
    for (const double t : seconds) {
        if (t > 99999.9) {
            unit = 2;
        }
        if (t > 599994) {
            unit = 3;
            break;
        }
        // Rounded to the tenth of a millisecond the times are stored with,
        // so that 4.3 s is not taken for 4299 ms.
        const double ms = num::roundThrough(t * 1000.0, "%.1f");
        if (ms < 100 || (ms < 10000 && static_cast<long long>(ms) % 100 != 0)) {
            unit = 0;
            break;
        }
    }
    for (int i = 0; i < seconds.size() && i < read.rows.size(); ++i) {
        const double t = seconds[i];
        QString& cell = read.rows[i][col::Interval];
        switch (unit) {
        case 0:
            cell = num::fixed(t * 1000.0, 1);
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

} // namespace ivra::moxread
