#pragma once
// Every Duv4w command line the driver's jobs send, the program writer's lines
// made from checked cells (sent as the sheet writes them, where the line
// carries a cell), and the readers of the load's replies: a reply that is
// not what its query asks for is refused.

#include "config/ConfigSettings.h"
#include "instrument/roles/StepSource.h"

#include <QString>
#include <QStringList>

#include <array>

namespace ivra::duv4wcmd {

// ---- Fixed lines.
inline constexpr char kDeleteNormalSteps[] = "PROG:NSP:DEL:ALL";
inline constexpr char kNoChain[] = "PROG:CHA 0";
inline constexpr char kModeQuery[] = "PROG:MODE?";
inline constexpr char kLoopQuery[] = "PROG:LOOP?";
inline constexpr char kCurrRangeQuery[] = "PROG:CRAN?";
inline constexpr char kVoltRangeQuery[] = "PROG:VRAN?";
inline constexpr char kInputAtEndQuery[] = "PROG:LINP?";
inline constexpr char kEndValueQuery[] = "PROG:LVAL?";
inline constexpr char kNormalCount[] = "PROG:NSP:COUN?";
inline constexpr char kFastCount[] = "PROG:FSP:END?";
inline constexpr char kFastInterval[] = "PROG:FSP:TIME?";
inline constexpr char kClearProtection[] = "OUTP:PROT:CLE";
inline constexpr char kProgramStop[] = "PROG:STAT STOP";
inline constexpr char kProgramRun[] = "PROG:STAT RUN";
inline constexpr char kProgramState[] = "PROG:EXEC?";
inline constexpr char kQuestionable[] = "STAT:QUES:COND?";
inline constexpr char kInputQuery[] = "OUTP?";
inline constexpr char kMeasureCurrent[] = "MEAS:CURR?";
inline constexpr char kMeasureVoltage[] = "MEAS:VOLT?";
inline constexpr char kMeasurePower[] = "MEAS:POW?";
inline constexpr char kOcpQuery[] = "CURR:PROT?";
inline constexpr char kOcpActionQuery[] = "CURR:PROT:ACT?";
inline constexpr char kOppQuery[] = "POW:PROT?";
inline constexpr char kOppActionQuery[] = "POW:PROT:ACT?";
inline constexpr char kUvpQuery[] = "VOLT:PROT:UND?";
inline constexpr char kUvpStateQuery[] = "VOLT:PROT:STAT?";

// The fast program's number; the normal ones are 1 to 10.
inline constexpr int kFastProgram = 11;
inline constexpr int kNormalPrograms = 10;
// Steps a sheet holds at each speed.
inline constexpr int kNormalStepLimit = 256;
inline constexpr int kFastStepLimit = 1024;

// The sheet columns the reader fills; the others keep their texts.
inline constexpr std::array<int, 5> kReadColumns = {1, 2, 3, 6, 7};

// A program write's settings, checked (checkProgram).
struct Program {
    bool fast = false; // SeqMode 1
    int mode = 1;      // 0 CV, 1 CC, 2 CP, 3 CR
    int unit = 1;      // 0 ms, 1 s, 2 min, 3 h (normal steps)
    int repeat = 1;    // 1 to 9999
    int number = 1;    // WriteProgNo (normal), 11 (fast)
    bool deleteAll = false;
    int currRange = 3; // 1 low, 2 middle, 3 high
    int voltRange = 2; // 1 low, 2 high
    bool inputOffAtEnd = true;
    double endValue = 0.0; // OffCurr: in the mode's unit, Ω in CR
    double intervalMs = 1; // SeqTime: the fast program's interval
};

// The program settings from the frame's settings; false with the message for
// settings no program can have (a fast program in CV or CP mode among them).
bool checkProgram(const MoxModeSettings& mode, const TransferSettings& transfer, const ConfigSettings& frame,
                  Program& program, QString& error);

// "PROG:MODE" word of a speed and mode: NCV, NCC, NCP, NCR, FCC, FCR; empty
// for a fast CV or CP program.
QString modeWord(bool fast, int mode);
// The speed and mode a "PROG:MODE?" reply names; false for any other reply.
bool readModeWord(const QString& reply, bool& fast, int& mode);
// "PROG:NAME n".
QString selectProgram(int number);

// Everything before the steps: program choice (and the deletions), mode,
// loop count, ranges, input at the end and the value kept then.
QStringList programHead(const Program& program, int stepCount);

// Checks every row; lines gets one step line per row: the value, flags and
// a time in s as the cells write them, a resistance as "%.8f" of its
// conductance, a time in ms as "%d.%03d" seconds of its whole milliseconds,
// one in min or h as "%.0f" whole seconds. error names the first bad cell,
// or the step limit of the speed.
bool stepLines(const StepSource& source, const Program& program, QStringList& lines, QString& error);

// ---- Read-back: each gives false for a reply that is not what its query
// asks for.
// "LOW" 1, "MED"/"MEDIUM" 2, "HIGH" 3.
bool readCurrRange(const QString& reply, int& range);
// "LOW" 1, "HIGH" 2.
bool readVoltRange(const QString& reply, int& range);
// "1"/"ON" 0 (the input stays on), "0"/"OFF" 1.
bool readInputOffAtEnd(const QString& reply, int& outOff);
// A whole step count of 0 to the limit.
bool readCount(const QString& reply, int limit, int& count);
// One step of a normal program: value, time (s), output, transition,
// trigger. cells gets the sheet's texts as the load wrote them (in CR the
// resistance 1/field, "%.5f"), time the step time in seconds as the load
// sent it.
bool readNormalStep(const QString& reply, int mode, QStringList& cells, QString& time);
// One step of the fast program: value, trigger.
bool readFastStep(const QString& reply, int mode, QStringList& cells);
// The value kept after the end as the frame stores it (CR: resistance).
bool readEndValue(const QString& reply, int mode, double& value);

// ---- Run control.
// Initial values of the settings, each when its flag is 1.
QStringList initialValues(const InitialValueSettings& initial);

// ---- Status.
// The direct-control alarm of a questionable-status word: 0 none, 6 REV,
// 4 OHP, 1 OVP, 2 OCP, 3 OPP, 5 UVP.
int alarmCode(int questionable);

// ---- Hard protection.
// "TRIP" 1, "LIM"/"LIMIT" 0.
bool readTrip(const QString& reply, int& trips);
// "1"/"ON" 1, "0"/"OFF" 0.
bool readOnOff(const QString& reply, int& on);
QStringList protectionCommands(double ocp, double opp, double uvp, int ocpTrips, int oppTrips, int uvpOn);

} // namespace ivra::duv4wcmd
