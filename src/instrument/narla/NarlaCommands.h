#pragma once
// The command lines of the Narla AC sources and of their predecessor, the
// Narl: fixed lines, the special mode's access codes, the "SEDIT " step line
// made from checked cells, the time fields, the read-back of a step line and
// the reply forms. Pure functions: every value a cell holds is checked and,
// unless it already is a plain decimal, re-formatted before it goes on the
// wire, so nothing a cell holds reaches the instrument as text of its own.

#include "instrument/roles/ReadTimes.h"
#include "instrument/roles/StepSource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace ivra::narlacmd {

// ---- Fixed lines.
inline constexpr char kIdentity[] = "IDN?";
inline constexpr char kClearStatus[] = "*CLS";
inline constexpr char kOptions[] = "OPT?";
inline constexpr char kErrorQuery[] = "ERR?";
inline constexpr char kOutputQuery[] = "OUT?";
inline constexpr char kOutputOff[] = "OUT OFF";
inline constexpr char kSeqStart[] = "SEQSTART 0";
inline constexpr char kSeqEndQuery[] = "SEQEND?";
inline constexpr char kSeqLoopQuery[] = "SEQLOOP?";
inline constexpr char kSeqRun[] = "SEQRUN";
inline constexpr char kSeqStop[] = "SEQSTOP";
inline constexpr char kRunning[] = "RUNNING?";
inline constexpr char kSelfTest[] = "SELFTEST?";
inline constexpr char kModeQuery[] = "MOD?";
inline constexpr char kAlarmClear[] = "ALMCLR";
inline constexpr char kClearMemory[] = "CLR";
inline constexpr char kLocal[] = "LOC";
inline constexpr char kCurrent[] = "IOUT?";
inline constexpr char kVoltage[] = "VOUT?";
inline constexpr char kPower[] = "WATT?";
// One of the fixed lines as the link takes it.
inline QString line(const char* text)
{
    return QString::fromLatin1(text);
}

// ---- The special mode, in which the instrument takes waveform banks. It is
// opened by the mode command with an access code the instrument defines: the
// first code on every instrument, then the second one on an instrument with
// the polyphase option. The codes are settings (NarlaSpecCode1,
// NarlaSpecCode2). The same command with 0 in place of a code closes the mode.
inline constexpr char kSpecialModeCommand[] = "SPEC ";
inline constexpr char kLeaveSpecialMode[] = "SPEC 0";
QString specialMode(const QString& accessCode);

// The option bits of the "OPT?" reply: 2 or 4 the polyphase option, 4 its
// two-phase variant.
inline constexpr int kPolyphaseBits = 2 | 4;
inline constexpr int kTwoPhaseBit = 4;

// Waveform banks: 1..14 hold user waveforms (0 is the sine), each of 1024
// samples sent as "#H" and three upper-case hexadecimal digits.
inline constexpr int kFirstBank = 1;
inline constexpr int kLastBank = 14;
inline constexpr int kBankSamples = 1024;
// The AC value a wave type of 0 gives as a peak is sent as this fraction.
inline constexpr double kPeakFactor = 1.414213562373;

// Who a step line is for.
enum class LineForm {
    Narla,  // the open sequence: peak values divided, waves numbered by the step-wave table
    Runner, // a continuous-run copy: AC values and bank numbers (column 11) as stored
    Narl,   // the older series: no peak factor, wave 0, minutes carry into hours
};

struct LineSettings {
    LineForm form = LineForm::Narla;
    int mode = 0;       // 0 AC, 1 DC, 2 AC+DC; Narl: 0 AC, anything else DC
    int unit = 1;       // of the step-time cells: 0 ms, 1 s, 2 min, 3 h
    double freq = 50.0; // the frequency field of a DC step
    // WaveTypeSettings by wave-type index: 0 means the step's AC value is a peak.
    std::array<int, 5> waveTypes{1, 1, 1, 1, 1};
    // The step-wave table: names (entry 0 the sine) and their wave-type indexes.
    QStringList waveNames;
    QList<int> waveKinds;
};

QString modeCommand(int mode, int acs, LineForm form); // "ACDC n"
QString seqEnd(int lastStep);                          // "SEQEND n"
QString seqLoop(int repeat);                           // "SEQLOOP n"
QString stepQuery(int step);                           // "SEDIT n?"
QString waveBank(int bank);                            // "WAVEBANK n"
QString waveWrite(int bank);                           // "WAVEWRITE n"
QString waveSample(const QString& sample);             // "WD #Hxxx"
QString wavePeakClip(int bank, double crest);          // "WAVEPC n,v.vv"

// ---- Writing.
// 0, or the text number of the refusal of the first step: 246 a frequency
// sweep (AC mode, both series), 247 a voltage sweep (any mode).
int firstStepRefusal(const StepSource& steps, int mode);

struct TimeFields {
    QString hours, minutes, seconds;
};
// The hours, minutes and seconds fields of a step-time cell; false for a cell
// that is no time (negative, not a number, too large).
bool timeFields(const QString& cell, int unit, LineForm form, TimeFields& fields);

// Checks every cell the line form sends and builds the thirteen fields of
// each step; false with the message naming the first bad cell.
bool buildSteps(const StepSource& steps, const LineSettings& settings, QList<QStringList>& fields, QString& error);
// "SEDIT i,f0,...,f12".
QString stepLine(int index, const QStringList& fields);

// ---- Replies.
// "000", "00" or "0": nothing runs, the output is off, no error.
bool isZero(const QString& reply);
// A whole number (blanks around it allowed).
bool readInteger(const QString& reply, int& value);
// A "RUNNING?" state the instrument has: 0 not running, 1 running, 2 paused.
inline bool isRunState(int state)
{
    return state >= 0 && state <= 2;
}
// A reading: one number, or one per phase separated by commas, where a phase
// the instrument has no value for may be empty ("1.1,,1.3"); at least one
// field is a number.
bool isReading(const QString& reply);
// A waveform sample as the waveform-bank files give it.
bool isSample(const QString& text);

// One step as the instrument reads it back.
struct ReadStep {
    QString frequencyTransition; // last character of field 0
    QString frequency;           // field 1
    QString voltageTransition;   // last character of field 2
    QString acValue;             // field 3
    int hours = 0, minutes = 0;  // fields 4, 5
    double seconds = 0.0;        // field 6
    QString dcValue;             // field 9
    QString trigger, output;     // fields 11, 12

    double totalSeconds() const { return hours * 3600.0 + minutes * 60.0 + seconds; }
};
// The reply to "SEDIT n?": thirteen fields (after the step number for the
// Narl), the last one to the end of the reply, each trimmed. False when a
// field is missing or not of its kind.
bool parseStepReply(const QString& reply, bool leadingStepNumber, ReadStep& step);
// How a read-back chooses the unit of its step times: minutes above 999.9 s,
// hours above 59994 s, milliseconds (whole) for a short or finely divided step.
inline constexpr ReadTimeRule kReadTimes = {999.9, 59994.0, true, 0};

} // namespace ivra::narlacmd
