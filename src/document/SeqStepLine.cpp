#include "document/SeqStepLine.h"

#include "document/SeqFields.h"
#include "document/SeqTexts.h"
#include "document/StepColumn.h"
#include "document/WaveNames.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "shell/core/ConfigSettings.h"
#include "shell/core/MachineKind.h"

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {

namespace C = StepColumn;

constexpr std::array<int, 17> MoxFields = {
    C::Value,        C::Interval, C::Transition, C::Trigger,        C::Output,       C::Pause,
    C::RampStart,    C::AcOn,     C::Wave,       C::AmplitudeStart, C::AmplitudeEnd, C::Frequency,
    C::FrequencyEnd, C::Sweep,    C::Phase,      C::Duty,           C::Program};

QString asText(const QString& text)
{
    return text;
}

QString asText(QStringView text)
{
    return text.toString();
}

bool isSovOrKev(int kind)
{
    return kind == MachineKind::Sov || kind == MachineKind::Kev;
}

} // namespace

SeqStepLine::SeqStepLine(int kind, const ConfigSettings& s, QStringList waveNames, UnknownNameHandler onUnknownName)
    : m_kind(kind), m_s(s), m_waveNames(std::move(waveNames)), m_onUnknownName(std::move(onUnknownName)),
      m_valueDecimals(SeqFields::decimalsOf(SeqFields::valueFormat(kind, s))),
      m_intervalDecimals(SeqFields::decimalsOf(SeqFields::intervalFormat(kind, s.series.SeqMode, s.mode.Unit))),
      m_written(writtenColumns())
{
}

const QString& SeqStepLine::cancelled()
{
    static const QString marker = QStringLiteral("\x01cancelled");
    return marker;
}

QString SeqStepLine::normalize(int column, const QString& field) const
{
    return normalizeAs(column, field);
}

QString SeqStepLine::normalize(int column, QStringView field) const
{
    return normalizeAs(column, field);
}

bool SeqStepLine::isKept(int column, QStringView text) const
{
    switch (column) {
    case C::Value:
        return SeqFields::isCanonicalFixed(text, m_valueDecimals);
    case C::Interval:
        return m_kind != MachineKind::Lom && SeqFields::isCanonicalFixed(text, m_intervalDecimals);
    case C::Transition:
        return normalSpeed() ? SeqFields::isFlag(text) : SeqFields::isChar(text, u'0');
    case C::Output:
        return normalSpeed() ? SeqFields::isFlag(text) : SeqFields::isChar(text, u'1');
    case C::Wave:
        return false; // the writer checks the number and marks the slot
    default:
        return SeqFields::isCellKept(m_kind, column, text);
    }
}

template <typename Text> QString SeqStepLine::normalizeAs(int column, const Text& field) const
{
    switch (column) {
    case C::Value:
        return SeqFields::fixedText(field, m_valueDecimals);
    case C::Interval:
        if (m_kind != MachineKind::Lom) {
            return SeqFields::fixedText(field, m_intervalDecimals);
        }
        return SeqFields::interval(num::toDouble(field), m_kind, m_s);
    case C::Transition:
        return normalSpeed() ? SeqFields::onFlag(field) : QStringLiteral("0");
    case C::Output:
        return normalSpeed() ? SeqFields::outputFlag(field) : QStringLiteral("1");
    case C::Wave:
        if (m_kind == MachineKind::Mox) {
            return SeqFields::intText(field);
        }
        return asText(field);
    default:
        return SeqFields::cell(m_kind, column, field);
    }
}

QList<int> SeqStepLine::writtenColumns() const
{
    if (m_kind == MachineKind::Mox) {
        return QList<int>(MoxFields.begin(), MoxFields.end());
    }
    QList<int> cols{C::Value, C::Interval, m_kind == MachineKind::Zok ? C::RampStart : C::Transition};
    if (m_kind == MachineKind::Narla) {
        cols << C::Frequency << C::Sweep;
    }
    cols << C::Trigger;
    if (m_kind != MachineKind::Lom && m_kind != MachineKind::Zok) {
        cols << C::Output;
    }
    if (m_kind == MachineKind::Narla && mode() == 2) {
        cols << C::RampStart;
    }
    if (isSovOrKev(m_kind) && ((mode() == 0 && m_s.series.bCv == 1) || (mode() == 1 && m_s.series.bCc == 1))) {
        cols << C::Frequency << C::Sweep;
    }
    if (m_kind == MachineKind::Narla && mode() != 1) {
        cols << C::Wave;
    }
    return cols;
}

QString SeqStepLine::fillIn(int column) const
{
    switch (column) {
    case C::Trigger:
        return m_kind == MachineKind::Zok ? QStringLiteral("0.000") : QStringLiteral("0");
    case C::Output:
        return QStringLiteral("1");
    case C::Frequency:
        return num::fixed(mode() == 0 ? m_s.series.CvVal : m_s.series.CcVal, 4);
    case C::Sweep:
        return QStringLiteral("0");
    case C::RampStart:
        return QStringLiteral("0.000");
    case C::Wave:
        return SeqTexts::text(400);
    default:
        return {};
    }
}

QString SeqStepLine::writerDefault(int column, const StepTable& t, int row) const
{
    const bool mox = m_kind == MachineKind::Mox;
    switch (column) {
    case C::Interval:
        return SeqFields::interval(0.0, m_kind, m_s);
    case C::Transition:
    case C::Trigger:
    case C::Pause:
    case C::AcOn:
    case C::Sweep:
    case C::Phase:
        return m_kind == MachineKind::Zok && column == C::Trigger ? QStringLiteral("0.000") : QStringLiteral("0");
    case C::Output:
    case C::Program:
        return QStringLiteral("1");
    case C::RampStart:
        if (mox) {
            return row == 0 ? QStringLiteral("0.000") : normalize(C::RampStart, t.cell(row - 1, C::Value));
        }
        return QStringLiteral("0.000");
    case C::Wave:
        return mox ? QStringLiteral("0") : SeqTexts::text(400);
    case C::AmplitudeStart:
    case C::AmplitudeEnd:
        return QStringLiteral("0.00");
    case C::Frequency:
        if (mox) {
            return QStringLiteral("50.00");
        }
        if (m_kind == MachineKind::Narla) {
            return num::fixed(m_s.series.Freq, 3);
        }
        return fillIn(C::Frequency);
    case C::FrequencyEnd:
        return QStringLiteral("50.00");
    case C::Duty:
        return QStringLiteral("50.0");
    default:
        return {};
    }
}

QString SeqStepLine::read(const Fields& f, int lineNo, int rowIndex, StepTable& t, UsedSlots& used,
                          std::optional<double>* firstInterval) const
{
    auto field = [&](qsizetype i) -> const QStringView* { return i < f.size() ? &f[i] : nullptr; };
    if (!field(0)) {
        return SeqTexts::lineMessage(lineNo, 306);
    }
    // No number cell may hold inf or nan; the Narla waveform name is a text.
    const qsizetype nameIndex = m_kind == MachineKind::Narla && mode() != 1 ? (mode() == 2 ? 8 : 7) : -1;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (i != nameIndex && !SeqFields::isFiniteNumber(f[i])) {
            return SeqTexts::lineMessage(lineNo, 604);
        }
    }
    t.setCell(rowIndex, C::Value, normalize(C::Value, f[0]));
    if (!field(1)) {
        return SeqTexts::lineMessage(lineNo, 307);
    }
    t.setCell(rowIndex, C::Interval, normalize(C::Interval, f[1]));
    if (firstInterval && rowIndex == 0 && m_s.series.SeqMode == 1) {
        *firstInterval = num::toDouble(f[1]);
    }
    if (!field(2)) {
        return SeqTexts::lineMessage(lineNo, 308);
    }
    if (m_kind == MachineKind::Zok) {
        t.setCell(rowIndex, C::RampStart, normalize(C::RampStart, f[2]));
        t.setCell(rowIndex, C::Transition, QStringLiteral("0"));
    } else {
        t.setCell(rowIndex, C::Transition, normalize(C::Transition, f[2]));
    }
    qsizetype next = 3;
    if (m_kind == MachineKind::Narla) {
        if (!field(3)) {
            return SeqTexts::lineMessage(lineNo, 313);
        }
        if (!field(4)) {
            return SeqTexts::lineMessage(lineNo, 314);
        }
        t.setCell(rowIndex, C::Frequency, normalize(C::Frequency, f[3]));
        t.setCell(rowIndex, C::Sweep, normalize(C::Sweep, f[4]));
        next = 5;
    }
    auto take = [&](int column) {
        const QStringView* v = field(next++);
        t.setCell(rowIndex, column, v ? normalize(column, *v) : fillIn(column));
    };
    take(C::Trigger);
    take(C::Output);
    if (isSovOrKev(m_kind)) {
        take(C::Frequency);
        take(C::Sweep);
    }
    if (m_kind == MachineKind::Narla) {
        if (mode() == 2) {
            take(C::RampStart);
        }
        if (mode() != 1) {
            const QStringView* v = field(next++);
            QString name = v ? v->toString() : SeqTexts::text(400);
            if (!m_waveNames.contains(name)) {
                if (m_onUnknownName) {
                    if (!m_onUnknownName(rowIndex + 1, name)) {
                        return cancelled();
                    }
                } else {
                    Notifier::instance().warning(
                        num::format("%s%d%s%s%s", {SeqTexts::text(601), rowIndex + 1, SeqTexts::text(602), name,
                                                   SeqTexts::text(603)}));
                }
                name = SeqTexts::text(400);
            }
            t.setCell(rowIndex, C::Wave, name);
        }
    }
    if (m_kind == MachineKind::Mox) {
        return readMoxTail(f, next, lineNo, rowIndex, t, used);
    }
    return {};
}

QString SeqStepLine::write(StepTable& t, int row, QChar d, UsedSlots& used, int lineNo, QString& out) const
{
    // Every cell is brought into its form first; the line is then copied in one go.
    QVarLengthArray<QStringView, 24> cells;
    qsizetype length = 0;
    for (int column : m_written) {
        const QString* stored = &t.cell(row, column);
        if (stored->isEmpty() || !isKept(column, *stored)) {
            QString text = normalize(column, stored->isEmpty() ? writerDefault(column, t, row) : *stored);
            if (column == C::Wave) {
                if (m_kind == MachineKind::Mox) {
                    const int n = num::toInt(text);
                    if (!SeqFields::isMoxWaveNumber(n)) {
                        return SeqTexts::lineMessage(lineNo, 604);
                    }
                    if (const int slot = WaveNames::userSlotOf(n)) {
                        used[static_cast<size_t>(slot - 1)] = true;
                    }
                } else if (text.contains(d) || text.trimmed().isEmpty()) {
                    return SeqTexts::lineMessage(lineNo, 604);
                }
            }
            if (!text.isSharedWith(*stored)) {
                t.setCell(row, column, std::move(text));
                stored = &t.cell(row, column);
            }
        }
        cells.append(*stored);
        length += stored->size();
    }
    if (cells.isEmpty()) {
        return {};
    }
    const qsizetype at = out.size();
    out.resize(at + length + cells.size() - 1);
    QChar* p = out.data() + at;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            *p++ = d;
        }
        std::copy(cells[i].begin(), cells[i].end(), p);
        p += cells[i].size();
    }
    return {};
}

QString SeqStepLine::readMoxTail(const Fields& f, qsizetype next, int lineNo, int rowIndex, StepTable& t,
                                 UsedSlots& used) const
{
    // Fields 6 to 17 in file order; field 6 is index 5.
    static constexpr std::array<int, 12> tail = {C::Pause,          C::RampStart,    C::AcOn,      C::Wave,
                                                 C::AmplitudeStart, C::AmplitudeEnd, C::Frequency, C::FrequencyEnd,
                                                 C::Sweep,          C::Phase,        C::Duty,      C::Program};
    for (size_t j = 0; j < tail.size(); ++j) {
        const qsizetype i = next + static_cast<qsizetype>(j);
        if (i >= f.size()) {
            if (j <= 1) {
                if (j == 0) {
                    t.setCell(rowIndex, C::Pause, QStringLiteral("0"));
                }
                t.setCell(rowIndex, C::RampStart,
                          rowIndex == 0 ? QStringLiteral("0.000")
                                        : normalize(C::RampStart, t.cell(rowIndex - 1, C::Value)));
            }
            if (j <= 2) {
                t.setCell(rowIndex, C::AcOn, QStringLiteral("0"));
                t.setCell(rowIndex, C::Program, QStringLiteral("1"));
            }
            break;
        }
        const int column = tail[j];
        if (column == C::Wave) {
            const int n = num::toInt(f[i]);
            if (!SeqFields::isMoxWaveNumber(n) || !num::isNumber(f[i])) {
                return SeqTexts::lineMessage(lineNo, 604);
            }
            if (const int slot = WaveNames::userSlotOf(n)) {
                used[static_cast<size_t>(slot - 1)] = true;
            }
        }
        t.setCell(rowIndex, column, normalize(column, f[i]));
    }
    return {};
}

bool SeqStepLine::normalSpeed() const
{
    return m_s.series.SeqMode == 0;
}

int SeqStepLine::mode() const
{
    return m_s.mode.Mode;
}

SeqStepLine::Steps SeqStepLine::readSteps(const QList<QStringView>& lines, QChar d, StepTable& t, UsedSlots& used,
                                          std::optional<double>* firstInterval,
                                          const std::function<void(int row)>& afterRow) const
{
    const SeqFields::StepLimit limit = SeqFields::readerStepLimit(m_kind, m_s.series.SeqMode);
    Steps steps;
    steps.lineNo = 1;
    t.reserveRows(static_cast<int>(std::min<qsizetype>(lines.size() - 1, limit.steps)));
    qsizetype i = 1;
    for (; i < lines.size(); ++i) {
        ++steps.lineNo;
        const QStringView line = trimSeparators(lines.at(i));
        if (line.isEmpty()) {
            steps.tableFollows = true;
            ++i;
            break;
        }
        if (steps.rows >= limit.steps) {
            Notifier::instance().warning(SeqTexts::text(limit.message));
            steps.stopped = true;
            break;
        }
        UsedSlots rowUsed = used;
        const QString error = read(fieldsOf(line, d), steps.lineNo, steps.rows, t, rowUsed, firstInterval);
        if (!error.isEmpty()) {
            t.clearRows(steps.rows); // the refused row is not taken
            steps.stopped = true;
            if (error == cancelled()) {
                steps.cancelled = true;
            } else {
                Notifier::instance().warning(error);
            }
            break;
        }
        used = rowUsed;
        if (afterRow) {
            afterRow(steps.rows);
        }
        ++steps.rows;
    }
    steps.next = i;
    t.setStepCount(steps.rows);
    return steps;
}

SeqStepLine::Fields SeqStepLine::fieldsOf(QStringView line, QChar d)
{
    Fields fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i] == d) {
            ++i;
        }
        const qsizetype start = i;
        while (i < n && line[i] != d) {
            ++i;
        }
        if (i > start) {
            fields.append(line.sliced(start, i - start));
        }
    }
    return fields;
}

QStringView SeqStepLine::trimSeparators(QStringView line)
{
    auto isSep = [](QChar c) { return c == u'\t' || c == u',' || c == u' '; };
    qsizetype b = 0;
    qsizetype e = line.size();
    while (b < e && isSep(line[b])) {
        ++b;
    }
    while (e > b && isSep(line[e - 1])) {
        --e;
    }
    return line.sliced(b, e - b);
}

} // namespace ivra
