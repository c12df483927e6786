#pragma once
// The Mox command lines of the program writer, made from validated,
// re-formatted values: nothing a cell holds can reach the instrument as
// text of its own.

#include "config/ConfigSettings.h"
#include "instrument/mox/MoxStepSource.h"

#include <QString>
#include <QStringList>

namespace ivra::moxcmd {

// One sheet row, checked and formatted for the wire.
struct MoxStep {
    QString value;                                // column 1, "%.3f"
    QString rampStart;                            // the ramp start value actually sent, "%.3f"
    bool ramp = false;                            // column 3
    QString time;                                 // column 2 in seconds, as sent
    int output = 1, trigger = 0, pause = 0;       // columns 7, 6, 12 (or the fixed values)
    int acOn = 0;                                 // column 13 (0 when AC is not written)
    int wave = 0;                                 // column 10
    QString ampStart, ampEnd, freqStart, freqEnd; // columns 14, 15, 4, 19, "%.2f"
    bool logSweep = false;                        // column 5
    QString phase;                                // column 16
    QString duty;                                 // column 17, "%.1f"
};

// "VOLT" for CV, "CURR" for CC.
QString quantity(const MoxModeSettings& settings);
// "PROG:NAME \"n\"".
QString selectProgram(int program);
QStringList responseCommands(int voltResponse, int currResponse);
// Empties programs 1..16 and their titles.
QStringList deleteAllCommands();
QString polarityCommand(const MoxModeSettings& settings);
QString modeCommand(const MoxModeSettings& settings);
// The step time in seconds for a step-time cell value in the given unit;
// empty for an unknown unit or a negative time.
QString stepTimeText(double value, int unit);
// The one script line of the group write.
QString scriptLine(const MoxModeSettings& settings);

// Checks the settings the writers use; error holds the message.
bool checkSettings(const MoxModeSettings& settings, const TransferSettings& transfer, QString& error);
// Checks and formats every row of the source; error names the first bad cell.
bool parseSteps(const MoxStepSource& source, const MoxModeSettings& settings, QList<MoxStep>& steps, QString& error);
// The lines that write one step as step number stepNumber.
QStringList stepCommands(const MoxStep& step, int stepNumber, const MoxModeSettings& settings);

} // namespace ivra::moxcmd
