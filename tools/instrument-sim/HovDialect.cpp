/*
 * Builds the HovM1 line-command table from the shared series helpers, with the lambdas capturing
 * m_state by reference. Messages are split by LegacyCommands::parseLine, and the common star
 * commands are left out. Set values are range-checked by numberSetting and logged in history,
 * while drawn derives the current reading from the mode, the set values and the two limits.
 */
#include "HovDialect.h"

#include "CommandTable.h"
#include "DialectRegistry.h"
#include "ErrorQueue.h"
#include "LegacyCommands.h"
#include "SeriesCommands.h"
#include "Simulator.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace ivra::sim {
namespace {

using series::query;

// A set value within [0, max] (else out of range), kept in the history as
// the load took it.
void setValue(CommandTable& t, const char* pattern, double max, double* target, QList<QByteArray>* history)
{
    // The captured pattern points to a string literal from addCommands, so it stays valid. A
    // return of 0 means no error, and history gets entries such as "ISET 2.5".
    series::numberSetting(t, pattern, 0.0, max, [pattern, target, history](double v) {
        *target = v;
        history->append(QByteArray(pattern) + ' ' + series::numberText("%g", v));
        return 0;
    });
}

} // namespace

HovDialect::HovDialect(Instrument& instrument) : m_instrument(&instrument)
{
}

QList<ScpiCommand> HovDialect::parse(const QByteArray& message) const
{
    return LegacyCommands::parseLine(message);
}

void HovDialect::raiseAlarm(int bits)
{
    // Bits accumulate. Any nonzero bits switch the load off, and zero bits leave it as it is.
    m_state.faults |= bits;
    if (bits != 0) {
        m_state.load = false;
    }
}

double HovDialect::drawn() const
{
    const State& s = m_state;
    if (!s.load) {
        return 0.0;
    }
    double i = 0.0;
    switch (s.mode) {
    case 1:
        i = s.current;
        break;
    case 2:
        // CR draws the source voltage over the set resistance, and a resistance of 0 draws
        // nothing.
        i = s.resistance > 0 ? s.sourceVolt / s.resistance : 0.0;
        break;
    default:
        // Mode 3, and any other mode value, is CP: the set power divided by the source voltage.
        i = s.power / s.sourceVolt;
        break;
    }
    // With the defaults, the power limit allows 600 / 24 = 25 A, so ISET 30 reads 25 A.
    return std::min({i, s.currentLimit, s.powerLimit / s.sourceVolt});
}

void HovDialect::addCommands(CommandTable& t)
{
    State& s = m_state;
    query(t, "IDN?", [this] {
        const Identity& id = m_instrument->identity();
        // Maker and model are joined by ", " and the rest by bare commas, unlike Identity::reply.
        return (id.maker + QStringLiteral(", ") + id.model + u',' + id.serial + u',' + id.firmware).toUtf8();
    });
    // The getter is called on every query, so the queue comes from the instrument as it is then.
    series::lineErrorQuery(t, [this]() -> ErrorQueue& { return m_instrument->errorQueue(); });
    for (const char* setup : {"TERM", "HEAD", "SILENT"}) {
        // These accept exactly one parameter and change nothing.
        t.add(setup, [](Call& c) { c.expect(1, 1); });
    }
    series::onOffSetting(
        t, "LOAD", "LOAD?",
        [&s](bool on) {
            // The load cannot be switched on while any fault bit is set; switching it off is
            // always allowed.
            if (on && s.faults) {
                return scpi_error::kSettingsConflict;
            }
            s.load = on;
            s.history.append(on ? "LOAD 1" : "LOAD 0");
            return 0;
        },
        [&s] { return s.load; });
    series::integerSetting(t, "CCRP", 1, 3, [&s](int v) {
        // The mode can only change with the load off; repeating the current mode is accepted.
        if (s.load && v != s.mode) {
            return scpi_error::kSettingsConflict; // no change of mode with the load on
        }
        s.mode = v;
        return 0;
    });
    query(t, "CCRP?", [&s] { return series::integerText(s.mode); });
    series::integerSetting(t, "CRRANGE", 1, 2, [&s](int v) {
        s.crRange = v;
        return 0;
    });
    setValue(t, "ISET", kMaxCurrent, &s.current, &s.history);
    setValue(t, "RSET", kMaxResistance, &s.resistance, &s.history);
    setValue(t, "PSET", kMaxPower, &s.power, &s.history);
    query(t, "FAU?", [&s] { return num::sprintf("%d", s.faults).toLatin1(); });
    query(t, "CURR?", [this] { return num::fixed(drawn(), 3).toLatin1(); });
    query(t, "VOLT?", [&s] { return num::fixed(s.sourceVolt, 3).toLatin1(); });
}

DialectEntry hovDialectEntry()
{
    DialectEntry e;
    e.name = QString::fromLatin1(HovDialect::kName);
    e.model = QStringLiteral("HOVM1-600");
    e.commands = QStringLiteral(
        "hov: the line commands of the HovM1 electronic load (lines may end in CR):\n"
        "  IDN? (\"<maker>, <model>,<serial>,<firmware>\"), ERR?, LOAD 0|1, LOAD?, CCRP 1-3 (CC, CR, CP), CCRP?,\n"
        "  CRRANGE 1|2, ISET, RSET, PSET, FAU? (fault bits 4, 8, 16), CURR?, VOLT? (a 24 V source)\n");
    // The factory ignores the options and binds the dialect to the given instrument.
    e.make = [](const SimulatorOptions&, Instrument& instrument) -> std::unique_ptr<Dialect> {
        return std::make_unique<HovDialect>(instrument);
    };
    return e;
}

} // namespace ivra::sim
