/*
 * Builds the command table of the simulated Narm and Narw AC sources over one State, which the
 * SCPI commands and the older line commands both write, so "ACDC 1" and "OUTP:COUP DC" leave the
 * same coupling. Readings are not stored but derived: volt() gives 0 while the output is off or
 * the asked-for part is coupled out, and current and power follow from it and the load.
 * raiseAlarm() switches the output off, and the SCPI output switch refuses to turn it on while
 * alarm bits stay set; reset() returns everything but the model kind and the load to the State
 * defaults.
 */
#include "NarmDialect.h"

#include "CommandTable.h"
#include "DialectRegistry.h"
#include "ErrorQueue.h"
#include "OptionValues.h"
#include "SeriesCommands.h"
#include "Simulator.h"

namespace ivra::sim {
namespace {

using series::query;

// The readings and the set values the instrument answers: "%.3f".
QByteArray text(double v)
{
    return series::numberText("%.3f", v);
}

QByteArray integer(int v)
{
    return series::integerText(v);
}

// A set value kept in *target, within the instrument's range, and its query
// when queryPattern is given.
void value(CommandTable& t, const char* pattern, const char* queryPattern, double* target)
{
    // The value is bounded to -1000..1000 by numberSetting; the lambda keeps the raw pointer into
    // this dialect's state, so the table must not outlive the dialect.
    series::numberSetting(t, pattern, -1000.0, 1000.0, [target](double v) {
        *target = v;
        return 0;
    });
    // FREQuency, FSET, ACVSET and DCVSET pass no query pattern, so they can be set but not read
    // back.
    if (queryPattern) {
        query(t, queryPattern, [target] { return text(*target); });
    }
}

} // namespace

NarmDialect::NarmDialect(Instrument& instrument, double loadOhm) : m_instrument(&instrument)
{
    // toUpper makes the check case-blind: a model "narw500" counts as a Narw too.
    m_state.narw = instrument.identity().model.toUpper().startsWith(u"NARW");
    m_state.loadOhm = loadOhm;
}

void NarmDialect::reset()
{
    // narw and loadOhm come from construction, not from commands, so they survive; all else goes
    // back to the State defaults (50 Hz, 10 A limits, output off, alarm 0).
    const State kept = m_state;
    m_state = State();
    m_state.narw = kept.narw;
    m_state.loadOhm = kept.loadOhm;
}

void NarmDialect::raiseAlarm(int bits)
{
    // Bits accumulate by OR; a call with 0 leaves both the alarm and the output as they were.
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
        // Coupling 0 AC, 1 DC, 2 AC+DC: the AC part is zero only under DC and the DC part only
        // under AC. With coupling 2, voltAc 100 and voltDc 5, the AC reading is 100 and the DC
        // reading 5.
        return m_state.coupling == 1 ? 0.0 : m_state.voltAc;
    }
    return m_state.coupling == 0 ? 0.0 : m_state.voltDc;
}

void NarmDialect::addCommands(CommandTable& t)
{
    State& s = m_state;
    // What the link sends after opening a serial port.
    for (const char* setup : {"TERM", "HEAD", "SILENT"}) {
        // Each takes exactly one parameter and changes nothing.
        t.add(setup, [](Call& c) { c.expect(1, 1); });
    }
    t.add("INITiate:CONTinuous:SEQuence#", [&s](Call& c) {
        bool on = false;
        // Only the suffix 3 ("SEQ3") is known; any other number fails with the header suffix
        // error.
        if (c.suffix() != 3) {
            c.fail(scpi_error::kHeaderSuffixOutOfRange);
        } else if (c.expect(1, 1) && c.boolean(0, &on)) {
            s.continuous = on;
        }
    });
    query(t, "INITiate:CONTinuous:SEQuence#?", [&s] { return QByteArray(s.continuous ? "1" : "0"); });
    series::outputSwitch(
        t,
        [&s](bool on) {
            // Switching on is refused while any alarm bit is set; switching off always succeeds.
            if (on && s.alarm) {
                return false;
            }
            s.output = on;
            return true;
        },
        [&s] { return s.output; });
    series::keywordSetting(
        t, "OUTPut:COUPling", "OUTPut:COUPling?", {"AC", "DC", "ACDC"}, {"AC", "DC", "ACDC"},
        [&s](int k) {
            // The keyword's index is the coupling: AC 0, DC 1, ACDC 2.
            s.coupling = k;
            return 0;
        },
        [&s] { return s.coupling; });
    value(t, "VOLTage[:LEVel][:IMMediate][:AMPLitude]", "VOLTage[:LEVel][:IMMediate][:AMPLitude]?", &s.voltAc);
    value(t, "VOLTage:OFFSet", "VOLTage:OFFSet?", &s.voltDc);
    value(t, "FREQuency", nullptr, &s.frequency);
    value(t, "CURRent[:LEVel][:IMMediate][:AMPLitude]", "CURRent[:LEVel][:IMMediate][:AMPLitude]?", &s.currAc);
    value(t, "CURRent:OFFSet", "CURRent:OFFSet?", &s.currDc);
    series::onOffSetting(
        t, "CURRent:PROTection:STATe", "CURRent:PROTection:STATe?",
        [&s](bool on) {
            s.limitBehaviour = on ? 1 : 0;
            return 0;
        },
        [&s] { return s.limitBehaviour == 1; });
    for (const bool ac : {true, false}) {
        // Each loop pass registers the AC or the DC variant of the three readings. Current is
        // volt/load and power volt²/load: output on, AC coupling, 100 V and 10 Ω give "10.000" A
        // and "1000.000" W on the AC queries and "0.000" on the DC ones.
        query(t, ac ? "MEASure:VOLTage:AC?" : "MEASure:VOLTage[:DC]?", [this, ac] { return text(volt(ac)); });
        query(t, ac ? "MEASure:CURRent:AC?" : "MEASure:CURRent[:DC]?",
              [this, ac, &s] { return text(volt(ac) / s.loadOhm); });
        query(t, ac ? "MEASure:POWer:AC?" : "MEASure:POWer[:DC]?",
              [this, ac, &s] { return text(volt(ac) * volt(ac) / s.loadOhm); });
    }
    query(t, "STATus:QUEStionable:CONDition?", [&s] { return integer(s.alarm); });
    t.add("VOLTage:RANGe", [&s](Call& c) {
        int v = 0;
        if (c.expect(1, 1) && c.integer(0, &v)) {
            // Only 135 and 270 are accepted; choosing a fixed range also turns the automatic range
            // off.
            if (v != 135 && v != 270) {
                c.fail(scpi_error::kIllegalParameter);
                return;
            }
            s.range = v == 270 ? 1 : 0;
            s.autoRange = false;
        }
    });
    series::onOffSetting(
        t, "VOLTage:RANGe:AUTO", "VOLTage:RANGe:AUTO?",
        [&s](bool on) {
            s.autoRange = on;
            return 0;
        },
        [&s] { return s.autoRange; });

    // The older line commands.
    series::integerSetting(t, "ACDC", 0, 2, [&s](int v) {
        // ACDC takes 0..2, the same numbering as OUTP:COUP.
        s.coupling = v;
        return 0;
    });
    value(t, "FSET", nullptr, &s.frequency);
    value(t, "ACVSET", nullptr, &s.voltAc);
    value(t, "DCVSET", nullptr, &s.voltDc);
    value(t, "ACILIM", "ACILIM?", &s.currAc);
    value(t, "DCILIM", "DCILIM?", &s.currDc);
    series::onOffSetting(
        t, "OUT", "OUT?",
        [&s](bool on) {
            // OUT writes the output directly, without the alarm check of the OUTPut switch.
            s.output = on;
            return 0;
        },
        [&s] { return s.output; });
    t.add("RANGE", [&s](Call& c) {
        int v = 0;
        if (c.expect(1, 1) && c.integer(0, &v)) {
            if (v != 100 && v != 200) {
                c.fail(scpi_error::kIllegalParameter);
                return;
            }
            // RANGE sets range200 only; it and VOLT:RANG keep separate fields and neither updates
            // the other.
            s.range200 = v == 200;
        }
    });
    series::measuringKinds(t, &s.voltMeasure, &s.currMeasure);
    // ERR? answers from the instrument's error queue, reached through the stored pointer.
    series::lineErrorQuery(t, [this]() -> ErrorQueue& { return m_instrument->errorQueue(); });
    // Coupling DC gives 1, AC+DC gives 2, the 200 V range adds 4: AC+DC on the 200 V range answers
    // "6".
    query(t, "MOD?",
          [&s] { return integer((s.coupling == 1 ? 1 : 0) | (s.coupling == 2 ? 2 : 0) | (s.range200 ? 4 : 0)); });
    // The status byte of the Narw: an alarm shows in the upper four bits.
    query(t, "STS?", [&s] { return integer(s.alarm ? 0x10 : 0); });
}

DialectEntry narmDialectEntry()
{
    DialectEntry e;
    e.name = QString::fromLatin1(NarmDialect::kName);
    e.model = QStringLiteral("NARM1500");
    e.commands = QStringLiteral(
        "narm: the SCPI commands of the Narm and Narw AC sources (a model beginning NARW: the Narw):\n"
        "  *IDN? *CLS SYST:ERR? INIT:CONT:SEQ3 ON|OFF (and ?), OUTP 0|1 (and ?), OUTP:COUP AC|DC|ACDC (and ?),\n"
        "  VOLT, VOLT:OFFS, FREQ, CURR, CURR:OFFS, CURR:PROT:STAT (and ?), MEAS:VOLT|CURR|POW:AC?|:DC?,\n"
        "  STAT:QUES:COND?, VOLT:RANG 135|270, VOLT:RANG:AUTO ON|OFF, and the older ACDC n, FSET, ACVSET,\n"
        "  DCVSET, ACILIM, DCILIM, OUT, RANGE 100|200, VMRMS|VMPK|VMAVE, IMRMS|IMPK|IMAVE, ERR?, MOD?, STS?\n"
        "  Lines end in LF or CR; a serial line's set-up (SILENT 1, TERM 0, HEAD 0) is taken.\n");
    e.make = [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
        // The load for the readings is taken from the Narla dialect's options.
        return std::make_unique<NarmDialect>(instrument, o.narla.loadOhm);
    };
    return e;
}

} // namespace ivra::sim
