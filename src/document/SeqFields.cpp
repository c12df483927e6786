/*
 * Decides how step cells and sequence times are printed for a machine kind and the frame's
 * settings: printf formats for values, intervals and cumulative times, and a CellForm per column
 * that fixes which text is canonical. cellForm picks the form, isInForm tests a text against it
 * without parsing, and formatted reparses and reprints only the texts that fail that test.
 * Alongside are checks for finite or plain numeric text, the per-kind rule of which columns are
 * kept as written, and the step limits for reading and for inserting steps.
 */
#include "document/SeqFields.h"

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "document/StepColumn.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace ivra::SeqFields {

// Lom always uses one decimal. At normal speed (seqMode 0), unit 1 gives four decimals and any
// other unit gives one; at fast speed Duv4w gives three and every other kind gives one. For
// example, Mox, seqMode 0, unit 1 gives "%.4f".
const char* intervalFormat(int machineKind, int seqMode, int unit)
{
    if (machineKind == MachineKind::Lom) {
        return "%.1f";
    }
    if (seqMode == 0) {
        return unit == 1 ? "%.4f" : "%.1f";
    }
    if (seqMode == 1 && machineKind == MachineKind::Duv4w) {
        return "%.3f";
    }
    return "%.1f";
}

// One decimal for Lom, and for normal speed with a unit other than 1; four decimals in every other
// case, fast speed included.
const char* cumulativeTimeFormat(int machineKind, int seqMode, int unit)
{
    if (machineKind == MachineKind::Lom) {
        return "%.1f";
    }
    return seqMode == 0 && unit != 1 ? "%.1f" : "%.4f";
}

// Only Duv4w in modes 0-3 reads its display place settings. For example, mode 1 with CurrPlace 2
// gives "%.4f", and any CurrPlace above 2 gives "%.5f". Every other case falls through to four
// decimals for mode 3 and three otherwise.
const char* valueFormat(int machineKind, const ConfigSettings& settings)
{
    const int mode = settings.mode.Mode;
    if (machineKind == MachineKind::Duv4w) {
        const DisplaySettings& d = settings.display;
        switch (mode) {
        case 0:
            return d.VoltPlace != 0 ? "%.3f" : "%.2f";
        case 1:
            return d.CurrPlace == 0 ? "%.2f" : d.CurrPlace == 1 ? "%.3f" : d.CurrPlace == 2 ? "%.4f" : "%.5f";
        case 2:
            return d.PowerPlace == 0 ? "%.2f" : d.PowerPlace == 1 ? "%.3f" : "%.4f";
        case 3:
            return d.ResistPlace != 0 ? "%.5f" : "%.4f";
        default:
            break;
        }
    }
    return mode == 3 ? "%.4f" : "%.3f";
}

namespace {

// "%.1f" of a Lom step time, moved to the nearest half second when halfSeconds:
// tenths .1 .2 down, .3 .4 up, at most 999.5 when moved. Kept in doubles: a
// huge value must not overflow an integer.
QString lomInterval(double value, bool halfSeconds)
{
    // The rounding works on the printed tenth, not on the raw value. Examples: 12.3 gives tenths
    // 123 and r 3, moved up to "12.5"; 12.2 gives r 2, moved down to "12.0". For -0.3, fmod gives
    // -3, the +5 makes r 2, and the text becomes "-0.5". For inf or nan text r is not finite, so
    // the text is kept.
    QString text = num::fixed(value, 1);
    if (halfSeconds) {
        const double tenths = std::round(num::toDouble(text) * 10.0);
        double r = std::fmod(tenths, 5.0);
        if (r < 0) {
            r += 5.0;
        }
        if (std::isfinite(r) && r != 0.0) {
            const double moved = r <= 2.0 ? tenths - r : tenths + (5.0 - r);
            text = num::fixed(std::min(moved / 10.0, 999.5), 1);
        }
    }
    return text;
}

// The first character other than a blank (none: a null character).
QChar firstNonBlank(QStringView text)
{
    for (QChar c : text) {
        if (c != u' ') {
            return c;
        }
    }
    return {};
}

// True when the text is the one character c; a flag is "0" or "1".
bool isChar(QStringView text, char16_t c)
{
    return text.size() == 1 && text[0] == c;
}

bool isFlag(QStringView text)
{
    return isChar(text, u'0') || isChar(text, u'1');
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// True when the text is exactly what printf("%.<decimals>f") gives for its own
// value: an optional minus, an integer part without leading zeros, the point and
// the decimals, and no more than 15 significant digits, so that the double read
// from it prints back to the same text.
bool isCanonicalFixed(QStringView t, int decimals)
{
    // With 2 decimals, "1.50" and "-0.00" pass; "01.50", "1.5", "+1.50", "1.500" and ".50" fail.
    // The 15-digit cap counts integer and decimal digits together.
    const qsizetype n = t.size();
    qsizetype i = n > 0 && t[0] == u'-' ? 1 : 0;
    const qsizetype intStart = i;
    while (i < n && isDigit(t[i])) {
        ++i;
    }
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || intDigits + decimals > 15 || (intDigits > 1 && t[intStart] == u'0')) {
        return false;
    }
    if (decimals == 0) {
        return i == n;
    }
    if (n - i != decimals + 1 || t[i] != u'.') {
        return false;
    }
    return std::all_of(t.begin() + i + 1, t.end(), isDigit);
}

// True when the text is what "%d" prints for atoi of it (at most 9 digits).
bool isCanonicalInt(QStringView t)
{
    // "-0", "007" and "+5" fail because %d never prints them. The nine-digit cap keeps the value
    // inside int range, and an empty text fails before any character is read.
    const qsizetype n = t.size();
    const qsizetype start = n > 0 && t[0] == u'-' ? 1 : 0;
    const qsizetype digits = n - start;
    if (digits < 1 || digits > 9 || (t[start] == u'0' && (digits > 1 || start == 1))) {
        return false;
    }
    return std::all_of(t.begin() + start, t.end(), isDigit);
}

} // namespace

QString interval(double value, int machineKind, const ConfigSettings& settings)
{
    if (machineKind == MachineKind::Lom) {
        // Lom rounds to half seconds only when the unit setting is 1.
        return lomInterval(value, settings.mode.Unit == 1);
    }
    return num::format(intervalFormat(machineKind, settings.series.SeqMode, settings.mode.Unit), {value});
}

CellForm cellForm(int machineKind, int column, const ConfigSettings& settings)
{
    namespace C = StepColumn;
    const bool sovOrKev = machineKind == MachineKind::Sov || machineKind == MachineKind::Kev;
    const bool normalSpeed = settings.series.SeqMode == 0;
    const auto fixed = [](int decimals) { return CellForm{CellForm::Fixed, decimals}; };
    switch (column) {
    case C::Value:
        return fixed(decimalsOf(valueFormat(machineKind, settings)));
    case C::Interval:
        if (machineKind == MachineKind::Lom && settings.mode.Unit == 1) {
            return {CellForm::HalfSeconds};
        }
        return fixed(decimalsOf(intervalFormat(machineKind, settings.series.SeqMode, settings.mode.Unit)));
    case C::Transition:
        // At fast speed the transition must be "0" and the output "1", whatever the row held.
        return {normalSpeed ? CellForm::OnFlag : CellForm::Zero};
    case C::Output:
        return {normalSpeed ? CellForm::OutputFlag : CellForm::One};
    case C::Pause:
    case C::AcOn:
        return {CellForm::OnFlag};
    case C::Sweep:
        return {sovOrKev ? CellForm::Int : CellForm::OnFlag};
    case C::Trigger:
        return machineKind == MachineKind::Zok ? fixed(3) : CellForm{CellForm::OnFlag};
    case C::RampStart:
        return fixed(3);
    case C::Frequency:
        // Frequency decimals: Mox 2, Narla 3, every other kind 4.
        return fixed(machineKind == MachineKind::Mox ? 2 : machineKind == MachineKind::Narla ? 3 : 4);
    case C::AmplitudeStart:
    case C::AmplitudeEnd:
    case C::FrequencyEnd:
        return fixed(2);
    case C::Phase:
    case C::Program:
        return {CellForm::Int};
    case C::Wave:
        return {machineKind == MachineKind::Mox ? CellForm::Int : CellForm::Text}; // other kinds hold a name
    case C::Duty:
        return fixed(1);
    default:
        return {CellForm::Text};
    }
}

// HalfSeconds never counts as in form, so formatted always rounds a Lom half-second interval
// again.
bool isInForm(const CellForm& form, QStringView text)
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
        return isChar(text, u'0');
    case CellForm::One:
        return isChar(text, u'1');
    case CellForm::HalfSeconds:
        break;
    }
    return false;
}

// A text already in form is returned as it is. Otherwise it is reparsed: a flag becomes "1" only
// when its first non-blank character is '1', while an output flag becomes "0" only on a leading
// '0'. So " 1" gives "1", and an empty output cell gives "1".
QString formatted(const CellForm& form, QStringView field)
{
    if (isInForm(form, field)) {
        return field.toString();
    }
    switch (form.kind) {
    case CellForm::Fixed:
        return num::fixed(num::toDouble(field), form.decimals);
    case CellForm::Int:
        return num::sprintf("%d", num::toInt(field));
    case CellForm::OnFlag:
        return firstNonBlank(field) == u'1' ? QStringLiteral("1") : QStringLiteral("0");
    case CellForm::OutputFlag:
        return firstNonBlank(field) == u'0' ? QStringLiteral("0") : QStringLiteral("1");
    case CellForm::Zero:
        return QStringLiteral("0");
    case CellForm::One:
        return QStringLiteral("1");
    case CellForm::HalfSeconds:
        return lomInterval(num::toDouble(field), true);
    case CellForm::Text:
        break;
    }
    return field.toString();
}

bool isFiniteNumber(QStringView text)
{
    // Up to 20 digits, points, signs and blanks cannot read as inf or nan, nor
    // as a number too large for a double.
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u' ';
    };
    if (text.size() <= 20 && std::all_of(text.begin(), text.end(), plain)) {
        return true;
    }
    // Longer texts, or ones with other characters (an exponent, "inf", "nan"), are parsed and the
    // result is tested.
    return std::isfinite(num::toDouble(text));
}

// Accepts an optional sign, digits with an optional point and at least one digit in all, then an
// optional exponent that must have digits, and nothing after it; the value must also be finite.
// ".5", "5." and "-1e3" pass; "e3", "1e", " 1" and "1e999" fail.
bool isPlainNumber(QStringView text)
{
    const auto digitsFrom = [&text](qsizetype& i) {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
        }
        return i - start;
    };
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    qsizetype digits = digitsFrom(i);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        digits += digitsFrom(i);
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
            ++i;
        }
        if (digitsFrom(i) == 0) {
            return false;
        }
    }
    return i == text.size() && std::isfinite(num::toDouble(text));
}

bool keptAsWritten(int machineKind, int column, const ConfigSettings& settings)
{
    namespace C = StepColumn;
    // Sweep is true for every kind; Transition only at normal speed and not on Zok; RampStart on
    // Mox and Zok; Trigger only on Zok; the listed waveform columns only on Mox. Any other column
    // is false.
    switch (column) {
    case C::Transition:
        return settings.series.SeqMode == 0 && machineKind != MachineKind::Zok;
    case C::Sweep:
        return true;
    case C::RampStart:
        return machineKind == MachineKind::Mox || machineKind == MachineKind::Zok;
    case C::Trigger:
        return machineKind == MachineKind::Zok;
    case C::Pause:
    case C::AcOn:
    case C::Wave:
    case C::AmplitudeStart:
    case C::AmplitudeEnd:
    case C::Frequency:
    case C::FrequencyEnd:
    case C::Phase:
    case C::Duty:
    case C::Program:
        return machineKind == MachineKind::Mox;
    default:
        return false;
    }
}

StepLimit readerStepLimit(int machineKind, int seqMode)
{
    // At fast speed every kind gets 1024 steps. At normal speed: Narla 100, Lom and Mox 1024, Zok
    // 99, the rest 256.
    if (seqMode == 1) {
        return {1024, 309};
    }
    switch (machineKind) {
    case MachineKind::Narla:
        return {100, 310};
    case MachineKind::Lom:
    case MachineKind::Mox:
        return {1024, 311};
    case MachineKind::Zok:
        return {99, 315};
    default:
        return {256, 312};
    }
}

// Mox always allows 1024. Other kinds allow 256 at normal speed; at fast speed Narla allows 100,
// Zok 99, the rest 1024. This differs from readerStepLimit: a normal-speed Narla reads up to 100
// steps but inserts up to 256.
int insertStepLimit(int machineKind, int seqMode)
{
    if (machineKind == MachineKind::Mox) {
        return 1024;
    }
    if (seqMode == 0) {
        return 256;
    }
    if (machineKind == MachineKind::Narla) {
        return 100;
    }
    if (machineKind == MachineKind::Zok) {
        return 99;
    }
    return 1024;
}

} // namespace ivra::SeqFields
