/*
 * Tracks the simulated Duv4w load over time. Each public call that can change or report state
 * first runs advance, which applies the end of a finished run once and then checks the hard
 * protection against what the load draws. level picks the value in force: either the running
 * program's step, with ramps interpolated, or the immediate settings. draw turns that value into
 * volts, amps and watts for a source of sourceVolt behind sourceOhm. StepRunner owns the timing,
 * and the model reads only its position.
 */
#include "Duv4wModel.h"

#include <algorithm>
#include <cmath>

namespace ivra::sim {

// m_now is declared before m_runner, so it copies now before now is moved into the runner.
Duv4wModel::Duv4wModel(TimeSource now, double speed) : m_now(now), m_runner(std::move(now), speed)
{
    // Only program 11 starts in the fast CC mode; the others keep the default "NCC".
    program(kDuv4wFastProgram).mode = "FCC";
}

void Duv4wModel::reset()
{
    m_runner.stop();
    // The source voltage and resistance describe the simulated supply rather than a load setting,
    // so they survive a reset; the other settings return to their defaults, while m_alarm and
    // m_running are kept.
    const double volt = m_settings.sourceVolt;
    const double ohm = m_settings.sourceOhm;
    m_settings = Settings{};
    m_settings.sourceVolt = volt;
    m_settings.sourceOhm = ohm;
    m_input = false;
}

Duv4wModel::Mode Duv4wModel::programMode(const QByteArray& word)
{
    // The mode is read from the last letter: "NCV" gives Cv, "FCR" gives Cr, and an empty word or
    // any other letter gives Cc.
    switch (word.isEmpty() ? 'C' : word.back()) {
    case 'V':
        return Mode::Cv;
    case 'P':
        return Mode::Cp;
    case 'R':
        return Mode::Cr;
    default:
        return Mode::Cc;
    }
}

bool Duv4wModel::setInput(bool on)
{
    advance();
    // Switching on is refused while any alarm bit is set; switching off is always accepted.
    if (on && m_alarm != 0) {
        return false;
    }
    m_input = on;
    return true;
}

bool Duv4wModel::input()
{
    advance();
    return m_input;
}

void Duv4wModel::raiseAlarm(int bits)
{
    advance();
    m_alarm |= bits;
    // Any call, even with no bits, switches the input off and stops the run.
    m_input = false;
    m_runner.stop();
}

void Duv4wModel::clearProtection()
{
    advance();
    // Clearing the bits leaves the input off; it must be switched on again.
    m_alarm = 0;
}

int Duv4wModel::questionable()
{
    advance();
    return m_alarm;
}

bool Duv4wModel::editable()
{
    return !(m_runner.active() && m_running == m_edit);
}

bool Duv4wModel::start()
{
    advance();
    if (m_alarm != 0) {
        return false;
    }
    const Duv4wProgram& p = program(m_edit);
    QList<double> seconds;
    for (const Duv4wStep& s : p.steps) {
        // In the fast program every step lasts fastSeconds, so three steps with 0.001 give {0.001,
        // 0.001, 0.001}; normal steps use their own timeS.
        seconds << (m_edit == kDuv4wFastProgram ? p.fastSeconds : s.timeS);
    }
    // When the runner refuses, m_running and the input keep their old values.
    if (!m_runner.start(seconds, p.loop)) {
        return false;
    }
    m_running = m_edit;
    m_input = true;
    return true;
}

void Duv4wModel::stop()
{
    advance();
    m_runner.stop();
}

bool Duv4wModel::pause()
{
    advance();
    return m_runner.pause();
}

bool Duv4wModel::resume()
{
    advance();
    return m_runner.resume();
}

Duv4wModel::Position Duv4wModel::position()
{
    advance();
    const StepRunner::Position p = m_runner.position();
    Position out;
    out.state = p.state == StepRunner::State::Running ? "RUN" : p.state == StepRunner::State::Paused ? "PAUS" : "STOP";
    // m_running turns negative once its end is applied, so abs keeps reporting the program number.
    out.program = std::abs(m_running);
    out.loop = p.loop;
    out.step = p.step;
    return out;
}

void Duv4wModel::advance()
{
    // The end of a run leaves the input and the value the program says.
    const StepRunner::Position p = m_runner.position();
    // Only a positive m_running applies the end, and negating it afterwards stops the end from
    // being applied again; 0 means no start has happened yet.
    if (m_running > 0 && p.finished) {
        const Duv4wProgram& prog = program(m_running);
        const Mode mode = programMode(prog.mode);
        m_input = prog.inputAtEnd;
        m_settings.mode = mode;
        // For example, a finished program with mode "NCV" and endValue 5 leaves the load in CV at
        // 5 V.
        switch (mode) {
        case Mode::Cc:
            m_settings.curr = prog.endValue;
            break;
        case Mode::Cv:
            m_settings.volt = prog.endValue;
            break;
        case Mode::Cp:
            m_settings.power = prog.endValue;
            break;
        case Mode::Cr:
            m_settings.cond = prog.endValue;
            break;
        }
        m_running = -m_running; // ended: the end applied once
    }
    // The hard protection acts on what the load draws.
    const Level l = level();
    if (!l.on) {
        return;
    }
    const Reading r = draw(l);
    int trips = 0;
    // The 1e-9 margin keeps a reading equal to the limit from tripping through rounding. In limit
    // mode, draw already caps the current, so only trip mode is checked here.
    if (m_settings.ocp > 0 && r.curr > m_settings.ocp + 1e-9 && m_settings.ocpTrip) {
        trips |= kOcp;
    }
    if (m_settings.opp > 0 && r.power > m_settings.opp + 1e-9 && m_settings.oppTrip) {
        trips |= kOpp;
    }
    if (m_settings.uvpOn && r.volt < m_settings.uvp - 1e-9) {
        trips |= kUvp;
    }
    // A trip behaves like raiseAlarm: the bits are set, the input goes off and the run stops.
    if (trips) {
        m_alarm |= trips;
        m_input = false;
        m_runner.stop();
    }
}

Duv4wModel::Level Duv4wModel::level()
{
    const StepRunner::Position p = m_runner.position();
    // Once a run is stopped or its end has been applied, the settings are in force, and they
    // already hold the program's end value.
    if (m_running > 0 && p.state != StepRunner::State::Stopped) {
        const Duv4wProgram& prog = program(m_running);
        // The runner's step is 1-based, so step 1 uses index 0.
        const int i = std::clamp(p.step - 1, 0, int(prog.steps.size()) - 1);
        const Duv4wStep& s = prog.steps[i];
        double value = s.value;
        // A ramp moves from the previous step's value (0 before the first step) by the runner's
        // fraction. With a previous step of 2 A, this step at 4 A and a fraction of 0.25, the
        // value is 2.5 A. The fast program never ramps.
        if (s.ramp && m_running != kDuv4wFastProgram) {
            const double from = i > 0 ? prog.steps[i - 1].value : 0.0;
            value = from + (s.value - from) * p.fraction;
        }
        // The load draws only when the input is on and the step itself has its input on.
        return Level{m_input && s.input, programMode(prog.mode), value};
    }
    const Mode m = m_settings.mode;
    const double value = m == Mode::Cc   ? m_settings.curr
                         : m == Mode::Cv ? m_settings.volt
                         : m == Mode::Cp ? m_settings.power
                                         : m_settings.cond;
    return Level{m_input, m, value};
}

Duv4wModel::Reading Duv4wModel::draw(const Level& l) const
{
    const double vs = m_settings.sourceVolt;
    // A zero or negative resistance is replaced by 1 mΩ so that the divisions below stay finite.
    const double rs = m_settings.sourceOhm > 0 ? m_settings.sourceOhm : 1e-3;
    if (!l.on) {
        // With the input off, the reading is the open-circuit source voltage with no current.
        return Reading{vs, 0.0, 0.0};
    }
    double i = 0.0;
    switch (l.mode) {
    case Mode::Cc:
        // With the defaults of 10 V and 0.5 Ω, any set current is capped at the 20 A short-circuit
        // current.
        i = std::clamp(l.value, 0.0, vs / rs);
        break;
    case Mode::Cv:
        // In CV the current pulls the terminal voltage down to the set value: a setting of 8 V
        // gives (10 - 8) / 0.5 = 4 A.
        i = std::clamp((vs - l.value) / rs, 0.0, vs / rs);
        break;
    case Mode::Cp: {
        // P = (vs - i rs) i: the smaller root, or the most the source gives.
        const double disc = vs * vs - 4.0 * rs * std::max(0.0, l.value);
        // For 18 W, disc = 100 - 36 = 64 and i = (10 - 8) / 1 = 2 A at 9 V. When the power exceeds
        // vs² / 4rs (50 W), the current stays at the maximum-power point of 10 A.
        i = disc >= 0 ? (vs - std::sqrt(disc)) / (2.0 * rs) : vs / (2.0 * rs);
        break;
    }
    case Mode::Cr:
        // The value is a conductance G, so i = vs·G / (1 + G·rs); G = 0.5 S gives 10·0.5 / 1.25 =
        // 4 A at 8 V.
        i = vs * std::max(0.0, l.value) / (1.0 + std::max(0.0, l.value) * rs);
        break;
    }
    // A limiting protection holds the current at its value.
    if (m_settings.ocp > 0 && !m_settings.ocpTrip) {
        i = std::min(i, m_settings.ocp);
    }
    double v = vs - i * rs;
    // The OPP limit lowers the current to opp divided by the voltage before that reduction, and
    // then recomputes the voltage.
    if (m_settings.opp > 0 && !m_settings.oppTrip && v * i > m_settings.opp) {
        i = m_settings.opp / std::max(v, 1e-9);
        v = vs - i * rs;
    }
    return Reading{v, i, v * i};
}

Duv4wModel::Reading Duv4wModel::measure()
{
    // advance runs first, so the reading reflects any run end or trip that has fallen due.
    advance();
    return draw(level());
}

} // namespace ivra::sim
