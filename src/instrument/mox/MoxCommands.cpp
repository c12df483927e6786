/*
 * Builds the Mox SCPI command texts and prepares a sheet of step rows for writing. checkSettings
 * validates the mode and transfer settings. parseSteps reads each row into a MoxStep whose fields
 * are already formatted wire text. stepCommands expands one step into the edit lines the program
 * and group writers send. The remaining functions each return one command or query, clamping or
 * defaulting out-of-range indexes, and measureQuery returns an empty string for an unknown
 * function.
 */
#include "instrument/mox/MoxCommands.h"

#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "document/WaveNames.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/mox/MoxTexts.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"

#include <cmath>

namespace ivra::moxcmd {

namespace {

namespace col = StepColumn;

// The text number of a column's name in the messages about a bad cell.
int columnNameText(int column)
{
    // Columns without a Mox name map to 0.
    switch (column) {
    case col::Value:
        return 716; // "設定値"
    case col::Interval:
        return 195; // "時間"
    case col::Transition:
        return 190; // "ランプ"
    case col::Frequency:
        return 187; // "周波数"
    case col::Sweep:
        return 717; // "周波数スイープ"
    case col::Trigger:
        return 186; // "トリガ"
    case col::Output:
        return 185; // "出力"
    case col::RampStart:
        return 718; // "ランプ開始値"
    case col::Wave:
        return 264; // "波形"
    case col::Pause:
        return 176; // "ポーズ"
    case col::AcOn:
        return 262; // "AC"
    case col::AmplitudeStart:
        return 719; // "振幅(開始)"
    case col::AmplitudeEnd:
        return 720; // "振幅(終了)"
    case col::Phase:
        return 370; // "位相"
    case col::Duty:
        return 371; // "デューティ"
    case col::FrequencyEnd:
        return 721; // "周波数(終了)"
    default:
        return 0;
    }
}

// Reads the cells of one row; a bad cell is named by the Mox column name.
stepcells::RowReader rowReader(const StepSource& source, int row)
{
    // The lambda turns a column into its name text through str(), so reader errors name the
    // column.
    return stepcells::RowReader(source, row, [](int column) { return str(columnNameText(column)); });
}

} // namespace

QString quantity(const MoxModeSettings& settings)
{
    // Only Mode 0 selects VOLT; any other value selects CURR.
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
    // Indexes 0 to 2 pick a listed response, and any other value, including a negative one, falls
    // back to MAX. For example, 5 gives "VOLT:RESP MAX".
    return {QString::fromLatin1(voltResponse >= 0 && voltResponse <= 2 ? volt[voltResponse] : "VOLT:RESP MAX"),
            QString::fromLatin1(currResponse >= 0 && currResponse <= 2 ? curr[currResponse] : "CURR:RESP MAX")};
}

QStringList deleteAllCommands()
{
    QStringList lines;
    for (int n = 1; n <= 16; ++n) {
        // Each of the 16 programs is selected, deleted and given an empty title, which makes 48
        // lines.
        lines << selectProgram(n) << QString::fromLatin1(kDeleteProgram) << QStringLiteral("PROG:EDIT:TITL \"\"");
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
    return stepcells::stepSeconds(value, unit);
}

QString scriptLine(const MoxModeSettings& settings)
{
    QString line = QStringLiteral("SCR:EDIT \"");
    // An endless run uses the loop count 10001 in the script. Only the first 16 group entries are
    // written. For example, Repeat 3 with runs 1 and 2 and repeats 4 and 1 gives SCR:EDIT "DO LOOP
    // L3;DO P1,R4;DO P2,R1;END LOOP;".
    line += settings.bInf ? QStringLiteral("DO LOOP L10001;") : num::format("DO LOOP L%d;", {settings.Repeat});
    for (int i = 0; i < settings.nGrpCount && i < 16; ++i) {
        line += num::format("DO P%d,R%d;", {settings.nGrpRun[size_t(i)], settings.nGrpRepeat[size_t(i)]});
    }
    line += QStringLiteral("END LOOP;\"");
    return line;
}

QString scriptName(int mode)
{
    return mode == 0 ? QStringLiteral("SCR:NAME \"CV\"") : QStringLiteral("SCR:NAME \"CC\"");
}

QStringList scriptCommands(const MoxModeSettings& settings)
{
    // The script is selected, titled and emptied before its new body is sent.
    return {scriptName(settings.Mode), QStringLiteral("SCR:EDIT:TITL \"Ivra-Group\""), QStringLiteral("SCR:EDIT \"\""),
            scriptLine(settings)};
}

QString programTitle(int program)
{
    return num::format("PROG:EDIT:TITL \"Ivra-Seq%d\"", {program});
}

QString groupProgramTitle(int k)
{
    return num::format("PROG:EDIT:TITL \"Ivra-Grp%d\"", {k});
}

int loopCount(const MoxModeSettings& settings)
{
    // Only bInf equal to 1 gives kEndlessLoops; any other value uses Repeat.
    return settings.bInf == 1 ? kEndlessLoops : settings.Repeat;
}

QString loopCommand(int loops)
{
    return num::format("PROG:EDIT:LOOP %d", {loops});
}

QString selectStep(int step)
{
    return num::format("PROG:EDIT:STEP:SEL %d", {step});
}

StepQueries stepQueries(const MoxModeSettings& settings)
{
    // The quantity-dependent queries carry VOLT or CURR. For example, Mode 0 makes the first query
    // PROG:EDIT:STEP:VOLT?.
    const QString step = QStringLiteral("PROG:EDIT:STEP:");
    const QString q = step + quantity(settings);
    return {q + u'?',
            q + QStringLiteral(":RAMP?"),
            step + QStringLiteral("TIME?"),
            step + QStringLiteral("STAT?"),
            step + QStringLiteral("AC:STAT?"),
            step + QStringLiteral("FUNC?"),
            q + QStringLiteral(":AC?"),
            q + QStringLiteral(":AC:SWE?"),
            step + QStringLiteral("FREQ?"),
            step + QStringLiteral("FREQ:SWE?"),
            step + QStringLiteral("PHAS?"),
            step + QStringLiteral("SQU:DCYC?")};
}

QStringList outputSetup(int polarity, int mode)
{
    QStringList lines;
    // An out-of-range polarity or mode adds no line, so the list can be empty.
    if (polarity == 0 || polarity == 1) {
        lines << (polarity == 0 ? QStringLiteral("FUNC:POL BIP") : QStringLiteral("FUNC:POL UNIP"));
    }
    if (mode == 0 || mode == 1) {
        lines << (mode == 0 ? QStringLiteral("FUNC:MODE CV") : QStringLiteral("FUNC:MODE CC"));
    }
    return lines;
}

QString senseFunction(int measMode)
{
    static const char* const functions[] = {"SENS:FUNC DC", "SENS:FUNC AC", "SENS:FUNC DCAC"};
    // Indexes 0 to 2 pick a listed function, and any other value selects PEAK.
    return QString::fromLatin1(measMode >= 0 && measMode <= 2 ? functions[measMode] : "SENS:FUNC PEAK");
}

QString aperture(double seconds)
{
    // The aperture is sent with four decimals; for example, 0.1 gives SENS:APER 0.1000.
    return num::format("SENS:APER %.4f", {seconds});
}

QString measureQuery(bool timed, bool current, int function)
{
    // Functions 1 and 2 both read AC. For example, a timed current reading with function 3 gives
    // FETC:CURR:MAX?.
    static const char* const kinds[] = {"DC?", "AC?", "AC?", "MAX?", "MIN?"};
    if (function < 0 || function > 4) {
        return {};
    }
    return (timed ? QStringLiteral("FETC:") : QStringLiteral("READ:")) +
           (current ? QStringLiteral("CURR:") : QStringLiteral("VOLT:")) + QString::fromLatin1(kinds[function]);
}

QString userByteOrder(int slot)
{
    return num::format("USER%d:DATA:FORM:BORD SWAP", {slot});
}

QString userData(int slot)
{
    return num::format("USER%d:DATA?", {slot});
}

QString userValue(int slot, int index, int value)
{
    return num::format("USER%d:DATA:VAL %d,%d", {slot, index, value});
}

QString userValueQuery(int slot, int index)
{
    return num::format("USER%d:DATA:VAL? %d", {slot, index});
}

QString userTitle(int slot, const QString& title)
{
    // The title is placed between the quotes exactly as given.
    return num::format("USER%d:TITL \"", {slot}) + title + u'"';
}

QString userTitleQuery(int slot)
{
    return num::format("USER%d:TITL?", {slot});
}

bool checkSettings(const MoxModeSettings& m, const TransferSettings& t, QString& error)
{
    // The group loop enforces runs of 1 to 16 and repeats of at least 1, with no upper bound on
    // repeats.
    bool ok = m.Unit >= 0 && m.Unit <= 3 && t.WriteProgNo >= 1 && t.WriteProgNo <= 16 &&
              (m.bInf || (m.Repeat >= 1 && m.Repeat <= 10000)) && m.nGrpCount >= 0 && m.nGrpCount <= 16;
    for (int i = 0; i < m.nGrpCount && i < 16; ++i) {
        ok = ok && m.nGrpRun[size_t(i)] >= 1 && m.nGrpRun[size_t(i)] <= 16 && m.nGrpRepeat[size_t(i)] >= 1;
    }
    if (!ok) {
        error = exchangetext::badSettings();
    }
    return ok;
}

bool parseSteps(const StepSource& source, const MoxModeSettings& m, QList<MoxStep>& steps, QString& error)
{
    steps.clear();
    // From 0 to 1024 rows are accepted, and a cell source is required only when there are rows.
    // Zero rows returns true with an empty list.
    if (source.count < 0 || source.count > 1024 || (source.count > 0 && !source.cell)) {
        error = exchangetext::badSettings();
        return false;
    }
    steps.reserve(source.count);
    for (int row = 0; row < source.count; ++row) {
        // A bad cell does not stop the row from being read. cells.ok reports the failure
        // afterwards, and steps is cleared, so a failed parse leaves no partial list.
        stepcells::RowReader cells = rowReader(source, row);
        // Every value the line sends lies within what the sheet's editor takes.
        MoxStep step;
        step.value = cells.fixed(col::Value, 3, StepBounds::Value);
        step.ramp = cells.flag(col::Transition) == 1;
        if (step.ramp) {
            if (m.bRamp) {
                step.rampStart = cells.fixed(col::RampStart, 3, StepBounds::Value);
            } else {
                // The previous sheet row's value, also across group borders.
                step.rampStart = row == 0 ? QStringLiteral("0") : steps[row - 1].value;
            }
        }
        // A time in seconds goes as the cell writes it ("2.500"), once it is
        // a plain number in range; the other units are converted.
        const double time = cells.number(col::Interval, StepBounds::interval(m.Unit));
        // The interval is still checked against the unit's bounds in seconds mode, although only
        // its text is sent.
        step.time = m.Unit == 1 ? cells.decimal(col::Interval, 4) : stepTimeText(time, m.Unit);
        if (step.time.isEmpty()) {
            cells.fail(col::Interval);
        }
        // A disabled column takes a fixed default: output 1, and trigger, pause and AC 0.
        step.output = m.bOut ? cells.flag(col::Output) : 1;
        step.trigger = m.bTrig ? cells.flag(col::Trigger) : 0;
        step.pause = m.bPause ? cells.flag(col::Pause) : 0;
        step.acOn = m.bAc ? cells.flag(col::AcOn) : 0;
        if (step.acOn == 1) {
            // Only the cells that go on the wire are read.
            step.wave = cells.integer(col::Wave, 0, 18);
            step.ampStart = cells.fixed(col::AmplitudeStart, 2, StepBounds::Value);
            // Without an end column, the amplitude or frequency sweep ends where it starts.
            step.ampEnd = m.bAmp ? cells.fixed(col::AmplitudeEnd, 2, StepBounds::Value) : step.ampStart;
            step.freqStart = cells.fixed(col::Frequency, 2, StepBounds::Value);
            step.freqEnd = m.bFreq ? cells.fixed(col::FrequencyEnd, 2, StepBounds::Value) : step.freqStart;
            // "1" sweeps logarithmically, any other number linearly.
            cells.number(col::Sweep);
            step.logSweep = cells.text(col::Sweep) == u"1";
            if (m.bPhase) {
                const double phase = cells.number(col::Phase, StepBounds::Phase);
                // A whole phase is sent without decimals and any other with one; for example, 90
                // gives "90" and 12.5 gives "12.5".
                step.phase = phase == std::floor(phase) ? num::format("%.0f", {phase}) : num::fixed(phase, 1);
            }
            // A duty cycle is read only for wave 2, and only when the duty column is enabled.
            if (step.wave == 2 && m.bDuty) {
                step.duty = cells.fixed(col::Duty, 1, StepBounds::Duty);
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
    // Each step is added and then selected by its number, so the lines after it edit that step.
    lines << QStringLiteral("PROG:EDIT:ADD 1") << selectStep(stepNumber);
    lines << QStringLiteral("PROG:EDIT:STEP:") + q + u' ' + step.value +
                 (step.ramp ? QStringLiteral(",RAMP") : QString());
    if (step.ramp) {
        lines << QStringLiteral("PROG:EDIT:STEP:") + q + QStringLiteral(":RAMP ") + step.rampStart;
    }
    lines << QStringLiteral("PROG:EDIT:STEP:TIME ") + step.time;
    lines << num::format("PROG:EDIT:STEP:STAT %d,%d,%d", {step.output, step.trigger, step.pause});
    lines << num::format("PROG:EDIT:STEP:AC:STAT %d", {step.acOn});
    if (step.acOn == 1) {
        // The wave indexes MoxWaveKeywords; parseSteps limits it to 0 to 18.
        lines << QStringLiteral("PROG:EDIT:STEP:FUNC ") + WaveNames::MoxWaveKeywords()[step.wave];
        // With amplitude sweep on, the AC line targets the end value and the sweep line carries
        // the start value. For example, Mode 0 with 1.00 to 2.00 sends PROG:EDIT:STEP:VOLT:AC
        // 2.00,SWE and then PROG:EDIT:STEP:VOLT:AC:SWE 1.00.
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
            // Without the duty column, a square wave is sent with a 50.0 duty cycle.
            lines << QStringLiteral("PROG:EDIT:STEP:SQU:DCYC ") + (m.bDuty ? step.duty : QStringLiteral("50.0"));
        }
    }
    return lines;
}

} // namespace ivra::moxcmd
