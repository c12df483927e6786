#include "Duv4wDialect.h"

#include "DialectRegistry.h"
#include "Instrument.h"
#include "SeriesCommands.h"
#include "Simulator.h"

#include <cmath>

namespace ivra::sim {
namespace {

using series::integerText;
using series::numberText;
using series::query;

constexpr double kMaxValue = 100000.0;
constexpr double kMaxStepSeconds = 360000.0;

// A step field that must be 0 or 1.
bool flagField(Call& c, int i, bool* out)
{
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

bool inRange(Call& c, int i, double lo, double hi, double* v)
{
    if (!c.number(i, v)) {
        return false;
    }
    if (*v < lo || *v > hi) {
        c.fail(scpi_error::kDataOutOfRange);
        return false;
    }
    return true;
}

} // namespace

Duv4wDialect::Duv4wDialect(TimeSource now, double speed) : m_model(std::move(now), speed)
{
}

void Duv4wDialect::addCommands(CommandTable& t)
{
    addSettingCommands(t);
    addProgramCommands(t);
    addStepCommands(t);
}

void Duv4wDialect::addSettingCommands(CommandTable& t)
{
    Duv4wModel& m = m_model;
    Duv4wModel::Settings& s = m.settings();

    t.add("OUTPut[:STATe]", [&m](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on) && !m.setInput(on)) {
            c.fail(scpi_error::kSettingsConflict); // a protection is tripped
        }
    });
    query(t, "OUTPut[:STATe]?", [&m] { return QByteArray(m.input() ? "1" : "0"); });
    t.add("OUTPut:PROTection:CLEar", [&m](Call& c) {
        if (c.expect(0, 0)) {
            m.clearProtection();
        }
    });
    query(t, "STATus:QUEStionable:CONDition?", [&m] { return integerText(m.questionable()); });
    t.add("MODE", [&s](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"CC", "CV", "CP", "CR"}, &k)) {
            s.mode = static_cast<Duv4wModel::Mode>(k);
        }
    });
    query(t, "MODE?", [&s] {
        static const char* const words[] = {"CC", "CV", "CP", "CR"};
        return QByteArray(words[static_cast<int>(s.mode)]);
    });

    series::numberValue(t, "CURRent[:LEVel][:IMMediate][:AMPLitude]", "CURRent[:LEVel][:IMMediate][:AMPLitude]?",
                        &s.curr, 0, kMaxValue, "%.5f");
    series::numberValue(t, "VOLTage[:LEVel][:IMMediate][:AMPLitude]", "VOLTage[:LEVel][:IMMediate][:AMPLitude]?",
                        &s.volt, 0, kMaxValue, "%.3f");
    series::numberValue(t, "POWer[:LEVel][:IMMediate][:AMPLitude]", "POWer[:LEVel][:IMMediate][:AMPLitude]?", &s.power,
                        0, kMaxValue, "%.4f");
    series::numberValue(t, "CONDuctance[:LEVel][:IMMediate][:AMPLitude]",
                        "CONDuctance[:LEVel][:IMMediate][:AMPLitude]?", &s.cond, 0, kMaxValue, "%.8f");
    t.add("CURRent:RANGe", [&s](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"LOW", "MEDium", "HIGH"}, &k)) {
            s.currRange = k + 1;
        }
    });
    query(t, "CURRent:RANGe?", [&s] {
        static const char* const words[] = {"LOW", "MED", "HIGH"};
        return QByteArray(words[s.currRange - 1]);
    });
    series::numberValue(t, "CURRent:SLEW", "CURRent:SLEW?", &s.slew, 0, 1000, "%.7f");

    // Hard protection.
    series::numberValue(t, "CURRent:PROTection[:LEVel]", "CURRent:PROTection[:LEVel]?", &s.ocp, 0, kMaxValue, "%.4f");
    series::numberValue(t, "POWer:PROTection[:LEVel]", "POWer:PROTection[:LEVel]?", &s.opp, 0, kMaxValue, "%.4f");
    series::numberValue(t, "VOLTage:PROTection:UNDer", "VOLTage:PROTection:UNDer?", &s.uvp, 0, kMaxValue, "%.4f");
    series::onOffValue(t, "VOLTage:PROTection:STATe", "VOLTage:PROTection:STATe?", &s.uvpOn);
    for (bool* trip : {&s.ocpTrip, &s.oppTrip}) {
        const bool ocp = trip == &s.ocpTrip;
        t.add(ocp ? "CURRent:PROTection:ACTion" : "POWer:PROTection:ACTion", [trip](Call& c) {
            int k = 0;
            if (c.expect(1, 1) && c.keyword(0, {"LIMit", "TRIP"}, &k)) {
                *trip = k == 1;
            }
        });
        query(t, ocp ? "CURRent:PROTection:ACTion?" : "POWer:PROTection:ACTion?",
              [trip] { return QByteArray(*trip ? "TRIP" : "LIM"); });
    }

    struct Measure {
        const char* pattern;
        double Duv4wModel::Reading::*field;
    };
    for (const Measure& q : {Measure{"MEASure[:SCALar]:CURRent[:DC]?", &Duv4wModel::Reading::curr},
                             Measure{"MEASure[:SCALar]:VOLTage[:DC]?", &Duv4wModel::Reading::volt},
                             Measure{"MEASure[:SCALar]:POWer[:DC]?", &Duv4wModel::Reading::power}}) {
        const auto field = q.field;
        query(t, q.pattern, [&m, field] { return numberText("%.5f", m.measure().*field); });
    }
}

Duv4wProgram* Duv4wDialect::program(Call& c)
{
    if (!m_model.editable()) {
        c.fail(scpi_error::kSettingsConflict); // the program is running
        return nullptr;
    }
    return &m_model.editProgram();
}

void Duv4wDialect::addProgramCommands(CommandTable& t)
{
    Duv4wModel& m = m_model;
    t.add("PROGram:NAME", [&m](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            return;
        }
        if (n < 1 || n > kDuv4wPrograms) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        m.selectProgram(n);
    });
    query(t, "PROGram:NAME?", [&m] { return integerText(m.selectedProgram()); });
    t.add("PROGram:MODE", [this, &m](Call& c) {
        static const char* const words[] = {"NCV", "NCC", "NCP", "NCR", "FCC", "FCR"};
        if (!c.expect(1, 1)) {
            return;
        }
        const QByteArray w = c.parameters()[0].toUpper();
        const bool fastWord = w.startsWith('F');
        bool known = false;
        for (const char* word : words) {
            known = known || w == word;
        }
        if (!known) {
            c.fail(scpi_error::kIllegalParameter);
            return;
        }
        // Normal programs take the normal modes, the fast one the fast ones.
        if (fastWord != (m.selectedProgram() == kDuv4wFastProgram)) {
            c.fail(scpi_error::kSettingsConflict);
            return;
        }
        if (Duv4wProgram* p = program(c)) {
            p->mode = w;
        }
    });
    query(t, "PROGram:MODE?", [&m] { return m.editProgram().mode; });
    t.add("PROGram:LOOP", [this](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            return;
        }
        if (n < 0 || n > 9999) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        if (Duv4wProgram* p = program(c)) {
            p->loop = n;
        }
    });
    query(t, "PROGram:LOOP?", [&m] { return integerText(m.editProgram().loop); });
    t.add("PROGram:CRANge", [this](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"LOW", "MEDium", "HIGH"}, &k)) {
            if (Duv4wProgram* p = program(c)) {
                p->currRange = k + 1;
            }
        }
    });
    query(t, "PROGram:CRANge?", [&m] {
        static const char* const words[] = {"LOW", "MED", "HIGH"};
        return QByteArray(words[m.editProgram().currRange - 1]);
    });
    t.add("PROGram:VRANge", [this](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"LOW", "HIGH"}, &k)) {
            if (Duv4wProgram* p = program(c)) {
                p->voltRange = k + 1;
            }
        }
    });
    query(t, "PROGram:VRANge?", [&m] { return QByteArray(m.editProgram().voltRange == 1 ? "LOW" : "HIGH"); });
    t.add("PROGram:LINPut", [this](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            if (Duv4wProgram* p = program(c)) {
                p->inputAtEnd = on;
            }
        }
    });
    query(t, "PROGram:LINPut?", [&m] { return QByteArray(m.editProgram().inputAtEnd ? "ON" : "OFF"); });
    t.add("PROGram:LVALue", [this](Call& c) {
        double v = 0;
        if (c.expect(1, 1) && inRange(c, 0, 0, kMaxValue, &v)) {
            if (Duv4wProgram* p = program(c)) {
                p->endValue = v;
            }
        }
    });
    query(t, "PROGram:LVALue?", [&m] { return numberText("%.8f", m.editProgram().endValue); });
    t.add("PROGram:CHAin", [this](Call& c) {
        int n = 0;
        if (c.expect(1, 1) && c.integer(0, &n)) {
            if (Duv4wProgram* p = program(c)) {
                p->chain = n;
            }
        }
    });

    t.add("PROGram:STATe", [&m](Call& c) {
        int k = 0;
        if (!c.expect(1, 1) || !c.keyword(0, {"RUN", "STOP", "PAUSe", "CONTinue"}, &k)) {
            return;
        }
        bool ok = true;
        switch (k) {
        case 0:
            ok = m.start();
            break;
        case 1:
            m.stop();
            break;
        case 2:
            ok = m.pause();
            break;
        default:
            ok = m.resume();
            break;
        }
        if (!ok) {
            c.fail(scpi_error::kSettingsConflict);
        }
    });
    // State, program, loop, step, program.
    query(t, "PROGram:EXECuting?", [&m] {
        const Duv4wModel::Position p = m.position();
        return p.state + ',' + integerText(p.program) + ',' + integerText(p.loop) + ',' + integerText(p.step) + ',' +
               integerText(p.program);
    });
}

void Duv4wDialect::addStepCommands(CommandTable& t)
{
    Duv4wModel& m = m_model;
    // The normal steps of the selected program 1-10.
    const auto normal = [this, &m](Call& c) -> Duv4wProgram* {
        if (m.selectedProgram() == kDuv4wFastProgram) {
            c.fail(scpi_error::kSettingsConflict);
            return nullptr;
        }
        return program(c);
    };
    const auto fast = [this, &m](Call& c) -> Duv4wProgram* {
        if (m.selectedProgram() != kDuv4wFastProgram) {
            c.fail(scpi_error::kSettingsConflict);
            return nullptr;
        }
        return program(c);
    };

    t.add("PROGram:NSP:DELete:ALL", [normal](Call& c) {
        if (c.expect(0, 0)) {
            if (Duv4wProgram* p = normal(c)) {
                p->steps.clear();
            }
        }
    });
    // n, value, time, input, ramp, trigger, (reserved): inserted as step n.
    t.add("PROGram:NSP:INSert", [normal](Call& c) {
        int n = 0;
        int reserved = 0;
        Duv4wStep s;
        if (!c.expect(7, 7) || !c.integer(0, &n) || !inRange(c, 1, 0, kMaxValue, &s.value) ||
            !inRange(c, 2, 0.001, kMaxStepSeconds, &s.timeS) || !flagField(c, 3, &s.input) ||
            !flagField(c, 4, &s.ramp) || !flagField(c, 5, &s.trigger) || !c.integer(6, &reserved)) {
            return;
        }
        Duv4wProgram* p = normal(c);
        if (!p) {
            return;
        }
        if (n < 1 || n > p->steps.size() + 1) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        if (p->steps.size() >= kDuv4wNormalSteps) {
            c.fail(scpi_error::kOutOfMemory);
            return;
        }
        p->steps.insert(n - 1, s);
    });
    query(t, "PROGram:NSP:COUNt?", [&m] { return integerText(m.editProgram().steps.size()); });
    t.add("PROGram:NSP:EDIT?", [&m](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            return;
        }
        const Duv4wProgram& p = m.editProgram();
        if (n < 1 || n > p.steps.size()) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        const Duv4wStep& s = p.steps[n - 1];
        c.reply(numberText(p.mode == "NCR" ? "%.8f" : "%.6f", s.value) + ',' + numberText("%.4f", s.timeS) + ',' +
                (s.input ? "1" : "0") + ',' + (s.ramp ? "1" : "0") + ',' + (s.trigger ? "1" : "0"));
    });

    t.add("PROGram:FSP:END", [fast](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            return;
        }
        if (n < 0 || n > kDuv4wFastSteps) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        if (Duv4wProgram* p = fast(c)) {
            p->steps.resize(n);
        }
    });
    query(t, "PROGram:FSP:END?", [&m] { return integerText(m.program(kDuv4wFastProgram).steps.size()); });
    t.add("PROGram:FSP:TIME", [fast](Call& c) {
        double v = 0;
        if (c.expect(1, 1) && inRange(c, 0, 0.000025, 3600, &v)) {
            if (Duv4wProgram* p = fast(c)) {
                p->fastSeconds = v;
            }
        }
    });
    query(t, "PROGram:FSP:TIME?", [&m] { return numberText("%.6f", m.program(kDuv4wFastProgram).fastSeconds); });
    // n, value, trigger.
    t.add("PROGram:FSP:EDIT", [fast](Call& c) {
        int n = 0;
        Duv4wStep s;
        if (!c.expect(3, 3) || !c.integer(0, &n) || !inRange(c, 1, 0, kMaxValue, &s.value) ||
            !flagField(c, 2, &s.trigger)) {
            return;
        }
        Duv4wProgram* p = fast(c);
        if (!p) {
            return;
        }
        if (n < 1 || n > p->steps.size()) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        p->steps[n - 1] = s;
    });
    t.add("PROGram:FSP:EDIT?", [&m](Call& c) {
        int n = 0;
        if (!c.expect(1, 1) || !c.integer(0, &n)) {
            return;
        }
        const Duv4wProgram& p = m.program(kDuv4wFastProgram);
        if (n < 1 || n > p.steps.size()) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        const Duv4wStep& s = p.steps[n - 1];
        c.reply(numberText(p.mode == "FCR" ? "%.8f" : "%.6f", s.value) + ',' + (s.trigger ? "1" : "0"));
    });
}

DialectEntry duv4wDialectEntry()
{
    DialectEntry e;
    e.name = QString::fromLatin1(Duv4wDialect::kName);
    e.model = QStringLiteral("DUV1004W");
    e.firmware = QStringLiteral("1.00");
    e.commands = QStringLiteral(
        "duv4w: the Duv4w electronic load (identity \"TORVANE,DUV1004W,...\"):\n"
        "  OUTP ON|OFF, OUTP?, OUTP:PROT:CLE, STAT:QUES:COND? (0x01 OVP, 0x02 OCP, 0x08 OPP, 0x10 OHP,\n"
        "  0x200 UVP, 0x800 REV), MODE CC|CV|CP|CR, CURR, VOLT, POW, COND, CURR:RANG LOW|MED|HIGH,\n"
        "  CURR:SLEW, CURR:PROT[:ACT TRIP|LIM], POW:PROT[:ACT TRIP|LIM], VOLT:PROT:UND,\n"
        "  VOLT:PROT:STAT ON|OFF (and their queries), MEAS:CURR|VOLT|POW?\n"
        "  PROG:NAME n (1-10 normal, 11 fast), PROG:MODE NCV|NCC|NCP|NCR|FCC|FCR, PROG:LOOP,\n"
        "  PROG:CRAN, PROG:VRAN, PROG:LINP, PROG:LVAL, PROG:CHA (and queries),\n"
        "  PROG:NSP:DEL:ALL, PROG:NSP:INS n,value,time,input,ramp,trigger,0, PROG:NSP:COUN?,\n"
        "  PROG:NSP:EDIT? n, PROG:FSP:END n, PROG:FSP:TIME s, PROG:FSP:EDIT n,value,trigger,\n"
        "  PROG:FSP:EDIT? n, PROG:STAT RUN|STOP|PAUS|CONT, PROG:EXEC? -> state,program,loop,step,program\n"
        "  The load draws from a 10 V source behind 0.5 ohm.\n");
    e.make = [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
        return std::make_unique<Duv4wDialect>(instrument.timeSource(), o.speed);
    };
    return e;
}

} // namespace ivra::sim
