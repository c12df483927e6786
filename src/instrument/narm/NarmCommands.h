#pragma once
// The command lines of the Narm and Narw AC sources: the measurement queries
// by coupling, the alarm codes, and the lines of a first-step start made from
// checked cells (in the SCPI set and in the older line commands).

#include "instrument/roles/StepSource.h"

#include <QString>
#include <QStringList>

namespace ivra::narmcmd {

inline constexpr char kContinuousQuery[] = "INIT:CONT:SEQ3?";
inline constexpr char kContinuousOn[] = "INIT:CONT:SEQ3 ON";
inline constexpr char kCouplingQuery[] = "OUTP:COUP?";
inline constexpr char kQuestionable[] = "STAT:QUES:COND?";
inline constexpr char kModeQuery[] = "MOD?";
inline constexpr char kStatusByte[] = "STS?";
inline constexpr char kOutputQuery[] = "OUTP?";
inline constexpr char kOutputOff[] = "OUTP 0";
inline constexpr char kErrorQuery[] = "SYST:ERR?";
inline constexpr char kLegacyErrorQuery[] = "ERR?";

// A coupling reply: holding "ACDC" is AC+DC, else holding "DC" is DC, else AC.
bool isDcCoupling(const QString& coupling);
// quantity 0 current, 1 voltage, 2 power: "MEAS:CURR:DC?" ... "MEAS:POW:AC?".
QString measureQuery(int quantity, bool dc);

// The lines that set the instrument to the first step of a sequence.
struct FirstStep {
    QString coupling;     // "OUTP:COUP AC|DC|ACDC", or "ACDC 0|1|2"
    QStringList settings; // frequency (not DC), value, DC part (AC+DC)
    QString output;       // "OUTP 1|0", or "OUT 1|0" (column 6)
};
// mode 0 AC, 1 DC, 2 AC+DC; unit of the step time. A ramp step starts from 0
// unless it is a 0.5 s step in s. False with the message naming the first
// bad cell.
bool firstStep(const StepSource& steps, int mode, int unit, bool legacy, FirstStep& lines, QString& error);

} // namespace ivra::narmcmd
