#pragma once
// The Rin command lines made from a sheet row and the readers of its status
// replies. The Rin has no program memory: the PC sets each step.

#include "config/ConfigSettings.h"
#include "instrument/roles/StepSource.h"

#include <QString>
#include <QStringList>

namespace ivra::rincmd {

inline constexpr char kOutputOff[] = "OUTP 0";
inline constexpr char kOutputQuery[] = "OUTP?";
inline constexpr char kQuestionable[] = "STAT:QUES:COND?";
inline constexpr char kOperation[] = "STAT:OPER:COND?";
inline constexpr char kMeasureCurrent[] = "MEAS:CURR?";
inline constexpr char kMeasureVoltage[] = "MEAS:VOLT?";
inline constexpr char kOvpQuery[] = "VOLT:PROT?";
inline constexpr char kOcpQuery[] = "CURR:PROT?";

// Alarm codes of the status: 0 the status could not be read, 2 no alarm,
// 3 OCP, 4 over-temperature, 5 OVP, 9 another alarm, 6 an instrument error.
enum AlarmCode {
    StatusFailed = 0,
    NoAlarm = 2,
    AlarmOcp = 3,
    AlarmOht = 4,
    AlarmOvp = 5,
    InstrumentError = 6,
    AlarmOther = 9
};

// The lines that set the step of the row: its value (or 0 where the PC ramps
// from zero), the limit that goes with the mode, and the output. false with
// the message naming a bad cell.
struct StepLines {
    QString value, limit, output;
};
bool stepLines(const StepSource& steps, int row, const ConfigSettings& config, StepLines& lines, QString& error);

// The alarm code of a questionable-status reply.
int alarmCode(int questionable);
// The output mode of an operation-status reply: 1 CV, 2 CC, else unchanged.
void outputMode(int operation, int& mode);

QStringList protectionCommands(double ovp, double ocp);

} // namespace ivra::rincmd
