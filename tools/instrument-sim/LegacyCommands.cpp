/*
 * Implements the legacy dialect. It registers header-less line commands on a CommandTable, each
 * closing over this object and its LegacyModel, and answers them the way the family taken from the
 * model name does. The constructor derives the family, its Row and the ratings. addCommands
 * registers identity and error, the link-setup commands and the run commands, then either the
 * Lom's node commands or the sequence memory. The memory needs this order: EXECUTE 0 (where the
 * row asks for it), NEWSEQ, SEQUENCE, PROGRAM, STEP lines, then EXECUTE 1 and RUN. parseLine makes
 * each line one ScpiCommand, and legacyDialectEntry registers the dialect with its --node option.
 */
#include "LegacyCommands.h"

#include "CommandTable.h"
#include "DialectRegistry.h"
#include "OptionValues.h"
#include "SeriesCommands.h"
#include "Simulator.h"
#include "platform/NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace ivra::sim {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Letters, digits and underscore only; any other character in a header leaves the command without
// nodes.
bool isHeaderChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A command that takes its parameter and does nothing else here.
void accept(CommandTable& t, const char* pattern, int minCount, int maxCount)
{
    // The result of expect is ignored because nothing follows it; a wrong parameter count is still
    // reported by expect itself.
    t.add(pattern, [minCount, maxCount](Call& c) { c.expect(minCount, maxCount); });
}

// A setting kept as it is given: the command sets it, its query ("?"
// appended) answers it in the format.
// A protection setting kept in *value (any number), with its query.
void stored(CommandTable& t, const char* command, double* value, const char* format)
{
    // The query name is the command with '?' appended, and the bounds span the whole double range,
    // so no rating limits these values.
    const QByteArray query = QByteArray(command) + '?';
    series::numberValue(t, command, query.constData(), value, std::numeric_limits<double>::lowest(),
                        std::numeric_limits<double>::max(), format);
}

} // namespace

// Only the first three characters count, upper-cased, so "kev" and "KEV40-5" both give Kev; a
// model shorter than three letters, or any other prefix, falls back to Sov.
LegacyCommands::Family LegacyCommands::familyOf(const QString& model)
{
    const QString word = model.left(3).toUpper();
    if (word == u"KEV") {
        return Family::Kev;
    }
    if (word == u"TIV") {
        return Family::Tiv;
    }
    if (word == u"DUV") {
        return Family::Duv;
    }
    if (word == u"LOM") {
        return Family::Lom;
    }
    return Family::Sov;
}

// Starts from the values the supplies share (SEQMODE?, IOUT?/VOUT?, OUT, OHP/OVP/OCP bits
// 0x04/0x01/0x02) and overrides per family; a field left unset keeps the struct default, e.g.
// cvLamp 0 for Tiv and Duv.
LegacyCommands::Row LegacyCommands::rowOf(Family family)
{
    using L = Row::Layout;
    Row r;
    r.modeQuery = "SEQMODE?";
    r.measure = {"IOUT?", "VOUT?", nullptr};
    r.output = "OUT";
    r.alarmBits = {0x04, 0x01, 0x02};
    switch (family) {
    case Family::Sov:
    case Family::Kev: // a Kev can hold fast sequences too, which the program reads back but never writes
        r.codes = {1, 2, 3, 10, 11};
        r.cvLamp = 0x10;
        r.ccLamp = 0x20;
        break;
    case Family::Tiv:
        r.layout = L::Tiv;
        // The Tiv has no code 3.
        r.codes = {1, 2, 10, 11};
        break;
    case Family::Duv:
        r.layout = L::Load;
        r.codes = {1, 2, 4, 5, 11, 12};
        // Duv edits do not need EXECUTE 0 first, though editable still refuses them while a run is
        // going.
        r.editState = false;
        r.modeQuery = "SEQMOD?";
        r.measure = {"CURR?", "VOLT?", "POW?"};
        r.output = "LOAD";
        break;
    case Family::Lom:
        // Layout None makes readStep refuse every step; the Lom gets no memory commands anyway.
        r.layout = L::None;
        r.measure = {"IOUT?", "VOUT?", "POUT?"};
        r.alarmBits = {0x08, 0x04, 0x10};
        r.cvLamp = 0x01;
        r.ccLamp = 0x02;
        r.outputBit = 0x20;
        // With zeros off, errorReply gives plain numbers instead of three digits.
        r.zeros = false;
        break;
    }
    return r;
}

// The ratings must be known before addCommands, because addRunCommands passes them as VSET/ISET
// limits at registration.
LegacyCommands::LegacyCommands(Instrument& instrument, double speed, LegacyOptions options)
    : m_instrument(&instrument), m_options(options), m_family(familyOf(instrument.identity().model)),
      m_row(rowOf(m_family)), m_model(instrument.timeSource(), speed)
{
    // Takes the first "number-number" pair in the model: "SOV20-5" gives 20 V and 5 A. Without a
    // match, and always for Duv, both ratings stay at their 1000 defaults.
    static const QRegularExpression re(QStringLiteral("(\\d+(?:\\.\\d+)?)-(\\d+(?:\\.\\d+)?)"));
    const auto m = re.match(instrument.identity().model);
    if (m.hasMatch() && m_family != Family::Duv) {
        m_ratedVolt = num::toDouble(m.captured(1));
        m_ratedCurr = num::toDouble(m.captured(2));
    }
}

QByteArray LegacyCommands::identityReply() const
{
    const Identity& id = m_instrument->identity();
    switch (m_family) {
    case Family::Sov:
        return ("SOV " + id.model + " VER" + id.firmware).toUtf8();
    case Family::Kev:
        return ("KEV " + id.model + " VER" + id.firmware).toUtf8();
    case Family::Tiv:
        return ("TIV " + id.model + " VER" + id.firmware).toUtf8();
    case Family::Duv:
        return (id.model + " VER" + id.firmware).toUtf8();
    case Family::Lom:
        // The Lom answers as its controller, with the fixed "FEJ6350" in place of the model.
        return (id.maker + ",FEJ6350," + id.serial + ',' + id.firmware).toUtf8();
    }
    return {};
}

// The sign is dropped. With zeros, only the last three digits are kept: -113 gives "113", 0 gives
// "000", 1234 gives "234". The Lom gives "113", "0" and "1234".
QByteArray LegacyCommands::errorReply(int code) const
{
    const int n = code < 0 ? -code : code;
    if (!m_row.zeros) {
        return num::sprintf("%d", n).toLatin1();
    }
    return num::sprintf("%03d", n % 1000).toLatin1();
}

// Ends a run, turns the output off and clears alarms; stored sequences, set values and protection
// settings are left as they are.
void LegacyCommands::reset()
{
    m_model.stop();
    m_model.setOutput(false);
    m_model.clearAlarms();
}

// The lamp and output bits are added only while the output is on. Lom, on, in CV: 0x01 | 0x20 =
// 0x21; a Sov on in CC gives 0x20, since its outputBit is 0.
int LegacyCommands::statusWord()
{
    int word = m_model.alarms();
    if (m_model.output()) {
        word |= (m_model.cc ? m_row.ccLamp : m_row.cvLamp) | m_row.outputBit;
    }
    return word;
}

// With the output off, every quantity is 0.
double LegacyCommands::measured(int quantity)
{
    const double level = m_model.level();
    const bool on = m_model.output();
    double volt = 0.0;
    double curr = 0.0;
    if (on && m_family == Family::Duv) {
        // The Duv's voltage is the source voltage unless the level sets it.
        volt = m_model.sourceVolt;
        // Picks what the level means from the memory code. Fast code 12 gives 3, other fast codes
        // give 1. Otherwise code 1 gives 0, code 5 gives 2, code 4 gives 3 and any other code
        // gives 1.
        switch (m_model.fast() ? (m_model.code() == 12 ? 3 : 1)
                               : (m_model.code() == 1   ? 0
                                  : m_model.code() == 5 ? 2
                                  : m_model.code() == 4 ? 3
                                                        : 1)) {
        // Level is a voltage across loadOhm: level 10 with loadOhm 5 gives 10 V and 2 A.
        case 0:
            volt = level;
            curr = level / m_model.loadOhm;
            break;
        // Level is a power, so current is power over the source voltage.
        case 2:
            curr = level / volt;
            break;
        // Level is a resistance; a level of zero or below gives no current.
        case 3:
            curr = level > 0 ? volt / level : 0.0;
            break;
        default:
            curr = level;
            break;
        }
    } else if (on) {
        // Supplies: in CC the level is the current and the voltage follows from loadOhm, otherwise
        // the level is the voltage. CV level 10 with loadOhm 5 gives 10 V, 2 A and a power of 20
        // W.
        volt = m_model.cc ? level * m_model.loadOhm : level;
        curr = m_model.cc ? level : level / m_model.loadOhm;
    }
    return quantity == 0 ? curr : quantity == 1 ? volt : volt * curr;
}

// Both refusals raise the same settings-conflict error: an edit outside edit state (where the row
// needs EXECUTE 0), or any edit while a run is going.
bool LegacyCommands::editable(Call& c)
{
    if (m_row.editState && !m_model.editing()) {
        c.fail(scpi_error::kSettingsConflict);
        return false;
    }
    if (m_model.running()) {
        c.fail(scpi_error::kSettingsConflict);
        return false;
    }
    return true;
}

bool LegacyCommands::readStep(const QList<QByteArray>& f, LegacyModel::Step& step) const
{
    using L = Row::Layout;
    // A flag is exactly "0" or "1"; some fields may also be empty.
    const auto flag = [](const QByteArray& t, bool blankAllowed) {
        return t == "0" || t == "1" || (blankAllowed && t.isEmpty());
    };
    // A number, with its letter where the line gives one; a load takes an
    // empty value as 0.
    const auto value = [this](QByteArray t, char letter, double* v) {
        if (t.isEmpty() && m_row.layout == L::Load) {
            *v = 0.0;
            return true;
        }
        // The unit letter is required and stripped before parsing: "12.5V" gives 12.5, while a
        // bare "12.5" fails where a letter is expected.
        if (letter) {
            if (!t.endsWith(letter)) {
                return false;
            }
            t.chop(1);
        }
        const QString text = QString::fromLatin1(t);
        *v = num::toDouble(text);
        return num::isNumber(text) && std::isfinite(*v);
    };
    // "500MS" gives 0.5 s and "2S" gives 2 s; a value with no suffix, a negative value or a
    // non-finite value fails.
    const auto time = [](QByteArray t, double* seconds) {
        double factor = 1.0;
        if (t.endsWith("MS")) {
            t.chop(2);
            factor = 0.001;
        } else if (t.endsWith('S')) {
            t.chop(1);
        } else {
            return false;
        }
        const QString text = QString::fromLatin1(t);
        *seconds = num::toDouble(text) * factor;
        return num::isNumber(text) && *seconds >= 0 && std::isfinite(*seconds);
    };
    const int code = m_model.code();
    // Codes 2 and 11 hold current as the step level, so the A field goes into level and the V
    // field is read into a discarded value.
    const bool currentFirst = code == 2 || code == 11;
    double second = 0;
    // Fast steps are two fields, a level (no letter for a load) and a flag; they have no time and
    // always turn the output on.
    if (m_model.fast()) {
        const char letter = m_row.layout == L::Load ? 0 : currentFirst ? 'A' : 'V';
        step.seconds = 0;
        step.outputOn = true;
        return f.size() == 2 && value(f[0], letter, &step.level) && flag(f[1], false);
    }
    switch (m_row.layout) {
    // Eight fields: optional flags at 0 and 2, V and A values, flags at 4 and 5, a literal "0" at
    // 6 and the time. Code 1 with "1,12V,1,2A,0,1,0,500MS" gives level 12, 0.5 s, output on.
    case L::Supply:
        if (f.size() != 8 || !flag(f[0], true) || !value(f[1], 'V', currentFirst ? &second : &step.level) ||
            !flag(f[2], true) || !value(f[3], 'A', currentFirst ? &step.level : &second) || !flag(f[4], false) ||
            !flag(f[5], false) || f[6] != "0" || !time(f[7], &step.seconds)) {
            return false;
        }
        step.outputOn = f[5] == "1";
        return true;
    // Six fields; the output comes from field 3.
    case L::Tiv:
        if (f.size() != 6 || !flag(f[0], false) || !value(f[1], currentFirst ? 'A' : 'V', &step.level) ||
            !flag(f[2], false) || !flag(f[3], false) || f[4] != "0" || !time(f[5], &step.seconds)) {
            return false;
        }
        step.outputOn = f[3] == "1";
        return true;
    // Seven fields; the level has no letter, the time comes third and the output comes from field
    // 4.
    case L::Load:
        if (f.size() != 7 || !flag(f[0], false) || !value(f[1], 0, &step.level) || !time(f[2], &step.seconds) ||
            !flag(f[3], false) || !flag(f[4], false) || f[5] != "0" || f[6] != "0") {
            return false;
        }
        step.outputOn = f[4] == "1";
        return true;
    case L::None:
        break;
    }
    return false;
}

QByteArray LegacyCommands::stepReply(int number, const LegacyModel::Step& step) const
{
    using L = Row::Layout;
    // The reply echoes the fields as they were given, except for the time.
    QList<QByteArray> f = step.fields;
    // The time comes back in seconds.
    const int timeField = m_model.fast() ? -1 : m_row.layout == L::Supply ? 7 : m_row.layout == L::Tiv ? 5 : 2;
    if (timeField >= 0 && timeField < f.size()) {
        f[timeField] = num::sprintf("%.4f", step.seconds).toLatin1();
    }
    // A non-fast Supply step always has eight fields, as readStep required, and its empty flag
    // fields are sent as one space.
    if (m_row.layout == L::Supply && !m_model.fast()) {
        for (const int blank : {0, 2}) {
            if (f[blank].isEmpty()) {
                f[blank] = " ";
            }
        }
    }
    // The step number leads the reply: "STEP? 3" gives "3,…".
    f.prepend(QByteArray::number(number));
    return f.join(',');
}

void LegacyCommands::addCommands(CommandTable& t)
{
    // Every family answers IDN? and ERR?, and ERR? takes one code off the instrument's error
    // queue.
    series::query(t, "IDN?", [this] { return identityReply(); });
    series::query(t, "ERR?", [this] { return errorReply(m_instrument->errorQueue().popCode()); });
    // What the link sends after opening: replies without headers, line ends
    // as configured (the controller of the Lom spells the first "TRM"), and
    // on RS-232C no echo.
    accept(t, "TERM", 1, 1);
    accept(t, "TRM", 1, 1);
    accept(t, "HEAD", 1, 1);
    accept(t, "SILENT", 1, 1);
    // Run commands come first for every family; only non-Lom families get the sequence memory.
    addRunCommands(t);
    if (m_family == Family::Lom) {
        addLomCommands(t);
    } else {
        addMemoryCommands(t);
    }
}

void LegacyCommands::addMemoryCommands(CommandTable& t)
{
    // The code must be one of the family's codes. Fast codes (10 and up) must give no unit, and an
    // empty second field, as in Duv's "NEWSEQ 12,", counts as none. Other codes need a unit from 1
    // to 4. "NEWSEQ 1,2" passes, while "NEWSEQ 1" and "NEWSEQ 10,1" fail. Fast memories get unit
    // 2.
    t.add("NEWSEQ", [this](Call& c) {
        int code = 0;
        if (!c.expect(1, 2) || !c.integer(0, &code) || !editable(c)) {
            return;
        }
        if (!m_row.codes.contains(code)) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        const bool fast = code >= 10;
        const bool unitGiven = c.parameters().size() == 2 && !c.parameters()[1].isEmpty();
        int unit = 2;
        if (fast ? unitGiven : (!unitGiven || !c.integer(1, &unit) || unit < 1 || unit > 4)) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        m_model.newMemory(code, unit);
        // A new memory clears the selection, so PROGRAM must come again before STEP.
        m_selected = 0;
    });
    t.add("SEQUENCE", [this](Call& c) {
        // A fast memory takes a sixth parameter, the interval in seconds, which must be above
        // zero.
        const int count = m_model.fast() ? 6 : 5;
        int a = 0, b = 0, repeat = 0, next = 0, zero = 0;
        if (!c.expect(count, count) || !c.integer(0, &a) || !c.integer(1, &b) || !c.integer(2, &repeat) ||
            !c.integer(3, &next) || !c.integer(4, &zero) || !editable(c)) {
            return;
        }
        double interval = 0;
        // A code of 0 is refused, so NEWSEQ must come first. The first two numbers must match and
        // lie from 1 to 999, next must lie from 0 to 999, and the fifth must be 0.
        if (m_model.code() == 0 || a != b || a < 1 || a > 999 || repeat < 0 || next < 0 || next > 999 || zero != 0 ||
            (m_model.fast() && (!c.number(5, &interval) || interval <= 0))) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        LegacyModel::Sequence& s = m_model.sequence(a);
        // Redefining a sequence replaces it with an empty one, dropping its earlier steps.
        s = LegacyModel::Sequence{};
        s.repeat = repeat;
        s.next = next;
        s.intervalS = interval;
    });
    // Selecting a sequence is allowed outside edit state, but the sequence must already exist.
    t.add("PROGRAM", [this](Call& c) {
        int p = 0;
        if (!c.expect(1, 1) || !c.integer(0, &p)) {
            return;
        }
        if (!m_model.hasSequence(p)) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        m_selected = p;
    });
    // Up to nine parameters: the step number, then the family's fields, which readStep checks for
    // number and form.
    t.add("STEP", [this](Call& c) {
        int n = 0;
        if (!c.expect(1, 9) || !c.integer(0, &n) || !editable(c)) {
            return;
        }
        LegacyModel::Step step;
        step.fields = c.parameters().mid(1);
        if (!m_model.hasSequence(m_selected) || n < 1 || n > LegacyModel::kMemorySteps ||
            !readStep(step.fields, step)) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        LegacyModel::Sequence& s = m_model.sequence(m_selected);
        // The step limit covers the whole memory: a new step is refused once kMemorySteps are
        // stored, while an existing step may still be replaced.
        if (!s.steps.contains(n) && m_model.storedSteps() >= LegacyModel::kMemorySteps) {
            c.fail(scpi_error::kOutOfMemory);
            return;
        }
        s.steps[n] = step;
    });
    // FSAVE is accepted and has no effect here.
    t.add("FSAVE", [](Call& c) { c.expect(1, 1); });
    // The code comes back as three digits: code 11 gives "011".
    series::query(t, m_row.modeQuery, [this] { return num::sprintf("%03d", m_model.code()).toLatin1(); });
    // A zeroed reply is sent even after a failure, so the client always reads a line. The sequence
    // number appears twice, and fast memories add the interval.
    t.add("SEQUENCE?", [this](Call& c) {
        int p = 0;
        if (!c.expect(1, 1) || !c.integer(0, &p)) {
            c.reply("0,0,0,0,0");
            return;
        }
        if (!m_model.hasSequence(p)) {
            c.fail(scpi_error::kIllegalParameter);
            c.reply("0,0,0,0,0");
            return;
        }
        const LegacyModel::Sequence& s = m_model.sequence(p);
        QByteArray reply = num::sprintf("%d,%d,%d,%d,0", p, p, s.repeat, s.next).toLatin1();
        if (m_model.fast()) {
            reply += num::sprintf(",%.4f", s.intervalS).toLatin1();
        }
        c.reply(reply);
    });
    // Reads from the sequence PROGRAM selected; anything missing or malformed answers "EOS".
    t.add("STEP?", [this](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            c.reply("EOS");
            return;
        }
        if (!m_model.hasSequence(m_selected) || !m_model.sequence(m_selected).steps.contains(n)) {
            c.reply("EOS");
            return;
        }
        c.reply(stepReply(n, m_model.sequence(m_selected).steps[n]));
    });
    t.add("EXECUTE", [this](Call& c) {
        int state = 0;
        if (!c.expect(1, 1) || !c.integer(0, &state)) {
            return;
        }
        if (state != 0 && state != 1) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        // "EXECUTE 0" ends any run and enters edit state; "EXECUTE 1" leaves it, which RUN
        // requires.
        if (state == 0) {
            m_model.stop();
        }
        m_model.setEditing(state == 0);
    });
    t.add("RUN", [this](Call& c) {
        int p = 0;
        if (!c.expect(1, 1) || !c.integer(0, &p)) {
            return;
        }
        // A run is refused in edit state, with any alarm raised, or when the model cannot start
        // the sequence.
        if (m_model.editing() || m_model.alarms() != 0 || !m_model.start(p)) {
            c.fail(scpi_error::kSettingsConflict);
            return;
        }
        const int code = m_model.code();
        // Codes 2 and 11 regulate current, and so does every Duv code but 1; measured relies on
        // this flag.
        m_model.cc = code == 2 || code == 11 || (m_family == Family::Duv && code != 1);
    });
    series::command(t, "STOP", [this] { m_model.stop(); });
    // The Duv puts the loop before the repeated step number; the other families put it after.
    t.add("RUNNING?", [this](Call& c) {
        if (!c.expect(0, 0)) {
            return;
        }
        const LegacyModel::Position p = m_model.position();
        const int state = p.running ? 2 : 1;
        c.reply(m_family == Family::Duv
                    ? num::sprintf("%d,%d,%d,%d,%d", state, p.step, p.sequence, p.step, p.loop).toLatin1()
                    : num::sprintf("%d,%d,%d,%d,%d", state, p.step, p.sequence, p.loop, p.step).toLatin1());
    });
    // Only the Duv takes CCCR, with 1 or 2, and both values set current regulation.
    t.add("CCCR", [this](Call& c) {
        int v = 0;
        if (c.expect(1, 1) && c.integer(0, &v)) {
            if (m_family != Family::Duv || (v != 1 && v != 2)) {
                c.fail(scpi_error::kIllegalParameter);
                return;
            }
            m_model.cc = true;
        }
    });
    stored(t, "OVPSET", &m_ovp, "%.3f");
    stored(t, "OCPSET", &m_ocp, "%.3f");
    if (m_family == Family::Tiv) {
        // The Tiv's bipolar limits, and the OVP of its voltage limit.
        stored(t, "PVLIMSET", &m_tivLimits[0], "%.3f");
        stored(t, "PILIMSET", &m_tivLimits[1], "%.3f");
        stored(t, "MVLIMSET", &m_tivLimits[2], "%.3f");
        stored(t, "MILIMSET", &m_tivLimits[3], "%.3f");
        stored(t, "VLIMOVP", &m_limitOvp, "%.3f");
    }
}

void LegacyCommands::addRunCommands(CommandTable& t)
{
    // The set values, each up to the model's rating.
    const auto setValue = [&t](const char* command, double* target, double limit) {
        series::numberSetting(t, command, 0, limit, [target](double v) {
            *target = v;
            return 0;
        });
    };
    setValue("VSET", &m_model.setVolt, m_ratedVolt);
    setValue("ISET", &m_model.setCurr, m_ratedCurr);
    setValue("PSET", &m_model.setPower, 1e9);
    setValue("RSET", &m_model.setRes, 1e9);
    // Indexes 1 ("ON") and 3 ("1") are odd and turn the output on.
    t.add(m_row.output, [this](Call& c) {
        int index = 0;
        if (c.expect(1, 1) && c.keyword(0, {"OFF", "ON", "0", "1"}, &index)) {
            m_model.setOutput(index % 2 == 1);
        }
    });
    const QByteArray outputQuery = QByteArray(m_row.output) + '?';
    series::query(t, outputQuery.constData(), [this] { return QByteArray(m_model.output() ? "1" : "0"); });
    series::query(t, "STS?", [this] { return series::integerText(statusWord()); });
    // Only clears alarms; the dialect's reset also stops the run and turns the output off.
    series::command(t, "RESET", [this] { m_model.clearAlarms(); });
    // Missing queries are skipped, such as power on Sov, Kev and Tiv; q is captured so each query
    // reports its own quantity.
    for (int q = 0; q < 3; ++q) {
        if (m_row.measure[size_t(q)]) {
            series::query(t, m_row.measure[size_t(q)], [this, q] { return series::numberText("%.3f", measured(q)); });
        }
    }
}

void LegacyCommands::addLomCommands(CommandTable& t)
{
    // This dialect does not use the common commands, so the Lom's *CLS is registered here.
    series::command(t, "*CLS", [this] { m_instrument->errorQueue().clear(); });
    t.add("LON?", [this](Call& c) {
        int one = 0;
        int node = 0;
        QByteArray code;
        if (c.expect(3, 3) && c.integer(0, &one) && c.integer(1, &node) && c.string(2, &code)) {
            // Only "1", the configured node and the code "040002" give "040022"; any other
            // well-formed query gives "000000".
            c.reply(one == 1 && node == m_options.node && code == "040002" ? "040022" : "000000");
        }
    });
    t.add("NODE", [this](Call& c) {
        int node = 0;
        if (c.expect(1, 1) && c.integer(0, &node)) {
            // Only the node set by --node is accepted.
            if (node != m_options.node) {
                c.fail(scpi_error::kIllegalParameter);
                return;
            }
            m_node = node;
        }
    });
    // Same storage as OVPSET/OCPSET, which the Lom does not register, answered with two decimals.
    stored(t, "OVSET", &m_ovp, "%.2f");
    stored(t, "OCSET", &m_ocp, "%.2f");
}

// Blank lines give no command. Blanks are trimmed from both ends, the header runs to the first
// blank or comma, and a comma right after it is dropped. "STEP?,1" and "SEQUENCE? ,1" both leave
// "1" as the parameters, with the query flag set.
QList<ScpiCommand> LegacyCommands::parseLine(const QByteArray& message)
{
    QByteArray text = message;
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    qsizetype s = 0;
    while (s < text.size() && isBlank(text[s])) {
        ++s;
    }
    text = text.mid(s);
    if (text.isEmpty()) {
        return {};
    }
    ScpiCommand cmd;
    cmd.text = text;
    qsizetype h = 0;
    while (h < text.size() && !isBlank(text[h]) && text[h] != ',') {
        ++h;
    }
    QByteArray header = text.left(h);
    QByteArray rest = text.mid(h).trimmed();
    if (rest.startsWith(',')) {
        rest = rest.mid(1).trimmed();
    }
    cmd.parameters = rest;
    if (header.endsWith('?')) {
        cmd.query = true;
        header.chop(1);
    }
    cmd.common = header.startsWith('*');
    const QByteArray name = cmd.common ? header.mid(1) : header;
    bool valid = !name.isEmpty();
    for (const char c : name) {
        valid = valid && isHeaderChar(c);
    }
    // An invalid header keeps its text but gets no nodes; a valid one becomes a single upper-cased
    // node, with '*' kept for common ones.
    if (valid) {
        cmd.nodes = {(cmd.common ? QByteArray("*") : QByteArray()) + name.toUpper()};
    }
    return {cmd};
}

DialectEntry legacyDialectEntry()
{
    DialectEntry e;
    e.name = QString::fromLatin1(LegacyCommands::kName);
    e.commands = QStringLiteral(
        "legacy: the older line commands of the Sov, Kev, Tiv, Duv3w and Lom series, one per line (lines\n"
        "  may end in CR); the family is the one the model begins with: SOV, KEV, TIV, DUV, LOM (SOV for\n"
        "  any other model; the digits give the ratings: \"SOV20-5\" is 20 V, 5 A):\n"
        "  IDN? (\"SOV <model> VER<firmware>\", Kev and Tiv alike, Duv \"<model> VER<firmware>\", Lom the\n"
        "  controller \"<maker>,FEJ6350,<serial>,<firmware>\"), ERR? (\"000\" or the code; Lom \"0\" or the\n"
        "  number), TERM 0, TRM 0, HEAD 0, SILENT 1,\n"
        "  memory (not Lom): EXECUTE 0|1, NEWSEQ code,unit (fast: NEWSEQ code; Duv \"NEWSEQ 12,\"),\n"
        "  SEQUENCE n,n,repeat,next,0[,interval s], PROGRAM n, STEP n,<fields of the family> (Duv: an\n"
        "  empty value is 0), FSAVE 0,\n"
        "  SEQMODE? (Duv SEQMOD?), SEQUENCE?,n (also \"SEQUENCE? ,n\"), STEP?,n -> fields or EOS,\n"
        "  RUN n (after EXECUTE 1), STOP, RUNNING? -> state (2 running, 1 not),step,sequence,loop,step\n"
        "  (Duv: ...,step,loop), CCCR 1|2 (Duv), OVPSET, OCPSET and their queries (Tiv also PVLIMSET,\n"
        "  PILIMSET, MVLIMSET, MILIMSET, VLIMOVP and theirs),\n"
        "  VSET, ISET, PSET, RSET, OUT ON|OFF|1|0 and OUT? (Duv LOAD ON|OFF, LOAD?), STS?, RESET,\n"
        "  IOUT? VOUT? (Duv CURR? VOLT? POW?; Lom also POUT?),\n"
        "  Lom: *CLS, LON? 1,node,\"040002\" -> \"040022\" for --node, NODE n, OVSET, OCSET and their queries.\n"
        "  --alarm takes the family's status bits (Sov, Kev, Tiv: 0x01 OVP, 0x02 OCP, 0x04 OHP;\n"
        "  Lom: 0x04, 0x08, 0x10).\n");
    // --node takes a whole number from 5 to 36 into the legacy options, which LON? and NODE
    // compare against.
    e.options = {
        {QCommandLineOption(QStringLiteral("node"),
                            QStringLiteral("legacy: node address of the Lom unit behind its controller (5 to 36). "
                                           "Default 5."),
                            QStringLiteral("N")),
         [](const QString& v, SimulatorOptions& o) { return wholeNumber(v, 5, 36, &o.legacy.node); }},
    };
    // Each dialect is built over the given instrument with the run speed and the legacy options.
    e.make = [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
        return std::make_unique<LegacyCommands>(instrument, o.speed, o.legacy);
    };
    return e;
}

} // namespace ivra::sim
