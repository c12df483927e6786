/*
 * Simulates the Rin supply and registers its SCPI commands, whose handler lambdas all share the
 * one State by reference. No reading is stored: the output voltage is worked out on demand as the
 * smaller of the set voltage and the set current times the load. Every reading and status query
 * first runs checkTrips, so a setting that pushes the output past OVP or OCP latches an alarm bit
 * and switches the output off before the answer is built. rinDialectEntry registers the dialect
 * with a factory that makes a fresh RinDialect each time.
 */
#include "RinDialect.h"

#include "DialectRegistry.h"
#include "Instrument.h"
#include "SeriesCommands.h"
#include "Simulator.h"

#include <algorithm>

namespace ivra::sim {

using series::integerText;
using series::numberText;
using series::query;

namespace {
constexpr double kMaxValue = 1000.0;
}

void RinDialect::raiseAlarm(int bits)
{
    // Alarm bits accumulate until OUTP:PROT:CLE clears them, and any trip switches the output off.
    m_state.alarm |= bits;
    m_state.output = false;
}

void RinDialect::reset()
{
    // State{} restores every default including the 10 ohm load, so the current load is carried
    // over and a load changed through state() survives a reset.
    const double load = m_state.loadOhm;
    m_state = State{};
    m_state.loadOhm = load;
}

double RinDialect::outputVolt()
{
    checkTrips();
    if (!m_state.output) {
        return 0.0;
    }
    // Negative settings count as 0. Example: volt 12, curr 0.5, load 10 gives min(12, 5) = 5 V, a
    // current-limited output.
    return std::min(std::max(0.0, m_state.volt), std::max(0.0, m_state.curr) * m_state.loadOhm);
}

double RinDialect::outputCurr()
{
    // A load of 0 ohm reports 0 A rather than dividing by zero.
    return m_state.loadOhm > 0 ? outputVolt() / m_state.loadOhm : 0.0;
}

int RinDialect::operation()
{
    checkTrips();
    if (!m_state.output) {
        return 0;
    }
    // The voltage limit binds when it is at or below what the current limit allows: volt 3, curr
    // 1, load 10 gives 3 <= 10, so constant voltage.
    return m_state.volt <= m_state.curr * m_state.loadOhm ? kCv : kCc;
}

void RinDialect::checkTrips()
{
    if (!m_state.output) {
        return;
    }
    // Recomputed here instead of calling outputVolt, which itself calls checkTrips.
    const double v = std::min(std::max(0.0, m_state.volt), std::max(0.0, m_state.curr) * m_state.loadOhm);
    const double i = m_state.loadOhm > 0 ? v / m_state.loadOhm : 0.0;
    int trips = 0;
    // A limit of 0 disables that protection; the 1e-9 margin keeps a value equal to the limit from
    // tripping. Example: ovp 5, volt 6, curr 1, load 10 gives v = 6 > 5, so OVP trips.
    if (m_state.ovp > 0 && v > m_state.ovp + 1e-9) {
        trips |= kOvp;
    }
    if (m_state.ocp > 0 && i > m_state.ocp + 1e-9) {
        trips |= kOcp;
    }
    if (trips) {
        raiseAlarm(trips);
    }
}

void RinDialect::addCommands(CommandTable& t)
{
    State& s = m_state;
    series::outputSwitch(
        t,
        [this, &s](bool on) {
            if (on && s.alarm != 0) {
                // Returning false makes outputSwitch answer -221, and the output stays as it was.
                return false; // a protection is tripped
            }
            s.output = on;
            // Checked right after switching on, so a setting already beyond a limit trips at once.
            checkTrips();
            return true;
        },
        [this, &s] {
            checkTrips();
            return s.output;
        });
    // Clearing the alarm leaves the output off; the client must switch it on again.
    series::command(t, "OUTPut:PROTection:CLEar", [&s] { s.alarm = 0; });
    series::numberValue(t, "VOLTage[:LEVel][:IMMediate][:AMPLitude]", "VOLTage[:LEVel][:IMMediate][:AMPLitude]?",
                        &s.volt, 0, kMaxValue, "%.3f");
    series::numberValue(t, "CURRent[:LEVel][:IMMediate][:AMPLitude]", "CURRent[:LEVel][:IMMediate][:AMPLitude]?",
                        &s.curr, 0, kMaxValue, "%.3f");
    series::numberValue(t, "VOLTage:PROTection[:LEVel]", "VOLTage:PROTection[:LEVel]?", &s.ovp, 0, kMaxValue, "%.2f");
    series::numberValue(t, "CURRent:PROTection[:LEVel]", "CURRent:PROTection[:LEVel]?", &s.ocp, 0, kMaxValue, "%.2f");
    query(t, "STATus:QUEStionable:CONDition?", [this, &s] {
        checkTrips();
        return integerText(s.alarm);
    });
    query(t, "STATus:OPERation:CONDition?", [this] { return integerText(operation()); });
    series::measureQueries(t, "%.4f", [this] {
        const double v = outputVolt();
        const double i = outputCurr();
        // The order current, voltage, power matches the order of the patterns in measureQueries.
        return std::array<double, 3>{i, v, v * i};
    });
}

DialectEntry rinDialectEntry()
{
    return dialectEntry(
        QString::fromLatin1(RinDialect::kName), QStringLiteral("RIN-T30-5"), QStringLiteral("1.00"),
        QStringLiteral(
            "rin: the Rin DC supply (identity \"TORVANE,RIN-T30-5,...\"), no program memory:\n"
            "  VOLT, CURR, VOLT:PROT, CURR:PROT (OVP and OCP trip the output), OUTP 0|1 (and their queries),\n"
            "  OUTP:PROT:CLE, STAT:QUES:COND? (0x01 OVP, 0x02 OCP), STAT:OPER:COND? (0x100 CV, 0x400 CC),\n"
            "  MEAS:VOLT?, MEAS:CURR?  The output feeds a 10 ohm load.\n"),
        [](const SimulatorOptions&, Instrument&) -> std::unique_ptr<Dialect> {
            return std::make_unique<RinDialect>();
        });
}

} // namespace ivra::sim
