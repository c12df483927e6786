/*
 * Turns the step table into steps with cumulative end times, then plays them tick by tick. begin
 * checks every row and sets up the first step. tick compares now with stepEnd and calls advance
 * once for each step that has ended. advance sends output changes and the next value, or starts a
 * new pass. Between step ends, a ramp gets an interpolated value. m_loop and m_index, with m_total
 * and m_factor, give every step's absolute end.
 */
#include "run/PcStepper.h"

#include "document/StepColumn.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {

namespace col = StepColumn;

bool PcStepper::begin(const StepTable& rows, const Settings& settings, QString& error)
{
    m_settings = settings;
    m_steps.clear();
    const StepSource source = stepsOf(rows);
    // The name given to the value column in errors depends on the mode.
    const int valueName = settings.mode == 0 ? 180 : settings.mode == 1 ? 181 : 183;
    double sum = 0.0;
    for (int r = 0; r < source.count; ++r) {
        stepcells::RowReader cells(source, r, [valueName](int column) {
            switch (column) {
            case col::Value:
                return str(valueName);
            case col::Interval:
                return str(200);
            default:
                return str(184);
            }
        });
        Step s;
        s.value = cells.decimal(col::Value, 3);
        s.number = num::toDouble(s.value);
        s.time = cells.number(col::Interval);
        // A negative interval is marked as the row's failure, which ok then reports.
        if (s.time < 0.0) {
            cells.fail(col::Interval);
        }
        if (!cells.ok(error)) {
            return false;
        }
        const QString form = cells.text(col::Transition);
        // "0" makes a step and "1" a ramp; any other text makes a hold. Any trigger text but "0"
        // turns the output on.
        s.form = form == u"0" ? Step::Form::Step : form == u"1" ? Step::Form::Ramp : Step::Form::Hold;
        s.outputOn = cells.text(col::Trigger) != u"0";
        sum += s.time;
        // Cumulative ends: times 10, 20 and 5 end at 10, 30 and 35.
        s.endAt = sum;
        m_steps << s;
    }
    if (m_steps.isEmpty()) {
        error = str(342);
        return false;
    }
    // Unit 2 counts in minutes and 3 in hours; any other unit counts in seconds.
    switch (settings.unit) {
    case 2:
        m_factor = 60.0;
        break;
    case 3:
        m_factor = 3600.0;
        break;
    default:
        m_factor = 1.0;
        break;
    }
    m_total = sum;
    m_index = 0;
    m_loop = 1;
    m_rampStart = 0.0;
    m_stepValue = m_steps[0].number;
    m_duration = m_steps[0].time * m_factor;
    m_outputOn = m_steps[0].outputOn;
    return true;
}

double PcStepper::stepEnd() const
{
    // For example, total 35, pass 2, step end 30 and factor 60 give (35 + 30) × 60 = 3900 s.
    return (m_total * (m_loop - 1) + m_steps[m_index].endAt) * m_factor;
}

QString PcStepper::prefix() const
{
    switch (m_settings.mode) {
    case 0:
        return QStringLiteral("VSET ");
    case 1:
        return QStringLiteral("ISET ");
    default:
        return QStringLiteral("PSET ");
    }
}

QString PcStepper::zeroValue() const
{
    switch (m_settings.mode) {
    case 0:
        return QStringLiteral("VSET 0");
    case 1:
        return QStringLiteral("ISET 0");
    default:
        // In power mode a new pass starts from initPower, printed without decimals.
        return num::sprintf("PSET %.0f", m_settings.initPower);
    }
}

bool PcStepper::jumps(const Step& s) const
{
    // A step of half a second in a sequence in seconds cannot be ramped: it
    // takes its value at once.
    return s.form == Step::Form::Step || (s.form == Step::Form::Ramp && m_settings.unit == 1 && s.time == 0.5);
}

PcStepper::Tick PcStepper::tick(double now, const Send& send)
{
    Tick result = Tick::Continue;
    bool advanced = false;
    // Loops so that a late tick advances through every step that has ended.
    while (now >= stepEnd()) {
        advanced = true;
        const Tick t = advance(send);
        if (t == Tick::Complete || t == Tick::Failed) {
            return t;
        }
        if (t == Tick::NewPass) {
            result = Tick::NewPass;
        }
    }
    if (advanced) {
        return result; // a step that begins has been given its start value
    }
    const Step& s = m_steps[m_index];
    // Interpolated from the elapsed part of the step: start 0, target 10, duration 20 and 5 s
    // remaining send "VSET 7.50". A zero duration is skipped, which also avoids a division by
    // zero.
    if (s.form == Step::Form::Ramp && m_outputOn && m_duration > 0.0) {
        const double remaining = stepEnd() - now;
        const double value = m_rampStart + (m_stepValue - m_rampStart) * (m_duration - remaining) / m_duration;
        if (!send(prefix() + num::sprintf("%.2f", value))) {
            return Tick::Failed;
        }
    }
    return result;
}

PcStepper::Tick PcStepper::advance(const Send& send)
{
    const int count = static_cast<int>(m_steps.size());
    ++m_index;
    if (m_index < count) {
        const Step& previous = m_steps[m_index - 1];
        const Step& next = m_steps[m_index];
        // The output state changes before the value is sent.
        if (!next.outputOn && m_outputOn) {
            if (!send(QStringLiteral("OUT 0"))) {
                return Tick::Failed;
            }
            m_outputOn = false;
        } else if (next.outputOn && !m_outputOn) {
            if (!send(QStringLiteral("OUT 1"))) {
                return Tick::Failed;
            }
            m_outputOn = true;
        }
        // A ramp starts where the step before it ended; a hold keeps it.
        if (!send(prefix() + (jumps(next) ? next.value : previous.value))) {
            return Tick::Failed;
        }
        m_rampStart = previous.number;
        m_stepValue = next.number;
        m_duration = next.time * m_factor;
        return Tick::Continue;
    }
    // At the end of a pass a final ramp is sent its exact target, since the ticks may not have
    // reached it.
    const Step& last = m_steps[count - 1];
    if (last.form == Step::Form::Ramp && !send(prefix() + num::sprintf("%.2f", m_stepValue))) {
        return Tick::Failed;
    }
    if (m_loop >= m_settings.repeat) {
        // m_index stays valid, so stepEnd can still be computed.
        m_index = count - 1; // stays on the last step
        return Tick::Complete;
    }
    ++m_loop;
    m_index = 0;
    m_rampStart = 0.0;
    const Step& first = m_steps[0];
    m_stepValue = first.number;
    m_outputOn = first.outputOn;
    // A new pass always sends the output state and starts its ramps from 0.
    if (!send(first.outputOn ? QStringLiteral("OUT 1") : QStringLiteral("OUT 0"))) {
        return Tick::Failed;
    }
    const bool firstJumps = first.form == Step::Form::Step || (m_settings.unit == 1 && first.time == 0.5);
    // A first step that neither jumps nor holds its value starts from zeroValue.
    if (!send(firstJumps ? prefix() + first.value : zeroValue())) {
        return Tick::Failed;
    }
    m_duration = first.time * m_factor;
    return Tick::NewPass;
}

} // namespace ivra
