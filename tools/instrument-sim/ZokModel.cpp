/*
 * Holds the Zok supply's state and updates it only when it is called, with no timer. Most public
 * calls first run advance(). advance() reads the StepRunner position from the time source, applies
 * a finished program's last step to the settings, and trips protections from the present output.
 * level() picks either the running step's levels or the settings, and draw() turns them into
 * voltage, current and power through the load.
 */
#include "ZokModel.h"

#include <algorithm>
#include <cmath>

namespace ivra::sim {

ZokModel::ZokModel(TimeSource now, double speed) : m_runner(std::move(now), speed)
{
}

void ZokModel::reset()
{
    m_runner.stop();
    // The load resistance survives a reset while every other setting returns to its default.
    // Shutdown bits and programs are left untouched.
    const double load = m_settings.loadOhm;
    m_settings = Settings{};
    m_settings.loadOhm = load;
    m_output = false;
}

bool ZokModel::setOutput(bool on)
{
    // Advancing first means a trip that is due is recorded before the switch-on check.
    advance();
    if (on && m_shutdown != 0) {
        return false;
    }
    m_output = on;
    return true;
}

bool ZokModel::output()
{
    advance();
    return m_output;
}

// A shutdown protection switches the output off; a running program goes on
// (with its output off) until it is stopped.
void ZokModel::raiseAlarm(int bits)
{
    advance();
    m_shutdown |= bits;
    m_output = false;
}

void ZokModel::clearProtection()
{
    advance();
    m_shutdown = 0;
}

int ZokModel::shutdown()
{
    advance();
    return m_shutdown;
}

bool ZokModel::editable()
{
    return !(running() && m_running == m_edit);
}

bool ZokModel::start()
{
    advance();
    if (m_shutdown != 0) {
        return false;
    }
    // Only the step times go to the runner; a false from it leaves the model unchanged.
    const ZokProgram& p = program(m_edit);
    QList<double> seconds;
    for (const ZokStep& s : p.steps) {
        seconds << s.timeS;
    }
    if (!m_runner.start(seconds, p.repeat)) {
        return false;
    }
    // Recording the program that runs keeps its levels in use even if another program is selected
    // for editing later.
    m_running = m_edit;
    m_output = true;
    return true;
}

void ZokModel::stop()
{
    advance();
    m_runner.stop();
}

bool ZokModel::running()
{
    advance();
    return m_runner.position().state == StepRunner::State::Running;
}

int ZokModel::runningStep()
{
    return running() ? m_runner.position().step : 0;
}

void ZokModel::advance()
{
    // A program that ended leaves the output at its last step's settings.
    const StepRunner::Position p = m_runner.position();
    // Clearing m_running makes the last-step adoption happen only once per finished run.
    if (m_running != 0 && p.finished) {
        const ZokProgram& prog = program(m_running);
        if (!prog.steps.isEmpty()) {
            m_settings.volt = prog.steps.last().volt;
            m_settings.curr = prog.steps.last().curr;
        }
        m_running = 0;
    }
    const Level l = level();
    if (!l.on) {
        return;
    }
    const Reading r = draw(l);
    int trips = 0;
    // The 1e-9 tolerance stops a reading exactly at the limit from tripping. For example, OVP 12
    // with 12 V does not trip.
    if (m_settings.ovp > 0 && r.volt > m_settings.ovp + 1e-9) {
        trips |= kOvp;
    }
    if (m_settings.ocp > 0 && r.curr > m_settings.ocp + 1e-9) {
        trips |= kOcp;
    }
    if (m_settings.opp > 0 && r.power > m_settings.opp + 1e-9) {
        trips |= kOpp;
    }
    if (trips) {
        m_shutdown |= trips;
        m_output = false;
    }
}

ZokModel::Level ZokModel::level()
{
    const StepRunner::Position p = m_runner.position();
    if (m_running != 0 && p.state == StepRunner::State::Running) {
        const ZokProgram& prog = program(m_running);
        // The runner's step is 1-based; the clamp keeps the index inside the program's steps.
        const ZokStep& s = prog.steps[std::clamp(p.step - 1, 0, int(prog.steps.size()) - 1)];
        return Level{m_output, s.volt, s.curr, s.power};
    }
    return Level{m_output, m_settings.volt, m_settings.curr, 0.0};
}

// The supply's voltage limited by its current and power limits into the load.
ZokModel::Reading ZokModel::draw(const Level& l) const
{
    if (!l.on) {
        return Reading{};
    }
    // A load of 0 or less is replaced by 1 milliohm, so the divisions below never divide by zero.
    const double r = m_settings.loadOhm > 0 ? m_settings.loadOhm : 1e-3;
    double v = std::max(0.0, l.volt);
    // For example, 12 V set, 1 A limit and 10 ohm give v = 10, which is 10 V, 1 A and 10 W. A 5 W
    // limit lowers v to sqrt(50), about 7.07 V.
    v = std::min(v, std::max(0.0, l.curr) * r);
    if (l.power > 0) {
        v = std::min(v, std::sqrt(l.power * r));
    }
    return Reading{v, v / r, v * v / r};
}

ZokModel::Reading ZokModel::measure()
{
    advance();
    return draw(level());
}

} // namespace ivra::sim
