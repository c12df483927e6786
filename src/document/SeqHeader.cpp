/*
 * Reads and writes the sequence file's header line. The first field sets the mode and its CV, CC
 * and ACS flags, the second the speed (the polarity for Mox), and the third the time unit. A Mox
 * header goes on with a repeat count, nine flags, two response values and optional program groups.
 * fields() settles the separator, readCore() fills a Core that putCore() copies into the settings,
 * readMoxOptions() fills the Mox options, and line() writes the fields in the order these readers
 * take them.
 */
#include "document/SeqHeader.h"

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <array>

namespace ivra::SeqHeader {

namespace {

QString lower(const QString& s)
{
    return s.toLower();
}

bool isSovOrKev(int kind)
{
    return kind == MachineKind::Sov || kind == MachineKind::Kev;
}

// Matches a keyword only in all capitals or all lower case, so a mixed-case "Cc" falls to the last
// branch and reads as mode 0. Each branch sets only the flags it names: "CR" and "CP" leave bCv,
// bCc and Acs as the core held them. Any unknown keyword gives mode 0 with bCv cleared, and Acs is
// 1 only for "ACS".
void applyModeKeyword(const QString& k, Core& h)
{
    auto is = [&](const char* upper) {
        const QString u = QString::fromLatin1(upper);
        return k == u || k == u.toLower();
    };
    if (is("CR")) {
        h.Mode = 3;
    } else if (is("CP") || is("ACDC")) {
        h.Mode = 2;
    } else if (is("CC") || is("DC")) {
        h.Mode = 1;
        h.bCc = 0;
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

// The options that a header without them stands for: one run, not endless, trigger and output on,
// and every other flag and the grouping off. The response values and the group table keep what
// they held.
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

// The inverse of applyModeKeyword() for writing. Narla names its modes AC or ACS, DC and ACDC. Sov
// and Kev add CVCC and CCCV from bCv and bCc. A mode outside 1..3 is written with mode 0's
// keyword.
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

// Unit code 0 gives "ms", 2 gives "min" and 3 gives "h"; 1 and any other code give "s".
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

} // namespace

QChar otherSeparator(QChar d)
{
    return d == u',' ? QChar(u'\t') : QChar(u',');
}

// Example: "CV\tN\ts" split at "," gives one field of 7 characters, longer than the four of "CVCC"
// or "ACDC". So d turns to TAB and the line splits into three fields. Because d is a reference,
// the new separator reaches the caller.
QStringList fields(QStringView header, QChar& d)
{
    QStringList t = num::tokens(header, QStringView(&d, 1));
    if (!t.isEmpty() && t.first().size() > 4) {
        d = otherSeparator(d);
        t = num::tokens(header, QStringView(&d, 1));
    }
    return t;
}

// Fields 1 to 3 of the header. Returns the message number of a missing field, or 0.
int readCore(const QStringList& t, int kind, Core& h)
{
    // The keyword is applied before the later fields are checked, so a header with only a keyword
    // still changes the mode in core.
    if (t.isEmpty()) {
        return 306;
    }
    applyModeKeyword(t.at(0), h);
    if (t.size() < 2) {
        return 307;
    }
    const QString& speed = t.at(1);
    // For Mox the second field is the polarity: "U" or "u" sets SeqMode2 and any other text clears
    // it. Other kinds read "f" as fast speed 1, "j" as speed 2 and anything else as normal speed
    // 0, in either case.
    if (kind == MachineKind::Mox) {
        h.SeqMode2 = speed == QLatin1String("U") || speed == QLatin1String("u") ? 1 : 0;
    } else {
        h.SeqMode = lower(speed) == QLatin1String("f") ? 1 : lower(speed) == QLatin1String("j") ? 2 : 0;
    }
    // Lom, Zok and Mox always run at normal speed, whatever the second field said.
    if (kind == MachineKind::Lom || kind == MachineKind::Zok || kind == MachineKind::Mox) {
        h.SeqMode = 0;
    }
    if (t.size() < 3) {
        return 308;
    }
    const QString unit = lower(t.at(2));
    if (kind == MachineKind::Mox) {
        h.Unit = unit == QLatin1String("ms")    ? 0
                 : unit == QLatin1String("min") ? 2
                 : unit == QLatin1String("h")   ? 3
                                                : 1;
    } else if (unit == QLatin1String("ms")) {
        // Lom and Zok take "ms" as seconds (unit 1); the other non-Mox kinds keep milliseconds.
        h.Unit = kind == MachineKind::Lom || kind == MachineKind::Zok ? 1 : 0;
    } else if (unit == QLatin1String("min")) {
        h.Unit = 2;
        // At speed 2 the minute and second units also set Unit2 (1 and 0). "h" and "ms" leave
        // Unit2 as the core held it.
        if (h.SeqMode == 2) {
            h.Unit2 = 1;
        }
    } else if (unit == QLatin1String("h")) {
        h.Unit = 3;
    } else {
        // Any unit text not recognised, "s" included, reads as seconds.
        h.Unit = 1;
        if (h.SeqMode == 2) {
            h.Unit2 = 0;
        }
    }
    return 0;
}

// Mode, SeqMode2 and Unit live in the mode part of the settings and the rest in the series part.
// putCore() writes each value back to the same place, so putCore(coreOf(s), s) changes nothing.
Core coreOf(const ConfigSettings& s)
{
    return {s.mode.Mode,      s.series.bCv,    s.series.bCc, s.series.Acs,
            s.series.SeqMode, s.mode.SeqMode2, s.mode.Unit,  s.series.Unit2};
}

void putCore(const Core& h, ConfigSettings& s)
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

// The Mox options from field 4 on. False when an expected field is missing or
// the group count is beyond the sixteen groups the settings hold.
bool readMoxOptions(const QStringList& t, MoxModeSettings& m)
{
    // Fewer than four fields, or a fourth field holding "//", means the header carries no options,
    // and the defaults apply.
    if (t.size() < 4 || t.at(3).contains(QLatin1String("//"))) {
        setDefaultOptions(m);
        return true;
    }
    const int repeat = num::toInt(t.at(3));
    // Repeat 0 stands for endless running, with Repeat kept at 1. Other counts are clamped to
    // 1..10000, so -5 gives 1 and 20000 gives 10000.
    if (repeat == 0) {
        m.Repeat = 1;
        m.bInf = 1;
    } else {
        m.Repeat = std::clamp(repeat, 1, 10000);
        m.bInf = 0;
    }
    qsizetype i = 4;
    // Reads the field at i and moves past it. It returns false once the fields run out; the
    // reading then ends with m holding whatever was read so far.
    auto next = [&](int& out) {
        if (i >= t.size()) {
            return false;
        }
        out = num::toInt(t.at(i++));
        return true;
    };
    // Fields 5 to 13, with any nonzero number made 1. The order must match the one line() writes.
    const std::array<int*, 9> flags = {&m.bTrig, &m.bOut,  &m.bPause, &m.bRamp, &m.bAc,
                                       &m.bAmp,  &m.bFreq, &m.bPhase, &m.bDuty};
    for (int* flag : flags) {
        if (!next(*flag)) {
            return false;
        }
        *flag = *flag != 0 ? 1 : 0;
    }
    // Fields 14 and 15; negative values are raised to 0.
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
    // Field 16: only exactly 1 turns groups on. Without groups the header ends here and any later
    // fields are ignored.
    if (m.bGroup != 1) {
        return true;
    }
    int count = 0;
    if (!next(count)) {
        return false;
    }
    // A count below 1 means one group, and no run and repeat pairs are read for it.
    if (count < 1) {
        m.nGrpCount = 1;
        return true;
    }
    // Field 17 must not exceed the capacity of nGrpRun. Then count pairs follow, run first and
    // repeat second, so a count of 2 needs four more fields.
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

QString line(int kind, const ConfigSettings& s, QChar d)
{
    QStringList f;
    // The fields are written in the order readCore() and readMoxOptions() read them.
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
            // The count is clamped into 1..capacity of nGrpRun, the range readMoxOptions()
            // accepts.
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
    // Speed 0 writes "N" with the unit word. Speed 2 writes "J" with only minutes or seconds,
    // chosen by Unit2. Any other speed writes "F" with "ms", whatever the unit setting.
    if (speed == 0) {
        f << QStringLiteral("N") << unitWord(s.mode.Unit);
    } else if (speed == 2) {
        f << QStringLiteral("J") << (s.series.Unit2 == 1 ? QStringLiteral("min") : QStringLiteral("s"));
    } else {
        f << QStringLiteral("F") << QStringLiteral("ms");
    }
    return f.join(d);
}

} // namespace ivra::SeqHeader
