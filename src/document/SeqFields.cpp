#include "document/SeqFields.h"

#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "shell/core/ConfigSettings.h"
#include "shell/core/MachineKind.h"

#include <cmath>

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

QString interval(double value, int machineKind, const ConfigSettings& settings)
{
    const int seqMode = settings.series.SeqMode;
    const int unit = settings.mode.Unit;
    const char* fmt = intervalFormat(machineKind, seqMode, unit);
    QString text = num::format(fmt, {value});
    if (machineKind == MachineKind::Lom && unit == 1) {
        // Tenths of the printed text, moved to the nearest half: .1 .2 down, .3 .4 up.
        const long long tenths = std::llround(num::toDouble(text) * 10.0);
        long long r = tenths % 5;
        if (r < 0) {
            r += 5;
        }
        if (r != 0) {
            const long long moved = r <= 2 ? tenths - r : tenths + (5 - r);
            double v = static_cast<double>(moved) / 10.0;
            if (v > 999.5) {
                v = 999.5;
            }
            text = num::format("%.1f", {v});
        }
    }
    return text;
}

namespace {
QString firstNonBlank(const QString& text)
{
    for (QChar c : text) {
        if (c != u' ') {
            return QString(c);
        }
    }
    return {};
}
}  // namespace

QString onFlag(const QString& text)
{
    return firstNonBlank(text) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
}

QString outputFlag(const QString& text)
{
    return firstNonBlank(text) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
}

QString cell(int machineKind, int column, const QString& field)
{
    namespace C = StepColumn;
    const bool sovOrKev = machineKind == MachineKind::Sov || machineKind == MachineKind::Kev;
    switch (column) {
    case C::Transition:
    case C::Pause:
    case C::AcOn:
        return onFlag(field);
    case C::Sweep:
        return sovOrKev ? num::sprintf("%d", num::toInt(field)) : onFlag(field);
    case C::Trigger:
        return machineKind == MachineKind::Zok ? num::fixed(num::toDouble(field), 3) : onFlag(field);
    case C::Output:
        return outputFlag(field);
    case C::RampStart:
        return num::fixed(num::toDouble(field), 3);
    case C::Frequency:
        return num::fixed(num::toDouble(field), machineKind == MachineKind::Mox     ? 2
                                                 : machineKind == MachineKind::Narla ? 3
                                                                                     : 4);
    case C::AmplitudeStart:
    case C::AmplitudeEnd:
    case C::FrequencyEnd:
        return num::fixed(num::toDouble(field), 2);
    case C::Phase:
    case C::Program:
        return num::sprintf("%d", num::toInt(field));
    case C::Duty:
        return num::fixed(num::toDouble(field), 1);
    default:
        return field;
    }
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

}  // namespace ivra::SeqFields
