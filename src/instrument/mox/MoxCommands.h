#pragma once
// Every Mox command line the driver's jobs send, and the lines of the
// program writer made from validated, re-formatted values: nothing a cell
// holds can reach the instrument as text of its own.

#include "config/ConfigSettings.h"
#include "instrument/roles/StepSource.h"

#include <QString>
#include <QStringList>

namespace ivra::moxcmd {

// ---- Fixed lines.
inline constexpr char kDeleteProgram[] = "PROG:EDIT:DEL";
inline constexpr char kFreeCount[] = "PROG:EDIT:COUN:FREE?";
inline constexpr char kStepCount[] = "PROG:EDIT:COUN?";
inline constexpr char kLoopQuery[] = "PROG:EDIT:LOOP?";
inline constexpr char kPolarityQuery[] = "PROG:EDIT:FUNC:POL?";
inline constexpr char kModeQuery[] = "PROG:EDIT:FUNC:MODE?";
inline constexpr char kClearProtection[] = "OUTP:PROT:CLE";
inline constexpr char kProgramRun[] = "PROG:EXEC:STAT RUN";
inline constexpr char kProgramStop[] = "PROG:EXEC:STAT STOP";
inline constexpr char kProgramContinue[] = "PROG:EXEC:STAT CONT";
inline constexpr char kProgramState[] = "PROG:EXEC?";
inline constexpr char kOutputQuery[] = "OUTP?";
inline constexpr char kOutputOff[] = "OUTP 0";
inline constexpr char kQuestionable[] = "STAT:QUES:COND?";
inline constexpr char kOperation[] = "STAT:OPER:COND?";
inline constexpr char kAbortAperture[] = "ABOR;:SENS:APER 0.1";
inline constexpr char kStartMeasurement[] = "INIT:SEQ3";
inline constexpr char kTriggerFall[] = "TRIG:OUTP:SST:FALL 0.0";

// The loop count of a program that repeats without end.
inline constexpr int kEndlessLoops = 10001;
// The operation-status bit of a timed measurement not ready yet.
inline constexpr int kMeasuring = 0x10;

// One sheet row, checked and formatted for the wire.
struct MoxStep {
    QString value;                                // Value, "%.3f"
    QString rampStart;                            // the ramp start value actually sent, "%.3f"
    bool ramp = false;                            // Transition
    QString time;                                 // Interval in seconds, as sent
    int output = 1, trigger = 0, pause = 0;       // Output, Trigger, Pause (or the fixed values)
    int acOn = 0;                                 // AcOn (0 when AC is not written)
    int wave = 0;                                 // Wave
    QString ampStart, ampEnd, freqStart, freqEnd; // AmplitudeStart/End, Frequency/End, "%.2f"
    bool logSweep = false;                        // Sweep
    QString phase;                                // Phase
    QString duty;                                 // Duty, "%.1f"
};

// The queries that read one step of the selected program back.
struct StepQueries {
    QString value, ramp, time, state, acState, function, amplitude, amplitudeSweep, frequency, frequencySweep, phase,
        duty;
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
// "SCR:NAME \"CV\"" for CV, "SCR:NAME \"CC\"" for CC: the script of the mode.
QString scriptName(int mode);
// The script the group write leaves: its name, title and line.
QStringList scriptCommands(const MoxModeSettings& settings);
// The title of a written program, and of the k-th program of a group.
QString programTitle(int program);
QString groupProgramTitle(int k);
// The loop count of the settings (kEndlessLoops without end), and its line.
int loopCount(const MoxModeSettings& settings);
QString loopCommand(int loops);
QString selectStep(int step);
StepQueries stepQueries(const MoxModeSettings& settings);

// ---- Run control and measurement.
// Polarity (0 bipolar, 1 unipolar) and mode (0 CV, 1 CC) of the output;
// any other value sends nothing for it.
QStringList outputSetup(int polarity, int mode);
// The measurement function (0 DC, 1 AC, 2 DC+AC, else peak).
QString senseFunction(int measMode);
QString aperture(double seconds);
// A measurement query: the timed form fetches the last sample, the other
// reads a new one; function 0 DC, 1 AC, 2 DC+AC, 3 peak max, 4 peak min.
// Empty for another function.
QString measureQuery(bool timed, bool current, int function);

// ---- User-waveform slots 1..16.
QString userByteOrder(int slot);
QString userData(int slot);
QString userValue(int slot, int index, int value);
QString userValueQuery(int slot, int index);
QString userTitle(int slot, const QString& title);
QString userTitleQuery(int slot);

// Checks the settings the writers use; error holds the message.
bool checkSettings(const MoxModeSettings& settings, const TransferSettings& transfer, QString& error);
// Checks and formats every row of the source; error names the first bad cell.
bool parseSteps(const StepSource& source, const MoxModeSettings& settings, QList<MoxStep>& steps, QString& error);
// The lines that write one step as step number stepNumber.
QStringList stepCommands(const MoxStep& step, int stepNumber, const MoxModeSettings& settings);

} // namespace ivra::moxcmd
