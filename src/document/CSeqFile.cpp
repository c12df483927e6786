#include "document/CSeqFile.h"

#include "document/CMainDoc.h"
#include "document/SeqFields.h"
#include "document/SeqTexts.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "shell/core/ConfigSettings.h"
#include "shell/core/MachineKind.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace ivra {

namespace {

namespace C = StepColumn;
using UsedSlots = std::array<bool, WaveNames::UserSlotCount>;

constexpr std::array<int, 17> MoxFields = {C::Value,     C::Interval, C::Transition,     C::Trigger,
                                           C::Output,    C::Pause,    C::RampStart,      C::AcOn,
                                           C::Wave,      C::AmplitudeStart, C::AmplitudeEnd, C::Frequency,
                                           C::FrequencyEnd, C::Sweep, C::Phase,          C::Duty,
                                           C::Program};

void warn(const QString& text)
{
    Notifier::instance().warning(text);
}

QChar otherSeparator(QChar d)
{
    return d == u',' ? QChar(u'\t') : QChar(u',');
}

QString lower(const QString& s)
{
    return s.toLower();
}

bool isSovOrKev(int kind)
{
    return kind == MachineKind::Sov || kind == MachineKind::Kev;
}

// The header values that are not Mox options, as the file gives them.
struct HeaderCore {
    int Mode = 0;
    int bCv = 0;
    int bCc = 0;
    int Acs = 0;
    int SeqMode = 0;
    int SeqMode2 = 0;
    int Unit = 1;
    int Unit2 = 1;
};

void applyModeKeyword(const QString& k, HeaderCore& h)
{
    auto is = [&](const char* upper) {
        const QString u = QString::fromLatin1(upper);
        return k == u || k == u.toLower();
    };
    if (is("CR")) {
        h.Mode = 3;
    } else if (is("CP")) {
        h.Mode = 2;
    } else if (is("CC") || is("DC")) {
        h.Mode = 1;
        h.bCc = 0;
    } else if (is("ACDC")) {
        h.Mode = 2;
    } else if (is("CVCC")) {
        h.Mode = 0;
        h.bCv = 1;
    } else if (is("CCCV")) {
        h.Mode = 1;
        h.bCc = 1;
    } else {
        h.Mode = 0;
        h.bCv = 0;
        h.Acs = is("ACS") ? 1 : 0;
    }
}

// Fields 1 to 3 of the header. Returns the message number of a missing field, or 0.
int readHeaderCore(const QStringList& t, int kind, HeaderCore& h)
{
    if (t.size() < 1) {
        return 306;
    }
    applyModeKeyword(t.at(0), h);
    if (t.size() < 2) {
        return 307;
    }
    const QString speed = t.at(1);
    if (kind == MachineKind::Mox) {
        h.SeqMode2 = speed == QLatin1String("U") || speed == QLatin1String("u") ? 1 : 0;
    } else {
        h.SeqMode = lower(speed) == QLatin1String("f") ? 1 : lower(speed) == QLatin1String("j") ? 2 : 0;
    }
    if (kind == MachineKind::Lom || kind == MachineKind::Zok || kind == MachineKind::Mox) {
        h.SeqMode = 0;
    }
    if (t.size() < 3) {
        return 308;
    }
    const QString unit = lower(t.at(2));
    if (kind == MachineKind::Mox) {
        h.Unit = unit == QLatin1String("ms") ? 0 : unit == QLatin1String("min") ? 2 : unit == QLatin1String("h") ? 3 : 1;
    } else if (unit == QLatin1String("ms")) {
        h.Unit = kind == MachineKind::Lom || kind == MachineKind::Zok ? 1 : 0;
    } else if (unit == QLatin1String("min")) {
        h.Unit = 2;
        if (h.SeqMode == 2) {
            h.Unit2 = 1;
        }
    } else if (unit == QLatin1String("h")) {
        h.Unit = 3;
    } else {
        h.Unit = 1;
        if (h.SeqMode == 2) {
            h.Unit2 = 0;
        }
    }
    return 0;
}

HeaderCore coreOf(const ConfigSettings& s)
{
    return {s.mode.Mode, s.series.bCv, s.series.bCc, s.series.Acs, s.series.SeqMode, s.mode.SeqMode2, s.mode.Unit,
            s.series.Unit2};
}

void putCore(const HeaderCore& h, ConfigSettings& s)
{
    s.mode.Mode = h.Mode;
    s.series.bCv = h.bCv;
    s.series.bCc = h.bCc;
    s.series.Acs = h.Acs;
    s.series.SeqMode = h.SeqMode;
    s.mode.SeqMode2 = h.SeqMode2;
    s.mode.Unit = h.Unit;
    s.series.Unit2 = h.Unit2;
}

void setDefaultOptions(MoxModeSettings& m)
{
    m.Repeat = 1;
    m.bInf = 0;
    m.bTrig = 1;
    m.bOut = 1;
    m.bPause = 0;
    m.bRamp = 0;
    m.bAc = 0;
    m.bAmp = 0;
    m.bFreq = 0;
    m.bPhase = 0;
    m.bDuty = 0;
    m.bGroup = 0;
}

// The Mox options from field 4 on. False when an expected field is missing or
// the group count is beyond the sixteen groups the settings hold.
bool readMoxOptions(const QStringList& t, MoxModeSettings& m)
{
    if (t.size() < 4 || t.at(3).contains(QLatin1String("//"))) {
        setDefaultOptions(m);
        return true;
    }
    const int repeat = num::toInt(t.at(3));
    if (repeat == 0) {
        m.Repeat = 1;
        m.bInf = 1;
    } else {
        m.Repeat = std::clamp(repeat, 1, 10000);
        m.bInf = 0;
    }
    qsizetype i = 4;
    auto next = [&](int& out) {
        if (i >= t.size()) {
            return false;
        }
        out = num::toInt(t.at(i++));
        return true;
    };
    const std::array<int*, 9> flags = {&m.bTrig, &m.bOut,  &m.bPause, &m.bRamp, &m.bAc,
                                       &m.bAmp,  &m.bFreq, &m.bPhase, &m.bDuty};
    for (int* flag : flags) {
        if (!next(*flag)) {
            return false;
        }
        *flag = *flag != 0 ? 1 : 0;
    }
    if (!next(m.m_nVoltResponce) || !next(m.m_nCurrResponce)) {
        return false;
    }
    m.m_nVoltResponce = std::max(m.m_nVoltResponce, 0);
    m.m_nCurrResponce = std::max(m.m_nCurrResponce, 0);
    int group = 0;
    if (!next(group)) {
        return false;
    }
    m.bGroup = group == 1 ? 1 : 0;
    if (m.bGroup != 1) {
        return true;
    }
    int count = 0;
    if (!next(count)) {
        return false;
    }
    if (count < 1) {
        m.nGrpCount = 1;
        return true;
    }
    if (count > static_cast<int>(m.nGrpRun.size())) {
        return false;
    }
    m.nGrpCount = count;
    for (int g = 0; g < count; ++g) {
        if (!next(m.nGrpRun[static_cast<size_t>(g)]) || !next(m.nGrpRepeat[static_cast<size_t>(g)])) {
            return false;
        }
    }
    return true;
}

// Reading and writing one kind's step lines with the settings of the header.
class StepLineForm {
public:
    // Decides what happens with a Narla waveform name that is not in the list:
    // true reads the step with the sine, false ends the load as a failure.
    using UnknownNameHandler = std::function<bool(int step, const QString& name)>;

    StepLineForm(int kind, const ConfigSettings& s, QStringList waveNames, UnknownNameHandler onUnknownName = {})
        : m_kind(kind), m_s(s), m_waveNames(std::move(waveNames)), m_onUnknownName(std::move(onUnknownName)),
          m_valueDecimals(SeqFields::decimalsOf(SeqFields::valueFormat(kind, s))),
          m_intervalDecimals(SeqFields::decimalsOf(SeqFields::intervalFormat(kind, s.series.SeqMode, s.mode.Unit))),
          m_written(writtenColumns())
    {
    }

    // The marker read() returns when the unknown-name handler cancelled the load.
    static const QString& cancelled()
    {
        static const QString marker = QStringLiteral("\x01cancelled");
        return marker;
    }

    // The cell text of a field present in the file (also of a cell about to be written).
    QString normalize(int column, const QString& field) const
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
            return m_kind == MachineKind::Mox ? SeqFields::intText(field) : field;
        default:
            return SeqFields::cell(m_kind, column, field);
        }
    }

    // Columns in file order, as the writer writes them.
    QList<int> writtenColumns() const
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

    // What the reader puts into a column whose field is missing from a short line.
    QString fillIn(int column) const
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

    // The text the writer gives an empty cell.
    QString writerDefault(int column, const StepTable& t, int row) const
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

    // Reads the fields of one trimmed step line into row. Returns 0 when the row is
    // taken, else the message to show (already made with the line number).
    QString read(const QStringList& f, int lineNo, int rowIndex, StepTable& t, UsedSlots& used,
                 std::optional<double>* firstInterval) const
    {
        auto field = [&](qsizetype i) -> const QString* { return i < f.size() ? &f.at(i) : nullptr; };
        if (!field(0)) {
            return SeqTexts::lineMessage(lineNo, 306);
        }
        // No number cell may hold inf or nan; the Narla waveform name is a text.
        const qsizetype nameIndex = m_kind == MachineKind::Narla && mode() != 1 ? (mode() == 2 ? 8 : 7) : -1;
        for (qsizetype i = 0; i < f.size(); ++i) {
            if (i != nameIndex && !SeqFields::isFiniteNumber(f.at(i))) {
                return SeqTexts::lineMessage(lineNo, 604);
            }
        }
        t.setCell(rowIndex, C::Value, normalize(C::Value, f.at(0)));
        if (!field(1)) {
            return SeqTexts::lineMessage(lineNo, 307);
        }
        t.setCell(rowIndex, C::Interval, normalize(C::Interval, f.at(1)));
        if (firstInterval && rowIndex == 0 && m_s.series.SeqMode == 1) {
            *firstInterval = num::toDouble(f.at(1));
        }
        if (!field(2)) {
            return SeqTexts::lineMessage(lineNo, 308);
        }
        if (m_kind == MachineKind::Zok) {
            t.setCell(rowIndex, C::RampStart, normalize(C::RampStart, f.at(2)));
            t.setCell(rowIndex, C::Transition, QStringLiteral("0"));
        } else {
            t.setCell(rowIndex, C::Transition, normalize(C::Transition, f.at(2)));
        }
        qsizetype next = 3;
        if (m_kind == MachineKind::Narla) {
            if (!field(3)) {
                return SeqTexts::lineMessage(lineNo, 313);
            }
            if (!field(4)) {
                return SeqTexts::lineMessage(lineNo, 314);
            }
            t.setCell(rowIndex, C::Frequency, normalize(C::Frequency, f.at(3)));
            t.setCell(rowIndex, C::Sweep, normalize(C::Sweep, f.at(4)));
            next = 5;
        }
        auto take = [&](int column) {
            const QString* v = field(next++);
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
                const QString* v = field(next++);
                QString name = v ? *v : SeqTexts::text(400);
                if (!m_waveNames.contains(name)) {
                    if (m_onUnknownName) {
                        if (!m_onUnknownName(rowIndex + 1, name)) {
                            return cancelled();
                        }
                    } else {
                        warn(num::format("%s%d%s%s%s", {SeqTexts::text(601), rowIndex + 1, SeqTexts::text(602), name,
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

    QString write(StepTable& t, int row, QChar d, UsedSlots& used, int lineNo, QString* error) const
    {
        QString out;
        out.reserve(128);
        bool first = true;
        for (int column : m_written) {
            const QString& stored = t.cell(row, column);
            QString text = normalize(column, stored.isEmpty() ? writerDefault(column, t, row) : stored);
            if (column == C::Wave) {
                if (m_kind == MachineKind::Mox) {
                    const int n = num::toInt(text);
                    if (!SeqFields::isMoxWaveNumber(n)) {
                        *error = SeqTexts::lineMessage(lineNo, 604);
                        return {};
                    }
                    if (const int slot = WaveNames::userSlotOf(n)) {
                        used[static_cast<size_t>(slot - 1)] = true;
                    }
                } else if (text.contains(d) || text.trimmed().isEmpty()) {
                    *error = SeqTexts::lineMessage(lineNo, 604);
                    return {};
                }
            }
            if (!text.isSharedWith(stored)) {
                t.setCell(row, column, text);
            }
            if (!first) {
                out += d;
            }
            out += text;
            first = false;
        }
        return out;
    }

private:
    bool normalSpeed() const { return m_s.series.SeqMode == 0; }
    int mode() const { return m_s.mode.Mode; }

    QString readMoxTail(const QStringList& f, qsizetype next, int lineNo, int rowIndex, StepTable& t,
                        UsedSlots& used) const
    {
        // Fields 6 to 17 in file order; field 6 is index 5.
        static constexpr std::array<int, 12> tail = {C::Pause,        C::RampStart, C::AcOn,      C::Wave,
                                                     C::AmplitudeStart, C::AmplitudeEnd, C::Frequency, C::FrequencyEnd,
                                                     C::Sweep,        C::Phase,     C::Duty,      C::Program};
        for (size_t j = 0; j < tail.size(); ++j) {
            const qsizetype i = next + static_cast<qsizetype>(j);
            if (i >= f.size()) {
                if (j <= 1) {
                    if (j == 0) {
                        t.setCell(rowIndex, C::Pause, QStringLiteral("0"));
                    }
                    t.setCell(rowIndex, C::RampStart, rowIndex == 0 ? QStringLiteral("0.000")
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
                const int n = num::toInt(f.at(i));
                if (!SeqFields::isMoxWaveNumber(n) || !num::isNumber(f.at(i))) {
                    return SeqTexts::lineMessage(lineNo, 604);
                }
                if (const int slot = WaveNames::userSlotOf(n)) {
                    used[static_cast<size_t>(slot - 1)] = true;
                }
            }
            t.setCell(rowIndex, column, normalize(column, f.at(i)));
        }
        return {};
    }

    int m_kind;
    const ConfigSettings& m_s;
    QStringList m_waveNames;
    UnknownNameHandler m_onUnknownName;
    int m_valueDecimals;
    int m_intervalDecimals;
    QList<int> m_written;
};

// The fields of a line: runs of separators count as one and empty fields are skipped.
QStringList fieldsOf(const QString& line, QChar d)
{
    return line.split(d, Qt::SkipEmptyParts);
}

QString trimSeparators(const QString& line)
{
    auto isSep = [](QChar c) { return c == u'\t' || c == u',' || c == u' '; };
    qsizetype b = 0;
    qsizetype e = line.size();
    while (b < e && isSep(line.at(b))) {
        ++b;
    }
    while (e > b && isSep(line.at(e - 1))) {
        --e;
    }
    return line.mid(b, e - b);
}

QString modeKeyword(int kind, const ConfigSettings& s)
{
    const bool narla = kind == MachineKind::Narla;
    switch (s.mode.Mode) {
    case 1:
        if (narla) {
            return QStringLiteral("DC");
        }
        return isSovOrKev(kind) && s.series.bCc == 1 ? QStringLiteral("CCCV") : QStringLiteral("CC");
    case 2:
        return narla ? QStringLiteral("ACDC") : QStringLiteral("CP");
    case 3:
        return QStringLiteral("CR");
    default:
        if (narla) {
            return s.series.Acs == 1 ? QStringLiteral("ACS") : QStringLiteral("AC");
        }
        return isSovOrKev(kind) && s.series.bCv == 1 ? QStringLiteral("CVCC") : QStringLiteral("CV");
    }
}

QString unitWord(int unit)
{
    switch (unit) {
    case 0:
        return QStringLiteral("ms");
    case 2:
        return QStringLiteral("min");
    case 3:
        return QStringLiteral("h");
    default:
        return QStringLiteral("s");
    }
}

QString headerLine(int kind, const ConfigSettings& s, QChar d)
{
    QStringList f;
    f << modeKeyword(kind, s);
    if (kind == MachineKind::Mox) {
        const MoxModeSettings& m = s.mode;
        f << (m.SeqMode2 == 1 ? QStringLiteral("U") : QStringLiteral("B")) << unitWord(m.Unit);
        // Written in the forms the reader takes back unchanged.
        f << (m.bInf == 1 ? QStringLiteral("0") : num::sprintf("%d", std::clamp(m.Repeat, 1, 10000)));
        for (int v : {m.bTrig, m.bOut, m.bPause, m.bRamp, m.bAc, m.bAmp, m.bFreq, m.bPhase, m.bDuty}) {
            f << num::sprintf("%d", v != 0 ? 1 : 0);
        }
        f << num::sprintf("%d", std::max(m.m_nVoltResponce, 0)) << num::sprintf("%d", std::max(m.m_nCurrResponce, 0));
        f << num::sprintf("%d", m.bGroup == 1 ? 1 : 0);
        if (m.bGroup == 1) {
            const int count = std::clamp(m.nGrpCount, 1, static_cast<int>(m.nGrpRun.size()));
            f << num::sprintf("%d", count);
            for (int g = 0; g < count; ++g) {
                f << num::sprintf("%d", m.nGrpRun[static_cast<size_t>(g)])
                  << num::sprintf("%d", m.nGrpRepeat[static_cast<size_t>(g)]);
            }
        }
        return f.join(d);
    }
    const int speed = s.series.SeqMode;
    if (speed == 0) {
        f << QStringLiteral("N") << unitWord(s.mode.Unit);
    } else if (speed == 2) {
        f << QStringLiteral("J") << (s.series.Unit2 == 1 ? QStringLiteral("min") : QStringLiteral("s"));
    } else {
        f << QStringLiteral("F") << QStringLiteral("ms");
    }
    return f.join(d);
}

bool unsafeFileName(const QString& text, QChar d)
{
    return text.isEmpty() || text.contains(d) || text.contains(u'/') || text.contains(u'\\') ||
           text.contains(QLatin1String(".."));
}

}  // namespace

CSeqFile::CSeqFile(CMainDoc* document) : m_document(document) {}

bool CSeqFile::ReadWaveCatalog()
{
    const QString folder = m_document->context().userWaveFolder;
    m_catalog.clear();
    if (folder.isEmpty()) {
        return false;
    }
    m_catalog.read(folder);
    return true;
}

bool CSeqFile::Load(const QString& path)
{
    if (!m_document->context().settings) {
        return false;  // a document without the frame's settings cannot read or write a header
    }
    const DocumentContext& ctx = m_document->context();
    ConfigSettings& frame = *ctx.settings;
    const int kind = ctx.machineKind;
    ReadWaveCatalog();
    if (ctx.mismatches) {
        ctx.mismatches->clear();
    }
    QChar d = frame.environment.Ivx == 1 ? QChar(u',') : QChar(u'\t');
    m_path = path;

    const text::ReadResult file = text::readLines(path);
    if (!file.ok) {
        warn(SeqTexts::text(305));
        return false;
    }
    StepTable table;
    if (file.lines.isEmpty()) {
        Notifier::instance().information(SeqTexts::text(342));
        m_document->cells() = table;
        return true;
    }

    // Header: parsed into a copy of the settings, committed only when accepted.
    const QString& header = file.lines.first();
    QStringList t = num::tokens(header, QStringView(&d, 1));
    if (!t.isEmpty() && t.first().size() > 4) {
        d = otherSeparator(d);
        t = num::tokens(header, QStringView(&d, 1));
    }
    ConfigSettings s = frame;
    HeaderCore core = coreOf(s);
    if (const int missing = readHeaderCore(t, kind, core)) {
        warn(SeqTexts::lineMessage(1, missing));
        return false;
    }
    putCore(core, s);
    if (kind == MachineKind::Mox && !readMoxOptions(t, s.mode)) {
        warn(SeqTexts::text(604));
        return false;
    }

    // Step lines.
    const StepLineForm form(kind, s, ctx.waveNames);
    const SeqFields::StepLimit limit = SeqFields::readerStepLimit(kind, s.series.SeqMode);
    const QChar delim = d;
    UsedSlots used{};
    int lineNo = 1;
    int rows = 0;
    bool tableFollows = false;
    std::optional<double> firstInterval;
    qsizetype i = 1;
    for (; i < file.lines.size(); ++i) {
        ++lineNo;
        const QString line = trimSeparators(file.lines.at(i));
        if (line.isEmpty()) {
            tableFollows = true;
            ++i;
            break;
        }
        if (rows >= limit.steps) {
            warn(SeqTexts::text(limit.message));
            break;
        }
        UsedSlots rowUsed = used;
        const QString error = form.read(fieldsOf(line, delim), lineNo, rows, table, rowUsed, &firstInterval);
        if (!error.isEmpty()) {
            table.clearRows(rows);  // the refused row is not taken
            warn(error);
            break;
        }
        used = rowUsed;
        ++rows;
    }
    table.setStepCount(rows);
    if (firstInterval) {
        s.series.SeqTime = *firstInterval;
    }

    // Waveform table and the check against the catalogue.
    if (tableFollows) {
        struct TableLine {
            int number;
            QString path;
            QString name;
        };
        QList<TableLine> lines;
        for (; i < file.lines.size(); ++i) {
            ++lineNo;
            if (lines.size() >= WaveNames::UserSlotCount) {
                warn(SeqTexts::text(458));
                break;
            }
            const QStringList f = num::tokens(file.lines.at(i), QStringView(&delim, 1));
            if (f.size() < 3) {
                warn(SeqTexts::lineMessage(lineNo, f.isEmpty() ? 306 : f.size() == 1 ? 307 : 308));
                break;
            }
            if (unsafeFileName(f.at(1), delim)) {
                warn(SeqTexts::lineMessage(lineNo, 307));
                break;
            }
            lines.append({num::toInt(f.at(0)), f.at(1), f.at(2)});
        }
        if (ctx.mismatches) {
            ctx.mismatches->clear();
            for (int slot = 1; slot <= WaveNames::UserSlotCount; ++slot) {
                if (!used[static_cast<size_t>(slot - 1)]) {
                    continue;
                }
                const int n = slot + WaveNames::FirstUserWave - 1;
                const UserWaveCatalog::Slot& held = m_catalog.slot(slot);
                bool named = false;
                for (const TableLine& line : lines) {
                    if (line.number != n) {
                        continue;
                    }
                    named = true;
                    if (held.source != line.path) {
                        ctx.mismatches->append({num::sprintf("%d", slot), line.name, line.path, WaveMismatch::UserFile});
                    }
                }
                if (!named && !held.source.isEmpty()) {
                    ctx.mismatches->append({num::sprintf("%d", slot), WaveNames::DefaultWaveNames().value(slot - 1),
                                            SeqTexts::text(169), WaveMismatch::FactoryWave});
                }
            }
        }
    }

    frame.mode = s.mode;
    frame.series = s.series;
    m_document->cells() = std::move(table);
    m_document->UpdateCumulativeTimes(0);
    if (ctx.mismatches && !ctx.mismatches->isEmpty() && ctx.postCommand) {
        ctx.postCommand(WaveMismatchCommand);
    }
    return true;
}

bool CSeqFile::Save(const QString& path)
{
    if (!m_document->context().settings) {
        return false;  // a document without the frame's settings cannot read or write a header
    }
    const DocumentContext& ctx = m_document->context();
    const ConfigSettings& s = *ctx.settings;
    const int kind = ctx.machineKind;
    ReadWaveCatalog();
    const QChar d = s.environment.Ivx == 1 ? QChar(u',') : QChar(u'\t');
    m_path = path;

    QStringList out;
    out << headerLine(kind, s, d);
    const StepLineForm form(kind, s, ctx.waveNames);
    StepTable& t = m_document->cells();
    UsedSlots used{};
    for (int row = 0; row < t.stepCount(); ++row) {
        if (t.cell(row, C::Value).isEmpty()) {
            continue;
        }
        QString error;
        const QString line = form.write(t, row, d, used, static_cast<int>(out.size()) + 1, &error);
        if (!error.isEmpty()) {
            warn(error);
            return false;
        }
        out << line;
    }
    out << QString();
    if (kind == MachineKind::Mox) {
        for (int slot = 1; slot <= WaveNames::UserSlotCount; ++slot) {
            const UserWaveCatalog::Slot& held = m_catalog.slot(slot);
            if (!used[static_cast<size_t>(slot - 1)] || !held.holdsUserWave()) {
                continue;
            }
            if (unsafeFileName(held.source, d) || held.name.isEmpty() || held.name.contains(d)) {
                warn(held.name + QStringLiteral(" / ") + held.source + QStringLiteral(": ") + SeqTexts::text(604));
                return false;
            }
            out << num::sprintf("%d", slot + WaveNames::FirstUserWave - 1) + d + held.source + d + held.name;
        }
    }
    const text::WriteResult written = text::writeLines(path, out);
    if (!written.ok) {
        warn(SeqTexts::text(304));
        return false;
    }
    return true;
}

bool CSeqFile::LoadForChainEdit(const QString& path, ChainSequence& entry)
{
    return loadChain(path, entry, ChainUse::Edit, m_document->context().waveNames);
}

bool CSeqFile::LoadForChainRun(const QString& path, ChainSequence& entry, const QStringList& runnerWaveNames)
{
    return loadChain(path, entry, ChainUse::Run, runnerWaveNames);
}

bool CSeqFile::loadChain(const QString& path, ChainSequence& entry, ChainUse use, const QStringList& waveNames)
{
    if (!m_document->context().settings) {
        return false;
    }
    const DocumentContext& ctx = m_document->context();
    const int kind = MachineKind::Narla;
    QChar d = ctx.settings->environment.Ivx == 1 ? QChar(u',') : QChar(u'\t');
    m_path = path;
    entry.cells.clearAll();
    entry.totalTime = 0.0;

    const text::ReadResult file = text::readLines(path);
    if (!file.ok) {
        warn(SeqTexts::text(305));
        return false;
    }
    if (file.lines.isEmpty()) {
        Notifier::instance().information(SeqTexts::text(342));
        return true;
    }
    const QString& header = file.lines.first();
    QStringList t = num::tokens(header, QStringView(&d, 1));
    if (!t.isEmpty() && t.first().size() > 4) {
        d = otherSeparator(d);
        t = num::tokens(header, QStringView(&d, 1));
    }
    HeaderCore core{entry.Mode, entry.bCv, entry.bCc, entry.Acs, entry.SeqMode, 0, entry.Unit, entry.Unit2};
    if (const int missing = readHeaderCore(t, kind, core)) {
        warn(SeqTexts::lineMessage(1, missing));
        return false;
    }
    entry.Mode = core.Mode;
    entry.bCv = core.bCv;
    entry.bCc = core.bCc;
    entry.Acs = core.Acs;
    entry.SeqMode = core.SeqMode;
    entry.Unit = core.Unit;
    entry.Unit2 = core.Unit2;

    // The entry's own settings drive the step formats; everything else is the frame's.
    ConfigSettings s = *ctx.settings;
    putCore(core, s);
    auto onUnknown = [&](int step, const QString& name) {
        if (messageFlag != 1) {
            return true;
        }
        Notifier& n = Notifier::instance();
        if (use == ChainUse::Edit) {
            const QString text = num::format(
                "[%s]:ステップ%dの波形は[%s]ですが、任意波形の保存フォルダに存在しないので[正弦波]で読み込みます。",
                {path, step, name});
            return n.askOkCancel(text);
        }
        const QString text = num::format("[%s]:%s%d%s%s%s", {path, SeqTexts::text(601), step, SeqTexts::text(602),
                                                              name, SeqTexts::text(603)});
        n.information(text);
        return n.askOkCancel(text);
    };
    const StepLineForm form(kind, s, waveNames, onUnknown);
    const SeqFields::StepLimit limit = SeqFields::readerStepLimit(kind, s.series.SeqMode);
    const QChar delim = d;
    UsedSlots used{};
    int rows = 0;
    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const QString line = trimSeparators(file.lines.at(i));
        if (line.isEmpty()) {
            break;
        }
        if (rows >= limit.steps) {
            warn(SeqTexts::text(limit.message));
            break;
        }
        StepTable& cells = entry.cells;
        const QString error = form.read(fieldsOf(line, delim), lineNo, rows, cells, used, nullptr);
        if (error == StepLineForm::cancelled()) {
            entry.cells.clearAll();
            return false;
        }
        if (!error.isEmpty()) {
            cells.clearRows(rows);
            warn(error);
            break;
        }
        if (use == ChainUse::Run) {
            if (s.series.SeqMode == 0 && s.mode.Unit == 0) {
                cells.setCell(rows, C::Interval, num::format("%.0f", {cells.number(rows, C::Interval)}));
            }
            const QString& name = cells.cell(rows, C::Wave);
            const qsizetype bank = name.isEmpty() ? -1 : waveNames.indexOf(name);
            cells.setCell(rows, C::WaveIndex, num::sprintf("%d", bank < 0 ? 0 : static_cast<int>(bank)));
        }
        entry.totalTime += cells.number(rows, C::Interval);
        ++rows;
    }
    entry.cells.setStepCount(rows);
    return true;
}

}  // namespace ivra
