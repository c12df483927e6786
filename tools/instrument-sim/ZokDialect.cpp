/*
 * Registers the Zok supply's SCPI commands on a command table, with each handler reading or
 * writing the ZokModel this dialect owns. Setting commands map onto fields of the model's Settings
 * or onto its output and protection calls. Program commands edit the program obtained through
 * program(); a null from it ends the handler with no change. Other program commands start, stop or
 * query the run. Handlers capture the model or this by reference, so the table must not outlive
 * the dialect. zokDialectEntry builds the registry entry that creates a dialect from the
 * instrument's time source and the simulator speed.
 */
#include "ZokDialect.h"

#include "DialectRegistry.h"
#include "Instrument.h"
#include "SeriesCommands.h"
#include "Simulator.h"

#include <cmath>

namespace ivra::sim {
namespace {

using series::inRange;
using series::integerText;
using series::numberText;
using series::query;

// Upper bound for every level, protection value and step level the commands accept.
constexpr double kMaxValue = 300000.0;
// Longest step time: 360000 s, which is 100 hours. The shortest step time, 0.01 s, is set in
// STEP#:INSert.
constexpr double kMaxStepSeconds = 360000.0;
// The repeat count a program that repeats without end reports.
constexpr char kForever[] = "9.9E37";

} // namespace

ZokDialect::ZokDialect(TimeSource now, double speed) : m_model(std::move(now), speed)
{
}

QByteArray ZokDialect::clockTime(double seconds)
{
    // The value is rounded to whole milliseconds before it is split, so the fields always agree.
    // For example, 59.9996 s becomes 60000 ms, which prints as "0:01:00.000" rather than a seconds
    // field of 60.000.
    const long long ms = std::llround(seconds * 1000.0);
    const long long h = ms / 3600000;
    const long long m = (ms / 60000) % 60;
    // Taking the seconds from ms % 60000 keeps them below 60. The %06.3f format pads them, so
    // 3725.5 s prints as "1:02:05.500".
    const double s = double(ms % 60000) / 1000.0;
    return num::sprintf("%lld:%02lld:%06.3f", h, m, s).toLatin1();
}

void ZokDialect::addCommands(CommandTable& t)
{
    addSettingCommands(t);
    addProgramCommands(t);
}

void ZokDialect::addSettingCommands(CommandTable& t)
{
    ZokModel& m = m_model;
    ZokModel::Settings& s = m.settings();
    // The setter returns the model's answer, which is false while a shutdown protection holds.
    series::outputSwitch(
        t, [&m](bool on) { return m.setOutput(on); }, [&m] { return m.output(); });
    series::command(t, "OUTPut:PROTection:CLEar", [&m] { m.clearProtection(); });
    // What the link sends after opening a serial port.
    series::keywordSetting(
        t, "SYSTem:REMote:STATe", "SYSTem:REMote:STATe?", {"LOCal", "REMote", "RWLock"}, {"LOC", "REM", "RWL"},
        [&s](int k) {
            // The keyword index is stored as is: 0 LOC, 1 REM, 2 RWL.
            s.remote = k;
            return 0;
        },
        [&s] { return s.remote; });
    series::keywordSetting(
        t, "OUTPut:PROTection:FOLDback[:MODE]", "OUTPut:PROTection:FOLDback[:MODE]?", {"NONE", "CC", "CV", "CP"},
        {"NONE", "CC", "CV", "CP"},
        [&s](int k) {
            // The keyword index is cast straight to Fold, so this list must stay in the enum's
            // order: None, Cc, Cv, Cp.
            s.fold = static_cast<ZokModel::Fold>(k);
            return 0;
        },
        [&s] { return static_cast<int>(s.fold); });
    series::numberValue(t, "OUTPut:PROTection:FOLDback:DELay", "OUTPut:PROTection:FOLDback:DELay?", &s.foldDelay, 0, 60,
                        "%.2f");
    // Both condition queries report the same shutdown bits. The model advances first, so trips are
    // evaluated at the time of the query.
    query(t, "STATus:OPERation:SHUTdown:PROTection:CONDition?", [&m] { return integerText(m.shutdown()); });
    query(t, "STATus:QUEStionable:CONDition?", [&m] { return integerText(m.shutdown()); });

    series::numberValue(t, "VOLTage[:LEVel][:IMMediate][:AMPLitude]", "VOLTage[:LEVel][:IMMediate][:AMPLitude]?",
                        &s.volt, 0, kMaxValue, "%.3f");
    series::numberValue(t, "CURRent[:LEVel][:IMMediate][:AMPLitude]", "CURRent[:LEVel][:IMMediate][:AMPLitude]?",
                        &s.curr, 0, kMaxValue, "%.3f");
    // For each protection level, 0 means the model does not check that limit.
    series::numberValue(t, "VOLTage:PROTection[:LEVel]", "VOLTage:PROTection[:LEVel]?", &s.ovp, 0, kMaxValue, "%.3f");
    series::numberValue(t, "CURRent:PROTection[:LEVel]", "CURRent:PROTection[:LEVel]?", &s.ocp, 0, kMaxValue, "%.3f");
    series::numberValue(t, "POWer:PROTection[:LEVel]", "POWer:PROTection[:LEVel]?", &s.opp, 0, kMaxValue, "%.3f");
    series::modelMeasureQueries(t, "%.4f", m);
}

ZokProgram* ZokDialect::program(Call& c)
{
    return series::editableProgram(c, m_model);
}

void ZokDialect::addProgramCommands(CommandTable& t)
{
    ZokModel& m = m_model;
    // Program numbers range from 1 to kZokPrograms (16).
    series::programSelection(t, m, kZokPrograms);
    series::command(t, "PROGram:EXIT", [&m] { m.exitEditing(); });
    t.add("PROGram:DELete", [this](Call& c) {
        if (c.expect(0, 0)) {
            if (ZokProgram* p = program(c)) {
                // PROG:DEL empties the steps but leaves the repeat count as it was.
                p->steps.clear();
            }
        }
    });
    // PROG:STEPk:INS volt,curr,power,ovp,seconds: inserted as step k.
    t.add("PROGram:STEP#:INSert", [this](Call& c) {
        ZokStep s;
        // Parameters are checked in order, and the first one that fails ends the command. Levels
        // must be 0..kMaxValue and the time 0.01..kMaxStepSeconds.
        if (!c.expect(5, 5) || !inRange(c, 0, 0, kMaxValue, &s.volt) || !inRange(c, 1, 0, kMaxValue, &s.curr) ||
            !inRange(c, 2, 0, kMaxValue, &s.power) || !inRange(c, 3, 0, kMaxValue, &s.ovp) ||
            !inRange(c, 4, 0.01, kMaxStepSeconds, &s.timeS)) {
            return;
        }
        ZokProgram* p = program(c);
        if (!p) {
            return;
        }
        const int k = c.suffix();
        // k may be one past the last step, which appends. With 3 steps, k = 1..4 is valid, and k =
        // 4 adds a fourth step.
        if (k < 1 || k > p->steps.size() + 1) {
            c.fail(scpi_error::kHeaderSuffixOutOfRange);
            return;
        }
        // The suffix is checked before the size limit. A full program of 99 steps therefore
        // reports an out-of-range suffix before it reports out of memory.
        if (p->steps.size() >= kZokProgramSteps) {
            c.fail(scpi_error::kOutOfMemory);
            return;
        }
        // Insertion at k-1 moves the existing step k and all later steps back by one.
        p->steps.insert(k - 1, s);
    });
    t.add("PROGram:STEP#?", [&m](Call& c) {
        if (!c.expect(0, 0)) {
            return;
        }
        // This query reads the edit program directly from the model instead of going through
        // program().
        const ZokProgram& p = m.editProgram();
        const int k = c.suffix();
        if (k < 1 || k > p.steps.size()) {
            c.fail(scpi_error::kHeaderSuffixOutOfRange);
            return;
        }
        const ZokStep& s = p.steps[k - 1];
        // For example, steps of 12, 1.5, 0, 13 and 2 s reply
        // "12.000,1.500,0.0,13.000,0:00:02.000".
        c.reply(numberText("%.3f", s.volt) + ',' + numberText("%.3f", s.curr) + ',' + numberText("%.1f", s.power) +
                ',' + numberText("%.3f", s.ovp) + ',' + clockTime(s.timeS));
    });
    query(t, "PROGram:SEQuence:STEP:COUNt?", [&m] { return integerText(m.editProgram().steps.size()); });
    t.add("PROGram:REPeat", [this](Call& c) {
        if (!c.expect(1, 1)) {
            return;
        }
        int n = 0;
        // FOR is tested before the integer parse and is stored as 0, which the model treats as
        // endless. Counts must otherwise be 1..9998.
        if (CommandTable::keywordMatches("FORever", c.parameters()[0])) {
            n = 0;
        } else if (!c.integer(0, &n)) {
            return;
        } else if (n < 1 || n > 9998) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        if (ZokProgram* p = program(c)) {
            p->repeat = n;
        }
    });
    query(t, "PROGram:REPeat?", [&m]() -> QByteArray {
        const int n = m.editProgram().repeat;
        // The stored 0 for endless repetition is reported as 9.9E37.
        return n == 0 ? QByteArray(kForever) : integerText(n);
    });
    t.add("PROGram:STATe", [&m](Call& c) {
        int k = 0;
        if (!c.expect(1, 1) || !c.keyword(0, {"RUN", "STOP"}, &k)) {
            return;
        }
        // The keyword index is 0 for RUN and 1 for STOP.
        if (k == 1) {
            m.stop();
        } else if (!m.start()) {
            c.fail(scpi_error::kSettingsConflict);
        }
    });
    query(t, "PROGram:STATe?", [&m] { return QByteArray(m.running() ? "RUN" : "STOP"); });
    t.add("PROGram:STEP:EXECuting?", [&m](Call& c) {
        if (!c.expect(0, 0)) {
            return;
        }
        const int step = m.runningStep();
        // runningStep is 0 only when no program runs.
        if (step == 0) {
            c.fail(scpi_error::kSettingsConflict); // no program runs
            return;
        }
        c.reply(integerText(step));
    });
}

DialectEntry zokDialectEntry()
{
    // The entry gives the name, model, firmware text and help. Its factory builds the dialect from
    // the instrument's time source and the speed option.
    return dialectEntry(
        QString::fromLatin1(ZokDialect::kName), QStringLiteral("ZOK-T60-20"), QStringLiteral("1.10"),
        QStringLiteral("zok: the Zok DC supply (identity \"TORVANE,ZOK-T60-20,...\"):\n"
                       "  OUTP ON|OFF, OUTP?, OUTP:PROT:CLE, VOLT, CURR, :VOLT:PROT, :CURR:PROT, :POW:PROT,\n"
                       "  OUTP:PROT:FOLD NONE|CC|CV|CP, OUTP:PROT:FOLD:DEL (and their queries),\n"
                       "  STAT:OPER:SHUT:PROT:COND? (0x01 OVP, 0x02 OCP, 0x04 OPP; alarms add their bits),\n"
                       "  MEAS:CURR|VOLT|POW?, SYST:REM:STAT LOC|REM|RWL (and ?)\n"
                       "  PROG:NAME n (1-16), PROG:DEL, PROG:STEPk:INS volt,curr,power,ovp,seconds, PROG:STEPk?\n"
                       "  (-> volt,curr,power,ovp,h:mm:ss.sss), PROG:SEQ:STEP:COUN?, PROG:REP n|FOR, PROG:REP?\n"
                       "  (9.9E37 without end), PROG:EXIT, PROG:STAT RUN|STOP, PROG:STAT?, PROG:STEP:EXEC?\n"
                       "  The output feeds a 10 ohm load.\n"),
        [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
            return std::make_unique<ZokDialect>(instrument.timeSource(), o.speed);
        });
}

} // namespace ivra::sim
