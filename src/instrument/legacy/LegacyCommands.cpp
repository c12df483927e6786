/*
 * Turns settings and step cells into the legacy command lines and parses the replies, with a
 * LegacySeries row choosing each variant. sequenceOf picks the sequence kind from the mode and
 * SeqMode, and sequenceCode and sequenceOfCode map that kind to the instrument's number.
 * parseSteps checks the sheet rows into LegacySteps, and stepLine formats each of them for the
 * layout. Going back, readStep, parseRunning and statusResult decode the replies to step, running
 * and status queries, and applySequence writes a sequence read back into the settings. The
 * functions keep no state of their own.
 */
#include "instrument/legacy/LegacyCommands.h"

#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/legacy/LegacyTexts.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cmath>

namespace ivra::legacycmd {

namespace {

namespace col = StepColumn;

// These are the columns readStep fills for each layout. The supply layout adds Frequency and
// Sweep, which carry the second value and its transition in a sequence with per-step limits.
constexpr std::array<int, 7> kSupplyColumns = {col::Value, col::Interval, col::Transition, col::Frequency,
                                               col::Sweep, col::Trigger,  col::Output};
constexpr std::array<int, 5> kColumns = {col::Value, col::Interval, col::Transition, col::Trigger, col::Output};

bool keeps(const LegacySeries& series, LegacySequence s)
{
    return (series.sequences & sequenceBit(s)) != 0;
}

bool isLoad(const LegacySeries& series)
{
    return series.layout == LegacySeries::Layout::Load;
}

// The name a message gives a column of the series' sheet.
QString columnName(const LegacySeries& series, int mode, int column)
{
    // In a limit sequence the Frequency column holds the other quantity, so it takes the value
    // name of the opposite mode: CC (1) gets the mode-0 name, and any other mode gets the mode-1
    // name.
    switch (column) {
    case col::Value:
        return str(mode == 1 ? 181 : mode == 2 ? 183 : mode == 3 ? 182 : 180);
    case col::Interval:
        return str(200);
    case col::Transition:
        return str(184);
    case col::Frequency:
        return str(mode == 1 ? 180 : 181);
    case col::Sweep:
        return str(184) + str(mode == 1 ? 261 : 260); // "遷移" "(V)" or "(A)"
    case col::Trigger:
        return str(186);
    case col::Output:
        return str(isLoad(series) ? 265 : 185); // "ロード" or "出力"
    default:
        return {};
    }
}

QString flagText(int v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// SeqMode 0 is normal speed, where CV or CC becomes Cvcc or Cccv only when its flag is set and the
// series keeps that kind. SeqMode 1 is fast, which has no CP. Any other SeqMode or mode gives
// None. The last check turns a kind the series lacks into None: mode 2 on the Sov row gives Cp,
// which the Sov does not keep, so the result is None.
LegacySequence sequenceOf(const ConfigSettings& config, const LegacySeries& series)
{
    const int mode = config.mode.Mode;
    LegacySequence s = LegacySequence::None;
    if (config.series.SeqMode == 0) {
        switch (mode) {
        case 0:
            s = config.series.bCv == 1 && keeps(series, LegacySequence::Cvcc) ? LegacySequence::Cvcc
                                                                              : LegacySequence::Cv;
            break;
        case 1:
            s = config.series.bCc == 1 && keeps(series, LegacySequence::Cccv) ? LegacySequence::Cccv
                                                                              : LegacySequence::Cc;
            break;
        case 2:
            s = LegacySequence::Cp;
            break;
        case 3:
            s = LegacySequence::Cr;
            break;
        default:
            break;
        }
    } else if (config.series.SeqMode == 1) {
        s = mode == 0   ? LegacySequence::FastCv
            : mode == 1 ? LegacySequence::FastCc
            : mode == 3 ? LegacySequence::FastCr
                        : LegacySequence::None;
    }
    return keeps(series, s) ? s : LegacySequence::None;
}

// Chains never use the limit kinds. Both flags are cleared on a copy, so mode 0 gives Cv even with
// bCv set, while the caller's settings stay unchanged.
LegacySequence chainSequenceOf(const ConfigSettings& config, const LegacySeries& series)
{
    ConfigSettings plain = config;
    plain.series.bCv = 0;
    plain.series.bCc = 0;
    return sequenceOf(plain, series);
}

// Cvcc and Cccv share code 3, so a code alone cannot tell them apart; None and any other kind give
// 0.
int sequenceCode(LegacySequence s)
{
    switch (s) {
    case LegacySequence::Cv:
        return 1;
    case LegacySequence::Cc:
        return 2;
    case LegacySequence::Cvcc:
    case LegacySequence::Cccv:
        return 3;
    case LegacySequence::Cr:
        return 4;
    case LegacySequence::Cp:
        return 5;
    case LegacySequence::FastCv:
        return 10;
    case LegacySequence::FastCc:
        return 11;
    case LegacySequence::FastCr:
        return 12;
    case LegacySequence::None:
        break;
    }
    return 0;
}

// Cccv is not in the list, so code 3 always reads back as Cvcc. An unknown code, 0 included, gives
// None; 12 gives FastCr.
LegacySequence sequenceOfCode(int code)
{
    for (const LegacySequence s :
         {LegacySequence::Cv, LegacySequence::Cc, LegacySequence::Cvcc, LegacySequence::Cr, LegacySequence::Cp,
          LegacySequence::FastCv, LegacySequence::FastCc, LegacySequence::FastCr}) {
        if (sequenceCode(s) == code) {
            return s;
        }
    }
    return LegacySequence::None;
}

bool isFast(LegacySequence s)
{
    return s == LegacySequence::FastCv || s == LegacySequence::FastCc || s == LegacySequence::FastCr;
}

// SeqMode is always set from s, and Mode is set for every kind except None. The limit flags change
// only when withLimits is set: Cv and Cc clear just their own flag, and the two limit kinds set
// both flags.
void applySequence(LegacySequence s, bool withLimits, MoxModeSettings& mode, SeriesSettings& series)
{
    series.SeqMode = isFast(s) ? 1 : 0;
    switch (s) {
    case LegacySequence::Cv:
    case LegacySequence::FastCv:
    case LegacySequence::Cvcc:
    case LegacySequence::Cccv: // read back as a CV sequence with its limits
        mode.Mode = 0;
        break;
    case LegacySequence::Cc:
    case LegacySequence::FastCc:
        mode.Mode = 1;
        break;
    case LegacySequence::Cp:
        mode.Mode = 2;
        break;
    case LegacySequence::Cr:
    case LegacySequence::FastCr:
        mode.Mode = 3;
        break;
    case LegacySequence::None:
        break;
    }
    if (!withLimits) {
        return;
    }
    if (s == LegacySequence::Cv) {
        series.bCv = 0;
    } else if (s == LegacySequence::Cc) {
        series.bCc = 0;
    } else if (s == LegacySequence::Cvcc || s == LegacySequence::Cccv) {
        series.bCv = 1;
        series.bCc = 1;
    }
}

// The sheet unit becomes the NEWSEQ unit number: 0 gives 1, 2 gives 3, 3 gives 4, and 1 or any
// other value gives 2.
int newSeqUnit(int unit)
{
    switch (unit) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 3:
        return 4;
    default:
        return 2;
    }
}

// A fast sequence carries no unit: FastCc gives "NEWSEQ 11," when commaAfterFast is set and
// "NEWSEQ 11" when it is not. A normal CV sequence in unit 0 gives "NEWSEQ 1,1".
QString newSeqLine(LegacySequence s, int unit, bool commaAfterFast)
{
    if (isFast(s)) {
        return num::format(commaAfterFast ? "NEWSEQ %d," : "NEWSEQ %d", {sequenceCode(s)});
    }
    return num::format("NEWSEQ %d,%d", {sequenceCode(s), newSeqUnit(unit)});
}

// The program number fills the first two fields, followed by repeat, next and a literal 0. A fast
// sequence then adds the interval converted from milliseconds to seconds: 2.5 ms gives ",0.0025".
QString sequenceLine(int number, int repeat, int next, LegacySequence s, double intervalMs)
{
    QString line = num::format("SEQUENCE %d,%d,%d,%d,0", {number, number, repeat, next});
    if (isFast(s)) {
        line += num::format(",%.4f", {intervalMs / 1000.0});
    }
    return line;
}

QString programLine(int program)
{
    return num::format("PROGRAM %d", {program});
}

QString runLine(int program)
{
    return num::format("RUN %d", {program});
}

// The series' query text carries one %d for the program; with "SEQUENCE? ,%d" and program 3 the
// line is "SEQUENCE? ,3".
QString headerQuery(const LegacySeries& series, int program)
{
    return num::format(series.headerQuery.toLatin1().constData(), {program});
}

QString stepQuery(const LegacySeries& series, int step)
{
    return num::format(series.stepQuery.toLatin1().constData(), {step});
}

// Unit 0 keeps the written text and adds MS. Units 2 and 3 use the converted seconds in value
// instead of the text. Any other unit keeps the text and adds S.
QString stepTimeField(const QString& cell, double value, int unit)
{
    switch (unit) {
    case 0:
        return cell + QStringLiteral("MS");
    case 2:
    case 3:
        return stepcells::wholeSeconds(value, unit) + u'S';
    default:
        return cell + u'S';
    }
}

// Checks a program from 1 to 999 and a repeat from 0 to 65535, and for a fast sequence a positive,
// finite SeqTime no larger than 1e9. Every failure gives the same generic settings message.
bool checkSettings(const ConfigSettings& config, LegacySequence s, int program, QString& error)
{
    const bool ok = program >= 1 && program <= 999 && config.mode.Repeat >= 0 && config.mode.Repeat <= 65535 &&
                    (!isFast(s) || (config.series.SeqTime > 0 && std::isfinite(config.series.SeqTime) &&
                                    config.series.SeqTime <= 1e9));
    if (!ok) {
        error = exchangetext::badSettings();
    }
    return ok;
}

// Checks every row before any is kept. At the first bad row the list is cleared and error names
// the cell, so a caller never gets a partial list. A negative count, a count above kMaxSteps, or
// rows with no cell reader fail as bad settings.
bool parseSteps(const StepSource& source, const ConfigSettings& config, const LegacySeries& series, LegacySequence s,
                QList<LegacyStep>& steps, QString& error)
{
    steps.clear();
    if (source.count < 0 || source.count > kMaxSteps || (source.count > 0 && !source.cell)) {
        error = exchangetext::badSettings();
        return false;
    }
    const int kind = series.dialect.machineKind;
    const int unit = config.mode.Unit;
    const StepBounds::Range time = StepBounds::interval(kind, unit);
    const bool limits = s == LegacySequence::Cvcc || s == LegacySequence::Cccv;
    const auto name = [&series, mode = config.mode.Mode](int column) { return columnName(series, mode, column); };
    for (int row = 0; row < source.count; ++row) {
        stepcells::RowReader cells(source, row, name);
        LegacyStep step;
        // An empty value is skipped only in a series with skipEmptyValues; the row still takes its
        // place in the list, marked skip.
        if (series.skipEmptyValues && cells.empty(col::Value)) {
            step.skip = true;
            steps << step;
            continue;
        }
        // Every number goes as the sheet writes it (an empty value stays
        // empty), only minutes and hours become whole seconds; a flag is "0"
        // or "1", an empty one read as the sheet shows it (trigger off,
        // output on).
        step.value = cells.written(col::Value, StepBounds::Value);
        step.trigger = flagText(cells.flag(col::Trigger));
        // A fast step keeps only its value and trigger; time, transition, output and the second
        // value stay at the LegacyStep defaults.
        if (!isFast(s)) {
            QString written;
            const double seconds = cells.stepTime(col::Interval, time, &written);
            step.time = stepTimeField(written, seconds, unit);
            step.transition = flagText(cells.flag(col::Transition));
            step.output = flagText(cells.flag(col::Output, 1));
            if (limits) {
                step.second = cells.written(col::Frequency, StepBounds::Value);
                step.secondTransition = flagText(cells.flag(col::Sweep));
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

// After the step number come comma-joined fields in the layout's order. For example, a supply Cc
// step 3 with value 2.5, transition 0, trigger 0, output 1 and time 1S gives "STEP 3,
// ,1V,0,2.5A,0,1,0,1S", where a blank field and a fixed 1V stand in the voltage pair.
QString stepLine(const LegacyStep& st, int n, LegacySequence s, LegacySeries::Layout layout)
{
    using L = LegacySeries::Layout;
    QStringList f = {num::format("%d", {n})};
    if (isFast(s)) {
        // A fast value gets V or A by its kind, except on the load layout, which writes no unit
        // letter.
        const QString letter = layout == L::Load ? QString() : s == LegacySequence::FastCv ? "V" : "A";
        f << st.value + letter << st.trigger;
        return QStringLiteral("STEP ") + f.join(u',');
    }
    switch (layout) {
    case L::Supply:
        switch (s) {
        case LegacySequence::Cc:
            f << QStringLiteral(" ") << QStringLiteral("1V") << st.transition << st.value + u'A';
            break;
        case LegacySequence::Cvcc:
            f << st.transition << st.value + u'V' << st.secondTransition << st.second + u'A';
            break;
        // Cccv puts its second value, the voltage, first, so in every supply line the voltage pair
        // comes before the current pair.
        case LegacySequence::Cccv:
            f << st.secondTransition << st.second + u'V' << st.transition << st.value + u'A';
            break;
        default:
            f << st.transition << st.value + u'V' << QStringLiteral(" ") << QStringLiteral("1A");
            break;
        }
        f << st.trigger << st.output << QStringLiteral("0") << st.time;
        break;
    case L::Tiv:
        f << st.transition << st.value + (s == LegacySequence::Cc ? u'A' : u'V') << st.trigger << st.output
          << QStringLiteral("0") << st.time;
        break;
    // The load writes its value bare and puts the time before trigger and output, ending with two
    // zeros.
    case L::Load:
        f << st.transition << st.value << st.time << st.trigger << st.output << QStringLiteral("0")
          << QStringLiteral("0");
        break;
    }
    return QStringLiteral("STEP ") + f.join(u',');
}

QStringList initialLines(const ConfigSettings& config, LegacySeries::Initial initial)
{
    using I = LegacySeries::Initial;
    const InitialValueSettings& v = config.initial;
    const int mode = config.mode.Mode;
    QStringList lines;
    // CCCR is sent only for the load and only in CC (1) or CR (3), and it comes before any set
    // value; the lines then follow the fixed order ISET, VSET, PSET, RSET.
    if (initial == I::Load && (mode == 1 || mode == 3)) {
        lines << (mode == 3 ? QStringLiteral("CCCR 2") : QStringLiteral("CCCR 1"));
    }
    // Each value whose flag is on, in CC (current) or CV (voltage) only when
    // the series sets them by mode.
    const auto add = [&lines](bool wanted, int flag, const char* format, double value) {
        if (wanted && flag == 1) {
            lines << num::format(format, {value});
        }
    };
    add(initial != I::ByMode || mode == 1, v.bInitCurr, "ISET %.3f", v.InitCurr);
    add(initial != I::ByMode || mode == 0, v.bInitVolt, "VSET %.3f", v.InitVolt);
    add(initial == I::Load, v.bInitPower, "PSET %.2f", v.InitPower);
    add(initial == I::Load, v.bInitRes, "RSET %.4f", v.InitRes);
    return lines;
}

std::span<const int> readColumns(LegacySeries::Layout layout)
{
    if (layout == LegacySeries::Layout::Supply) {
        return kSupplyColumns;
    }
    return kColumns;
}

// Accepts an optional sign and then 1 to 18 digits after trimming, so the value always fits a long
// long. " +12" passes, while "12.0", "-" and a 19-digit string fail.
bool wholeNumber(const QString& text, long long& value)
{
    const QString t = text.trimmed();
    const int start = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    if (t.size() <= start || t.size() - start > 18 ||
        !std::all_of(t.begin() + start, t.end(), [](QChar c) { return c.isDigit(); })) {
        return false;
    }
    value = num::toLongLong(t);
    return true;
}

// The first field must equal n. Values may be empty or a finite number, with a trailing V or A
// removed unless the layout is Load. Flags must be exactly 0 or 1, and the time must be a
// non-negative finite number, stored as its raw text. c must already hold an entry for every
// column this writes.
bool readStep(const QString& reply, int n, LegacySequence s, const LegacySeries& series, const QString& interval,
              QStringList& c, QString& time)
{
    using L = LegacySeries::Layout;
    QStringList f = reply.split(u',');
    for (QString& field : f) {
        field = field.trimmed();
    }
    if (f.first() != num::format("%d", {n})) {
        return false;
    }
    const bool lettered = series.layout != L::Load;
    bool ok = true;
    // A value as the instrument wrote it (empty as the step line took it),
    // without its unit letter where the layout gives one.
    const auto value = [&](int i, int column) {
        QString t = f[i];
        if (lettered && (t.endsWith(u'V') || t.endsWith(u'A'))) {
            t.chop(1);
            t = t.trimmed();
        }
        ok = ok && (t.isEmpty() || (num::isNumber(t) && std::isfinite(num::toDouble(t))));
        c[column] = t;
    };
    const auto flag = [&](int i, int column) {
        ok = ok && (f[i] == u"0" || f[i] == u"1");
        c[column] = f[i];
    };
    const auto seconds = [&](int i) {
        const double v = num::toDouble(f[i]);
        ok = ok && num::isNumber(f[i]) && v >= 0 && std::isfinite(v);
        time = f[i];
    };
    // A fast reply holds only a value and a trigger. The other cells take fixed fast values, the
    // interval comes from the caller, and time is cleared.
    if (isFast(s)) {
        if (f.size() < 3) {
            return false;
        }
        value(1, col::Value);
        flag(2, col::Trigger);
        c[col::Transition] = QStringLiteral("0");
        c[col::Interval] = interval;
        c[col::Output] = QStringLiteral("1");
        c[col::Frequency] = c[col::Sweep] = QStringLiteral("0");
        time.clear();
        return ok;
    }
    // Where a layout's reply keeps each cell of a normal step, and its fewest fields.
    struct Fields {
        int count, transition, value, trigger, output, time;
    };
    const bool currentFirst = s == LegacySequence::Cc;
    // Field positions by layout. For a supply CV step, the transition is at 1, the value at 2, the
    // trigger at 5, the output at 6 and the time at 8, out of at least 9 fields; in CC the current
    // pair at 3 and 4 is read instead. The load reads its time at 3, before trigger and output, as
    // stepLine writes it.
    const Fields at = series.layout == L::Supply ? Fields{9, currentFirst ? 3 : 1, currentFirst ? 4 : 2, 5, 6, 8}
                      : series.layout == L::Tiv  ? Fields{7, 1, 2, 3, 4, 6}
                                                 : Fields{6, 1, 2, 4, 5, 3};
    if (f.size() < at.count) {
        return false;
    }
    flag(at.transition, col::Transition);
    value(at.value, col::Value);
    flag(at.trigger, col::Trigger);
    flag(at.output, col::Output);
    seconds(at.time);
    if (series.layout == L::Supply) {
        // The second value of a sequence with per-step limits.
        if (s == LegacySequence::Cvcc || s == LegacySequence::Cccv) {
            // Fields 3 and 4 always fill Sweep and Frequency, so a Cccv reply comes back with its
            // voltage as the value and its current as the second value, which fits applySequence
            // reading Cccv as mode 0.
            flag(3, col::Sweep);
            value(4, col::Frequency);
        } else {
            c[col::Frequency] = c[col::Sweep] = QStringLiteral("0");
        }
    }
    return ok;
}

// Needs at least five fields and a whole-number state, and any state other than 2 or 3 becomes 1.
// Field 2 is not read. Swapped, the reply "2,5,x,7,8,9" gives first "8,9" and second "7";
// unswapped, it gives first "7" and second "8".
bool parseRunning(const QString& reply, bool swapCounters, RunningReply& out)
{
    const QStringList f = reply.split(u',');
    long long state = 0;
    if (f.size() < 5 || !wholeNumber(f[0], state)) {
        return false;
    }
    out.state = state == 2 ? 2 : state == 3 ? 3 : 1;
    out.step = f[1];
    // Read the other way round, the last counter takes the rest of the reply.
    out.first = swapCounters ? f.mid(4).join(u',') : f[3];
    out.second = swapCounters ? f[3] : f[4];
    return true;
}

// Maps a statusResult value to the direct-control number: 3 gives 2, 4 gives 4, 5 gives 1, and any
// other value, 2 included, gives 0.
int directAlarm(int statusResult)
{
    switch (statusResult) {
    case 3:
        return 2;
    case 4:
        return 4;
    case 5:
        return 1;
    default:
        return 0;
    }
}

// The CV bit wins over the CC bit for the lamp. Alarms are tried in table order, the first set bit
// decides, and zero bits are skipped. With CSov's table, 0x13 gives lamp 1 and result 5: 0x04 is
// clear and 0x01 is set, so the OCP bit 0x02 is never reached.
int statusResult(const LegacyStatusWord& table, int word, int& lamp)
{
    lamp = (word & table.cvBit) ? 1 : (word & table.ccBit) ? 2 : 0;
    for (const auto& [bit, result] : table.alarms) {
        if (bit != 0 && (word & bit)) {
            return result;
        }
    }
    return 2;
}

} // namespace ivra::legacycmd
