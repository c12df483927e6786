/*
 * Builds the Narla command lines and checks the instrument's replies. buildSteps turns each sheet
 * row into a 13-field step record, using timeFields to split the step time and waveKind to pick
 * the wave number; stepLine then joins a record into a "SEDIT" line. LineSettings.form selects the
 * line format, and the formats differ in what counts as DC, how minutes are split and where the
 * wave number comes from. readInteger, isZero, isReading, isSample and parseStepReply check reply
 * text before callers act on it.
 */
#include "instrument/narla/NarlaCommands.h"

#include "config/MachineKind.h"
#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "instrument/exchange/DriverExchange.h"
#include "instrument/narla/NarlaTexts.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace ivra::narlacmd {
namespace {

namespace col = StepColumn;

// The decimals of a step time in seconds that is not written as a plain
// decimal.
constexpr int kSecondsDecimals = 4;
// A step time no instrument field can hold (about 11 years).
constexpr double kLongestStep = 1e8;

// Any nonzero flag gives "1".
QString flagText(int flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// The wave-type index of a waveform name: that of the last equal entry of
// the step-wave table, 3 (sine) when none.
int waveKind(const LineSettings& s, const QString& name, int& wave)
{
    wave = 0;
    int kind = 3;
    // The loop does not stop at a match, so the last equal name wins. For example, names
    // {"A","B","A"} searched for "A" give wave 2. A match with no waveKinds entry gives kind 3.
    for (int i = 0; i < s.waveNames.size(); ++i) {
        if (s.waveNames[i] == name) {
            wave = i;
            kind = i < s.waveKinds.size() ? s.waveKinds[i] : 3;
        }
    }
    return kind;
}

// Digits after the first decimal are dropped: 6 x the tenth.
int tenthSeconds(double v, double whole)
{
    // Example: v 2.75 and whole 2 give 7.5, rounded at six decimals and truncated to 7, so the
    // result is 42.
    return 6 * int(std::trunc(num::roundThrough(10.0 * v - 10.0 * whole, "%.6f")));
}

} // namespace

QString specialMode(const QString& accessCode)
{
    return QLatin1String(kSpecialModeCommand) + accessCode;
}

// In the Narl form, any nonzero mode is "ACDC 1". In other forms, mode 1 gives "ACDC 1", mode 2
// gives "ACDC 2", and any other mode gives "ACDC 3" when acs is 1, else "ACDC 0".
QString modeCommand(int mode, int acs, LineForm form)
{
    if (form == LineForm::Narl) {
        return mode != 0 ? QStringLiteral("ACDC 1") : QStringLiteral("ACDC 0");
    }
    switch (mode) {
    case 1:
        return QStringLiteral("ACDC 1");
    case 2:
        return QStringLiteral("ACDC 2");
    default:
        return acs == 1 ? QStringLiteral("ACDC 3") : QStringLiteral("ACDC 0");
    }
}

QString seqEnd(int lastStep)
{
    return num::sprintf("SEQEND %d", lastStep);
}

QString seqLoop(int repeat)
{
    return num::sprintf("SEQLOOP %d", repeat);
}

QString stepQuery(int step)
{
    return num::sprintf("SEDIT %d?", step);
}

QString waveBank(int bank)
{
    return num::sprintf("WAVEBANK %d", bank);
}

QString waveWrite(int bank)
{
    return num::sprintf("WAVEWRITE %d", bank);
}

QString waveSample(const QString& sample)
{
    return QStringLiteral("WD ") + sample;
}

QString wavePeakClip(int bank, double crest)
{
    return num::sprintf("WAVEPC %d,%.2f", bank, crest);
}

// Returns 0 when there are no steps or no cell accessor. A first-step frequency sweep is refused
// only in mode 0, while a first-step voltage transition is refused in every mode. Both checks need
// the trimmed cell to be exactly "1".
int firstStepRefusal(const StepSource& steps, int mode)
{
    if (steps.count < 1 || !steps.cell) {
        return 0;
    }
    if (mode == 0 && steps.cell(0, col::Sweep).trimmed() == u"1") {
        return narlatext::kFirstStepFrequencySweep;
    }
    if (steps.cell(0, col::Transition).trimmed() == u"1") {
        return narlatext::kFirstStepVoltageSweep;
    }
    return 0;
}

// An empty cell counts as 0; text that is not a number, negative, not finite or above kLongestStep
// fails. Unit 0 puts v / 1000 into seconds, so 1500 gives "1.500", while unit 1 keeps the text
// with up to four decimals. Unit 2 turns 125.5 into 2, 5, 30 for Narl and 0, 125, 30 otherwise.
// Unit 3 turns 1.5 into 1, 30, 0. Any other unit fails.
bool timeFields(const QString& cell, int unit, LineForm form, TimeFields& f)
{
    const QString text = cell.trimmed();
    const double v = text.isEmpty() ? 0.0 : num::toDouble(text);
    if ((!text.isEmpty() && !num::isNumber(text)) || !std::isfinite(v) || v < 0 || v > kLongestStep) {
        return false;
    }
    const double whole = std::floor(v);
    const int n = int(whole);
    const QString zero = QStringLiteral("0");
    switch (unit) {
    case 0:
        f = {zero, zero, num::fixed(v * 0.001, 3)};
        return true;
    case 1:
        f = {zero, zero, stepcells::decimalText(text.isEmpty() ? zero : text, kSecondsDecimals)};
        return true;
    case 2:
        if (form == LineForm::Narl) {
            f = {num::sprintf("%d", n / 60), num::sprintf("%d", n % 60), num::sprintf("%d", tenthSeconds(v, whole))};
        } else {
            f = {zero, num::sprintf("%d", n), num::sprintf("%d", tenthSeconds(v, whole))};
        }
        return true;
    case 3:
        f = {num::sprintf("%d", n), num::sprintf("%d", tenthSeconds(v, whole)), zero};
        return true;
    default:
        return false;
    }
}

// In the Narl form any nonzero mode is DC; in other forms only mode 1 is DC, and mode 2 is AC+DC.
// A negative count, or rows without a cell accessor, fails with a value-column error on row 1.
bool buildSteps(const StepSource& source, const LineSettings& s, QList<QStringList>& steps, QString& error)
{
    steps.clear();
    const bool narl = s.form == LineForm::Narl;
    const bool dc = narl ? s.mode != 0 : s.mode == 1;
    const bool acdc = !narl && s.mode == 2;
    if (source.count < 0 || (source.count > 0 && !source.cell)) {
        error = stepcells::badCell(1, narlatext::columnName(col::Value, dc));
        return false;
    }
    const QString zero = QStringLiteral("0");
    const StepBounds::Range time = StepBounds::interval(MachineKind::Narla, s.unit);
    for (int row = 0; row < source.count; ++row) {
        stepcells::RowReader cells(source, row, [dc](int column) { return narlatext::columnName(column, dc); });
        // The numbers go as the sheet writes them (an empty one stays empty);
        // the time fields and a peak value are the line's own formats.
        QStringList f(13, zero);
        TimeFields fields;
        cells.stepTime(col::Interval, time);
        if (!timeFields(source.cell(row, col::Interval), s.unit, s.form, fields)) {
            cells.fail(col::Interval);
        }
        f[4] = fields.hours;
        f[5] = fields.minutes;
        f[6] = fields.seconds;
        // For DC, field 1 holds the fixed frequency and field 9 the value. For AC, fields 0 to 3
        // hold sweep, frequency, transition and value, and AC+DC adds the ramp start in field 9.
        if (dc) {
            f[1] = num::fixed(s.freq, 2);
            f[9] = cells.written(col::Value, StepBounds::Value);
        } else {
            f[0] = flagText(cells.flag(col::Sweep));
            f[1] = cells.written(col::Frequency, StepBounds::Frequency);
            f[2] = flagText(cells.flag(col::Transition));
            f[3] = cells.written(col::Value, StepBounds::Value);
            if (acdc) {
                f[9] = cells.written(col::RampStart, StepBounds::Value);
            }
        }
        // The wave number: by the table (also for a DC step, whose name is
        // normally none), the runner's bank number, or always 0.
        if (s.form == LineForm::Narla) {
            int wave = 0;
            const int kind = waveKind(s, source.cell(row, col::Wave).trimmed(), wave);
            f[7] = num::sprintf("%d", wave);
            // For AC steps whose wave kind has waveTypes entry 0, field 3 becomes the value
            // divided by kPeakFactor, written with two decimals.
            if (!dc && kind >= 0 && kind < int(s.waveTypes.size()) && s.waveTypes[size_t(kind)] == 0) {
                f[3] = num::fixed(cells.number(col::Value, StepBounds::Value) / kPeakFactor, 2);
            }
        } else if (s.form == LineForm::Runner) {
            // The Runner form takes the bank from the WaveIndex column, which must lie in 0 to
            // kLastBank; the Narl form keeps "0".
            f[7] = num::sprintf("%d", cells.integer(col::WaveIndex, 0, kLastBank));
        }
        f[11] = flagText(cells.flag(col::Trigger));
        f[12] = flagText(cells.flag(col::Output, 1)); // an empty output cell is on, as the sheet shows it
        // On the first failing row the list is cleared, so a partial list is never returned.
        if (!cells.ok(error)) {
            steps.clear();
            return false;
        }
        steps << f;
    }
    return true;
}

// Example: index 3 gives "SEDIT 3," followed by the 13 fields joined with commas.
QString stepLine(int index, const QStringList& fields)
{
    return num::sprintf("SEDIT %d,", index) + fields.join(u',');
}

// Exact match without trimming, so " 0" is not zero.
bool isZero(const QString& reply)
{
    return reply == u"000" || reply == u"00" || reply == u"0";
}

// Accepts an optional sign and 1 to 9 digits after trimming, so the value always fits an int. Text
// such as "12.0" or "" fails and leaves value unchanged.
bool readInteger(const QString& reply, int& value)
{
    const QString t = reply.trimmed();
    static const QRegularExpression whole(QStringLiteral("^[-+]?[0-9]{1,9}$"));
    if (!whole.match(t).hasMatch()) {
        return false;
    }
    value = num::toInt(t);
    return true;
}

// Empty parts are skipped, and every other part must be a finite number, with at least one
// present. For example, "1.2,,3" is true and ",," is false.
bool isReading(const QString& reply)
{
    bool number = false;
    for (const QString& part : reply.split(u',')) {
        const QString t = part.trimmed();
        if (t.isEmpty()) {
            continue;
        }
        double value = 0.0;
        if (!num::isNumber(t, value) || !std::isfinite(value)) {
            return false;
        }
        number = true;
    }
    return number;
}

// No trimming is done, and the hex digits must be uppercase, so "#h1a0" fails.
bool isSample(const QString& text)
{
    static const QRegularExpression sample(QStringLiteral("^#H[0-9A-F]{3}$"));
    return sample.match(text).hasMatch();
}

// The flag fields 0 and 2 need only end in 0 or 1, and only that last character is kept, so "S1"
// becomes "1". Fields 7, 8 and 10 are neither checked nor stored, and step is left untouched when
// the reply is rejected.
bool parseStepReply(const QString& reply, bool leadingStepNumber, ReadStep& step)
{
    // The last field runs to the end of the reply.
    QStringList f = DriverExchange::replyFields(reply, leadingStepNumber ? 14 : 13);
    if (leadingStepNumber) {
        f.removeFirst();
    }
    // The size is checked after the step number is removed, so a leading-number reply needs 14
    // fields.
    if (f.size() < 13) {
        return false;
    }
    for (QString& field : f) {
        field = field.trimmed();
    }
    const auto number = [](const QString& t) { return num::isNumber(t) && std::isfinite(num::toDouble(t)); };
    const auto flagEnd = [](const QString& t) { return !t.isEmpty() && (t.back() == u'0' || t.back() == u'1'); };
    int hours = 0;
    int minutes = 0;
    if (!flagEnd(f[0]) || !number(f[1]) || !flagEnd(f[2]) || !number(f[3]) || !readInteger(f[4], hours) ||
        !readInteger(f[5], minutes) || !number(f[6]) || !number(f[9]) || hours < 0 || minutes < 0 ||
        num::toDouble(f[6]) < 0 || (f[11] != u"0" && f[11] != u"1") || (f[12] != u"0" && f[12] != u"1")) {
        return false;
    }
    step.frequencyTransition = f[0].right(1);
    step.frequency = f[1];
    step.voltageTransition = f[2].right(1);
    step.acValue = f[3];
    step.hours = hours;
    step.minutes = minutes;
    step.seconds = num::toDouble(f[6]);
    step.dcValue = f[9];
    step.trigger = f[11];
    step.output = f[12];
    return true;
}

} // namespace ivra::narlacmd
