/*
 * Holds the mode dialogs' rules as plain functions over values rather than controls. ModeValues
 * and LimitValues are filled from the frame's ConfigSettings, edited by a dialog, then written
 * back with storeInto, storeLom or storeZok. The interval and frequency up-downs count in whole
 * microseconds or tenths of a hertz and return the value unchanged when a click would leave the
 * range. controlStates rebuilds every control's shown and enabled flags from the kind, layout and
 * current values, so it can be called again after each change.
 */
#include "settings/SeriesModeRules.h"

#include "config/MachineKind.h"
#include "document/SeqFields.h"
#include "platform/NumberText.h"
#include "settings/SeriesDialogTexts.h"

#include <algorithm>
#include <cmath>

namespace ivra::seriesmode {
namespace {

namespace K = MachineKind;

// The interval in whole microseconds, as its up-down counts it.
long long micros(double ms)
{
    // Rounds to the nearest microsecond, so 0.1 ms counts as 100 even though 0.1 is not exact in
    // binary.
    return std::llround(ms * 1000.0);
}

bool within(long long v, long long low, long long high)
{
    return v >= low && v <= high;
}

} // namespace

Layout layoutFor(int machineKind)
{
    switch (machineKind) {
    case K::Sov:
    case K::Tiv:
        return Layout::DcSupply;
    case K::Duv4w:
        return Layout::Duv4w;
    default:
        return Layout::Standard;
    }
}

ModeValues ModeValues::from(const ConfigSettings& s)
{
    ModeValues v;
    v.SeqMode = s.series.SeqMode;
    v.Unit = s.mode.Unit;
    v.Mode = s.mode.Mode;
    v.SeqTime = s.series.SeqTime;
    v.Freq = s.series.Freq;
    v.State = s.series.State;
    v.OffCurr = s.series.OffCurr;
    v.Acs = s.series.Acs;
    v.bCc = s.series.bCc;
    v.bCv = s.series.bCv;
    v.CvVal = s.series.CvVal;
    v.CcVal = s.series.CcVal;
    return v;
}

void ModeValues::storeInto(ConfigSettings& s) const
{
    s.series.SeqMode = SeqMode;
    s.mode.Unit = Unit;
    s.mode.Mode = Mode;
    s.series.SeqTime = SeqTime;
    s.series.Freq = Freq;
    s.series.State = State;
    s.series.OffCurr = OffCurr;
    s.series.Acs = Acs;
    s.series.bCc = bCc;
    s.series.bCv = bCv;
    s.series.CvVal = CvVal;
    s.series.CcVal = CcVal;
}

Range intervalRange(int machineKind)
{
    return machineKind == K::Duv4w ? limitrange::kIntervalDuv4w : limitrange::kInterval;
}

const char* intervalFormat(int machineKind)
{
    return SeqFields::intervalFormat(machineKind, 1, 0);
}

double nextInterval(double interval, bool up, int machineKind, bool fixedStep)
{
    const bool duv4w = machineKind == K::Duv4w;
    const long long low = duv4w ? 25 : 100;
    const long long high = 100000;
    long long us = micros(interval);
    long long step = 100;
    // The Duv4w takes 1 µs steps at or below 0.1 ms: going up from exactly 100 µs it already takes
    // the 100 µs step, but going down from 100 it takes the fine one. With fixedStep it always
    // moves by 1 µs.
    if (duv4w && (fixedStep || (up ? us < 100 : us <= 100))) {
        step = 1;
    }
    us += up ? step : -step;
    // The quarter points are snapped to in the direction of travel: up, 25 becomes 26 and then 50;
    // down, 50 becomes 49 and then 25; up from 75 gives 76 and then 100.
    if (duv4w) {
        if (up) {
            us = within(us, 26, 49) ? 50 : us;
            us = within(us, 51, 74) ? 75 : us;
            us = within(us, 76, 99) ? 100 : us;
        } else {
            us = within(us, 76, 99) ? 75 : us;
            us = within(us, 51, 74) ? 50 : us;
            us = within(us, 26, 49) ? 25 : us;
        }
    }
    // Above 0.1 ms, or at it going down, the result is rounded half up to 100 µs. For example, an
    // off-grid 0.15 ms clicked up gives 250 µs and then 300 µs. Snapped values below 100 µs are
    // not touched.
    if (!fixedStep && (up ? us > 100 : us >= 100)) {
        us = (us + 50) / 100 * 100; // one decimal of a millisecond
    }
    // For example, 0.1 ms clicked down on a non-Duv4w gives 0 µs, which is below the 100 µs floor,
    // so 0.1 is returned.
    if (!within(us, low, high)) {
        return interval;
    }
    return static_cast<double>(us) / 1000.0;
}

int intervalMessage(double interval, int machineKind)
{
    // The comparisons are exact and run before the precision test, so a Duv4w value of 0.03 gets
    // this message.
    if (machineKind == K::Duv4w && interval < 0.1 && interval != 0.025 && interval != 0.05 && interval != 0.075) {
        return seriesdlg::Duv4wIntervals;
    }
    if (num::roundThrough(interval, intervalFormat(machineKind)) != interval) {
        return seriesdlg::IntervalStep;
    }
    return 0;
}

double nextFrequency(double frequency, bool up)
{
    // 50.0 Hz clicked up gives 500 + 1 = 501 tenths, which is 50.1 Hz. The allowed 10 to 9999
    // tenths are 1.0 to 999.9 Hz.
    const long long tenths = std::llround(frequency * 10.0) + (up ? 1 : -1);
    if (!within(tenths, 10, 9999)) {
        return frequency;
    }
    return static_cast<double>(tenths) / 10.0;
}

std::map<int, ControlState> controlStates(int kind, Layout layout, const ModeValues& v)
{
    // Each block below may overwrite flags that an earlier block set for the same control, so the
    // order of the blocks decides the result.
    std::map<int, ControlState> c;
    const bool normal = v.SeqMode == 0;
    const bool fast = v.SeqMode == 1;
    const bool judge = v.SeqMode == 2;
    const bool narla = kind == K::Narla;
    const bool limitRows = kind == K::Sov || kind == K::Kev;
    const bool ccOrCr = v.Mode == 1 || v.Mode == 3;

    // The speed and the interval.
    c[1016] = {};
    c[1025].enabled = !(narla || kind == K::Kev) && ((kind != K::Duv3w && kind != K::Duv4w) || ccOrCr);
    c[1026] = {layout == Layout::Judge, true};
    c[1017].enabled = normal;
    c[1018] = {layout == Layout::Judge, judge};
    c[1019].enabled = fast;
    c[1121].enabled = fast;

    // The operation mode.
    for (int radio = 1020; radio <= 1023; ++radio) {
        c[radio] = {};
    }
    if (kind == K::Duv3w || kind == K::Duv4w) {
        c[1020].enabled = normal;
        c[1022].enabled = normal;
    }
    if (kind == K::Sov || kind == K::Tiv || kind == K::Kev) {
        c[1022].enabled = false;
        c[1023].enabled = false;
    }
    if (layout == Layout::Judge && judge) {
        c[1020].enabled = false;
        c[1021].enabled = false;
    }
    if (layout == Layout::DcSupply) {
        c[1022].shown = false;
        c[1023].shown = false;
    }
    if (narla) {
        c[1023].shown = false;
    }

    // The Narla's own: frequency, transition, the DC value and AC-S.
    const bool frequencyGroup = layout == Layout::Standard || layout == Layout::Judge;
    for (int control : {1033, 1122, 1036}) {
        c[control] = {frequencyGroup, narla};
    }
    for (int control : {1127, 1024, 1128}) {
        c[control] = {narla, narla && v.Mode == 2};
    }
    c[1101] = {narla, narla && v.Mode == 0};

    // The limit rows of the Sov and Kev: the one of the other quantity.
    const bool cv = v.Mode == 0;
    // These rows are shown only for the Sov and Kev and are enabled only at normal speed. In CV
    // (Mode 0) the 1163 group is enabled, with 1114 and 1130 only when bCv is 1. In any other mode
    // the 1162 group is enabled, with 1113 and 1129 only when bCc is 1.
    c[1162] = {limitRows, !cv && normal};
    c[1113] = c[1129] = {limitRows, !cv && normal && v.bCc == 1};
    c[1163] = {limitRows, cv && normal};
    c[1114] = c[1130] = {limitRows, cv && normal && v.bCv == 1};
    return c;
}

LimitValues LimitValues::from(const ConfigSettings& s)
{
    LimitValues v;
    // The combos offer no ms: a stored Unit of 0 reads as index 0 (s), and 3 or more reads as 2
    // (h). The store functions write index + 1, so a stored ms comes back as s.
    v.UnitIndex = std::clamp(s.mode.Unit - 1, 0, 2);
    // Any mode other than 1 reads as CV, so a stored CP or CR is written back as CV.
    v.Mode = s.mode.Mode == 1 ? 1 : 0;
    v.Repeat = s.mode.Repeat;
    v.LimitCurr = s.protection.LimitCurr;
    v.LimitVolt = s.protection.LimitVolt;
    v.LimitPower = s.protection.LimitPower;
    v.nOvp = s.protection.nOvp;
    v.PersentOvp = s.protection.PersentOvp;
    v.ConstOvp = s.protection.ConstOvp;
    return v;
}

void LimitValues::storeLom(ConfigSettings& s) const
{
    s.mode.Unit = UnitIndex + 1;
    s.mode.Mode = Mode;
    s.mode.Repeat = Repeat;
    s.protection.LimitCurr = LimitCurr;
    s.protection.LimitVolt = LimitVolt;
}

void LimitValues::storeZok(ConfigSettings& s) const
{
    s.mode.Unit = UnitIndex + 1;
    s.mode.Mode = Mode;
    s.protection.LimitCurr = LimitCurr;
    s.protection.LimitVolt = LimitVolt;
    s.protection.LimitPower = LimitPower;
    s.protection.nOvp = nOvp;
    s.protection.PersentOvp = PersentOvp;
    s.protection.ConstOvp = ConstOvp;
}

void roundZokLimits(LimitValues& v)
{
    v.LimitPower = num::roundThrough(v.LimitPower, "%.1f");
    v.ConstOvp = num::roundThrough(v.ConstOvp, "%.2f");
    v.LimitCurr = num::roundThrough(v.LimitCurr, "%.2f");
    v.LimitVolt = num::roundThrough(v.LimitVolt, "%.2f");
}

QStringList secondsUnitNames()
{
    return {QStringLiteral("s"), QStringLiteral("min"), QStringLiteral("h")};
}

} // namespace ivra::seriesmode
