#include "instrument/narla/NarlaCommands.h"

#include "document/StepColumn.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/NumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace ivra::narlacmd {
namespace {

namespace col = StepColumn;

// The decimals of the sheet's cells, used for a number that is not written
// as a plain decimal.
constexpr int kValueDecimals = 3;
constexpr int kSecondsDecimals = 4;
// A step time no instrument field can hold (about 11 years).
constexpr double kLongestStep = 1e8;

bool isPlainDecimal(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]{1,15}(\\.[0-9]{1,15})?$"));
    return plain.match(text).hasMatch();
}

// Reads the cells of one row: the first bad one is remembered.
class RowCells {
public:
    RowCells(const StepSource& source, int row, bool dcValueInColumn1)
        : m_source(source), m_row(row), m_dcValue(dcValueInColumn1)
    {
    }

    QString text(int column) const { return m_source.cell(m_row, column).trimmed(); }
    // A number as written when it is a plain decimal, else formatted; an
    // empty cell is 0.
    QString number(int column, int decimals)
    {
        const QString t = text(column);
        if (t.isEmpty()) {
            return num::fixed(0.0, decimals);
        }
        if (isPlainDecimal(t)) {
            return t;
        }
        const double v = num::toDouble(t);
        if (!num::isNumber(t) || !std::isfinite(v)) {
            fail(column);
            return QString();
        }
        return num::fixed(v, decimals);
    }
    double value(int column)
    {
        const QString t = number(column, kValueDecimals);
        return num::toDouble(t);
    }
    // "0" or "1"; an empty cell is the column's default.
    QString flag(int column, const char* empty)
    {
        const QString t = text(column);
        if (t.isEmpty()) {
            return QString::fromLatin1(empty);
        }
        if (t != u"0" && t != u"1") {
            fail(column);
        }
        return t;
    }
    int integer(int column, int low, int high)
    {
        const QString t = text(column);
        const double v = num::toDouble(t);
        if (!t.isEmpty() && (!num::isNumber(t) || v != std::floor(v) || v < low || v > high)) {
            fail(column);
            return low;
        }
        return int(v);
    }
    void fail(int column)
    {
        if (m_bad < 0) {
            m_bad = column;
        }
    }
    bool ok(QString& error) const
    {
        if (m_bad < 0) {
            return true;
        }
        error = narlatext::badCell(m_row + 1, narlatext::columnName(m_bad, m_dcValue));
        return false;
    }

private:
    const StepSource& m_source;
    int m_row;
    bool m_dcValue;
    int m_bad = -1;
};

// The wave-type index of a waveform name: that of the last equal entry of
// the step-wave table, 3 (sine) when none.
int waveKind(const LineSettings& s, const QString& name, int& wave)
{
    wave = 0;
    int kind = 3;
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
    return 6 * int(std::trunc(num::roundThrough(10.0 * v - 10.0 * whole, "%.6f")));
}

} // namespace

QString specialMode(const char* accessCode)
{
    return QStringLiteral("SPEC ") + QLatin1String(accessCode);
}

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
        f = {zero, zero, isPlainDecimal(text) ? text : num::fixed(v, kSecondsDecimals)};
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

bool buildSteps(const StepSource& source, const LineSettings& s, QList<QStringList>& steps, QString& error)
{
    steps.clear();
    if (source.count < 0 || (source.count > 0 && !source.cell)) {
        error = narlatext::badCell(1, narlatext::columnName(col::Value, false));
        return false;
    }
    const bool narl = s.form == LineForm::Narl;
    const bool dc = narl ? s.mode != 0 : s.mode == 1;
    const bool acdc = !narl && s.mode == 2;
    const QString zero = QStringLiteral("0");
    for (int row = 0; row < source.count; ++row) {
        RowCells cells(source, row, dc);
        QStringList f(13, zero);
        TimeFields time;
        if (!timeFields(source.cell(row, col::Interval), s.unit, s.form, time)) {
            cells.fail(col::Interval);
        }
        f[4] = time.hours;
        f[5] = time.minutes;
        f[6] = time.seconds;
        if (dc) {
            f[1] = num::fixed(s.freq, 2);
            f[9] = cells.number(col::Value, kValueDecimals);
        } else {
            f[0] = cells.flag(col::Sweep, "0");
            f[1] = cells.number(col::Frequency, kValueDecimals);
            f[2] = cells.flag(col::Transition, "0");
            f[3] = cells.number(col::Value, kValueDecimals);
            if (acdc) {
                f[9] = cells.number(col::RampStart, kValueDecimals);
            }
        }
        // The wave number: by the table (also for a DC step, whose name is
        // normally none), the runner's bank number, or always 0.
        if (s.form == LineForm::Narla) {
            int wave = 0;
            const int kind = waveKind(s, cells.text(col::Wave), wave);
            f[7] = num::sprintf("%d", wave);
            if (!dc && kind >= 0 && kind < int(s.waveTypes.size()) && s.waveTypes[size_t(kind)] == 0) {
                f[3] = num::fixed(cells.value(col::Value) / kPeakFactor, 2);
            }
        } else if (s.form == LineForm::Runner) {
            f[7] = num::sprintf("%d", cells.integer(col::WaveIndex, 0, kLastBank));
        }
        f[11] = cells.flag(col::Trigger, "0");
        f[12] = cells.flag(col::Output, "1");
        if (!cells.ok(error)) {
            steps.clear();
            return false;
        }
        steps << f;
    }
    return true;
}

QString stepLine(int index, const QStringList& fields)
{
    return num::sprintf("SEDIT %d,", index) + fields.join(u',');
}

bool isZero(const QString& reply)
{
    return reply == u"000" || reply == u"00" || reply == u"0";
}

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

bool isReading(const QString& reply)
{
    const QStringList parts = reply.split(u',');
    for (const QString& part : parts) {
        const QString t = part.trimmed();
        if (t.isEmpty() || !num::isNumber(t) || !std::isfinite(num::toDouble(t))) {
            return false;
        }
    }
    return true;
}

bool isSample(const QString& text)
{
    static const QRegularExpression sample(QStringLiteral("^#H[0-9A-F]{3}$"));
    return sample.match(text).hasMatch();
}

bool parseStepReply(const QString& reply, bool leadingStepNumber, ReadStep& step)
{
    QStringList f = reply.split(u',');
    if (leadingStepNumber && !f.isEmpty()) {
        f.removeFirst();
    }
    if (f.size() < 13) {
        return false;
    }
    // The last field runs to the end of the reply.
    f[12] = f.mid(12).join(u',');
    f = f.mid(0, 13);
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

int readUnit(const QList<double>& seconds)
{
    int unit = 1;
    for (const double t : seconds) {
        if (t > 999.9) {
            unit = 2;
        }
        if (t > 59994) {
            return 3;
        }
        // Rounded to the microsecond the fields carry, so that 1.2 s is not
        // taken for 1199 ms.
        const double ms = num::roundThrough(t * 1000.0, "%.3f");
        if (ms < 100 || (ms < 10000 && static_cast<long long>(ms) % 100 != 0)) {
            return 0;
        }
    }
    return unit;
}

} // namespace ivra::narlacmd
