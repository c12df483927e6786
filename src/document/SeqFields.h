#pragma once
// The text forms of the step cells by machine kind and settings: one place for
// the formats that the sequence file reader, its writer and the document's
// time sums share, so that a cell read from a file is written back unchanged.

#include <QString>
#include <QStringView>

namespace ivra {

struct ConfigSettings;

namespace SeqFields {

// Format of a step time as the reader makes it.
const char* intervalFormat(int machineKind, int seqMode, int unit);
// Format of the cumulative end time (step column 0).
const char* cumulativeTimeFormat(int machineKind, int seqMode, int unit);
// Format of the output value (step column 1).
const char* valueFormat(int machineKind, const ConfigSettings& settings);
// The decimals of a "%.<n>f" format.
inline int decimalsOf(const char* fixedFormat)
{
    return fixedFormat[2] - '0';
}

// The step time text of a number: formatted, and for Lom in seconds moved to the
// nearest half second (at most 999.5 when moved).
QString interval(double value, int machineKind, const ConfigSettings& settings);

// The text of a number as "%.<decimals>f" prints atof(text); a text that is
// already in that form is returned as it is, without a round trip.
// The QString forms share the text when it is kept; the view forms copy it.
QString fixedText(const QString& text, int decimals);
QString fixedText(QStringView text, int decimals);
// The text of atoi(text) as "%d" prints it; likewise returned as it is when it already is.
QString intText(const QString& text);
QString intText(QStringView text);
// True when atof of the text cannot be inf or nan (checked cheaply for short plain numbers).
bool isFiniteNumber(QStringView text);

// True when the text is the one character c; a flag is "0" or "1".
inline bool isChar(QStringView text, char16_t c)
{
    return text.size() == 1 && text[0] == c;
}
inline bool isFlag(QStringView text)
{
    return isChar(text, u'0') || isChar(text, u'1');
}

// "1" when the text begins with 1 (blanks skipped), else "0": trigger, pause, AC on, sweep, transition.
QString onFlag(QStringView text);
// "0" when the text begins with 0 (blanks skipped), else "1": the output flag.
QString outputFlag(QStringView text);

// The cell text of a file field for a step column (not 0, 1, 2 or 10, which have
// their own rules), parsed and formatted with the column's format for the kind.
QString cell(int machineKind, int column, const QString& field);
// True when cell() gives the text back unchanged (the writer then copies nothing).
bool isCellKept(int machineKind, int column, QStringView text);
bool isCanonicalFixed(QStringView text, int decimals);
bool isCanonicalInt(QStringView text);
QString cell(int machineKind, int column, QStringView field);

// Step limit of the file reader: the largest row index + 1 and the message
// number shown when a further line arrives.
struct StepLimit {
    int steps;
    int message;
};
StepLimit readerStepLimit(int machineKind, int seqMode);

// Step limit of the sheet's insert.
int insertStepLimit(int machineKind, int seqMode);

// Mox waveform numbers: 0 sine, 1 triangle, 2 square, 3..18 user slots.
inline bool isMoxWaveNumber(int n)
{
    return n >= 0 && n <= 18;
}

} // namespace SeqFields
} // namespace ivra
