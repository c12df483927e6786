/*
 * Simulates the Duv4w electronic load. The dialect owns a Duv4wModel and registers SCPI commands
 * that read and write the model's direct settings, its programs and their steps. The handlers are
 * lambdas holding references to the model (and to the dialect for step edits), so the dialect must
 * outlive the table that holds them. Program settings go through editProgram and are refused with
 * a settings conflict while the model reports the program not editable. Step commands also require
 * the selected program to be of the kind they edit, normal or fast.
 */
#include "Duv4wDialect.h"

#include "DialectRegistry.h"
#include "Instrument.h"
#include "SeriesCommands.h"
#include "Simulator.h"

namespace ivra::sim {
namespace {

using series::inRange;
using series::integerText;
using series::numberText;
using series::query;

// kMaxValue is the upper bound of every level, protection and step value; kMaxStepSeconds caps a
// normal step's time at 100 hours.
constexpr double kMaxValue = 100000.0;
constexpr double kMaxStepSeconds = 360000.0;

// A step field that must be 0 or 1.
bool flagField(Call& c, int i, bool* out)
{
    // The field is read as an integer first, so 0.0 passes as 0, 0.5 is out of range, and 2 is an
    // illegal parameter.
    int v = 0;
    if (!c.integer(i, &v)) {
        return false;
    }
    if (v != 0 && v != 1) {
        c.fail(scpi_error::kIllegalParameter);
        return false;
    }
    *out = v == 1;
    return true;
}

} // namespace

Duv4wDialect::Duv4wDialect(TimeSource now, double speed) : m_model(std::move(now), speed)
{
}

void Duv4wDialect::addCommands(CommandTable& t)
{
    // Groups enter the table in this order, and find returns the first match.
    addSettingCommands(t);
    addProgramCommands(t);
    addStepCommands(t);
}

void Duv4wDialect::addSettingCommands(CommandTable& t)
{
    Duv4wModel& m = m_model;
    // A reference into the model, so the lambdas below write straight into its settings.
    Duv4wModel::Settings& s = m.settings();

    series::outputSwitch(
        t, [&m](bool on) { return m.setInput(on); }, [&m] { return m.input(); });
    series::command(t, "OUTPut:PROTection:CLEar", [&m] { m.clearProtection(); });
    query(t, "STATus:QUEStionable:CONDition?", [&m] { return integerText(m.questionable()); });
    series::keywordSetting(
        t, "MODE", "MODE?", {"CC", "CV", "CP", "CR"}, {"CC", "CV", "CP", "CR"},
        [&s](int k) {
            // The keyword's position is cast straight to Mode, so the list must stay in the enum's
            // order.
            s.mode = static_cast<Duv4wModel::Mode>(k);
            return 0;
        },
        [&s] { return static_cast<int>(s.mode); });

    series::numberValue(t, "CURRent[:LEVel][:IMMediate][:AMPLitude]", "CURRent[:LEVel][:IMMediate][:AMPLitude]?",
                        &s.curr, 0, kMaxValue, "%.5f");
    series::numberValue(t, "VOLTage[:LEVel][:IMMediate][:AMPLitude]", "VOLTage[:LEVel][:IMMediate][:AMPLitude]?",
                        &s.volt, 0, kMaxValue, "%.3f");
    series::numberValue(t, "POWer[:LEVel][:IMMediate][:AMPLitude]", "POWer[:LEVel][:IMMediate][:AMPLitude]?", &s.power,
                        0, kMaxValue, "%.4f");
    series::numberValue(t, "CONDuctance[:LEVel][:IMMediate][:AMPLitude]",
                        "CONDuctance[:LEVel][:IMMediate][:AMPLitude]?", &s.cond, 0, kMaxValue, "%.8f");
    series::keywordSetting(
        t, "CURRent:RANGe", "CURRent:RANGe?", {"LOW", "MEDium", "HIGH"}, {"", "LOW", "MED", "HIGH"},
        [&s](int k) {
            // Stores the range 1-based (LOW 1, MED 2, HIGH 3). The second list begins with an
            // empty entry so that those numbers fall on their names.
            s.currRange = k + 1;
            return 0;
        },
        [&s] { return s.currRange; });
    series::numberValue(t, "CURRent:SLEW", "CURRent:SLEW?", &s.slew, 0, 1000, "%.7f");
    // The operation mode of direct control (the CC+CV and CR+CV modes limit
    // the voltage besides) and the voltage range.
    static const std::vector<const char*> functions = {"CV", "CC", "CP", "CR", "CCCV", "CRCV"};
    series::keywordSetting(
        t, "FUNCtion", "FUNCtion?", functions, functions,
        [&s](int k) {
            s.function = k;
            // Maps each function to the mode it runs in: CCCV runs as CC and CRCV as CR. FUNCtion?
            // still answers the stored function, so after FUNC CCCV, MODE? answers CC.
            static const Duv4wModel::Mode modes[] = {Duv4wModel::Mode::Cv, Duv4wModel::Mode::Cc, Duv4wModel::Mode::Cp,
                                                     Duv4wModel::Mode::Cr, Duv4wModel::Mode::Cc, Duv4wModel::Mode::Cr};
            s.mode = modes[k];
            return 0;
        },
        [&s] { return s.function; });
    series::keywordSetting(
        t, "VOLTage:RANGe", "VOLTage:RANGe?", {"LOW", "HIGH"}, {"LOW", "HIGH"},
        [&s](int k) {
            // The voltage range is stored 0-based here (LOW 0, HIGH 1), unlike PROGram:VRANge,
            // which stores 1-based.
            s.voltRange = k;
            return 0;
        },
        [&s] { return s.voltRange; });

    // Hard protection.
    series::numberValue(t, "CURRent:PROTection[:LEVel]", "CURRent:PROTection[:LEVel]?", &s.ocp, 0, kMaxValue, "%.4f");
    series::numberValue(t, "POWer:PROTection[:LEVel]", "POWer:PROTection[:LEVel]?", &s.opp, 0, kMaxValue, "%.4f");
    series::numberValue(t, "VOLTage:PROTection:UNDer", "VOLTage:PROTection:UNDer?", &s.uvp, 0, kMaxValue, "%.4f");
    series::onOffSetting(
        t, "VOLTage:PROTection:STATe", "VOLTage:PROTection:STATe?",
        [&s](bool on) {
            s.uvpOn = on;
            return 0;
        },
        [&s] { return s.uvpOn; });
    for (bool* trip : {&s.ocpTrip, &s.oppTrip}) {
        // One loop registers both ACTion commands: the pointer picks the current or power header,
        // and the flag is set true for TRIP and false for LIMit.
        const bool ocp = trip == &s.ocpTrip;
        series::keywordSetting(
            t, ocp ? "CURRent:PROTection:ACTion" : "POWer:PROTection:ACTion",
            ocp ? "CURRent:PROTection:ACTion?" : "POWer:PROTection:ACTion?", {"LIMit", "TRIP"}, {"LIM", "TRIP"},
            [trip](int k) {
                *trip = k == 1;
                return 0;
            },
            [trip] { return *trip ? 1 : 0; });
    }
    series::modelMeasureQueries(t, "%.5f", m);
}

Duv4wProgram* Duv4wDialect::program(Call& c)
{
    return series::editableProgram(c, m_model);
}

void Duv4wDialect::addProgramCommands(CommandTable& t)
{
    Duv4wModel& m = m_model;
    // A setting of the selected program, refused while it runs.
    const auto edit = [&m](const std::function<void(Duv4wProgram&)>& change) {
        if (!m.editable()) {
            return int(scpi_error::kSettingsConflict);
        }
        change(m.editProgram());
        return 0;
    };
    series::programSelection(t, m, kDuv4wPrograms);
    // Normal programs take the normal modes, the fast one the fast ones.
    static const std::vector<const char*> modes = {"NCV", "NCC", "NCP", "NCR", "FCC", "FCR"};
    series::keywordSetting(
        t, "PROGram:MODE", "PROGram:MODE?", modes, modes,
        [&m, edit](int k) {
            // FCC and FCR (positions 4 and 5) belong only to the fast program, and the N modes
            // only to normal ones. For example, PROG:MODE FCC on a normal program is a settings
            // conflict, checked before the running check in edit.
            if ((k >= 4) != (m.selectedProgram() == kDuv4wFastProgram)) {
                return int(scpi_error::kSettingsConflict);
            }
            return edit([k](Duv4wProgram& p) { p.mode = modes[size_t(k)]; });
        },
        [&m] {
            // The query answers the position of the stored mode text; a mode not in the list
            // answers 1, NCC.
            for (size_t k = 0; k < modes.size(); ++k) {
                if (m.editProgram().mode == modes[k]) {
                    return int(k);
                }
            }
            return 1;
        });
    series::integerSetting(t, "PROGram:LOOP", 0, 9999,
                           [edit](int n) { return edit([n](Duv4wProgram& p) { p.loop = n; }); });
    query(t, "PROGram:LOOP?", [&m] { return integerText(m.editProgram().loop); });
    series::keywordSetting(
        t, "PROGram:CRANge", "PROGram:CRANge?", {"LOW", "MEDium", "HIGH"}, {"", "LOW", "MED", "HIGH"},
        [edit](int k) { return edit([k](Duv4wProgram& p) { p.currRange = k + 1; }); },
        [&m] { return m.editProgram().currRange; });
    series::keywordSetting(
        t, "PROGram:VRANge", "PROGram:VRANge?", {"LOW", "HIGH"}, {"", "LOW", "HIGH"},
        [edit](int k) { return edit([k](Duv4wProgram& p) { p.voltRange = k + 1; }); },
        [&m] { return m.editProgram().voltRange; });
    series::onOffSetting(
        t, "PROGram:LINPut", "PROGram:LINPut?",
        [edit](bool on) { return edit([on](Duv4wProgram& p) { p.inputAtEnd = on; }); },
        [&m] { return m.editProgram().inputAtEnd; });
    series::numberSetting(t, "PROGram:LVALue", 0, kMaxValue,
                          [edit](double v) { return edit([v](Duv4wProgram& p) { p.endValue = v; }); });
    query(t, "PROGram:LVALue?", [&m] { return numberText("%.8f", m.editProgram().endValue); });
    // The chain value runs from 0 up to kDuv4wPrograms inclusive.
    series::integerSetting(t, "PROGram:CHAin", 0, kDuv4wPrograms,
                           [edit](int n) { return edit([n](Duv4wProgram& p) { p.chain = n; }); });

    series::programState(t, "PROGram:STATe", m);
    // State, program, loop, step, program.
    query(t, "PROGram:EXECuting?", [&m]() -> QByteArray {
        // The reply is built from one position snapshot, so its fields agree with each other.
        const Duv4wModel::Position p = m.position();
        return p.state + ',' + integerText(p.program) + ',' + integerText(p.loop) + ',' + integerText(p.step) + ',' +
               integerText(p.program);
    });
}

void Duv4wDialect::addStepCommands(CommandTable& t)
{
    Duv4wModel& m = m_model;
    // The steps of the selected program when it is of the kind the command
    // edits (normal or fast).
    const auto steps = [this, &m](Call& c, bool fast) -> Duv4wProgram* {
        // Normal-step commands pass fast = false and fast-step commands pass true. A program of
        // the other kind is a settings conflict; otherwise program(c) decides whether the program
        // can be edited.
        if ((m.selectedProgram() == kDuv4wFastProgram) != fast) {
            c.fail(scpi_error::kSettingsConflict);
            return nullptr;
        }
        return program(c);
    };
    // The step a query names, or null after the error.
    const auto stepOf = [](Call& c, const Duv4wProgram& p) -> const Duv4wStep* {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            return nullptr;
        }
        // Step numbers are 1-based and the query takes exactly one parameter: with 3 steps, 1 to 3
        // are valid, while 0 and 4 are out of range.
        if (n < 1 || n > p.steps.size()) {
            c.fail(scpi_error::kDataOutOfRange);
            return nullptr;
        }
        return &p.steps[n - 1];
    };

    t.add("PROGram:NSP:DELete:ALL", [steps](Call& c) {
        // The command takes no parameters and clears only a normal program.
        if (c.expect(0, 0)) {
            if (Duv4wProgram* p = steps(c, false)) {
                p->steps.clear();
            }
        }
    });
    // n, value, time, input, ramp, trigger, (reserved): inserted as step n.
    t.add("PROGram:NSP:INSert", [steps](Call& c) {
        int n = 0;
        int reserved = 0;
        Duv4wStep s;
        // All seven fields are checked before the program is, so a malformed field is reported
        // ahead of a wrong program kind. The time must be at least 1 ms, and the seventh field is
        // read as an integer but not stored.
        if (!c.expect(7, 7) || !c.integer(0, &n) || !inRange(c, 1, 0, kMaxValue, &s.value) ||
            !inRange(c, 2, 0.001, kMaxStepSeconds, &s.timeS) || !flagField(c, 3, &s.input) ||
            !flagField(c, 4, &s.ramp) || !flagField(c, 5, &s.trigger) || !c.integer(6, &reserved)) {
            return;
        }
        Duv4wProgram* p = steps(c, false);
        if (!p) {
            return;
        }
        // n may be one past the end, to append: with 2 steps, n = 3 appends and n = 4 is out of
        // range.
        if (n < 1 || n > p->steps.size() + 1) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        // The position is checked first, so a bad n on a full program reports out of range rather
        // than out of memory.
        if (p->steps.size() >= kDuv4wNormalSteps) {
            c.fail(scpi_error::kOutOfMemory);
            return;
        }
        p->steps.insert(n - 1, s);
    });
    // The count is of the program currently selected for editing, whatever its kind.
    query(t, "PROGram:NSP:COUNt?", [&m] { return integerText(m.editProgram().steps.size()); });
    t.add("PROGram:NSP:EDIT?", [&m, stepOf](Call& c) {
        const Duv4wProgram& p = m.editProgram();
        if (const Duv4wStep* s = stepOf(c, p)) {
            // An NCR program answers its value with eight decimals; any other mode answers with
            // six.
            c.reply(numberText(p.mode == "NCR" ? "%.8f" : "%.6f", s->value) + ',' + numberText("%.4f", s->timeS) + ',' +
                    (s->input ? "1" : "0") + ',' + (s->ramp ? "1" : "0") + ',' + (s->trigger ? "1" : "0"));
        }
    });

    t.add("PROGram:FSP:END", [steps](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            return;
        }
        // A fast program's step count is set directly: 0 empties it, and a larger count adds
        // default-constructed steps through resize.
        if (n < 0 || n > kDuv4wFastSteps) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        if (Duv4wProgram* p = steps(c, true)) {
            p->steps.resize(n);
        }
    });
    // Always reads the fast program, even when another is selected, while the setters need it
    // selected.
    query(t, "PROGram:FSP:END?", [&m] { return integerText(m.program(kDuv4wFastProgram).steps.size()); });
    t.add("PROGram:FSP:TIME", [steps](Call& c) {
        double v = 0;
        // The step time runs from 25 µs to 3600 s and is one value for every step of the fast
        // program.
        if (c.expect(1, 1) && inRange(c, 0, 0.000025, 3600, &v)) {
            if (Duv4wProgram* p = steps(c, true)) {
                p->fastSeconds = v;
            }
        }
    });
    query(t, "PROGram:FSP:TIME?", [&m] { return numberText("%.6f", m.program(kDuv4wFastProgram).fastSeconds); });
    // n, value, trigger.
    t.add("PROGram:FSP:EDIT", [steps](Call& c) {
        int n = 0;
        Duv4wStep s;
        if (!c.expect(3, 3) || !c.integer(0, &n) || !inRange(c, 1, 0, kMaxValue, &s.value) ||
            !flagField(c, 2, &s.trigger)) {
            return;
        }
        Duv4wProgram* p = steps(c, true);
        if (!p) {
            return;
        }
        // Only existing steps can be edited, so FSP:END must make room first: after END 4, n may
        // be 1 to 4.
        if (n < 1 || n > p->steps.size()) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        p->steps[n - 1] = s;
    });
    t.add("PROGram:FSP:EDIT?", [&m, stepOf](Call& c) {
        // Reads the fast program regardless of which program is selected, as FSP:END? does.
        const Duv4wProgram& p = m.program(kDuv4wFastProgram);
        if (const Duv4wStep* s = stepOf(c, p)) {
            c.reply(numberText(p.mode == "FCR" ? "%.8f" : "%.6f", s->value) + ',' + (s->trigger ? "1" : "0"));
        }
    });
}

DialectEntry duv4wDialectEntry()
{
    return dialectEntry(
        QString::fromLatin1(Duv4wDialect::kName), QStringLiteral("DUV1004W"), QStringLiteral("1.00"),
        QStringLiteral(
            "duv4w: the Duv4w electronic load (identity \"TORVANE,DUV1004W,...\"):\n"
            "  OUTP ON|OFF, OUTP?, OUTP:PROT:CLE, STAT:QUES:COND? (0x01 OVP, 0x02 OCP, 0x08 OPP, 0x10 OHP,\n"
            "  0x200 UVP, 0x800 REV), MODE CC|CV|CP|CR, FUNC CV|CC|CP|CR|CCCV|CRCV, CURR, VOLT, POW, COND,\n"
            "  CURR:RANG LOW|MED|HIGH, VOLT:RANG LOW|HIGH,\n"
            "  CURR:SLEW, CURR:PROT[:ACT TRIP|LIM], POW:PROT[:ACT TRIP|LIM], VOLT:PROT:UND,\n"
            "  VOLT:PROT:STAT ON|OFF (and their queries), MEAS:CURR|VOLT|POW?\n"
            "  PROG:NAME n (1-10 normal, 11 fast), PROG:MODE NCV|NCC|NCP|NCR|FCC|FCR, PROG:LOOP,\n"
            "  PROG:CRAN, PROG:VRAN, PROG:LINP, PROG:LVAL, PROG:CHA (and queries),\n"
            "  PROG:NSP:DEL:ALL, PROG:NSP:INS n,value,time,input,ramp,trigger,0, PROG:NSP:COUN?,\n"
            "  PROG:NSP:EDIT? n, PROG:FSP:END n, PROG:FSP:TIME s, PROG:FSP:EDIT n,value,trigger,\n"
            "  PROG:FSP:EDIT? n, PROG:STAT RUN|STOP|PAUS|CONT, PROG:EXEC? -> state,program,loop,step,program\n"
            "  The load draws from a 10 V source behind 0.5 ohm.\n"),
        [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
            // The model gets the instrument's time source and the options' speed value.
            return std::make_unique<Duv4wDialect>(instrument.timeSource(), o.speed);
        });
}

} // namespace ivra::sim
