#pragma once
// The rules of the sequence-mode dialogs of the series other than the Mox,
// without their controls: which controls a kind shows and enables for the
// values in the dialog, the fast interval's up-down ladder and its checks,
// the limits of the Lom and Zok dialogs with their ranges and rounding, and
// how the values come from and go back into the frame's settings.

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"

#include <QString>
#include <QStringList>

#include <map>

namespace ivra::seriesmode {

// The layouts of the one mode dialog body: the Sov and Tiv layout hides CP,
// CR and the frequency group; the Duv4w layout hides the frequency group; the
// judge layout adds a third speed with its own time unit.
enum class Layout { Standard = 140, DcSupply = 201, Duv4w = 200, Judge = 186 };
Layout layoutFor(int machineKind);

// The values the mode dialog edits (the speed, unit and mode and the series
// options), named as the settings.
struct ModeValues {
    int SeqMode = 0; // 0 normal, 1 fast, 2 judge
    int Unit = 1;    // 0 ms, 1 s, 2 min, 3 h
    int Mode = 0;    // 0 CV, 1 CC, 2 CP, 3 CR (Narla: 0 AC, 1 DC, 2 AC+DC)
    double SeqTime = 1.0;
    double Freq = 50.0;
    int State = 0;
    double OffCurr = 0.0;
    int Acs = 0;
    int bCc = 0;
    int bCv = 0;
    double CvVal = 0.0;
    double CcVal = 0.0;
    int JudgeUnit = 0; // the judge speed's unit (0 s, 1 min): no setting keeps it

    static ModeValues from(const ConfigSettings& settings);
    void storeInto(ConfigSettings& settings) const;
};

// ---- The fast interval, in ms.
using Range = limitrange::Range;
// 0.025 to 100 for the Duv4w, else 0.1 to 100.
Range intervalRange(int machineKind);
// The format the interval cells of a fast sequence take ("%.3f" for the
// Duv4w, else "%.1f"): the interval is held to its precision.
const char* intervalFormat(int machineKind);
// One click of the interval's up-down from interval: the Duv4w steps by
// 0.001 ms below 0.1 ms and snaps to 0.025, 0.05, 0.075 and 0.1 on the way,
// the others step by 0.1 ms; above 0.1 ms the result is held to 0.1 ms steps
// (the judge layout's fixed step does without). The interval itself when the
// click would leave the range.
double nextInterval(double interval, bool up, int machineKind, bool fixedStep = false);
// 0 when the interval may stand, else the message to show: 230 when a Duv4w
// interval below 0.1 ms is none of 0.025, 0.05 and 0.075, IntervalStep when
// it is finer than the interval cells keep (both seriesdlg).
int intervalMessage(double interval, int machineKind);
// The default frequency: 1.0 to 999.9 Hz in 0.1 Hz steps.
inline constexpr Range kFrequencyRange = limitrange::kFrequency;
double nextFrequency(double frequency, bool up);

// ---- The controls of the mode dialog.
struct ControlState {
    bool shown = true;
    bool enabled = true;
};
// Every control the rules touch, by control number, for the kind, the layout
// and the values now (speed, mode and the two limit switches).
std::map<int, ControlState> controlStates(int machineKind, Layout layout, const ModeValues& values);
// The speed and the time unit (and on the Narla the operation mode) change
// the meaning of existing steps: they change only while the sequence has none.
inline bool modeChangeNeedsEmptySequence(int machineKind)
{
    return machineKind == MachineKind::Narla;
}

// ---- The Lom and Zok dialogs.
// The limits' ranges; a limit outside is refused before anything is sent.
inline constexpr Range kLimitRange{0.0, limitrange::kCurrentOrVoltage}; // LimitCurr [A], LimitVolt and ConstOvp [V]
inline constexpr Range kLimitPowerRange{0.0, limitrange::kPower};       // [W]

struct LimitValues {
    int UnitIndex = 0; // combo index: 0 s, 1 min, 2 h (the setting "Unit" - 1)
    int Mode = 0;      // 0 CV, 1 CC
    int Repeat = 1;    // Lom, 1 to 9999
    double LimitCurr = 1.0;
    double LimitVolt = 10.0;
    double LimitPower = 6180.0; // Zok
    int nOvp = 0;               // Zok: 0 percentage, 1 fixed value
    int PersentOvp = 5;
    double ConstOvp = 0.0;

    static LimitValues from(const ConfigSettings& settings);
    // Lom: unit, mode, repeat and the two limits; Zok: unit, mode, the
    // limits, the power and the OVP choice.
    void storeLom(ConfigSettings& settings) const;
    void storeZok(ConfigSettings& settings) const;
};
// The Zok's rounding at OK: the power to one decimal, the fixed OVP and the
// two limits to two, each through its text.
void roundZokLimits(LimitValues& values);

// The time units the Lom and Zok offer (no ms): the combo's items.
QStringList secondsUnitNames();

// ---- The unused variants' values (no setting keeps them).
// The load's mode dialog (dialog 188): CC, CR, CP.
struct LoadModeValues {
    int Repeat = 1;
    int UnitIndex = 0; // 0 s, 1 min, 2 h
    int Mode = 0;      // 0 CC, 1 CR, 2 CP
    double CcPower = 95.0;
    double CrPower = 95.0;
    double CrCurrent = 0.0;
    double CpCurrent = 0.0;
    int ResistRange = 0; // 0 Low, 1 High
};
inline constexpr Range kLoadPowerRange{95.0, 1050.0};
inline constexpr Range kLoadCurrentRange{0.0, 10.5};

// The AC source's mode dialog (dialog 203): AC, DC, AC+DC.
struct AcModeValues {
    int Operation = 0; // 0 AC, 1 DC, 2 AC+DC
    double Frequency = 50.0;
    double DcValue = 0.0;
    int Repeat = 1;
    int UnitIndex = 0; // 0 s, 1 min, 2 h
};

} // namespace ivra::seriesmode
