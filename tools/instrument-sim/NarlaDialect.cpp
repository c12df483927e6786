/*
 * Builds the Narla line-command table over a NarlaModel and describes the dialect, its options and
 * its factory for the registry. parse splits a line with the legacy parser and turns a trailing
 * '?' into a query. addCommands registers the commands both families share, then the sequence
 * commands, and returns early for a Narl, so only a Narla gets the options, mode word, self test,
 * range, measuring kinds, alarm clear and bank commands. The lambdas hold the model by reference
 * and the instrument through this, so the dialect has to outlive the table it fills.
 */
#include "NarlaDialect.h"

#include "CommandTable.h"
#include "DialectRegistry.h"
#include "ErrorQueue.h"
#include "LegacyCommands.h"
#include "OptionValues.h"
#include "SeriesCommands.h"
#include "Simulator.h"

#include <cmath>
#include <limits>

namespace ivra::sim {
namespace {

using series::integerText;
using series::query;

// A whole number within [low, high] handed to use; false from use refuses
// it (execution error).
void integerCommand(CommandTable& t, const char* pattern, int low, int high, std::function<bool(int)> use)
{
    // A true from use becomes 0 (accepted) and a false becomes kExecution, so a value inside [low,
    // high] that the model refuses is reported as an execution error, not as a bad parameter.
    series::integerSetting(t, pattern, low, high,
                           [use = std::move(use)](int v) { return use(v) ? 0 : scpi_error::kExecution; });
}

} // namespace

NarlaModel::Family NarlaDialect::familyOf(const QString& model)
{
    // Upper-cased first, so the family test ignores case.
    const QString m = model.toUpper();
    // "narl100" is a Narl; "NARLA500" and any name not beginning NARL are a Narla.
    return m.startsWith(u"NARL") && !m.startsWith(u"NARLA") ? NarlaModel::Family::Narl : NarlaModel::Family::Narla;
}

// A Narl always gets options 0, whatever --narla-options says, so its phases() is 1.
NarlaDialect::NarlaDialect(Instrument& instrument, double speed, const NarlaOptions& options)
    : m_instrument(&instrument),
      m_model(instrument.timeSource(), speed, familyOf(instrument.identity().model),
              familyOf(instrument.identity().model) == NarlaModel::Family::Narl ? 0 : options.options)
{
    // The load does not go through the model constructor, so it is set afterwards.
    m_model.loadOhm = options.loadOhm;
}

QList<ScpiCommand> NarlaDialect::parse(const QByteArray& message) const
{
    QList<ScpiCommand> commands = LegacyCommands::parseLine(message);
    for (ScpiCommand& c : commands) {
        // Only commands not already queries are changed: "SEDIT 3 ?" has parameters "3 ?", which
        // become "3" once the '?' is chopped and the blanks trimmed.
        if (!c.query && c.parameters.endsWith('?')) {
            c.query = true;
            c.parameters.chop(1);
            c.parameters = c.parameters.trimmed();
        }
    }
    return commands;
}

void NarlaDialect::addCommands(CommandTable& t)
{
    NarlaModel& m = m_model;
    const bool narla = m.family() == NarlaModel::Family::Narla;
    query(t, "IDN?", [this] {
        const Identity& id = m_instrument->identity();
        return (id.model + QStringLiteral(" VER") + id.firmware).toUtf8();
    });
    series::lineErrorQuery(t, [this]() -> ErrorQueue& { return m_instrument->errorQueue(); });
    t.add("*CLS", [this](Call& c) {
        if (c.expect(0, 0)) {
            m_instrument->errorQueue().clear();
        }
    });
    // What the link sends after opening a serial port.
    for (const char* setup : {"TERM", "HEAD", "SILENT"}) {
        t.add(setup, [](Call& c) { c.expect(1, 1); });
    }
    t.add("LOC", [](Call& c) { c.expect(0, 0); });

    query(t, "OUT?", [&m] { return QByteArray(m.output() ? "1" : "0"); });
    t.add("OUT", [&m](Call& c) {
        bool on = false;
        // If the parameter is not a boolean, the output stays as it was.
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            m.setOutput(on);
        }
    });
    // The mode by number (0 AC, 1 DC, 2 AC+DC, 3 AC-S), or by word as direct
    // control sends it (AC, ACS, DC, ACDC).
    t.add("ACDC", [&m, narla](Call& c) {
        if (!c.expect(1, 1)) {
            return;
        }
        // The word is matched case-insensitively against the first parameter; when none matches,
        // the parameter is read as a number.
        static const std::pair<const char*, int> words[] = {{"AC", 0}, {"ACS", 3}, {"DC", 1}, {"ACDC", 2}};
        int mode = -1;
        for (const auto& [word, value] : words) {
            if (c.parameters().first().toUpper() == word) {
                mode = value;
            }
        }
        if (mode < 0 && !c.integer(0, &mode)) {
            return;
        }
        // A Narl takes only 0 and 1. A number outside 0..3 is an illegal parameter; 2 or 3 on a
        // Narl, or a refusal from setAcdc while the output is on, is an execution error. Example:
        // "ACDC 2" on a Narl fails with kExecution.
        if (mode < 0 || mode > (narla ? 3 : 1) || !m.setAcdc(mode)) {
            c.fail(mode < 0 || mode > 3 ? scpi_error::kIllegalParameter : scpi_error::kExecution);
        }
    });
    query(t, "IOUT?", [&m] { return m.current(); });
    query(t, "VOUT?", [&m] { return m.voltage(); });
    query(t, "WATT?", [&m] { return m.power(); });
    // Both families get the sequence commands; for a Narl nothing after this line is registered.
    addSequenceCommands(t);
    if (!narla) {
        return;
    }
    query(t, "OPT?", [&m] { return integerText(m.options()); });
    query(t, "MOD?", [&m] { return integerText(m.modeWord()); });
    // Replies "NG" whenever any alarm bit is set; ALMCLR clears them.
    query(t, "SELFTEST?", [&m] { return QByteArray(m.alarm() ? "NG" : "OK"); });
    integerCommand(t, "RANGE", 0, 1, [&m](int v) {
        // Any value other than 1 clears range200; setting it adds 4 to the MOD? word.
        m.range200 = v == 1;
        return true;
    });
    // The measuring kinds of direct control.
    series::measuringKinds(t, &m.voltMeasure, &m.currMeasure);
    t.add("ALMCLR", [&m](Call& c) {
        if (c.expect(0, 0)) {
            m.clearAlarm();
        }
    });
    addBankCommands(t);
}

void NarlaDialect::addSequenceCommands(CommandTable& t)
{
    NarlaModel& m = m_model;
    const bool narl = m.family() == NarlaModel::Family::Narl;
    t.add("SEDIT", [&m](Call& c) {
        int index = 0;
        // Fourteen parameters: the step index followed by the thirteen fields, which mid(1) hands
        // to setStep.
        if (!c.expect(14, 14) || !c.integer(0, &index)) {
            return;
        }
        // setStep refuses an index outside the memory, a field that is not a number, or an edit
        // while a sequence runs; each of these is reported as an illegal parameter.
        if (!m.setStep(index, c.parameters().mid(1))) {
            c.fail(scpi_error::kIllegalParameter);
        }
    });
    t.add("SEDIT?", [&m, narl](Call& c) {
        int index = 0;
        if (!c.expect(1, 1) || !c.integer(0, &index)) {
            return;
        }
        // Checked here because step() answers any index, giving zeros for unset ones.
        if (index < 0 || index >= NarlaModel::kSteps) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        const QByteArray fields = m.step(index).join(',');
        // An unset step replies thirteen "0" fields; a Narl puts the index first, so "SEDIT 3?"
        // gives "3,0,...".
        c.reply(narl ? integerText(index) + ',' + fields : fields);
    });
    integerCommand(t, "SEQSTART", 0, NarlaModel::kSteps - 1, [&m](int v) {
        m.seqStart = v;
        // Returns false, an execution error, while a sequence runs.
        return !m.running();
    });
    integerCommand(t, "SEQEND", 0, NarlaModel::kSteps - 1, [&m](int v) {
        m.seqEnd = v;
        return !m.running();
    });
    // 0 makes a run that never ends on its own count; the model stops only on a loop count above
    // 0.
    integerCommand(t, "SEQLOOP", 0, 9999, [&m](int v) {
        m.seqLoop = v;
        return true;
    });
    query(t, "SEQEND?", [&m] { return integerText(m.seqEnd); });
    query(t, "SEQLOOP?", [&m] { return integerText(m.seqLoop); });
    t.add("CLR", [&m](Call& c) {
        if (c.expect(0, 0)) {
            m.clearSteps();
        }
    });
    t.add("SEQRUN", [&m](Call& c) {
        // The alarm is checked first, so start() is not called while an alarm is set; start() also
        // refuses when already running, when SEQEND is before SEQSTART, or when any step in range
        // is unset.
        if (c.expect(0, 0) && (m.alarm() || !m.start())) {
            c.fail(scpi_error::kExecution);
        }
    });
    t.add("SEQSTOP", [&m](Call& c) {
        if (c.expect(0, 0)) {
            m.stop();
        }
    });
    // Three-digit replies, not "1"/"0".
    query(t, "RUNNING?", [&m] { return QByteArray(m.running() ? "001" : "000"); });
}

void NarlaDialect::addBankCommands(CommandTable& t)
{
    NarlaModel& m = m_model;
    t.add("SPEC", [&m](Call& c) {
        if (!c.expect(1, 1)) {
            return;
        }
        const QByteArray code = c.parameters().first();
        // "0" leaves special mode; any other code goes to the model, and a code it rejects is an
        // illegal parameter.
        if (code == "0") {
            m.leaveSpecialMode();
        } else if (!m.enterSpecialMode(code)) {
            c.fail(scpi_error::kIllegalParameter);
        }
    });
    integerCommand(t, "WAVEBANK", 0, NarlaModel::kBanks - 1, [&m](int v) {
        // Only the selection is stored; bank 0 can be selected, but WAVEWRITE accepts only 1 and
        // above.
        m.selectedBank = v;
        return true;
    });
    // beginBank refuses without the needed special level (level 2 on a polyphase unit) or while a
    // sequence runs, and clears the bank it starts.
    integerCommand(t, "WAVEWRITE", 1, NarlaModel::kBanks - 1, [&m](int v) { return m.beginBank(v); });
    t.add("WD", [&m](Call& c) {
        // Each WD appends one sample; it fails when no bank is being written (including after the
        // bank has filled) or when the code is not "#H" and three hex digits.
        if (c.expect(1, 1) && !m.addSample(c.parameters().first())) {
            c.fail(scpi_error::kExecution);
        }
    });
    t.add("WAVEPC", [&m](Call& c) {
        int bank = 0;
        double crest = 0;
        // The crest must be above 0, and the same special level as for writing is needed.
        if (c.expect(2, 2) && c.integer(0, &bank) && c.number(1, &crest) && !m.setPeakClip(bank, crest)) {
            c.fail(scpi_error::kExecution);
        }
    });
}

DialectEntry narlaDialectEntry()
{
    DialectEntry e;
    e.name = QString::fromLatin1(NarlaDialect::kName);
    e.model = QStringLiteral("NARLA500");
    e.commands = QStringLiteral(
        "narla: the line commands of the Narla AC sources (a model beginning NARL but not NARLA: the Narl),\n"
        "  one per line (lines may end in CR): IDN? (\"<model> VER<firmware>\"), ERR? (\"000\" or the code),\n"
        "  *CLS, OPT?, OUT? OUT ON|OFF, ACDC 0-3|AC|ACS|DC|ACDC, RANGE 0|1, MOD?, VMRMS|VMPK|VMAVE,\n"
        "  IMRMS|IMPK|IMAVE, IOUT? VOUT? WATT? (one value per phase),\n"
        "  SEDIT n,<13 fields> SEDIT n? SEQSTART n SEQEND n SEQLOOP n SEQEND? SEQLOOP? CLR,\n"
        "  SEQRUN SEQSTOP RUNNING? (\"001\" running, \"000\"), SELFTEST? (\"OK\", \"NG\" after an alarm) ALMCLR,\n"
        "  SPEC <access code> (SPEC 0 leaves), WAVEBANK n, WAVEWRITE n + 1024 x WD #Hxxx, WAVEPC n,crest, LOC\n");
    e.options = {
        {QCommandLineOption(QStringLiteral("narla-options"),
                            QStringLiteral("narla: the OPT? reply (2 three-phase, 6 two-phase). Default 0."),
                            QStringLiteral("N")),
         [](const QString& v, SimulatorOptions& o) { return wholeNumber(v, 0, 255, &o.narla.options); }},
        {QCommandLineOption(QStringLiteral("narla-load"),
                            QStringLiteral("narla: resistance of the simulated load in ohms. Default 10."),
                            QStringLiteral("OHMS")),
         [](const QString& v, SimulatorOptions& o) {
             // Any positive resistance is accepted, with no upper bound.
             return positiveNumber(v, std::numeric_limits<double>::infinity(), &o.narla.loadOhm);
         }},
    };
    e.make = [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
        // The dialect keeps a reference to instrument and copies the Narla options.
        return std::make_unique<NarlaDialect>(instrument, o.speed, o.narla);
    };
    return e;
}

} // namespace ivra::sim
