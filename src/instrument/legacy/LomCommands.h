#pragma once
// The lines of the Lom series: a unit behind a Fej63 controller, addressed by
// its node, with no sequence memory (the run dialog steps it from the PC).
// Pure functions of checked values.

#include "config/ConfigSettings.h"
#include "instrument/legacy/LegacySeries.h"
#include "instrument/roles/StepSource.h"

#include <QString>

namespace ivra::lomcmd {

inline constexpr char kNodeCheckReply[] = "040022";
// The status word: alarms 0x10 (3), 0x08 (4), 0x04 (5); the CV lamp 0x01, the
// CC lamp 0x02; the output is on while 0x20 is set.
inline constexpr LegacyStatusWord kStatusWord = {{{{0x10, 3}, {0x08, 4}, {0x04, 5}}}, 0x01, 0x02};
inline constexpr int kOutputBit = 0x20;

// "LON? 1,<node>,\"040002\"": asks the controller whether the node is a Lom.
QString nodeCheck(int node);
// "NODE <node>": the node the following commands go to.
QString nodeLine(int node);
// The limit of a run: the current limit in CV (mode 0), else the voltage
// limit.
QString limitLine(int mode, double limitCurr, double limitVolt);

// The first step of a run, checked; its value as the sheet writes it.
struct FirstStep {
    QString valueLine;  // "VSET <value>" (CV) or "ISET <value>"; a ramp starts at 0
    QString outputLine; // "OUT 0" or "OUT 1"
    bool outputOn = true;
};
// A ramp starts at 0 unless its time is half a second in a sequence in
// seconds, which the unit cannot ramp: then it jumps to its value at once.
// False with the message when a cell of row 0 is no value of its column.
bool firstStep(const StepSource& steps, const ConfigSettings& config, FirstStep& step, QString& error);

QString protectionLine(const char* command, double value); // "OVSET %.2f", "OCSET %.2f"

} // namespace ivra::lomcmd
