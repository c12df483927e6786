/*
 * Reads the step lines after the header into a StepTable and writes table rows back as step lines,
 * for one machine kind and its settings. The constructor fetches each column's cell form and
 * keep-as-written flag once, and reading and writing both judge fields by them. readSteps() splits
 * each line with fieldsOf() and hands it to read(). read() stores fields through put(), fills the
 * columns a short line lacks with fillIn(), and passes the twelve trailing Mox fields to
 * readMoxTail(). write() walks writtenColumns(), fills empty cells from writerDefault(),
 * normalises the rest, checks the waveform cell and appends CP932 bytes.
 */
#include "document/SeqStepLine.h"

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "document/SeqFields.h"
#include "document/SeqTexts.h"
#include "document/StepColumn.h"
#include "document/WaveNames.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {

namespace C = StepColumn;

// The 17 Mox columns in file order: the five leading fields, then the twelve that readMoxTail()
// reads, in the same order as its tail array.
constexpr std::array<int, 17> MoxFields = {
    C::Value,        C::Interval, C::Transition, C::Trigger,        C::Output,       C::Pause,
    C::RampStart,    C::AcOn,     C::Wave,       C::AmplitudeStart, C::AmplitudeEnd, C::Frequency,
    C::FrequencyEnd, C::Sweep,    C::Phase,      C::Duty,           C::Program};

bool isSovOrKev(int kind)
{
    return kind == MachineKind::Sov || kind == MachineKind::Kev;
}

} // namespace

// m_written is filled by writtenColumns(), which reads m_kind and m_s. This works in the
// initialiser list because both are declared before m_written. m_s is a reference, so the settings
// must outlive this object.
SeqStepLine::SeqStepLine(int kind, const ConfigSettings& s, QStringList waveNames, UnknownNameHandler onUnknownName)
    : m_kind(kind), m_s(s), m_waveNames(std::move(waveNames)), m_onUnknownName(std::move(onUnknownName)),
      m_written(writtenColumns())
{
    // Each column's form and keep-as-written flag are looked up once here, so the checks made per
    // field only read these arrays.
    for (int column = 0; column < StepTable::ColumnCount; ++column) {
        m_forms[static_cast<size_t>(column)] = SeqFields::cellForm(kind, column, s);
        m_asWritten[static_cast<size_t>(column)] = SeqFields::keptAsWritten(kind, column, s);
    }
}

const QString& SeqStepLine::cancelled()
{
    // readSteps() compares read()'s result with this text by value to tell a cancelled load from
    // an error message.
    static const QString marker = QStringLiteral("\x01cancelled");
    return marker;
}

QString SeqStepLine::normalize(int column, QStringView field) const
{
    return SeqFields::formatted(formOf(column), field);
}

bool SeqStepLine::put(StepTable& t, int row, int column, QStringView field) const
{
    // A field already in its column's form is stored without the finite check; only fields that
    // need parsing are tested for inf and nan.
    if (isKept(column, field)) {
        t.setCell(row, column, field.toString());
        return true;
    }
    if (!SeqFields::isFiniteNumber(field)) {
        return false;
    }
    // A plain number in a column that keeps numbers as written is stored as typed, so "1.50" stays
    // "1.50". Every other finite field is parsed and formatted into the column's form.
    t.setCell(row, column, keepsAsWritten(column, field) ? field.toString() : normalize(column, field));
    return true;
}

QList<int> SeqStepLine::writtenColumns() const
{
    if (m_kind == MachineKind::Mox) {
        return QList<int>(MoxFields.begin(), MoxFields.end());
    }
    // Example: Narla in mode 2 gives Value, Interval, Transition, Frequency, Sweep, Trigger,
    // Output, RampStart and Wave, nine fields. Zok gives Value, Interval, RampStart and Trigger,
    // four fields.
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
    // Sov and Kev write frequency and sweep only in the CVCC setting (mode 0 with bCv) or the CCCV
    // setting (mode 1 with bCc).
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
    // Frequency is the CV value in mode 0 and the CC value in any other mode, with four decimals.
    // Columns not listed give an empty text.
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

// These defaults also cover the Mox columns; write() then brings the result into the column's
// form.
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
        // A Mox ramp starts where the previous step's output ended: row 3 takes row 2's Value cell
        // in the ramp start's form. Row 0 starts at 0.000.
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
    // No number cell may hold inf or nan: a field in its column's form is a
    // plain number, any other is checked as it is stored, and the fields past
    // the ones read are checked at the end. The Narla waveform name is a text.
    qsizetype next = 0;   // the fields before it are read
    qsizetype failed = 0; // the field that no cell could take
    // field(i) is null past the end of the line, which tells a missing field from a present one.
    const auto field = [&](qsizetype i) -> const QStringView* { return i < f.size() ? &f[i] : nullptr; };
    // store() records the highest index read in next and the index tried in failed, so bad()
    // reports the field that put() refused, counted from 1.
    const auto store = [&](int column, qsizetype i) {
        next = std::max(next, i + 1);
        failed = i;
        return put(t, rowIndex, column, f[i]);
    };
    const auto bad = [&] { return SeqTexts::fieldMessage(lineNo, static_cast<int>(failed) + 1); };
    // Messages 306 to 308 report a missing first, second or third field, the same numbers the
    // header uses.
    if (!field(0)) {
        return SeqTexts::lineMessage(lineNo, 306);
    }
    if (!store(C::Value, 0)) {
        return bad();
    }
    if (!field(1)) {
        return SeqTexts::lineMessage(lineNo, 307);
    }
    if (!store(C::Interval, 1)) {
        return bad();
    }
    // Only the first row at fast speed (SeqMode 1) reports its step time, parsed from the raw
    // field rather than from the stored cell.
    if (firstInterval && rowIndex == 0 && m_s.series.SeqMode == 1) {
        *firstInterval = num::toDouble(f[1]);
    }
    if (!field(2)) {
        return SeqTexts::lineMessage(lineNo, 308);
    }
    // Zok's third field is the ramp start, and its transition is always 0.
    if (m_kind == MachineKind::Zok) {
        if (!store(C::RampStart, 2)) {
            return bad();
        }
        t.setCell(rowIndex, C::Transition, QStringLiteral("0"));
    } else if (!store(C::Transition, 2)) {
        return bad();
    }
    // Narla requires fields 4 and 5 (frequency and sweep); a missing one is reported with 313 or
    // 314.
    if (m_kind == MachineKind::Narla) {
        if (!field(3)) {
            return SeqTexts::lineMessage(lineNo, 313);
        }
        if (!field(4)) {
            return SeqTexts::lineMessage(lineNo, 314);
        }
        if (!store(C::Frequency, 3) || !store(C::Sweep, 4)) {
            return bad();
        }
    }
    // take() reads the next field, or the fill-in once a short line has run out. next advances in
    // both cases, so later columns still count from the right place.
    const auto take = [&](int column) {
        const qsizetype i = next;
        if (i < f.size()) {
            return store(column, i);
        }
        next = i + 1;
        t.setCell(rowIndex, column, fillIn(column));
        return true;
    };
    if (!take(C::Trigger) || !take(C::Output)) {
        return bad();
    }
    // Sov and Kev read frequency and sweep whenever the line has them, not only in the settings
    // where writtenColumns() includes them.
    if (isSovOrKev(m_kind) && (!take(C::Frequency) || !take(C::Sweep))) {
        return bad();
    }
    if (m_kind == MachineKind::Narla) {
        if (mode() == 2 && !take(C::RampStart)) {
            return bad();
        }
        // The waveform name is stored as text without a finite check; a missing name becomes text
        // 400.
        if (mode() != 1) {
            const QStringView* v = field(next++);
            QString name = v ? v->toString() : SeqTexts::text(400);
            if (!m_waveNames.contains(name)) {
                // With a handler, false cancels the load. Without one, a warning names step
                // rowIndex + 1 and the name. Either way a load that goes on replaces the name with
                // text 400.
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
    // The Mox tail starts at next, which is 5 after trigger and output. next then moves past all
    // twelve tail fields even when the line was shorter, so the final loop simply starts past the
    // end.
    if (m_kind == MachineKind::Mox) {
        if (QString error = readMoxTail(f, next, lineNo, rowIndex, t, used); !error.isEmpty()) {
            return error;
        }
        next += MoxTailFields;
    }
    // Fields beyond those the kind reads are not stored, but they still must not read as inf or
    // nan. The message gives the field's number, counted from 1.
    for (qsizetype i = next; i < f.size(); ++i) {
        if (!SeqFields::isFiniteNumber(f[i])) {
            return SeqTexts::fieldMessage(lineNo, static_cast<int>(i) + 1);
        }
    }
    return {};
}

QString SeqStepLine::checkWave(QStringView text, QChar d, UsedSlots& used, int lineNo, int field) const
{
    // Mox waveform cells are numbers: toInt must give 0..18, and a user slot marks used[slot - 1].
    if (m_kind == MachineKind::Mox) {
        const int n = num::toInt(text);
        if (!SeqFields::isMoxWaveNumber(n)) {
            return SeqTexts::fieldMessage(lineNo, field);
        }
        if (const int slot = WaveNames::userSlotOf(n)) {
            used[static_cast<size_t>(slot - 1)] = true;
        }
    } else if (text.contains(d) || text.trimmed().isEmpty()) {
        return SeqTexts::fieldMessage(lineNo, field);
    }
    return {};
}

QString SeqStepLine::write(StepTable& t, int row, QChar d, UsedSlots& used, int lineNo, QByteArray& out) const
{
    // Every cell is brought into its form first and written back into the
    // table; the line is then appended from the cells.
    const int waveField = static_cast<int>(m_written.indexOf(C::Wave)) + 1;
    for (int column : m_written) {
        const QString& stored = t.cell(row, column);
        // A cell is rewritten when it is empty, or when it is neither in its form nor a plain
        // number kept as written. The waveform is checked in both branches, after normalising in
        // the first.
        if (stored.isEmpty() || !(isKept(column, stored) || keepsAsWritten(column, stored))) {
            QString text = normalize(column, stored.isEmpty() ? writerDefault(column, t, row) : stored);
            if (column == C::Wave) {
                if (QString error = checkWave(text, d, used, lineNo, waveField); !error.isEmpty()) {
                    return error;
                }
            }
            t.setCell(row, column, std::move(text));
        } else if (column == C::Wave) {
            if (QString error = checkWave(stored, d, used, lineNo, waveField); !error.isEmpty()) {
                return error;
            }
        }
    }
    // The separator goes into the bytes as one byte taken from d's code; each cell follows in
    // CP932.
    const char separator = static_cast<char>(d.unicode());
    const qsizetype start = out.size();
    for (qsizetype i = 0; i < m_written.size(); ++i) {
        if (i > 0) {
            out.append(separator);
        }
        // When a cell has no CP932 form, out is cut back to its size before this row, so a refused
        // row adds no bytes. Cells normalised earlier stay rewritten in the table.
        if (!text::appendCp932(out, t.cell(row, m_written[i]))) {
            out.resize(start);
            return SeqTexts::text(304); // a character without a CP932 form
        }
    }
    return {};
}

QString SeqStepLine::readMoxTail(const Fields& f, qsizetype next, int lineNo, int rowIndex, StepTable& t,
                                 UsedSlots& used) const
{
    // Fields 6 to 17 in file order; field 6 is index 5.
    static constexpr std::array<int, MoxTailFields> tail = {
        C::Pause,     C::RampStart,    C::AcOn,  C::Wave,  C::AmplitudeStart, C::AmplitudeEnd,
        C::Frequency, C::FrequencyEnd, C::Sweep, C::Phase, C::Duty,           C::Program};
    // i is the file index of tail entry j: with next at 5, entry 0 (the pause) is field 6.
    for (size_t j = 0; j < tail.size(); ++j) {
        const qsizetype i = next + static_cast<qsizetype>(j);
        if (i >= f.size()) {
            // When the line ends inside the tail, a missing pause gives pause 0. A missing pause
            // or ramp start gives the previous row's value as the ramp start. A line ending before
            // AC-on also gets AC-on 0 and program 1. Later columns keep what the table holds, and
            // writerDefault() fills them when the row is written.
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
            // A number 0..18; a field already in its form needs no full reading.
            const int n = num::toInt(f[i]);
            // The waveform must be in 0..18 and, unless it is already in its column's form, must
            // be a number that num::isNumber accepts.
            if (!SeqFields::isMoxWaveNumber(n) || (!isKept(column, f[i]) && !num::isNumber(f[i]))) {
                return SeqTexts::fieldMessage(lineNo, static_cast<int>(i) + 1);
            }
            if (const int slot = WaveNames::userSlotOf(n)) {
                used[static_cast<size_t>(slot - 1)] = true;
            }
        }
        // put() refuses only numbers that read as inf or nan. The message counts the field from 1.
        if (!put(t, rowIndex, column, f[i])) {
            return SeqTexts::fieldMessage(lineNo, static_cast<int>(i) + 1);
        }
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
        // An empty line, after trimming separators, ends the steps and starts the table that
        // follows. i moves past it, so next points at the line after it.
        const QStringView line = trimSeparators(lines.at(i));
        if (line.isEmpty()) {
            steps.tableFollows = true;
            ++i;
            break;
        }
        // The limit is checked only when another step line arrives, so exactly limit.steps steps
        // give no warning. With a limit of 3 and a fourth step line, rows stay 3 and next indexes
        // that fourth line.
        if (steps.rows >= limit.steps) {
            Notifier::instance().warning(SeqTexts::text(limit.message));
            steps.stopped = true;
            break;
        }
        // The row is read into a copy of used, so slots named by a refused row are never marked.
        UsedSlots rowUsed = used;
        const QString error = read(fieldsOf(line, d), steps.lineNo, steps.rows, t, rowUsed, firstInterval);
        if (!error.isEmpty()) {
            t.clearRows(steps.rows); // the refused row is not taken
            steps.stopped = true;
            // A cancelled load shows no warning; every other error shows the message read() built.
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
    // The step count is set to the rows taken, whatever ended the loop.
    t.setStepCount(steps.rows);
    return steps;
}

// Runs of d count as one, so "1.0,,5" gives two fields and "5" becomes the step time; no field is
// ever empty.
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

// Trims TAB, comma and blank at both ends, whatever the file's separator. A line made only of
// these becomes empty and so ends the steps in readSteps().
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
