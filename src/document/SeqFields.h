#pragma once
// The text forms of the step cells by machine kind and settings: one place for
// the formats that the sequence file reader, its writer and the document's
// time sums share, so that a cell read from a file is written back unchanged.

#include <QLatin1StringView>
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

    // The form mark (see CellText) of texts checked to be in this form; 0 for
    // the forms that are not marked: names are always kept, flags are checked
    // at a glance and half seconds are never kept.
    unsigned mark() const
    {
        if (kind == Fixed && decimals >= 0 && decimals <= 9) {
            return 1 + static_cast<unsigned>(decimals);
        }
        return kind == Int ? 11 : 0;
    }
};
CellForm cellForm(int machineKind, int column, const ConfigSettings& settings);

// The cell text of a field in the form: parsed and formatted, or the field
// itself when it already has the form.
QString formatted(const CellForm& form, QStringView field);

// True when the text is the one character c; a flag is "0" or "1".
template <typename Text> bool isChar(Text text, char c)
{
    return text.size() == 1 && text[0].unicode() == static_cast<char16_t>(c);
}
template <typename Text> bool isFlag(Text text)
{
    return isChar(text, '0') || isChar(text, '1');
}

// True when the text is exactly what printf("%.<decimals>f") gives for its own
// value: an optional minus, an integer part without leading zeros, the point and
// the decimals, and no more than 15 significant digits, so that the double read
// from it prints back to the same text.
template <typename Text> bool isCanonicalFixed(Text t, int decimals)
{
    const auto digit = [&t](qsizetype i) { return t[i].unicode() >= u'0' && t[i].unicode() <= u'9'; };
    const qsizetype n = t.size();
    qsizetype i = n > 0 && t[0].unicode() == u'-' ? 1 : 0;
    const qsizetype intStart = i;
    while (i < n && digit(i)) {
        ++i;
    }
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || intDigits + decimals > 15 || (intDigits > 1 && t[intStart].unicode() == u'0')) {
        return false;
    }
    if (decimals == 0) {
        return i == n;
    }
    if (n - i != decimals + 1 || t[i].unicode() != u'.') {
        return false;
    }
    for (++i; i < n; ++i) {
        if (!digit(i)) {
            return false;
        }
    }
    return true;
}

// True when the text is what "%d" prints for atoi of it (at most 9 digits).
template <typename Text> bool isCanonicalInt(Text t)
{
    const qsizetype n = t.size();
    const qsizetype start = n > 0 && t[0].unicode() == u'-' ? 1 : 0;
    const qsizetype digits = n - start;
    if (digits < 1 || digits > 9 || (t[start].unicode() == u'0' && (digits > 1 || start == 1))) {
        return false;
    }
    for (qsizetype i = start; i < n; ++i) {
        if (t[i].unicode() < u'0' || t[i].unicode() > u'9') {
            return false;
        }
    }
    return true;
}

// True when formatted() gives the text back unchanged.
template <typename Text> bool isInForm(const CellForm& form, Text text)
{
    switch (form.kind) {
    case CellForm::Text:
        return true;
    case CellForm::Fixed:
        return isCanonicalFixed(text, form.decimals);
    case CellForm::Int:
        return isCanonicalInt(text);
    case CellForm::OnFlag:
    case CellForm::OutputFlag:
        return isFlag(text);
    case CellForm::Zero:
        return isChar(text, '0');
    case CellForm::One:
        return isChar(text, '1');
    case CellForm::HalfSeconds:
        break;
    }
    return false;
}

// True when atof of the text cannot be inf or nan (checked cheaply for short plain numbers).
bool isFiniteNumber(QStringView text);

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
