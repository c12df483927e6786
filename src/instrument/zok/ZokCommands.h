#pragma once
// Every Zok command line the driver's jobs send, the program writer's step
// lines made from checked cells (sent as the sheet writes them), and the
// readers of the supply's replies (a reply that is not what its query asks
// for is refused).

#include "config/ConfigSettings.h"
#include "instrument/roles/StepSource.h"

#include <QString>
#include <QStringList>

#include <array>

namespace ivra::zokcmd {

// ---- Fixed lines.
inline constexpr char kDeleteProgram[] = "PROG:DEL";
inline constexpr char kStepCount[] = "PROG:SEQ:STEP:COUN?";
inline constexpr char kRepeatQuery[] = "PROG:REP?";
inline constexpr char kExitProgram[] = "PROG:EXIT";
inline constexpr char kOutputOn[] = "OUTP ON";
inline constexpr char kOutputOff[] = "OUTP OFF";
inline constexpr char kProgramRun[] = "PROG:STAT RUN";
inline constexpr char kProgramStop[] = "PROG:STAT STOP";
inline constexpr char kProgramState[] = "PROG:STAT?";
inline constexpr char kRunningStep[] = "PROG:STEP:EXEC?";
inline constexpr char kShutdown[] = "STAT:OPER:SHUT:PROT:COND?";
inline constexpr char kMeasureCurrent[] = "MEAS:CURR?";
inline constexpr char kMeasureVoltage[] = "MEAS:VOLT?";
inline constexpr char kMeasurePower[] = "MEAS:POW?";
inline constexpr char kOvpQuery[] = ":VOLT:PROT?";
inline constexpr char kOcpQuery[] = ":CURR:PROT?";
inline constexpr char kOppQuery[] = ":POW:PROT?";
inline constexpr char kFoldQuery[] = "OUTP:PROT:FOLD?";
inline constexpr char kFoldDelayQuery[] = "OUTP:PROT:FOLD:DEL?";

// A repeat count of this or more repeats without end ("PROG:REP FOR"); the
// supply reports such a program's count as kForeverReply.
inline constexpr int kEndless = 9999;
inline constexpr char kForeverReply[] = "9.9E37";
// Steps a Zok sheet holds.
inline constexpr int kStepLimit = 99;

// The sheet columns the reader fills; the others keep their texts.
inline constexpr std::array<int, 7> kReadColumns = {1, 2, 3, 4, 6, 7, 8};

// A program write's settings, checked.
struct Program {
    int mode = 0;   // 0 CV, 1 CC
    int unit = 1;   // 0 ms, 1 s, 2 min, 3 h
    int repeat = 1; // kEndless or more: without end
    int number = 1;
    double limitPower = 6180.0;
};

// The program settings; false with the message for settings no program can
// have.
bool checkProgram(const MoxModeSettings& mode, const TransferSettings& transfer, double limitPower, Program& program,
                  QString& error);

// "PROG:NAME n".
QString selectProgram(int number);
// "PROG:REP FOR" or "PROG:REP n".
QString repeatCommand(int repeat);

// Checks every row: "PROG:STEPk:INS volt,curr,power,ovp,seconds", the
// cells as written, a time in ms as "%d.%03d" seconds of its whole
// milliseconds, in min or h as "%.0f" whole seconds. error names the first
// bad cell, or the step limit.
bool stepLines(const StepSource& source, const Program& program, QStringList& lines, QString& error);

// ---- Read-back.
// "PROG:STEPk?".
QString stepQuery(int step);
// One step: volt, curr, power, ovp and its time "h:m:s". cells gets the
// fields as the supply wrote them (columns 1 and 8 by the mode, 4, 6, and 3
// "0", 7 "1"), seconds the step time.
bool readStep(const QString& reply, int mode, QStringList& cells, double& seconds);
// "h:m:s", each part a number: the seconds it stands for; false for any
// other text.
bool clockSeconds(const QString& text, double& seconds);
// The repeat count: kForeverReply gives kEndless, else a whole count.
bool readRepeat(const QString& reply, int& repeat);

// ---- Protection and fold-back.
QStringList protectionCommands(double ovp, double ocp, double opp);
// Mode 0 none, 1 CC, 2 CV, 3 CP; the delay follows for 1 to 3. Empty for
// another mode.
QStringList foldbackCommands(int mode, double delay);
// "NONE" 0, "CC" 1, "CV" 2, "CP" 3.
bool readFoldback(const QString& reply, int& mode);

} // namespace ivra::zokcmd
