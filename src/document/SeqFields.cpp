#include "document/SeqFields.h"

#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "shell/core/ConfigSettings.h"
#include "shell/core/MachineKind.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace ivra::SeqFields {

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

const char* cumulativeTimeFormat(int machineKind, int seqMode, int unit)
{
    if (machineKind == MachineKind::Lom) {
        return "%.1f";
    }
    return seqMode == 0 && unit != 1 ? "%.1f" : "%.4f";
}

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

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// True when the text is exactly what printf("%.<decimals>f") gives for its own
// value: an optional minus, an integer part without leading zeros, the point and
// the decimals, and no more than 15 significant digits, so that the double read
// from it prints back to the same text.
bool isCanonicalFixed(QStringView t, int decimals)
{
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-') {
        ++i;
    }
    const qsizetype intStart = i;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
    }
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && t[intStart] == u'0')) {
        return false;
    }
    if (decimals == 0) {
        return i == t.size() && intDigits + decimals <= 15;
    }
    if (i >= t.size() || t[i] != u'.') {
        return false;
    }
    ++i;
    const qsizetype fracStart = i;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
    }
    return i == t.size() && i - fracStart == decimals && intDigits + decimals <= 15;
}

bool isCanonicalInt(QStringView text)
{
    qsizetype i = !text.isEmpty() && text[0] == u'-' ? 1 : 0;
    const qsizetype start = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    const qsizetype digits = i - start;
    return i == text.size() && digits >= 1 && digits <= 9 && (digits == 1 || text[start] != u'0') &&
           !(start == 1 && digits == 1 && text[start] == u'0');
}

namespace {

// A kept text as the caller holds it: shared for a QString, copied for a view.
QString keep(const QString& text)
{
    return text;
}

QString keep(QStringView text)
{
    return text.toString();
}

template <typename Text> QString fixedTextOf(const Text& text, int decimals)
{
    if (isCanonicalFixed(text, decimals)) {
        return keep(text);
    }
    return num::fixed(num::toDouble(text), decimals);
}

// Small non-negative numbers (waveform, phase, program) share one text each
// instead of a copy per cell.
constexpr int SharedIntCount = 1000;

const QString& sharedIntText(int value)
{
    static const std::array<QString, SharedIntCount> texts = [] {
        std::array<QString, SharedIntCount> t;
        for (int i = 0; i < SharedIntCount; ++i) {
            t[static_cast<size_t>(i)] = num::sprintf("%d", i);
        }
        return t;
    }();
    return texts[static_cast<size_t>(value)];
}

template <typename Text> QString intTextOf(const Text& text)
{
    if (!isCanonicalInt(text)) {
        return num::sprintf("%d", num::toInt(text));
    }
    if constexpr (std::is_same_v<Text, QStringView>) {
        if (text.size() <= 3 && text[0] != u'-') {
            return sharedIntText(num::toInt(text));
        }
    }
    return keep(text); // a QString is shared as it is
}

} // namespace

QString fixedText(const QString& text, int decimals)
{
    return fixedTextOf(text, decimals);
}

QString fixedText(QStringView text, int decimals)
{
    return fixedTextOf(text, decimals);
}

QString intText(const QString& text)
{
    return intTextOf(text);
}

QString intText(QStringView text)
{
    return intTextOf(text);
}

bool isFiniteNumber(QStringView text)
{
    if (text.size() <= 20) {
        bool plain = true;
        for (QChar c : text) {
            if (!isDigit(c) && c != u'.' && c != u'-' && c != u'+' && c != u' ') {
                plain = false;
                break;
            }
        }
        if (plain) {
            return true;
        }
    }
    return std::isfinite(num::toDouble(text));
}

QString interval(double value, int machineKind, const ConfigSettings& settings)
{
    const int seqMode = settings.series.SeqMode;
    const int unit = settings.mode.Unit;
    const char* fmt = intervalFormat(machineKind, seqMode, unit);
    QString text = num::format(fmt, {value});
    if (machineKind == MachineKind::Lom && unit == 1) {
        // Tenths of the printed text, moved to the nearest half: .1 .2 down, .3 .4 up.
        // Kept in doubles: a huge value must not overflow an integer.
        const double tenths = std::round(num::toDouble(text) * 10.0);
        double r = std::fmod(tenths, 5.0);
        if (r < 0) {
            r += 5.0;
        }
        if (std::isfinite(r) && r != 0.0) {
            const double moved = r <= 2.0 ? tenths - r : tenths + (5.0 - r);
            double v = moved / 10.0;
            if (v > 999.5) {
                v = 999.5;
            }
            text = num::format("%.1f", {v});
        }
    }
    return text;
}

namespace {
QString firstNonBlank(QStringView text)
{
    for (QChar c : text) {
        if (c != u' ') {
            return QString(c);
        }
    }
    return {};
}
} // namespace

QString onFlag(QStringView text)
{
    if (isChar(text, u'0')) {
        return QStringLiteral("0");
    }
    if (isChar(text, u'1')) {
        return QStringLiteral("1");
    }
    return firstNonBlank(text) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
}

QString outputFlag(QStringView text)
{
    if (isChar(text, u'0')) {
        return QStringLiteral("0");
    }
    if (isChar(text, u'1')) {
        return QStringLiteral("1");
    }
    return firstNonBlank(text) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
}

namespace {

template <typename Text> QString cellOf(int machineKind, int column, const Text& field)
{
    namespace C = StepColumn;
    const bool sovOrKev = machineKind == MachineKind::Sov || machineKind == MachineKind::Kev;
    switch (column) {
    case C::Transition:
    case C::Pause:
    case C::AcOn:
        return onFlag(field);
    case C::Sweep:
        return sovOrKev ? intText(field) : onFlag(field);
    case C::Trigger:
        return machineKind == MachineKind::Zok ? fixedText(field, 3) : onFlag(field);
    case C::Output:
        return outputFlag(field);
    case C::RampStart:
        return fixedText(field, 3);
    case C::Frequency:
        return fixedText(field, machineKind == MachineKind::Mox ? 2 : machineKind == MachineKind::Narla ? 3 : 4);
    case C::AmplitudeStart:
    case C::AmplitudeEnd:
    case C::FrequencyEnd:
        return fixedText(field, 2);
    case C::Phase:
    case C::Program:
        return intText(field);
    case C::Duty:
        return fixedText(field, 1);
    default:
        return keep(field);
    }
}

} // namespace

bool isCellKept(int machineKind, int column, QStringView text)
{
    namespace C = StepColumn;
    const bool sovOrKev = machineKind == MachineKind::Sov || machineKind == MachineKind::Kev;
    const bool flag = isFlag(text);
    switch (column) {
    case C::Transition:
    case C::Pause:
    case C::AcOn:
    case C::Output:
        return flag;
    case C::Sweep:
        return sovOrKev ? isCanonicalInt(text) : flag;
    case C::Trigger:
        return machineKind == MachineKind::Zok ? isCanonicalFixed(text, 3) : flag;
    case C::RampStart:
        return isCanonicalFixed(text, 3);
    case C::Frequency:
        return isCanonicalFixed(text, machineKind == MachineKind::Mox ? 2 : machineKind == MachineKind::Narla ? 3 : 4);
    case C::AmplitudeStart:
    case C::AmplitudeEnd:
    case C::FrequencyEnd:
        return isCanonicalFixed(text, 2);
    case C::Phase:
    case C::Program:
        return isCanonicalInt(text);
    case C::Duty:
        return isCanonicalFixed(text, 1);
    default:
        return true;
    }
}

QString cell(int machineKind, int column, const QString& field)
{
    return cellOf(machineKind, column, field);
}

QString cell(int machineKind, int column, QStringView field)
{
    return cellOf(machineKind, column, field);
}

StepLimit readerStepLimit(int machineKind, int seqMode)
{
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
