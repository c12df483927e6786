#pragma once
// Every line of the legacy command set that the memory series' jobs send,
// made from checked values (the cells as the sheet writes them), and the
// readers of its replies:
// pure functions, so that each series' lines are table-tested without a link.

#include "config/ConfigSettings.h"
#include "instrument/legacy/LegacySeries.h"
#include "instrument/roles/StepSource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <span>

namespace ivra::legacycmd {

// ---- Fixed lines.
inline constexpr char kEditState[] = "EXECUTE 0";
inline constexpr char kRunState[] = "EXECUTE 1";
inline constexpr char kSaveMemory[] = "FSAVE 0";
inline constexpr char kRunning[] = "RUNNING?";
inline constexpr char kStop[] = "STOP";
inline constexpr char kOutputQuery[] = "OUT?";
inline constexpr char kStatus[] = "STS?";
inline constexpr char kEndOfSequence[] = "EOS";

// The most steps a program holds, and a chain's most sequences.
inline constexpr int kMaxSteps = 1024;
inline constexpr int kMaxChain = 8;

// ---- Sequence types.
// The type the settings ask for (speed config.series.SeqMode, mode
// config.mode.Mode, per-step limits bCv/bCc); None when the series keeps no
// such type.
LegacySequence sequenceOf(const ConfigSettings& config, const LegacySeries& series);
// A chain's type: by speed and mode only (per-step limits are not chained).
LegacySequence chainSequenceOf(const ConfigSettings& config, const LegacySeries& series);
// The code of "NEWSEQ" and of the mode query's reply; the type of a code
// (None for another one).
int sequenceCode(LegacySequence s);
LegacySequence sequenceOfCode(int code);
bool isFast(LegacySequence s);
// What a type read back sets: speed, mode and, for a series with per-step
// limits (withLimits), the limit flags.
void applySequence(LegacySequence s, bool withLimits, MoxModeSettings& mode, SeriesSettings& series);

// ---- Lines.
// The unit digit of "NEWSEQ": 1 ms, 2 s, 3 min, 4 h (2 for any other unit).
int newSeqUnit(int unit);
QString newSeqLine(LegacySequence s, int unit, bool commaAfterFast);
// The header of sequence `number` with its repeat count and the sequence that
// follows it (0 none); a fast sequence adds its interval in seconds.
QString sequenceLine(int number, int repeat, int next, LegacySequence s, double intervalMs);
QString programLine(int program);
QString runLine(int program);
QString headerQuery(const LegacySeries& series, int program);
QString stepQuery(const LegacySeries& series, int step);
// The time field of a step line from its step-time cell and the cell's
// value: ms and s as the cell with "MS" or "S"; minutes and hours as whole
// seconds ("%.0f" of the value × 60 or × 3600) with "S".
QString stepTimeField(const QString& cell, double value, int unit);

// One sheet row, checked, with its cells as they go on the wire.
struct LegacyStep {
    bool skip = false; // no value: no line (the step number is used up)
    QString value;     // column 1
    QString time;      // the time field
    QString transition, trigger, output;
    QString second, secondTransition; // columns 4 and 5 (per-step limits)
};

// Checks the settings a write uses; error holds the message.
bool checkSettings(const ConfigSettings& config, LegacySequence s, int program, QString& error);
// Checks and formats every row; error names the first bad cell.
bool parseSteps(const StepSource& source, const ConfigSettings& config, const LegacySeries& series, LegacySequence s,
                QList<LegacyStep>& steps, QString& error);
// The "STEP" line of step number n.
QString stepLine(const LegacyStep& step, int n, LegacySequence s, LegacySeries::Layout layout);
// The lines that set the initial values before a run.
QStringList initialLines(const ConfigSettings& config, LegacySeries::Initial initial);

// ---- Replies.
// The sheet columns a read-back fills.
std::span<const int> readColumns(LegacySeries::Layout layout);
// One "STEP?" reply of step n into the cells of a row (StepColumn::Count
// texts, each as the instrument wrote it) and its time in seconds; interval
// is the step-time cell of a fast sequence. False when the reply is no step
// n of that type.
bool readStep(const QString& reply, int n, LegacySequence s, const LegacySeries& series, const QString& interval,
              QStringList& cells, QString& time);
// A whole number (blanks around it allowed).
bool wholeNumber(const QString& text, long long& value);

// "RUNNING?": state, step, (unused), and two counters; the last field takes
// the rest of the reply.
struct RunningReply {
    int state = 0; // 2 running, 3 paused or waiting, 1 anything else
    QString step, first, second;
};
// False for fewer than five fields or a state that is no number.
bool parseRunning(const QString& reply, bool swapCounters, RunningReply& out);

// The first alarm's result, else 2 (no alarm); lamp gets 1 (CV), 2 (CC) or 0.
int statusResult(const LegacyStatusWord& table, int word, int& lamp);
// The alarm code of the direct-control role for a status result (3 OCP,
// 4 OHP, 5 OVP; 2 none): 2 OCP, 4 OHP, 1 OVP, 0 none.
int directAlarm(int statusResult);

} // namespace ivra::legacycmd
