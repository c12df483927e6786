/*
 * Builds the graph view's captions, tips and cell formats from a ViewSettings, choosing by mode,
 * time unit, sequence mode and machine kind. The unit and caption functions read only the
 * settings. The tip functions build on one another: lineTip and newStepTip join valueTip and
 * timeTip with spaces, and the time tips cut minutes and hours to a tenth before printing. The
 * drag and drawn-step helpers give the bounds and formats a time or value must meet before it is
 * written into a cell, and dragTimeText returns an empty text to reject a time. None of these
 * functions keeps state between calls.
 */
#include "views/GraphTexts.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "views/SheetColumns.h"

#include <cmath>

namespace ivra::views::graph {

// Modes 0..3 pick the unit. Mode 1 of a Narla and mode 2 of a Sov or Narla reuse the mode 0 unit.
// Any other mode gives an empty text.
QString valueUnit(const ViewSettings& s)
{
    switch (s.mode) {
    case 0:
        return str(191); // "[V]"
    case 1:
        return s.machineKind == KindNarla ? str(191) : str(192); // "[A]"
    case 2:
        return s.machineKind == KindSov || s.machineKind == KindNarla ? str(191) : str(193); // "[W]"
    case 3:
        return str(194); // "[Ω]"
    default:
        return QString();
    }
}

// In sequence mode 1 the time is always labelled in unit 0, whatever s.unit holds.
QString timeUnit(const ViewSettings& s)
{
    return sheet::timeUnitText(s.seqMode == 1 ? 0 : s.unit);
}

// In sequence mode 1, only a Duv4w prints three decimals. Otherwise unit 1 gets four decimals and
// every other unit gets one.
const char* timeAxisFormat(const ViewSettings& s)
{
    if (s.seqMode == 1)
        return s.machineKind == KindDuv4w ? "%.3f" : "%.1f";
    return s.unit == 1 ? "%.4f" : "%.1f";
}

// Two decimals only for a Zok in mode 0 or 1; three for every other case.
const char* valueMaxFormat(const ViewSettings& s)
{
    if ((s.mode == 0 || s.mode == 1) && s.machineKind == KindZok)
        return "%.2f";
    return "%.3f";
}

// The tests run in order, so a Duv4w outside mode 2 keeps three decimals even for a large minimum.
// For the rest, a minimum of magnitude 100 or more drops to one decimal: -150 gives "%.1f", while
// 99.5 gives "%.2f".
const char* valueMinFormat(const ViewSettings& s, double valueMin)
{
    if (s.machineKind == KindDuv4w && s.mode != 2)
        return "%.3f";
    if (s.machineKind == KindZok && s.mode <= 1)
        return "%.2f";
    return valueMin <= -100 || valueMin >= 100 ? "%.1f" : "%.2f";
}

QString extraCaption(const ViewSettings& s)
{
    // Both parts are built up front, and each is empty unless its flag is set.
    const QString volt = s.bInitVolt ? num::sprintf("%s:%.3f[V]", str(743), s.initVolt) : QString(); // "初期電圧"
    const QString curr = s.bInitCurr ? num::sprintf("%s:%.3f[A]", str(744), s.initCurr) : QString(); // "初期電流"
    switch (s.machineKind) {
    case KindSov:
        // A Sov in mode 0 shows the voltage first and appends the current after a space only when
        // its flag is set. Mode 1 swaps the order.
        if (s.mode == 0) {
            return volt + (s.bInitCurr ? QLatin1String(" ") + curr : QString());
        }
        return s.mode == 1 ? curr + (s.bInitVolt ? QLatin1String(" ") + volt : QString()) : QString();
    case KindTiv:
        // A Tiv shows only the initial value of its own mode, and nothing in other modes.
        return s.mode == 0 ? volt : s.mode == 1 ? curr : QString();
    case KindDuv3w:
    case KindKev:
    case KindLom:
    case KindZok:
        // These kinds show the limit of the other quantity: the current limit in mode 0 and the
        // voltage limit in mode 1.
        if (s.mode == 0) {
            return num::sprintf("%s:%.3f[A]", str(140), s.limitCurr); // "制限電流値"
        }
        return s.mode == 1 ? num::sprintf("%s:%.3f[V]", str(141), s.limitVolt) : QString(); // "制限電圧値"
    default:
        return QString();
    }
}

// The first two branches bypass the kind's value format and use fixed decimals. The rest format v
// once with valueFormatOf and prefix the mode's word.
QString valueTip(double v, const ViewSettings& s)
{
    // A Narla's values are voltages in every mode; a Sov's and a Narla's third mode too.
    if (s.mode == 1 && s.machineKind == KindNarla) {
        return num::sprintf("%s:%.2f[V]", str(180), v);
    }
    if (s.mode == 2 && (s.machineKind == KindSov || s.machineKind == KindNarla)) {
        return num::sprintf("%s:%.3f[V]", str(180), v);
    }
    const QString value = num::format(valueFormatOf(s), {v});
    switch (s.mode) {
    case 0:
        return str(180) + u':' + value + QStringLiteral("[V]"); // "電圧"
    case 1:
        return str(181) + u':' + value + QStringLiteral("[A]"); // "電流"
    case 2:
        return str(183) + u':' + value + QStringLiteral("[W]"); // "電力"
    case 3:
        return str(182) + u':' + value + str(194); // "抵抗" "[Ω]"
    default:
        return QString();
    }
}

namespace {
// Truncates toward zero to one decimal, so 2.37 becomes 2.3 and -2.37 becomes -2.3, where printing
// alone would round 2.37 up to 2.4.
double cutTenth(double t)
{
    return std::trunc(t * 10) / 10;
}
} // namespace

// interval picks the word for a duration rather than a point in time. Any non-zero sequence mode
// prints milliseconds regardless of s.unit. Unit 1 and any unit outside 0..3 fall through to
// seconds.
QString timeTip(double t, const ViewSettings& s, bool interval)
{
    const QString word = interval ? str(200) : str(195); // "間隔" or "時間"
    if (s.seqMode != 0)
        return num::sprintf(s.machineKind == KindDuv4w ? "%s:%.3f[ms]" : "%s:%.1f[ms]", word, t);
    switch (s.unit) {
    case 0:
        return num::sprintf("%s:%.1f[ms]", word, t);
    case 2:
        return num::sprintf("%s:%.1f[min]", word, cutTenth(t));
    case 3:
        return num::sprintf("%s:%.1f[h]", word, cutTenth(t));
    default:
        return num::sprintf(s.machineKind == KindLom ? "%s:%.1f[s]" : "%s:%.4f[s]", word, t);
    }
}

// Differs from timeTip: a non-zero sequence mode with unit 1 shows seconds with one decimal rather
// than milliseconds. Any other non-zero sequence mode is treated as unit 0.
QString endAndIntervalTip(double end, double interval, const ViewSettings& s)
{
    const QString time = str(195);         // "時間"
    const QString intervalWord = str(200); // "間隔"
    if (s.seqMode != 0 && s.machineKind == KindDuv4w)
        return num::sprintf("%s:%.3f[ms] %s:%.3f[ms]", time, end, intervalWord, interval);
    if ((s.seqMode != 0 || s.machineKind == KindLom) && s.unit == 1)
        return num::sprintf("%s:%.1f[s] %s:%.1f[s]", time, end, intervalWord, interval);
    switch (s.seqMode != 0 ? 0 : s.unit) {
    case 0:
        return num::sprintf("%s:%.1f[ms] %s:%.1f[ms]", time, end, intervalWord, interval);
    case 2:
        return num::sprintf("%s:%.1f[min] %s:%.1f[min]", time, cutTenth(end), intervalWord, cutTenth(interval));
    case 3:
        return num::sprintf("%s:%.1f[h] %s:%.1f[h]", time, cutTenth(end), intervalWord, cutTenth(interval));
    default:
        return num::sprintf("%s:%.4f[s] %s:%.4f[s]", time, end, intervalWord, interval);
    }
}

// The index is printed with %d inside brackets after the string-table word. The duration goes
// through timeTip as an interval.
QString lineTip(int index, double value, double duration, const ViewSettings& s)
{
    return num::sprintf("[%s%d]", str(204), index) + QLatin1Char(' ') + valueTip(value, s) + QLatin1Char(' ') +
           timeTip(duration, s, true);
}

// Same parts as lineTip, but led by the step's end time instead of its index.
QString newStepTip(double end, double value, double duration, const ViewSettings& s)
{
    return timeTip(end, s) + QLatin1Char(' ') + valueTip(value, s) + QLatin1Char(' ') + timeTip(duration, s, true);
}

// Rounds by printing through a fixed format, so rounding follows printf; for example,
// roundTo(1.23456, 2) gives 1.23. Decimals outside 0..3, negatives included, return v unchanged.
double roundTo(double v, int decimals)
{
    switch (decimals) {
    case 0:
        return num::roundThrough(v, "%.0f");
    case 1:
        return num::roundThrough(v, "%.1f");
    case 2:
        return num::roundThrough(v, "%.2f");
    case 3:
        return num::roundThrough(v, "%.3f");
    default:
        return v;
    }
}

QString dragTimeText(double t, const ViewSettings& s)
{
    // With unit 0 in sequence mode 0, times from 0.1 to 9999999 are accepted and printed with one
    // decimal, so 12.34 gives "12.3".
    if (s.seqMode == 0 && s.unit == 0) {
        if (t < 0.1 || t > 9999999)
            return QString();
        return num::sprintf("%.1f", t);
    }
    const bool seconds = s.seqMode == 0 && s.unit == 1;
    // Other settings start from 0.0001..999.9 and a kind may narrow or widen that range. Only the
    // first matching branch applies.
    double low = 0.0001;
    double high = 999.9;
    if (seconds && s.machineKind == KindLom) {
        low = 0.5;
    } else if (seconds && s.machineKind == KindDuv4w) {
        low = 0.001;
        high = 99999.999;
    } else if (seconds && s.machineKind == KindZok) {
        low = 0.01;
    } else if (s.seqMode == 1 && s.machineKind == KindDuv4w) {
        low = 0.025;
    }
    if (t < low || t > high)
        return QString();
    // A Mox skips intervalTextOf. It uses one decimal except for unit 1 in sequence mode 0, which
    // gets four.
    if (s.machineKind == KindMox)
        return num::format(s.seqMode != 0 ? "%.1f" : s.unit == 1 ? "%.4f" : "%.1f", {t});
    // The kind's own step-time form (a Lom's in seconds moved to the nearest half).
    return intervalTextOf(t, s);
}

double minimumStepTime(const ViewSettings& s)
{
    if (s.seqMode == 0 && s.unit == 0)
        return 1.0;
    if (s.seqMode == 0 && s.unit == 1) {
        switch (s.machineKind) {
        case KindLom:
            return 0.5;
        case KindZok:
            return 0.01;
        case KindDuv4w:
            return 0.001;
        default:
            break;
        }
    }
    // Settings matching no earlier case land here. For example, a Lom in unit 2 gets 0.1, while in
    // unit 1 with sequence mode 0 it gets 0.5.
    return s.machineKind == KindLom ? 0.1 : 0.0001;
}

const char* drawnTimeFormat(const ViewSettings& s)
{
    if (s.seqMode == 1)
        return s.machineKind == KindDuv4w ? "%.3f" : "%.1f";
    // Outside sequence mode 1, milliseconds are whole numbers here ("%.0f"), unlike the one
    // decimal of timeAxisFormat. Units other than 0 and 1 print one decimal.
    switch (s.unit) {
    case 0:
        return "%.0f";
    case 1:
        return s.machineKind == KindLom ? "%.1f" : "%.4f";
    default:
        return "%.1f";
    }
}

int stepLimit(const ViewSettings& s)
{
    // The first test wins, so a Narla or Zok in sequence mode 1 still gets 1024.
    if (s.machineKind == KindMox || s.machineKind == KindLom || s.seqMode == 1)
        return 1024;
    if (s.machineKind == KindNarla)
        return 100;
    if (s.machineKind == KindZok)
        return 99;
    return 256;
}

} // namespace ivra::views::graph
