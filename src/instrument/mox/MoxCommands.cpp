#include "instrument/mox/MoxCommands.h"

#include "document/WaveNames.h"
#include "instrument/mox/MoxTexts.h"
#include "platform/NumberText.h"

#include <cmath>

namespace ivra::moxcmd {

namespace {

enum Column {
    Value = 1,
    Time = 2,
    Transition = 3,
    Freq = 4,
    Sweep = 5,
    Trigger = 6,
    Output = 7,
    RampStart = 8,
    Wave = 10,
    Pause = 12,
    AcOn = 13,
    AmpStart = 14,
    AmpEnd = 15,
    Phase = 16,
    Duty = 17,
    FreqEnd = 19
};

const char* columnName(int column)
{
    switch (column) {
    case Value:
        return "設定値";
    case Time:
        return "時間";
    case Transition:
        return "ランプ";
    case Freq:
        return "周波数";
    case Sweep:
        return "周波数スイープ";
    case Trigger:
        return "トリガ";
    case Output:
        return "出力";
    case RampStart:
        return "ランプ開始値";
    case Wave:
        return "波形";
    case Pause:
        return "ポーズ";
    case AcOn:
        return "AC";
    case AmpStart:
        return "振幅(開始)";
    case AmpEnd:
        return "振幅(終了)";
    case Phase:
        return "位相";
    case Duty:
        return "デューティ";
    case FreqEnd:
        return "周波数(終了)";
    default:
        return "";
    }
}

// Reads one cell as the sheet means it: an empty cell is 0, anything else
// must be a finite number as a whole.
class RowReader {
public:
    RowReader(const MoxStepSource& source, int row) : m_source(source), m_row(row) {}

    double number(int column)
    {
        const QString text = m_source.cell(m_row, column).trimmed();
        if (text.isEmpty()) {
            return 0.0;
        }
        const double v = num::toDouble(text);
        if (!num::isNumber(text) || !std::isfinite(v)) {
            fail(column);
            return 0.0;
        }
        return v;
    }
    QString fixed(int column, int decimals) { return num::fixed(number(column), decimals); }
    int flag(int column) { return integer(column, 0, 1); }
    int integer(int column, int low, int high)
    {
        const double v = number(column);
        if (v != std::floor(v) || v < low || v > high) {
            fail(column);
            return low;
        }
        return int(v);
    }
    void fail(int column)
    {
        if (m_badColumn < 0) {
            m_badColumn = column;
        }
    }
    bool ok(QString& error) const
    {
        if (m_badColumn < 0) {
            return true;
        }
        error = num::format(moxtext::badCell(), {m_row + 1, columnName(m_badColumn)});
        return false;
    }

private:
    const MoxStepSource& m_source;
    int m_row;
    int m_badColumn = -1;
};

// Up to four decimals without trailing zeros.
QString shortDecimals(double v)
{
    QString text = num::fixed(v, 4);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

} // namespace

QString quantity(const MoxModeSettings& settings)
{
    return settings.Mode == 0 ? QStringLiteral("VOLT") : QStringLiteral("CURR");
}

QString selectProgram(int program)
{
    return num::format("PROG:NAME \"%d\"", {program});
}

QStringList responseCommands(int voltResponse, int currResponse)
{
    static const char* const volt[] = {"VOLT:RESP MIN", "VOLT:RESP 10US", "VOLT:RESP 35US"};
    static const char* const curr[] = {"CURR:RESP MIN", "CURR:RESP 100US", "CURR:RESP 350US"};
    return {QString::fromLatin1(voltResponse >= 0 && voltResponse <= 2 ? volt[voltResponse] : "VOLT:RESP MAX"),
            QString::fromLatin1(currResponse >= 0 && currResponse <= 2 ? curr[currResponse] : "CURR:RESP MAX")};
}

QStringList deleteAllCommands()
{
    QStringList lines;
    for (int n = 1; n <= 16; ++n) {
        lines << selectProgram(n) << QStringLiteral("PROG:EDIT:DEL") << QStringLiteral("PROG:EDIT:TITL \"\"");
    }
    return lines;
}

QString polarityCommand(const MoxModeSettings& settings)
{
    return settings.SeqMode2 == 0 ? QStringLiteral("PROG:EDIT:FUNC:POL BIP")
                                  : QStringLiteral("PROG:EDIT:FUNC:POL UNIP");
}

QString modeCommand(const MoxModeSettings& settings)
{
    return settings.Mode == 0 ? QStringLiteral("PROG:EDIT:FUNC:MODE CV") : QStringLiteral("PROG:EDIT:FUNC:MODE CC");
}

QString stepTimeText(double value, int unit)
{
    if (!(value >= 0.0)) {
        return {};
    }
    switch (unit) {
    case 0: {
        // Tenths of a millisecond, written as seconds with four decimals.
        const long long n = num::toLongLong(num::format("%.0f", {value * 10.0}));
        return num::format("%lld.%04lld", {n / 10000, n % 10000});
    }
    case 1:
        return num::fixed(value, 4);
    case 2:
    case 3: {
        const double seconds = value * (unit == 2 ? 60.0 : 3600.0);
        const double rounded = num::roundThrough(seconds, "%.4f");
        // Whole seconds as the instrument always got them; anything else
        // keeps its fraction instead of becoming another step time.
        return rounded == std::floor(rounded) ? num::format("%.0f", {seconds}) : shortDecimals(seconds);
    }
    default:
        return {};
    }
}

QString scriptLine(const MoxModeSettings& settings)
{
    QString line = QStringLiteral("SCR:EDIT \"");
    line += settings.bInf ? QStringLiteral("DO LOOP L10001;") : num::format("DO LOOP L%d;", {settings.Repeat});
    for (int i = 0; i < settings.nGrpCount && i < 16; ++i) {
        line += num::format("DO P%d,R%d;", {settings.nGrpRun[size_t(i)], settings.nGrpRepeat[size_t(i)]});
    }
    line += QStringLiteral("END LOOP;\"");
    return line;
}

bool checkSettings(const MoxModeSettings& m, const TransferSettings& t, QString& error)
{
    bool ok = m.Unit >= 0 && m.Unit <= 3 && t.WriteProgNo >= 1 && t.WriteProgNo <= 16 &&
              (m.bInf || (m.Repeat >= 1 && m.Repeat <= 10000)) && m.nGrpCount >= 0 && m.nGrpCount <= 16;
    for (int i = 0; i < m.nGrpCount && i < 16; ++i) {
        ok = ok && m.nGrpRun[size_t(i)] >= 1 && m.nGrpRun[size_t(i)] <= 16 && m.nGrpRepeat[size_t(i)] >= 1;
    }
    if (!ok) {
        error = moxtext::badSettings();
    }
    return ok;
}

bool parseSteps(const MoxStepSource& source, const MoxModeSettings& m, QList<MoxStep>& steps, QString& error)
{
    steps.clear();
    if (source.count < 0 || source.count > 1024 || (source.count > 0 && !source.cell)) {
        error = moxtext::badSettings();
        return false;
    }
    steps.reserve(source.count);
    for (int row = 0; row < source.count; ++row) {
        RowReader cells(source, row);
        MoxStep step;
        step.value = cells.fixed(Value, 3);
        step.ramp = cells.flag(Transition) == 1;
        if (step.ramp) {
            if (m.bRamp) {
                step.rampStart = cells.fixed(RampStart, 3);
            } else {
                // The previous sheet row's value, also across group borders.
                step.rampStart = row == 0 ? QStringLiteral("0") : steps[row - 1].value;
            }
        }
        step.time = stepTimeText(cells.number(Time), m.Unit);
        if (step.time.isEmpty()) {
            cells.fail(Time);
        }
        step.output = m.bOut ? cells.flag(Output) : 1;
        step.trigger = m.bTrig ? cells.flag(Trigger) : 0;
        step.pause = m.bPause ? cells.flag(Pause) : 0;
        step.acOn = m.bAc ? cells.flag(AcOn) : 0;
        if (step.acOn == 1) {
            // Only the cells that go on the wire are read.
            step.wave = cells.integer(Wave, 0, 18);
            step.ampStart = cells.fixed(AmpStart, 2);
            step.ampEnd = m.bAmp ? cells.fixed(AmpEnd, 2) : step.ampStart;
            step.freqStart = cells.fixed(Freq, 2);
            step.freqEnd = m.bFreq ? cells.fixed(FreqEnd, 2) : step.freqStart;
            step.logSweep = cells.flag(Sweep) == 1;
            if (m.bPhase) {
                const double phase = cells.number(Phase);
                step.phase = phase == std::floor(phase) ? num::format("%.0f", {phase}) : num::fixed(phase, 1);
            }
            if (step.wave == 2 && m.bDuty) {
                step.duty = cells.fixed(Duty, 1);
            }
        }
        if (!cells.ok(error)) {
            steps.clear();
            return false;
        }
        steps << step;
    }
    return true;
}

QStringList stepCommands(const MoxStep& step, int stepNumber, const MoxModeSettings& m)
{
    const QString q = quantity(m);
    QStringList lines;
    lines << QStringLiteral("PROG:EDIT:ADD 1") << num::format("PROG:EDIT:STEP:SEL %d", {stepNumber});
    lines << QStringLiteral("PROG:EDIT:STEP:") + q + u' ' + step.value +
                 (step.ramp ? QStringLiteral(",RAMP") : QString());
    if (step.ramp) {
        lines << QStringLiteral("PROG:EDIT:STEP:") + q + QStringLiteral(":RAMP ") + step.rampStart;
    }
    lines << QStringLiteral("PROG:EDIT:STEP:TIME ") + step.time;
    lines << num::format("PROG:EDIT:STEP:STAT %d,%d,%d", {step.output, step.trigger, step.pause});
    lines << num::format("PROG:EDIT:STEP:AC:STAT %d", {step.acOn});
    if (step.acOn == 1) {
        lines << QStringLiteral("PROG:EDIT:STEP:FUNC ") + WaveNames::MoxWaveKeywords()[step.wave];
        lines << QStringLiteral("PROG:EDIT:STEP:") + q + QStringLiteral(":AC ") +
                     (m.bAmp ? step.ampEnd + QStringLiteral(",SWE") : step.ampStart + QStringLiteral(",IMM"));
        lines << QStringLiteral("PROG:EDIT:STEP:") + q + QStringLiteral(":AC:SWE ") + step.ampStart;
        lines << QStringLiteral("PROG:EDIT:STEP:FREQ ") +
                     (m.bFreq ? step.freqEnd + QStringLiteral(",SWE") : step.freqStart + QStringLiteral(",IMM"));
        lines << QStringLiteral("PROG:EDIT:STEP:FREQ:SWE ") +
                     (step.logSweep ? QStringLiteral("LOG,") : QStringLiteral("LIN,")) + step.freqStart;
        lines << QStringLiteral("PROG:EDIT:STEP:PHAS ") +
                     (m.bPhase ? step.phase + QStringLiteral(",ON") : QStringLiteral("0,OFF"));
        if (step.wave == 2) {
            lines << QStringLiteral("PROG:EDIT:STEP:SQU:DCYC ") + (m.bDuty ? step.duty : QStringLiteral("50.0"));
        }
    }
    return lines;
}

} // namespace ivra::moxcmd
