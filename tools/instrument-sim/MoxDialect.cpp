/*
 * Registers the Mox SCPI command set on a CommandTable, binding each handler to the dialect's
 * MoxModel and Protection. The constructor takes the ratings from the model name and opens every
 * protection limit to the full rating. setFirmware picks which protection commands
 * addProtectionCommands registers; that choice is read once at registration, so it must be set
 * before addCommands. Handlers check the parameter count and values through Call, report problems
 * with c.fail and SCPI error codes, and then write settings, program steps, scripts, user slots or
 * protection values. Program edits go through program() and step(), which refuse while the program
 * cannot be edited; most queries read the model directly.
 */
#include "MoxDialect.h"

#include "CommandTable.h"
#include "DialectRegistry.h"
#include "ErrorQueue.h"
#include "Instrument.h"
#include "OptionValues.h"
#include "SeriesCommands.h"
#include "Simulator.h"
#include "platform/NumberText.h"

#include <cmath>
#include <limits>

namespace ivra::sim {
namespace {

// Longest title in bytes, checked after the character check in title().
constexpr int kMaxTitle = 32;
constexpr double kMaxFrequency = 100000.0;
// Upper bound in seconds for both step times and sweep time.
constexpr double kMaxStepTime = 360000000.0;

// Integer replies as plain decimal Latin-1 text, for example 12 gives "12".
QByteArray integerText(long long v)
{
    return num::sprintf("%lld", v).toLatin1();
}

// Wraps text in double quotes without escaping; title() refuses '"', so stored titles keep the
// reply parseable.
QByteArray quoted(const QString& text)
{
    return '"' + text.toUtf8() + '"';
}

// A waveform keyword ("SIN", "SINusoid", "USER12" ...); -1 when none.
int waveIndex(const QByteArray& text)
{
    // The first three wave forms accept short or long keyword forms. The returned index is used
    // directly to index kMoxWaveKeywords in the shape queries.
    const QByteArray upper = text.toUpper();
    if (CommandTable::keywordMatches("SINusoid", upper)) {
        return 0;
    }
    if (CommandTable::keywordMatches("TRIangle", upper)) {
        return 1;
    }
    if (CommandTable::keywordMatches("SQUare", upper)) {
        return 2;
    }
    // The remaining waves must equal the table entry exactly after upper-casing, so no short form
    // is accepted for them.
    for (int i = 3; i < static_cast<int>(kMoxWaveKeywords.size()); ++i) {
        if (upper == kMoxWaveKeywords[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return -1;
}

bool wave(Call& c, int i, int* index)
{
    // Exactly i + 1 parameters are accepted, so the wave keyword is always the last parameter.
    if (!c.expect(i + 1, i + 1)) {
        return false;
    }
    *index = waveIndex(c.parameters()[i]);
    // An unknown word is reported as an illegal parameter and *index is left at -1.
    if (*index < 0) {
        c.fail(scpi_error::kIllegalParameter);
        return false;
    }
    return true;
}

// A number within [lo, hi]; MIN and MAX give the limits.
bool ranged(Call& c, int i, double lo, double hi, double* v)
{
    // MIN and MAX are tested before any number parsing, so they resolve to the caller's limits
    // without a range check.
    if (i < c.parameters().size()) {
        const QByteArray& p = c.parameters()[i];
        if (CommandTable::keywordMatches("MINimum", p)) {
            *v = lo;
            return true;
        }
        if (CommandTable::keywordMatches("MAXimum", p)) {
            *v = hi;
            return true;
        }
    }
    // Any other parameter goes to series::inRange with the same limits.
    return series::inRange(c, i, lo, hi, v);
}

// Turns a boolean parameter into 0 or 1, for step fields that are stored as integers.
bool flag(Call& c, int i, int* v)
{
    bool b = false;
    if (!c.boolean(i, &b)) {
        return false;
    }
    *v = b ? 1 : 0;
    return true;
}

// A title: printable, no quotes, at most kMaxTitle bytes.
bool title(Call& c, QString* out)
{
    // One string parameter only; a wrong count or a non-string fails before any byte is checked.
    QByteArray t;
    if (!c.expect(1, 1) || !c.string(0, &t)) {
        return false;
    }
    // Control bytes, DEL and quotes fail as string data before the length check, so a long title
    // that contains a quote reports the character error.
    for (char ch : t) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f || ch == '"') {
            c.fail(scpi_error::kStringData);
            return false;
        }
    }
    // The limit counts UTF-8 bytes, so a title with multi-byte characters holds fewer than 32
    // characters.
    if (t.size() > kMaxTitle) {
        c.fail(scpi_error::kTooMuchData);
        return false;
    }
    *out = QString::fromUtf8(t);
    return true;
}

// Registers a query that takes no parameters; with any parameter present, expect fails and f is
// never called.
void query(CommandTable& t, const char* pattern, std::function<QByteArray()> f)
{
    t.add(pattern, [f = std::move(f)](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(f());
        }
    });
}

// Both ratings fall back to 1000 when the model name yields none; the constructor calls this once
// for volts and once for amps.
double rating(const QString& model, bool volt)
{
    double v = 1000.0;
    double a = 1000.0;
    if (!MoxModel::ratingsFromModel(model, &v, &a)) {
        return 1000.0;
    }
    return volt ? v : a;
}

} // namespace

// The rating() calls run before m_model exists, because the ratings are constructor arguments of
// the model.
MoxDialect::MoxDialect(TimeSource now, double speed, const QString& modelName, int memorySteps)
    : m_model(std::move(now), speed, rating(modelName, true), rating(modelName, false), memorySteps)
{
    const double v = m_model.ratedVolt();
    const double a = m_model.ratedCurr();
    // Protection starts wide open at plus and minus the rating: "MOX40-10" gives over and upper
    // 40, under and lower -40, and current limits of plus and minus 10.
    m_protection.voltOver = m_protection.voltUpper = v;
    m_protection.voltUnder = m_protection.voltLower = -v;
    m_protection.currOver = m_protection.currUpper = a;
    m_protection.currUnder = m_protection.currLower = -a;
}

void MoxDialect::setFirmware(const QString& firmware)
{
    // The firmware text is compared as a number, so "2.10" reads as 2.1 and selects the older
    // protection commands.
    m_newProtection = num::toDouble(firmware) >= 2.2;
}

// Values as six-digit scientific text: 12.5 gives "1.250000E+01".
QByteArray MoxDialect::value(double v)
{
    return num::sprintf("%.6E", v).toLatin1();
}

// Times with four decimals: 1.5 gives "1.5000".
QByteArray MoxDialect::seconds(double v)
{
    return num::sprintf("%.4f", v).toLatin1();
}

// Each group registers its own handlers; the protection group reads m_newProtection at this point.
void MoxDialect::addCommands(CommandTable& t)
{
    addSettingCommands(t);
    addMeasureCommands(t);
    addProgramCommands(t);
    addStepCommands(t);
    addScriptCommands(t);
    addSlotCommands(t);
    addProtectionCommands(t);
}

void MoxDialect::addSettingCommands(CommandTable& t)
{
    // Handlers capture references into this dialect's model and settings, so the table must not be
    // used after the dialect is destroyed.
    MoxModel& m = m_model;
    auto& s = m.settings();

    t.add("OUTPut[:STATe]", [&m](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on) && !m.setOutput(on)) {
            c.fail(scpi_error::kSettingsConflict); // a protection is tripped
        }
    });
    query(t, "OUTPut[:STATe]?", [&m]() -> QByteArray { return QByteArray(m.output() ? "1" : "0"); });
    t.add("OUTPut:PROTection:CLEar", [&m](Call& c) {
        if (c.expect(0, 0)) {
            m.clearProtection();
        }
    });
    // The condition and event forms call the same model query, so both report the same bits.
    query(t, "STATus:QUEStionable:CONDition?", [&m]() -> QByteArray { return integerText(m.questionable()); });
    query(t, "STATus:QUEStionable[:EVENt]?", [&m]() -> QByteArray { return integerText(m.questionable()); });
    query(t, "STATus:OPERation:CONDition?", [&m]() -> QByteArray { return integerText(m.operation()); });
    query(t, "STATus:OPERation[:EVENt]?", [&m]() -> QByteArray { return integerText(m.operation()); });

    t.add("FUNCtion:POLarity", [&s](Call& c) {
        int k = 0;
        // The keyword index decides the flag: 0 for BIPolar and 1 for UNIPolar.
        if (c.expect(1, 1) && c.keyword(0, {"BIPolar", "UNIPolar"}, &k)) {
            s.unipolar = k == 1;
        }
    });
    query(t, "FUNCtion:POLarity?", [&s]() -> QByteArray { return QByteArray(s.unipolar ? "UNIP" : "BIP"); });
    t.add("FUNCtion:MODE", [&s](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"CV", "CC"}, &k)) {
            s.cc = k == 1;
        }
    });
    query(t, "FUNCtion:MODE?", [&s]() -> QByteArray { return QByteArray(s.cc ? "CC" : "CV"); });
    t.add("FUNCtion[:SHAPe]", [&s](Call& c) {
        int w = 0;
        if (wave(c, 0, &w)) {
            s.wave = w;
        }
    });
    // Prints the table entry stored at s.wave, the same index that waveIndex returned.
    query(t, "FUNCtion[:SHAPe]?",
          [&s]() -> QByteArray { return QByteArray(kMoxWaveKeywords[static_cast<std::size_t>(s.wave)]); });

    const double ratedV = m.ratedVolt();
    const double ratedA = m.ratedCurr();
    // Registers a setter and query pair that writes straight through target. The limits are fixed
    // now, at registration, from the ratings, and MIN or MAX give lo or hi.
    auto level = [&t](const char* set, const char* get, double* target, double lo, double hi) {
        t.add(set, [target, lo, hi](Call& c) {
            double v = 0;
            if (c.expect(1, 1) && ranged(c, 0, lo, hi, &v)) {
                *target = v;
            }
        });
        query(t, get, [target]() -> QByteArray { return value(*target); });
    };
    // Immediate DC levels allow plus and minus the rating whatever the polarity setting; program
    // steps use lowest() instead.
    level("VOLTage[:LEVel][:IMMediate][:AMPLitude]", "VOLTage[:LEVel][:IMMediate][:AMPLitude]?", &s.volt, -ratedV,
          ratedV);
    level("CURRent[:LEVel][:IMMediate][:AMPLitude]", "CURRent[:LEVel][:IMMediate][:AMPLitude]?", &s.curr, -ratedA,
          ratedA);
    // AC amplitudes run from 0 to the rating.
    level("VOLTage:AC", "VOLTage:AC?", &s.voltAc, 0, ratedV);
    level("CURRent:AC", "CURRent:AC?", &s.currAc, 0, ratedA);
    // Frequencies run from 0.01 Hz up to kMaxFrequency, and MIN gives 0.01.
    level("FREQuency", "FREQuency?", &s.frequency, 0.01, kMaxFrequency);
    level("SQUare:DCYCle", "SQUare:DCYCle?", &s.duty, 0, 100);
    level("SWEep:TIME", "SWEep:TIME?", &s.sweepTime, 0, kMaxStepTime);
    level("SWEep:FREQuency:STARt", "SWEep:FREQuency:STARt?", &s.sweepStart, 0.01, kMaxFrequency);
    level("SWEep:FREQuency:STOP", "SWEep:FREQuency:STOP?", &s.sweepStop, 0.01, kMaxFrequency);
    level("TRIGger:OUTPut:SST:RISE", "TRIGger:OUTPut:SST:RISE?", &s.softRise, 0, 3600);
    level("TRIGger:OUTPut:SST:FALL", "TRIGger:OUTPut:SST:FALL?", &s.softFall, 0, 3600);

    t.add("AC[:STATe]", [&s](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            s.acOn = on;
        }
    });
    query(t, "AC[:STATe]?", [&s]() -> QByteArray { return QByteArray(s.acOn ? "1" : "0"); });
    t.add("SWEep:STATe", [&s](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            s.sweepOn = on;
        }
    });
    query(t, "SWEep:STATe?", [&s]() -> QByteArray { return QByteArray(s.sweepOn ? "1" : "0"); });
    t.add("SWEep:SPACing", [&s](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"LINear", "LOGarithmic"}, &k)) {
            s.sweepLog = k == 1;
        }
    });
    query(t, "SWEep:SPACing?", [&s]() -> QByteArray { return QByteArray(s.sweepLog ? "LOG" : "LIN"); });
    // Two parameters: the angle, then on or off. Both must parse before either one is stored.
    t.add("PHASe", [&s](Call& c) {
        double deg = 0;
        bool on = false;
        if (c.expect(2, 2) && ranged(c, 0, 0, 359, &deg) && c.boolean(1, &on)) {
            // The angle is rounded here (12.6 becomes 13), while the program step form refuses
            // fractions.
            s.phase = static_cast<int>(std::lround(deg));
            s.phaseOn = on;
        }
    });
    query(t, "PHASe?", [&s]() -> QByteArray { return integerText(s.phase) + (s.phaseOn ? ",1" : ",0"); });

    t.add("VOLTage:RESPonse", [&s](Call& c) {
        int k = 0;
        // The keyword index is stored as it is; the query's words table must stay in the same
        // order.
        if (c.expect(1, 1) && c.keyword(0, {"MINimum", "10US", "35US", "MAXimum"}, &k)) {
            s.voltResponse = k;
        }
    });
    // Index 0 reads back as MIN and 3 as MAX, whichever long or short form was sent.
    query(t, "VOLTage:RESPonse?", [&s]() -> QByteArray {
        static const char* const words[] = {"MIN", "10US", "35US", "MAX"};
        return QByteArray(words[s.voltResponse]);
    });
    t.add("CURRent:RESPonse", [&s](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"MINimum", "100US", "350US", "MAXimum"}, &k)) {
            s.currResponse = k;
        }
    });
    query(t, "CURRent:RESPonse?", [&s]() -> QByteArray {
        static const char* const words[] = {"MIN", "100US", "350US", "MAX"};
        return QByteArray(words[s.currResponse]);
    });
}

void MoxDialect::addMeasureCommands(CommandTable& t)
{
    MoxModel& m = m_model;
    // The keyword index is cast to the enum, so the list order must match MeasureFunction's order
    // and the query's words table.
    t.add("SENSe:FUNCtion", [&m](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"DC", "AC", "DCAC", "PEAK"}, &k)) {
            m.setMeasureFunction(static_cast<MoxModel::MeasureFunction>(k));
        }
    });
    query(t, "SENSe:FUNCtion?", [&m]() -> QByteArray {
        static const char* const words[] = {"DC", "AC", "DCAC", "PEAK"};
        return QByteArray(words[static_cast<int>(m.measureFunction())]);
    });
    t.add("SENSe:APERture", [&m](Call& c) {
        double v = 0;
        if (c.expect(1, 1) && ranged(c, 0, 0.0001, 3600, &v)) {
            m.setAperture(v);
        }
    });
    query(t, "SENSe:APERture?", [&m]() -> QByteArray { return seconds(m.aperture()); });
    t.add("ABORt", [&m](Call& c) {
        if (c.expect(0, 0)) {
            m.abort();
        }
    });
    // The header suffix is read after the count check, and only SEQuence3 is accepted; any other
    // suffix is out of range.
    t.add("INITiate[:IMMediate]:SEQuence#", [&m](Call& c) {
        if (c.expect(0, 0)) {
            if (c.suffix() != 3) {
                c.fail(scpi_error::kHeaderSuffixOutOfRange);
                return;
            }
            m.initiate();
        }
    });
    // Without the suffix, INIT does the same as INIT:SEQ3.
    t.add("INITiate[:IMMediate]", [&m](Call& c) {
        if (c.expect(0, 0)) {
            m.initiate();
        }
    });

    struct Form {
        const char* suffix;
        MoxModel::Reading reading;
    };
    // Reading forms, each paired with the header tail it adds; "[:DC]?" makes DC the default.
    static const Form forms[] = {{"[:DC]?", MoxModel::Reading::Dc},
                                 {":AC?", MoxModel::Reading::Ac},
                                 {":MAXimum?", MoxModel::Reading::Max},
                                 {":MINimum?", MoxModel::Reading::Min}};
    static const struct {
        const char* name;
        MoxModel::Quantity quantity;
    } quantities[] = {{"VOLTage", MoxModel::Quantity::Volt}, {"CURRent", MoxModel::Quantity::Curr}};
    // The two quantities, four forms and three verbs (these two and FETCh) give 24 commands, for
    // example "READ:VOLTage[:DC]?" or "FETCh:CURRent:MINimum?".
    static const char* const reads[] = {"READ", "MEASure"};
    // quantity and reading are copied into each lambda because q and f are only loop references.
    for (const auto& q : quantities) {
        for (const Form& f : forms) {
            const MoxModel::Quantity quantity = q.quantity;
            const MoxModel::Reading reading = f.reading;
            for (const char* r : reads) {
                // READ and MEASure always reply with a fresh value from measure().
                t.add(QByteArray(QByteArray(r) + ':' + q.name + f.suffix).constData(),
                      [&m, quantity, reading](Call& c) {
                          if (c.expect(0, 0)) {
                              c.reply(value(m.measure(quantity, reading)));
                          }
                      });
            }
            // FETCh only returns a stored result and never measures.
            t.add(QByteArray(QByteArray("FETCh:") + q.name + f.suffix).constData(), [&m, quantity, reading](Call& c) {
                double v = 0;
                if (!c.expect(0, 0)) {
                    return;
                }
                if (!m.fetch(quantity, reading, &v)) {
                    c.fail(scpi_error::kDataStale); // nothing measured yet
                    return;
                }
                c.reply(value(v));
            });
        }
    }
}

// Returns the program being edited, or null after reporting a conflict; every setter that changes
// a program must check the result.
MoxProgram* MoxDialect::program(Call& c)
{
    if (!m_model.editable()) {
        c.fail(scpi_error::kSettingsConflict); // the program is running
        return nullptr;
    }
    return &m_model.editProgram();
}

// A running program and a missing step selection both report the same settings conflict; the
// running case is checked first.
MoxStep* MoxDialect::step(Call& c)
{
    if (!program(c)) {
        return nullptr;
    }
    // Null when no step is selected in the edited program.
    MoxStep* s = m_model.editStep();
    if (!s) {
        c.fail(scpi_error::kSettingsConflict); // no step selected
    }
    return s;
}

void MoxDialect::addProgramCommands(CommandTable& t)
{
    MoxModel& m = m_model;
    // The program number is sent as a quoted string. Selecting does not go through program(), so
    // it is accepted while a program runs.
    t.add("PROGram[:SELected]:NAME", [&m](Call& c) {
        QByteArray name;
        if (!c.expect(1, 1)) {
            return;
        }
        if (!c.string(0, &name)) {
            return;
        }
        // "3" selects program 3. "3.0" and "0" are refused, as is any text that is not a number or
        // is above kMoxPrograms.
        const QString text = QString::fromLatin1(name);
        const int n = num::toInt(text);
        if (!num::isNumber(text) || n < 1 || n > kMoxPrograms || text.contains(QLatin1Char('.'))) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        m.selectProgram(n);
    });
    // The reply quotes the number the same way the command takes it: "3".
    query(t, "PROGram[:SELected]:NAME?", [&m]() -> QByteArray { return '"' + integerText(m.selectedProgram()) + '"'; });
    // The editable check comes after the count check, so extra parameters report their own error
    // even while the program runs.
    t.add("PROGram[:SELected]:EDIT:DELete", [this](Call& c) {
        if (c.expect(0, 0) && program(c)) {
            m_model.deleteSteps();
        }
    });
    // Checks run in this order: count, integer, editable, then the value. A run in progress
    // reports a conflict before n is judged.
    t.add("PROGram[:SELected]:EDIT:ADD", [this](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n) || !program(c)) {
            return;
        }
        // A refusal from addSteps is reported as out of memory; COUNt:FREE? reports the steps
        // still free.
        if (n < 1) {
            c.fail(scpi_error::kDataOutOfRange);
        } else if (!m_model.addSteps(n)) {
            c.fail(scpi_error::kOutOfMemory);
        }
    });
    // The edit queries read editProgram() directly, without program(), so they still answer while
    // the program runs.
    query(t, "PROGram[:SELected]:EDIT:COUNt?",
          [&m]() -> QByteArray { return integerText(m.editProgram().steps.size()); });
    query(t, "PROGram[:SELected]:EDIT:COUNt:FREE?", [&m]() -> QByteArray { return integerText(m.freeSteps()); });
    t.add("PROGram[:SELected]:EDIT:FUNCtion:POLarity", [this](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"BIPolar", "UNIPolar"}, &k)) {
            if (MoxProgram* p = program(c)) {
                p->unipolar = k == 1;
            }
        }
    });
    query(t, "PROGram[:SELected]:EDIT:FUNCtion:POLarity?",
          [&m]() -> QByteArray { return QByteArray(m.editProgram().unipolar ? "UNIP" : "BIP"); });
    t.add("PROGram[:SELected]:EDIT:FUNCtion:MODE", [this](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"CV", "CC"}, &k)) {
            if (MoxProgram* p = program(c)) {
                p->cc = k == 1;
            }
        }
    });
    query(t, "PROGram[:SELected]:EDIT:FUNCtion:MODE?",
          [&m]() -> QByteArray { return QByteArray(m.editProgram().cc ? "CC" : "CV"); });
    t.add("PROGram[:SELected]:EDIT:TITLe", [this](Call& c) {
        QString text;
        if (title(c, &text)) {
            if (MoxProgram* p = program(c)) {
                p->title = text;
            }
        }
    });
    query(t, "PROGram[:SELected]:EDIT:TITLe?", [&m]() -> QByteArray { return quoted(m.editProgram().title); });
    // The range check comes before the editable check, so an out-of-range loop count reports a
    // data error even during a run.
    t.add("PROGram[:SELected]:EDIT:LOOP", [this](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            return;
        }
        // Counts from 1 up to kMoxEndlessLoop are accepted.
        if (n < 1 || n > kMoxEndlessLoop) {
            c.fail(scpi_error::kDataOutOfRange);
        } else if (MoxProgram* p = program(c)) {
            p->loop = n;
        }
    });
    query(t, "PROGram[:SELected]:EDIT:LOOP?", [&m]() -> QByteArray { return integerText(m.editProgram().loop); });

    // The RUN, PAUS, CONT and STOP command itself is registered by series::programState against
    // this model.
    series::programState(t, "PROGram[:SELected]:EXECute[:STATe]", m);
    // Reply form: state, program, loop, step and quoted title, for example RUN,2,1,5,"Ramp".
    query(t, "PROGram[:SELected]:EXECute[:STATe]?", [&m]() -> QByteArray {
        const MoxModel::Position p = m.position();
        static const char* const words[] = {"STOP", "RUN", "PAUS", "WAIT"};
        // The state enum indexes the words table, so both must keep the STOP, RUN, PAUS, WAIT
        // order.
        return QByteArray(words[static_cast<int>(p.state)]) + ',' + integerText(p.program) + ',' + integerText(p.loop) +
               ',' + integerText(p.step) + ',' + quoted(p.title);
    });
}

void MoxDialect::addStepCommands(CommandTable& t)
{
    MoxModel& m = m_model;
    // Selecting a step does not call program(), so it is accepted during a run; a refusal from
    // selectStep reports data out of range.
    t.add("PROGram[:SELected]:EDIT:STEP:SELect", [this](Call& c) {
        int n = 0;
        if (c.expect(1, 1) && c.integer(0, &n) && !m_model.selectStep(n)) {
            c.fail(scpi_error::kDataOutOfRange);
        }
    });
    query(t, "PROGram[:SELected]:EDIT:STEP:SELect?", [&m]() -> QByteArray { return integerText(m.selectedStep()); });

    // The value commands exist in a VOLT and a CURR form; only the program's
    // own quantity is accepted.
    for (const bool cc : {false, true}) {
        // Each table holds the VOLT pattern at index 0 and the CURR pattern at index 1, picked by
        // i below.
        const char* const valueSet[] = {"PROGram[:SELected]:EDIT:STEP:VOLTage", "PROGram[:SELected]:EDIT:STEP:CURRent"};
        const char* const valueGet[] = {"PROGram[:SELected]:EDIT:STEP:VOLTage?",
                                        "PROGram[:SELected]:EDIT:STEP:CURRent?"};
        const char* const rampSet[] = {"PROGram[:SELected]:EDIT:STEP:VOLTage:RAMP",
                                       "PROGram[:SELected]:EDIT:STEP:CURRent:RAMP"};
        const char* const rampGet[] = {"PROGram[:SELected]:EDIT:STEP:VOLTage:RAMP?",
                                       "PROGram[:SELected]:EDIT:STEP:CURRent:RAMP?"};
        const char* const acSet[] = {"PROGram[:SELected]:EDIT:STEP:VOLTage:AC",
                                     "PROGram[:SELected]:EDIT:STEP:CURRent:AC"};
        const char* const acGet[] = {"PROGram[:SELected]:EDIT:STEP:VOLTage:AC?",
                                     "PROGram[:SELected]:EDIT:STEP:CURRent:AC?"};
        const char* const sweSet[] = {"PROGram[:SELected]:EDIT:STEP:VOLTage:AC:SWEep",
                                      "PROGram[:SELected]:EDIT:STEP:CURRent:AC:SWEep"};
        const char* const sweGet[] = {"PROGram[:SELected]:EDIT:STEP:VOLTage:AC:SWEep?",
                                      "PROGram[:SELected]:EDIT:STEP:CURRent:AC:SWEep?"};
        // cc false registers the voltage forms with the volt rating, and cc true registers the
        // current forms with the current rating.
        const int i = cc ? 1 : 0;
        const double rated = cc ? m.ratedCurr() : m.ratedVolt();
        // The step of the right quantity, or null after the error.
        auto own = [this, cc](Call& c) -> MoxStep* {
            // step() has already reported any failure when s is null.
            MoxStep* s = step(c);
            // The form must match the program's mode: a CURR command sent to a CV program fails as
            // a settings conflict.
            if (s && m_model.editProgram().cc != cc) {
                c.fail(scpi_error::kSettingsConflict);
                return nullptr;
            }
            return s;
        };
        // Evaluated on each call, because the program's polarity can change after registration. At
        // 40 V, bipolar allows -40 to 40 and unipolar allows 0 to 40.
        auto lowest = [this, rated] { return m_model.editProgram().unipolar ? 0.0 : -rated; };
        // One or two parameters: the value, then optionally RAMP, STEP or IMMediate.
        t.add(valueSet[i], [own, lowest, rated](Call& c) {
            double v = 0;
            int k = 0;
            if (!c.expect(1, 2)) {
                return;
            }
            // The step and mode are checked before the value is parsed, so a wrong mode reports a
            // conflict before any value error.
            MoxStep* s = own(c);
            if (!s || !ranged(c, 0, lowest(), rated, &v)) {
                return;
            }
            // Only a second parameter that is present needs to be a valid keyword; a bad keyword
            // leaves the step unchanged.
            if (c.parameters().size() == 2 && !c.keyword(1, {"RAMP", "STEP", "IMMediate"}, &k)) {
                return;
            }
            s->value = v;
            // Only RAMP (index 0) sets ramp; STEP, IMMediate or an omitted keyword clear it.
            s->ramp = c.parameters().size() == 2 && k == 0;
        });
        t.add(valueGet[i], [own](Call& c) {
            // own() runs only when the count is right; the reply looks like "1.000000E+01,RAMP".
            if (MoxStep* s = c.expect(0, 0) ? own(c) : nullptr) {
                c.reply(value(s->value) + (s->ramp ? ",RAMP" : ",STEP"));
            }
        });
        // The ramp's starting value, with the same polarity-dependent limits as the step value.
        t.add(rampSet[i], [own, lowest, rated](Call& c) {
            double v = 0;
            if (!c.expect(1, 1)) {
                return;
            }
            MoxStep* s = own(c);
            if (s && ranged(c, 0, lowest(), rated, &v)) {
                s->rampStart = v;
            }
        });
        t.add(rampGet[i], [own](Call& c) {
            if (MoxStep* s = c.expect(0, 0) ? own(c) : nullptr) {
                c.reply(value(s->rampStart));
            }
        });
        // The AC amplitude runs from 0 to the rating whatever the polarity, and a mode keyword is
        // required.
        t.add(acSet[i], [own, rated](Call& c) {
            double v = 0;
            int k = 0;
            if (!c.expect(2, 2)) {
                return;
            }
            MoxStep* s = own(c);
            // SWEep (index 0) sets acSweep and IMMediate clears it; the amplitude and keyword must
            // both parse before either is stored.
            if (s && ranged(c, 0, 0, rated, &v) && c.keyword(1, {"SWEep", "IMMediate"}, &k)) {
                s->acAmplitude = v;
                s->acSweep = k == 0;
            }
        });
        t.add(acGet[i], [own](Call& c) {
            if (MoxStep* s = c.expect(0, 0) ? own(c) : nullptr) {
                c.reply(value(s->acAmplitude) + (s->acSweep ? ",SWE" : ",IMM"));
            }
        });
        // The amplitude an AC sweep starts from, from 0 to the rating.
        t.add(sweSet[i], [own, rated](Call& c) {
            double v = 0;
            if (!c.expect(1, 1)) {
                return;
            }
            MoxStep* s = own(c);
            if (s && ranged(c, 0, 0, rated, &v)) {
                s->acStart = v;
            }
        });
        t.add(sweGet[i], [own](Call& c) {
            if (MoxStep* s = c.expect(0, 0) ? own(c) : nullptr) {
                c.reply(value(s->acStart));
            }
        });
    }

    // Step times are not checked against the program mode, so they use step() rather than own().
    t.add("PROGram[:SELected]:EDIT:STEP:TIME", [this](Call& c) {
        double v = 0;
        if (!c.expect(1, 1)) {
            return;
        }
        MoxStep* s = step(c);
        if (s && ranged(c, 0, 0, kMaxStepTime, &v)) {
            s->timeS = v;
        }
    });
    // The reply uses four decimals, for example "2.5000".
    t.add("PROGram[:SELected]:EDIT:STEP:TIME?", [this](Call& c) {
        if (MoxStep* s = c.expect(0, 0) ? step(c) : nullptr) {
            c.reply(seconds(s->timeS));
        }
    });
    // The three flags come in the order output, trigger, pause.
    t.add("PROGram[:SELected]:EDIT:STEP:STATe", [this](Call& c) {
        int out = 0;
        int trig = 0;
        int pause = 0;
        if (!c.expect(3, 3)) {
            return;
        }
        MoxStep* s = step(c);
        // All three flags are stored only after all three parse, so a bad third flag leaves the
        // step unchanged.
        if (s && flag(c, 0, &out) && flag(c, 1, &trig) && flag(c, 2, &pause)) {
            s->output = out;
            s->trigger = trig;
            s->pause = pause;
        }
    });
    t.add("PROGram[:SELected]:EDIT:STEP:STATe?", [this](Call& c) {
        if (MoxStep* s = c.expect(0, 0) ? step(c) : nullptr) {
            c.reply(integerText(s->output) + ',' + integerText(s->trigger) + ',' + integerText(s->pause));
        }
    });
    t.add("PROGram[:SELected]:EDIT:STEP:AC[:STATe]", [this](Call& c) {
        int on = 0;
        if (!c.expect(1, 1)) {
            return;
        }
        MoxStep* s = step(c);
        if (s && flag(c, 0, &on)) {
            s->acOn = on != 0;
        }
    });
    t.add("PROGram[:SELected]:EDIT:STEP:AC[:STATe]?", [this](Call& c) {
        if (MoxStep* s = c.expect(0, 0) ? step(c) : nullptr) {
            c.reply(s->acOn ? "1" : "0");
        }
    });
    // wave() checks the count and keyword before step(), so a bad wave is reported as an illegal
    // parameter even when no step is selected or a run is in progress.
    t.add("PROGram[:SELected]:EDIT:STEP:FUNCtion[:SHAPe]", [this](Call& c) {
        int w = 0;
        // wave() has already reported the failure here.
        if (!wave(c, 0, &w)) {
            return;
        }
        if (MoxStep* s = step(c)) {
            s->wave = w;
        }
    });
    t.add("PROGram[:SELected]:EDIT:STEP:FUNCtion[:SHAPe]?", [this](Call& c) {
        if (MoxStep* s = c.expect(0, 0) ? step(c) : nullptr) {
            c.reply(kMoxWaveKeywords[static_cast<std::size_t>(s->wave)]);
        }
    });
    // Two parameters: the frequency (0.01 up to kMaxFrequency), then SWEep or IMMediate, which
    // sets or clears freqSweep.
    t.add("PROGram[:SELected]:EDIT:STEP:FREQuency", [this](Call& c) {
        double v = 0;
        int k = 0;
        if (!c.expect(2, 2)) {
            return;
        }
        MoxStep* s = step(c);
        if (s && ranged(c, 0, 0.01, kMaxFrequency, &v) && c.keyword(1, {"SWEep", "IMMediate"}, &k)) {
            s->frequency = v;
            s->freqSweep = k == 0;
        }
    });
    t.add("PROGram[:SELected]:EDIT:STEP:FREQuency?", [this](Call& c) {
        if (MoxStep* s = c.expect(0, 0) ? step(c) : nullptr) {
            c.reply(value(s->frequency) + (s->freqSweep ? ",SWE" : ",IMM"));
        }
    });
    // The spacing keyword comes first and the start frequency second, the reverse of the FREQuency
    // command.
    t.add("PROGram[:SELected]:EDIT:STEP:FREQuency:SWEep", [this](Call& c) {
        double v = 0;
        int k = 0;
        if (!c.expect(2, 2)) {
            return;
        }
        MoxStep* s = step(c);
        // LOGarithmic (index 1) sets freqLog.
        if (s && c.keyword(0, {"LINear", "LOGarithmic"}, &k) && ranged(c, 1, 0.01, kMaxFrequency, &v)) {
            s->freqLog = k == 1;
            s->freqStart = v;
        }
    });
    t.add("PROGram[:SELected]:EDIT:STEP:FREQuency:SWEep?", [this](Call& c) {
        if (MoxStep* s = c.expect(0, 0) ? step(c) : nullptr) {
            c.reply(QByteArray(s->freqLog ? "LOG," : "LIN,") + value(s->freqStart));
        }
    });
    // Angle and on/off flag for the step; whole degrees only, from 0 to 359.
    t.add("PROGram[:SELected]:EDIT:STEP:PHASe", [this](Call& c) {
        double deg = 0;
        bool on = false;
        if (!c.expect(2, 2)) {
            return;
        }
        MoxStep* s = step(c);
        if (s && ranged(c, 0, 0, 359, &deg) && c.boolean(1, &on)) {
            // A fractional angle passes ranged() but is refused here: 12.5 fails and 12 is stored.
            if (deg != std::floor(deg)) {
                c.fail(scpi_error::kDataOutOfRange);
                return;
            }
            s->phase = static_cast<int>(deg);
            s->phaseOn = on;
        }
    });
    t.add("PROGram[:SELected]:EDIT:STEP:PHASe?", [this](Call& c) {
        if (MoxStep* s = c.expect(0, 0) ? step(c) : nullptr) {
            c.reply(integerText(s->phase) + (s->phaseOn ? ",1" : ",0"));
        }
    });
    // Duty cycle in percent, from 0 to 100.
    t.add("PROGram[:SELected]:EDIT:STEP:SQUare:DCYCle", [this](Call& c) {
        double v = 0;
        if (!c.expect(1, 1)) {
            return;
        }
        MoxStep* s = step(c);
        if (s && ranged(c, 0, 0, 100, &v)) {
            s->duty = v;
        }
    });
    t.add("PROGram[:SELected]:EDIT:STEP:SQUare:DCYCle?", [this](Call& c) {
        if (MoxStep* s = c.expect(0, 0) ? step(c) : nullptr) {
            // One decimal: 50 gives "50.0".
            c.reply(num::sprintf("%.1f", s->duty).toLatin1());
        }
    });
}

void MoxDialect::addScriptCommands(CommandTable& t)
{
    MoxModel& m = m_model;
    // Selecting a script does not check the run state.
    t.add("SCRipt[:SELected]:NAME", [&m](Call& c) {
        QByteArray name;
        if (!c.expect(1, 1) || !c.string(0, &name)) {
            return;
        }
        // Names of 1 to 12 bytes are accepted.
        if (name.isEmpty() || name.size() > 12) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        // The name is upper-cased before selection, so "cv" and "CV" select the same script.
        m.selectScript(name.toUpper());
    });
    query(t, "SCRipt[:SELected]:NAME?", [&m]() -> QByteArray { return '"' + m.selectedScript() + '"'; });
    // Setting the title does not check the run state, unlike SCRipt:EDIT.
    t.add("SCRipt[:SELected]:EDIT:TITLe", [&m](Call& c) {
        QString text;
        if (title(c, &text)) {
            m.editScript().title = text;
        }
    });
    query(t, "SCRipt[:SELected]:EDIT:TITLe?", [&m]() -> QByteArray { return quoted(m.editScript().title); });
    // Takes the whole script text as one string parameter.
    t.add("SCRipt[:SELected]:EDIT", [&m](Call& c) {
        QByteArray text;
        if (!c.expect(1, 1) || !c.string(0, &text)) {
            return;
        }
        // Script text can change only while the model is stopped, not while running, paused or
        // waiting.
        if (m.runState() != MoxModel::RunState::Stopped) {
            c.fail(scpi_error::kSettingsConflict);
            return;
        }
        MoxScript& script = m.editScript();
        // The text is parsed straight into the selected script; a text that will not parse is
        // reported as an illegal parameter.
        if (!MoxScript::parse(text, &script)) {
            c.fail(scpi_error::kIllegalParameter);
        }
    });
    // The stored text is returned wrapped in quotes without escaping.
    query(t, "SCRipt[:SELected]:EDIT?", [&m]() -> QByteArray { return '"' + m.editScript().text + '"'; });
}

// Takes the slot from the header suffix (USER3 gives 3) and accepts 1 to kMoxSlots. *n is written
// even when it is refused.
bool MoxDialect::slot(Call& c, int* n)
{
    *n = c.suffix();
    if (*n < 1 || *n > kMoxSlots) {
        c.fail(scpi_error::kHeaderSuffixOutOfRange);
        return false;
    }
    return true;
}

void MoxDialect::addSlotCommands(CommandTable& t)
{
    MoxModel& m = m_model;
    // The slot number is only range-checked here; the byte order is one model-wide setting shared
    // by every slot.
    t.add("USER#:DATA:FORMat:BORDer", [this, &m](Call& c) {
        int n = 0;
        int k = 0;
        if (slot(c, &n) && c.expect(1, 1) && c.keyword(0, {"NORMal", "SWAPped"}, &k)) {
            // SWAPped (index 1) turns swapping on.
            m.setSwapBytes(k == 1);
        }
    });
    t.add("USER#:DATA:FORMat:BORDer?", [this, &m](Call& c) {
        int n = 0;
        if (slot(c, &n) && c.expect(0, 0)) {
            c.reply(m.swapBytes() ? "SWAP" : "NORM");
        }
    });
    // Takes one definite-length block holding two bytes per point.
    t.add("USER#:DATA", [this, &m](Call& c) {
        int n = 0;
        QByteArray data;
        if (!slot(c, &n) || !c.expect(1, 1) || !c.block(0, &data)) {
            return;
        }
        // Only a block of exactly two bytes per point is accepted; any other size fails as block
        // data and leaves the slot unchanged.
        if (data.size() != kMoxSlotPoints * 2) {
            c.fail(scpi_error::kBlockData);
            return;
        }
        QList<qint16>& points = m.slotData(n);
        for (int i = 0; i < kMoxSlotPoints; ++i) {
            const auto a = static_cast<unsigned char>(data[2 * i]);
            const auto b = static_cast<unsigned char>(data[2 * i + 1]);
            // Normal order puts the high byte first: bytes 0x01 0x02 give 258, or 513 when
            // swapped.
            const unsigned v = m.swapBytes() ? (a | (b << 8)) : ((a << 8) | b);
            // Read as a signed 16-bit value: 0xFF 0xFE in normal order gives -2.
            points[i] = static_cast<qint16>(static_cast<std::uint16_t>(v));
        }
    });
    t.add("USER#:DATA?", [this, &m](Call& c) {
        int n = 0;
        if (!slot(c, &n) || !c.expect(0, 0)) {
            return;
        }
        // The fixed header announces 2048 data bytes: '#', four length digits, then the length.
        QByteArray out("#42048");
        // Mirrors the write: each point goes out high byte first, or low byte first when swapped.
        for (const qint16 p : m.slotData(n)) {
            const auto v = static_cast<std::uint16_t>(p);
            const char lo = static_cast<char>(v & 0xff);
            const char hi = static_cast<char>(v >> 8);
            out.append(m.swapBytes() ? lo : hi);
            out.append(m.swapBytes() ? hi : lo);
        }
        c.reply(out);
    });
    t.add("USER#:DATA:VALue", [this, &m](Call& c) {
        int n = 0;
        int index = 0;
        int v = 0;
        if (!slot(c, &n) || !c.expect(2, 2) || !c.integer(0, &index) || !c.integer(1, &v)) {
            return;
        }
        // The index must lie within the slot, and the value must fit a signed 16-bit point.
        if (index < 0 || index >= kMoxSlotPoints || v < -32768 || v > 32767) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        // Writes a single point, with no byte-order handling.
        m.slotData(n)[index] = static_cast<qint16>(v);
    });
    t.add("USER#:DATA:VALue?", [this, &m](Call& c) {
        int n = 0;
        int index = 0;
        if (!slot(c, &n) || !c.expect(1, 1) || !c.integer(0, &index)) {
            return;
        }
        if (index < 0 || index >= kMoxSlotPoints) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        c.reply(integerText(m.slotData(n)[index]));
    });
    // The slot is checked before the title, so a bad suffix reports first.
    t.add("USER#:TITLe", [this, &m](Call& c) {
        int n = 0;
        QString text;
        if (slot(c, &n) && title(c, &text)) {
            m.slotTitle(n) = text;
        }
    });
    t.add("USER#:TITLe?", [this, &m](Call& c) {
        int n = 0;
        if (slot(c, &n) && c.expect(0, 0)) {
            c.reply(quoted(m.slotTitle(n)));
        }
    });
}

void MoxDialect::addProtectionCommands(CommandTable& t)
{
    Protection& p = m_protection;
    // Protection and limit values may reach 110% of the rating: 40 V allows up to 44.
    const double maxVolt = m_model.ratedVolt() * 1.1;
    const double maxCurr = m_model.ratedCurr() * 1.1;
    // TRIP (index 0) sets the trip flag and LIMit clears it; the query reads back TRIP or LIM.
    const auto state = [&t](const char* set, const char* get, bool* trip) {
        t.add(set, [trip](Call& c) {
            int k = 0;
            if (c.expect(1, 1) && c.keyword(0, {"TRIP", "LIMit"}, &k)) {
                *trip = k == 0;
            }
        });
        query(t, get, [trip]() -> QByteArray { return QByteArray(*trip ? "TRIP" : "LIM"); });
    };
    // One state each for voltage and current.
    state("VOLTage:PROTection:STATe", "VOLTage:PROTection:STATe?", &p.voltTrip);
    state("CURRent:PROTection:STATe", "CURRent:PROTection:STATe?", &p.currTrip);
    // A value, and with the older firmware the same value of the limit too.
    const auto level = [&t](const char* set, const char* get, double* target, double* alias, double lo, double hi) {
        // The count and value are checked before target is written, so a refused value changes
        // neither target nor alias.
        t.add(set, [target, alias, lo, hi](Call& c) {
            double v = 0;
            if (c.expect(1, 1) && ranged(c, 0, lo, hi, &v)) {
                *target = v;
                // With alias set, one command writes both the protection value and the limit
                // value; the query reads target only.
                if (alias) {
                    *alias = v;
                }
            }
        });
        query(t, get, [target]() -> QByteArray { return value(*target); });
    };
    // Decided once here; calling setFirmware later does not change the registered commands.
    if (m_newProtection) {
        level("VOLTage:PROTection:OVER", "VOLTage:PROTection:OVER?", &p.voltOver, nullptr, 0, maxVolt);
        level("VOLTage:PROTection:UNDer", "VOLTage:PROTection:UNDer?", &p.voltUnder, nullptr, -maxVolt, 0);
        level("VOLTage:LIMit:UPPer", "VOLTage:LIMit:UPPer?", &p.voltUpper, nullptr, 0, maxVolt);
        level("VOLTage:LIMit:LOWer", "VOLTage:LIMit:LOWer?", &p.voltLower, nullptr, -maxVolt, 0);
        level("CURRent:PROTection:OVER", "CURRent:PROTection:OVER?", &p.currOver, nullptr, 0, maxCurr);
        level("CURRent:PROTection:UNDer", "CURRent:PROTection:UNDer?", &p.currUnder, nullptr, -maxCurr, 0);
        level("CURRent:LIMit:UPPer", "CURRent:LIMit:UPPer?", &p.currUpper, nullptr, 0, maxCurr);
        level("CURRent:LIMit:LOWer", "CURRent:LIMit:LOWer?", &p.currLower, nullptr, -maxCurr, 0);
    } else {
        // The older firmware has one pair per quantity, which writes both the protection and the
        // limit fields.
        level("VOLTage:PROTection:UPPer", "VOLTage:PROTection:UPPer?", &p.voltOver, &p.voltUpper, 0, maxVolt);
        level("VOLTage:PROTection:LOWer", "VOLTage:PROTection:LOWer?", &p.voltUnder, &p.voltLower, -maxVolt, 0);
        level("CURRent:PROTection:UPPer", "CURRent:PROTection:UPPer?", &p.currOver, &p.currUpper, 0, maxCurr);
        level("CURRent:PROTection:LOWer", "CURRent:PROTection:LOWer?", &p.currUnder, &p.currLower, -maxCurr, 0);
    }
    // Single boolean setting, with no rating limits.
    t.add("SYSTem:CONFigure:BTRip:PROTection", [&p](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            p.powerOffOnTrip = on;
        }
    });
    query(t, "SYSTem:CONFigure:BTRip:PROTection?",
          [&p]() -> QByteArray { return QByteArray(p.powerOffOnTrip ? "1" : "0"); });
}

// Registry entry for the dialect: its name, the help text, two command-line options and the
// factory.
DialectEntry moxDialectEntry()
{
    DialectEntry e;
    e.name = QString::fromLatin1(MoxDialect::kName);
    // Help text shown for the dialect; it lists the commands registered by this file's add
    // functions.
    e.commands =
        QStringLiteral("mox: the Mox SCPI command set (short or long forms, compound messages with ';'):\n"
                       "  *IDN? *CLS *RST *OPC[?] *ESR? *STB? SYST:ERR[:NEXT]? SYST:ERR:COUN? SYST:VERS?\n"
                       "  OUTP[:STAT] 0|1|ON|OFF, OUTP? OUTP:PROT:CLE STAT:QUES:COND? STAT:OPER:COND?\n"
                       "  FUNC:POL BIP|UNIP, FUNC:MODE CV|CC, FUNC <wave>, VOLT, CURR, VOLT:AC, CURR:AC,\n"
                       "  FREQ, PHAS n,0|1|ON|OFF, SQU:DCYC, AC:STAT, SWE:STAT|TIME|SPAC|FREQ:STAR|FREQ:STOP,\n"
                       "  VOLT:RESP, CURR:RESP, TRIG:OUTP:SST:RISE|FALL (and their queries)\n"
                       "  SENS:FUNC DC|AC|DCAC|PEAK, SENS:APER, ABOR, INIT:SEQ3,\n"
                       "  READ|MEAS|FETC:VOLT|CURR[:DC]|:AC|:MAX|:MIN?  (STAT:OPER:COND? bit 16: not ready)\n"
                       "  PROG:NAME \"n\", PROG:EDIT:DEL|ADD n|COUN?|COUN:FREE?|TITL|LOOP|FUNC:POL|FUNC:MODE,\n"
                       "  PROG:EDIT:STEP:SEL|VOLT|CURR[,RAMP]|VOLT:RAMP|TIME|STAT o,t,p|AC:STAT|FUNC|\n"
                       "  VOLT:AC v,SWE|IMM|VOLT:AC:SWE|FREQ f,SWE|IMM|FREQ:SWE LIN|LOG,f|PHAS|SQU:DCYC,\n"
                       "  PROG:EXEC:STAT RUN|PAUS|CONT|STOP, PROG:EXEC? -> state,program,loop,step,\"title\"\n"
                       "  (state RUN, PAUS, WAIT at the end of a step with the pause flag, or STOP),\n"
                       "  SCR:NAME \"CV\"|\"CC\", SCR:EDIT:TITL, SCR:EDIT \"DO LOOP Ln;DO Pp,Rr;...END LOOP;\",\n"
                       "  USERn:DATA #42048<bytes>, USERn:DATA?, USERn:DATA:FORM:BORD NORM|SWAP,\n"
                       "  USERn:DATA:VAL i,v, USERn:DATA:VAL? i, USERn:TITL \"t\", USERn:TITL?\n"
                       "  VOLT|CURR:PROT:STAT TRIP|LIM, firmware 2.2 and later VOLT|CURR:PROT:OVER|UND and\n"
                       "  VOLT|CURR:LIM:UPP|LOW, older firmware VOLT|CURR:PROT:UPP|LOW (one pair),\n"
                       "  SYST:CONF:BTR:PROT ON|OFF (and their queries)\n"
                       "  The model in the identity names the ratings (\"MOX40-10\": 40 V, 10 A) that\n"
                       "  limit the set values.\n");
    // memory-steps is a whole number from 1 to 1000000 and goes to the model's memory size; load
    // is positive with no upper limit.
    e.options = {
        {QCommandLineOption(QStringLiteral("memory-steps"),
                            QStringLiteral("mox: steps of program memory shared by the 16 programs. Default 1024."),
                            QStringLiteral("N")),
         [](const QString& v, SimulatorOptions& o) { return wholeNumber(v, 1, 1000000, &o.mox.memorySteps); }},
        {QCommandLineOption(QStringLiteral("load"),
                            QStringLiteral("mox: resistance of the simulated load in ohms. Default 10."),
                            QStringLiteral("OHMS")),
         [](const QString& v, SimulatorOptions& o) {
             // Infinity as the upper bound means any positive load is accepted.
             return positiveNumber(v, std::numeric_limits<double>::infinity(), &o.mox.loadOhm);
         }},
    };
    // Builds the dialect from the instrument's time source, the speed and the identity model name,
    // so the ratings come from that name.
    e.make = [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
        auto mox = std::make_unique<MoxDialect>(instrument.timeSource(), o.speed, instrument.identity().model,
                                                o.mox.memorySteps);
        // The load option is copied into the settings after construction.
        mox->model().settings().loadOhm = o.mox.loadOhm;
        // Set before the dialect is returned, so it is in place before addCommands chooses the
        // protection commands.
        mox->setFirmware(instrument.identity().firmware);
        return mox;
    };
    return e;
}

} // namespace ivra::sim
