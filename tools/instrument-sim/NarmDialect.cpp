#include "NarmDialect.h"

#include "CommandTable.h"
#include "DialectRegistry.h"
#include "ErrorQueue.h"
#include "OptionValues.h"
#include "Simulator.h"
#include "platform/NumberText.h"

namespace ivra::sim {
namespace {

void query(CommandTable& t, const char* pattern, std::function<QByteArray()> reply)
{
    t.add(pattern, [reply = std::move(reply)](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(reply());
        }
    });
}

void number(CommandTable& t, const char* pattern, double* target)
{
    t.add(pattern, [target](Call& c) {
        double v = 0;
        if (c.expect(1, 1) && c.number(0, &v)) {
            *target = v;
        }
    });
}

QByteArray text(double v)
{
    return num::fixed(v, 3).toLatin1();
}

QByteArray integer(int v)
{
    return num::sprintf("%d", v).toLatin1();
}

} // namespace

NarmDialect::NarmDialect(Instrument& instrument, double loadOhm) : m_instrument(instrument)
{
    m_state.narw = instrument.identity().model.toUpper().startsWith(u"NARW");
    m_state.loadOhm = loadOhm;
}

void NarmDialect::reset()
{
    const State kept = m_state;
    m_state = State();
    m_state.narw = kept.narw;
    m_state.loadOhm = kept.loadOhm;
}

void NarmDialect::raiseAlarm(int bits)
{
    m_state.alarm |= bits;
    if (bits != 0) {
        m_state.output = false;
    }
}

double NarmDialect::volt(bool ac) const
{
    if (!m_state.output) {
        return 0.0;
    }
    if (ac) {
        return m_state.coupling == 1 ? 0.0 : m_state.voltAc;
    }
    return m_state.coupling == 0 ? 0.0 : m_state.voltDc;
}

void NarmDialect::addCommands(CommandTable& t)
{
    State& s = m_state;
    t.add("INITiate:CONTinuous:SEQuence#", [&s](Call& c) {
        bool on = false;
        if (c.suffix() != 3) {
            c.fail(scpi_error::kHeaderSuffixOutOfRange);
        } else if (c.expect(1, 1) && c.boolean(0, &on)) {
            s.continuous = on;
        }
    });
    query(t, "INITiate:CONTinuous:SEQuence#?", [&s] { return QByteArray(s.continuous ? "1" : "0"); });
    t.add("OUTPut[:STATe]", [&s](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            if (on && s.alarm) {
                c.fail(scpi_error::kSettingsConflict);
            } else {
                s.output = on;
            }
        }
    });
    query(t, "OUTPut[:STATe]?", [&s] { return QByteArray(s.output ? "1" : "0"); });
    t.add("OUTPut:COUPling", [&s](Call& c) {
        int k = 0;
        if (c.expect(1, 1) && c.keyword(0, {"AC", "DC", "ACDC"}, &k)) {
            s.coupling = k;
        }
    });
    query(t, "OUTPut:COUPling?", [&s] { return QByteArray(s.coupling == 0 ? "AC" : s.coupling == 1 ? "DC" : "ACDC"); });
    number(t, "VOLTage[:LEVel][:IMMediate][:AMPLitude]", &s.voltAc);
    number(t, "VOLTage:OFFSet", &s.voltDc);
    number(t, "FREQuency", &s.frequency);
    number(t, "CURRent[:LEVel][:IMMediate][:AMPLitude]", &s.currAc);
    number(t, "CURRent:OFFSet", &s.currDc);
    query(t, "VOLTage[:LEVel][:IMMediate][:AMPLitude]?", [&s] { return text(s.voltAc); });
    query(t, "VOLTage:OFFSet?", [&s] { return text(s.voltDc); });
    query(t, "CURRent[:LEVel][:IMMediate][:AMPLitude]?", [&s] { return text(s.currAc); });
    query(t, "CURRent:OFFSet?", [&s] { return text(s.currDc); });
    t.add("CURRent:PROTection:STATe", [&s](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            s.limitBehaviour = on ? 1 : 0;
        }
    });
    query(t, "CURRent:PROTection:STATe?", [&s] { return integer(s.limitBehaviour); });
    for (const bool ac : {true, false}) {
        query(t, ac ? "MEASure:VOLTage:AC?" : "MEASure:VOLTage[:DC]?", [this, ac] { return text(volt(ac)); });
        query(t, ac ? "MEASure:CURRent:AC?" : "MEASure:CURRent[:DC]?",
              [this, ac, &s] { return text(volt(ac) / s.loadOhm); });
        query(t, ac ? "MEASure:POWer:AC?" : "MEASure:POWer[:DC]?",
              [this, ac, &s] { return text(volt(ac) * volt(ac) / s.loadOhm); });
    }
    query(t, "STATus:QUEStionable:CONDition?", [&s] { return integer(s.alarm); });

    // The older line commands.
    t.add("ACDC", [&s](Call& c) {
        int v = 0;
        if (c.expect(1, 1) && c.integer(0, &v)) {
            if (v < 0 || v > 2) {
                c.fail(scpi_error::kDataOutOfRange);
            } else {
                s.coupling = v;
            }
        }
    });
    number(t, "FSET", &s.frequency);
    number(t, "ACVSET", &s.voltAc);
    number(t, "DCVSET", &s.voltDc);
    number(t, "ACILIM", &s.currAc);
    number(t, "DCILIM", &s.currDc);
    query(t, "ACILIM?", [&s] { return text(s.currAc); });
    query(t, "DCILIM?", [&s] { return text(s.currDc); });
    t.add("OUT", [&s](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            s.output = on;
        }
    });
    query(t, "ERR?", [this] {
        const int code = m_instrument.errorQueue().popCode();
        return num::sprintf("%03d", (code < 0 ? -code : code) % 1000).toLatin1();
    });
    query(t, "MOD?",
          [&s] { return integer((s.coupling == 1 ? 1 : 0) | (s.coupling == 2 ? 2 : 0) | (s.range200 ? 4 : 0)); });
    // The status byte of the Narw: an alarm shows in the upper four bits.
    query(t, "STS?", [&s] { return integer(s.alarm ? 0x10 : 0); });
}

DialectEntry narmDialectEntry()
{
    DialectEntry e;
    e.name = QString::fromLatin1(NarmDialect::kName);
    e.commands = QStringLiteral(
        "narm: the SCPI commands of the Narm and Narw AC sources (a model beginning NARW: the Narw):\n"
        "  *IDN? *CLS SYST:ERR? INIT:CONT:SEQ3 ON|OFF (and ?), OUTP 0|1 (and ?), OUTP:COUP AC|DC|ACDC (and ?),\n"
        "  VOLT, VOLT:OFFS, FREQ, CURR, CURR:OFFS, CURR:PROT:STAT (and ?), MEAS:VOLT|CURR|POW:AC?|:DC?,\n"
        "  STAT:QUES:COND?, and the older ACDC n, FSET, ACVSET, DCVSET, ACILIM, DCILIM, OUT, ERR?, MOD?, STS?\n");
    e.make = [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
        return std::make_unique<NarmDialect>(instrument, o.narla.loadOhm);
    };
    return e;
}

} // namespace ivra::sim
