#pragma once
// The small settings dialogs of the series other than Mox, as the frame
// hands their settings in and takes them back: the program numbers of the
// options dialog, the decimal places of the Duv4w, the wave types of the
// Narla, the initial values, the Lom's node address. A stored value that
// the dialog's control does not offer reads as the control's default, so a
// dialog never shows (or writes back) a program, place or node it lacks.

#include "config/ConfigSettings.h"

#include <array>

namespace ivra {

// The options dialog's program numbers (1 to 8; the Zok's 1 to 10) and the
// internal-memory switch.
struct ProgramOptions {
    int WriteProgNo = 1;
    int ReadProgNo = 1;
    int Memory = 0;

    static int programCount(int machineKind);
    static ProgramOptions of(const ConfigSettings& config, int machineKind);
    // WriteProgNo, ReadProgNo and Memory; the program the run starts is the
    // one written, except for the Zok, whose run dialog chooses its own.
    void storeIn(ConfigSettings& config, int machineKind) const;
};

// The Duv4w's decimal places, as indexes into their combos: voltage "2",
// "3"; current "2" to "5"; power "2" to "4"; resistance "4", "5".
struct DecimalPlaces {
    int VoltPlace = 1;
    int CurrPlace = 2;
    int PowerPlace = 2;
    int ResistPlace = 1;

    static constexpr std::array<int, 4> kCounts = {2, 4, 3, 2};
    static DecimalPlaces of(const ConfigSettings& config);
    void storeIn(ConfigSettings& config) const;
};

// The Narla's wave types (WaveType0 to WaveType4): 0 a step's AC value is a
// peak value, 1 an RMS value.
std::array<int, 5> waveTypesOf(const ConfigSettings& config);

// The Lom's node address, 5 to 36.
int nodeOf(const ConfigSettings& config);

// Whether the initial-value dialogs offer the power and resistance rows:
// the Duv3w and the Duv4w take them at the run's start.
bool initialPowerAndResistance(int machineKind);

} // namespace ivra
