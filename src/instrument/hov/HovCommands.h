#pragma once
// The command lines of the HovM1 electronic load: the operation mode and its
// limits, and the set value of one step made from checked cells.

#include "instrument/roles/StepSource.h"

#include <QString>
#include <QStringList>

namespace ivra::hovcmd {

inline constexpr char kLoadQuery[] = "LOAD?";
inline constexpr char kModeQuery[] = "CCRP?";
inline constexpr char kFaults[] = "FAU?";
inline constexpr char kErrorQuery[] = "ERR?";
inline constexpr char kLoadOff[] = "LOAD 0";
inline constexpr char kCurrent[] = "CURR?";
inline constexpr char kVoltage[] = "VOLT?";

// The limits a run sets for its mode.
struct Limits {
    double power = 0.0;   // "PSET %.0f" in CC and CR
    double current = 0.0; // "ISET %.2f" in CR and CP
    int crRange = 1;      // "CRRANGE %d" in CR
};

// mode 0 CC, 1 CR, 2 CP: "CCRP 1".."CCRP 3".
QString modeCommand(int mode);
// The limit lines of the mode: CC "PSET"; CR "CRRANGE", "PSET", "ISET"; CP
// "ISET".
QStringList limitCommands(int mode, const Limits& limits);

// The lines of step row of steps: the set value of the mode ("ISET",
// "RSET", "PSET"; "0" for a ramp unless a 0.5 s step in s), then the load
// switch by column 6. False with the message naming the first bad cell.
struct StepLines {
    QString value;
    QString load;
};
bool stepLines(const StepSource& steps, int row, int mode, int unit, StepLines& lines, QString& error);

// The run state of a "FAU?" value: 2 running (none of 0x1C), 3 (0x10),
// 4 (0x08), 5 (0x04).
int faultState(int faults);

} // namespace ivra::hovcmd
