#include "HovDialect.h"

#include "CommandTable.h"
#include "DialectRegistry.h"
#include "ErrorQueue.h"
#include "LegacyCommands.h"
#include "Simulator.h"
#include "platform/NumberText.h"

#include <algorithm>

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

// A set value within [0, max]; refused (out of range) otherwise.
void setValue(CommandTable& t, const char* pattern, double max, double* target, QList<QByteArray>* history)
{
    t.add(pattern, [pattern, max, target, history](Call& c) {
        double v = 0;
        if (!c.expect(1, 1) || !c.number(0, &v)) {
            return;
        }
        if (v < 0 || v > max) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        *target = v;
        history->append(QByteArray(pattern) + ' ' + c.parameters().first());
    });
}

} // namespace

HovDialect::HovDialect(Instrument& instrument) : m_instrument(instrument)
{
}

QList<ScpiCommand> HovDialect::parse(const QByteArray& message) const
{
    return LegacyCommands::parseLine(message);
}

void HovDialect::raiseAlarm(int bits)
{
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
        i = s.resistance > 0 ? s.sourceVolt / s.resistance : 0.0;
        break;
    default:
        i = s.power / s.sourceVolt;
        break;
    }
    return std::min({i, s.currentLimit, s.powerLimit / s.sourceVolt});
}

void HovDialect::addCommands(CommandTable& t)
{
    State& s = m_state;
    query(t, "IDN?", [this] {
        const Identity& id = m_instrument.identity();
        return (id.maker + QStringLiteral(", ") + id.model + u',' + id.serial + u',' + id.firmware).toUtf8();
    });
    query(t, "ERR?", [this] {
        const int code = m_instrument.errorQueue().popCode();
        return num::sprintf("%03d", (code < 0 ? -code : code) % 1000).toLatin1();
    });
    for (const char* setup : {"TERM", "HEAD", "SILENT"}) {
        t.add(setup, [](Call& c) { c.expect(1, 1); });
    }
    t.add("LOAD", [&s](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            if (on && s.faults) {
                c.fail(scpi_error::kSettingsConflict);
                return;
            }
            s.load = on;
            s.history.append(on ? "LOAD 1" : "LOAD 0");
        }
    });
    query(t, "LOAD?", [&s] { return QByteArray(s.load ? "1" : "0"); });
    t.add("CCRP", [&s](Call& c) {
        int v = 0;
        if (!c.expect(1, 1) || !c.integer(0, &v)) {
            return;
        }
        if (v < 1 || v > 3) {
            c.fail(scpi_error::kDataOutOfRange);
        } else if (s.load && v != s.mode) {
            c.fail(scpi_error::kSettingsConflict); // no change of mode with the load on
        } else {
            s.mode = v;
        }
    });
    query(t, "CCRP?", [&s] { return num::sprintf("%d", s.mode).toLatin1(); });
    t.add("CRRANGE", [&s](Call& c) {
        int v = 0;
        if (c.expect(1, 1) && c.integer(0, &v)) {
            if (v < 1 || v > 2) {
                c.fail(scpi_error::kDataOutOfRange);
            } else {
                s.crRange = v;
            }
        }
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
    e.commands = QStringLiteral(
        "hov: the line commands of the HovM1 electronic load (lines may end in CR):\n"
        "  IDN? (\"<maker>, <model>,<serial>,<firmware>\"), ERR?, LOAD 0|1, LOAD?, CCRP 1-3 (CC, CR, CP), CCRP?,\n"
        "  CRRANGE 1|2, ISET, RSET, PSET, FAU? (fault bits 4, 8, 16), CURR?, VOLT? (a 24 V source)\n");
    e.make = [](const SimulatorOptions&, Instrument& instrument) -> std::unique_ptr<Dialect> {
        return std::make_unique<HovDialect>(instrument);
    };
    return e;
}

} // namespace ivra::sim
