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

// The form of a step column's text for a kind and its settings: what the reader
// makes of a file field, and which texts the writer keeps as they stand.
struct CellForm {
    enum Kind : unsigned char {
        Text,        // kept as it is (a name)
        Fixed,       // "%.<decimals>f" of atof
        Int,         // "%d" of atoi
        OnFlag,      // "1" when the text begins with 1 (blanks skipped), else "0"
        OutputFlag,  // "0" when the text begins with 0 (blanks skipped), else "1"
        Zero,        // always "0"
        One,         // always "1"
        HalfSeconds, // Lom step time in seconds: "%.1f" moved to the nearest half second, never kept
    };
    Kind kind = Text;
    int decimals = 0; // Fixed
};
CellForm cellForm(int machineKind, int column, const ConfigSettings& settings);

// The cell text of a field in the form: parsed and formatted, or the field
// itself when it already has the form.
QString formatted(const CellForm& form, QStringView field);

// True when formatted() gives the text back unchanged.
bool isInForm(const CellForm& form, QStringView text);

// True when atof of the text cannot be inf or nan (checked cheaply for short plain numbers).
bool isFiniteNumber(QStringView text);

// True when the text as a whole is a finite decimal number: an optional sign,
// digits with an optional point, an optional exponent; no blanks.
bool isPlainNumber(QStringView text);

// True when the reader and the writer keep a plain number in the column as it
// is written (the fields the file carries unchanged: the Mox fields after the
// output flag, the transition at normal speed, the sweep, the Zok's ramp start
// and trigger); other texts there take the column's form.
bool keptAsWritten(int machineKind, int column, const ConfigSettings& settings);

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
