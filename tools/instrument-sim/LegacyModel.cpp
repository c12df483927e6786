/*
 * Keeps the legacy instrument's sequence memory and works out its run position from elapsed time
 * alone. start() records the start time and sequence, and each position() call walks the chain
 * again from that start, through every sequence's repeats and next link, to find the current
 * sequence, loop and step. Output, level and stop all call position() first, so they act on the
 * current point. stop() freezes the last position found.
 */
#include "LegacyModel.h"

#include <QSet>

#include <cmath>

namespace ivra::sim {

LegacyModel::LegacyModel(TimeSource now, double speed) : m_now(std::move(now)), m_speed(speed)
{
}

void LegacyModel::newMemory(int code, int unit)
{
    m_code = code;
    m_unit = unit;
    m_sequences.clear();
}

int LegacyModel::storedSteps() const
{
    int n = 0;
    for (const Sequence& s : m_sequences) {
        n += int(s.steps.size());
    }
    return n;
}

double LegacyModel::stepSeconds(const Sequence& s, const Step& step) const
{
    const double t = fast() ? s.intervalS : step.seconds;
    // Fast memory types (code 10 and up) give every step the sequence interval. A zero or negative
    // time becomes 0.001 s, so a pass never lasts zero and the division in position() stays
    // finite.
    return t > 0 ? t : 0.001;
}

double LegacyModel::passSeconds(const Sequence& s) const
{
    double total = 0;
    for (const Step& step : s.steps) {
        total += stepSeconds(s, step);
    }
    return total;
}

bool LegacyModel::start(int number)
{
    if (!m_sequences.contains(number) || m_sequences[number].steps.isEmpty()) {
        return false;
    }
    m_running = true;
    m_startSequence = number;
    m_startMs = m_now();
    m_last = {true, number, 1, m_sequences[number].steps.firstKey()};
    return true;
}

void LegacyModel::stop()
{
    position();
    m_running = false;
    m_last.running = false;
}

LegacyModel::Position LegacyModel::position()
{
    if (!m_running) {
        m_last.running = false;
        return m_last;
    }
    // Scaled elapsed seconds, for example 2500 ms at speed 2 gives 5 s.
    double t = double(m_now() - m_startMs) / 1000.0 * m_speed;
    int number = m_startSequence;
    QSet<int> seen;
    double cycle = 0; // the time of one turn of a chain that returns to a sequence
    for (int guard = 0; guard < 10000; ++guard) {
        if (!m_sequences.contains(number) || m_sequences[number].steps.isEmpty()) {
            break;
        }
        const Sequence& s = m_sequences[number];
        const double pass = passSeconds(s);
        const bool endless = s.repeat <= 0;
        // Example: steps of 2 s and 3 s with repeat 2 at t 7 give pass 5, loop 1 and t 2. The
        // first step is passed and the second one holds, reported as loop 2.
        if (endless || t < pass * s.repeat) {
            const int loop = int(std::floor(t / pass));
            t -= loop * pass;
            for (auto it = s.steps.cbegin(); it != s.steps.cend(); ++it) {
                const double d = stepSeconds(s, *it);
                if (t < d) {
                    m_last = {true, number, loop + 1, it.key()};
                    m_output = it->outputOn;
                    return m_last;
                }
                t -= d;
            }
            m_last = {true, number, loop + 1, s.steps.lastKey()};
            return m_last;
        }
        t -= pass * s.repeat;
        m_last = {false, number, s.repeat, s.steps.lastKey()};
        m_output = s.steps.last().outputOn;
        // Returning to a sequence already seen means the chain loops, so t is cut to its remainder
        // within one turn and a long run does not use up the 10000-turn guard.
        if (seen.contains(number) && cycle > 0) {
            t = std::fmod(t, cycle);
            seen.clear();
            cycle = 0;
        } else {
            seen.insert(number);
            cycle += pass * s.repeat;
        }
        number = s.next;
        if (number == 0) {
            break;
        }
    }
    // Reached when the chain ends (next is 0, or the sequence is missing or empty) or the guard
    // runs out; the last step passed stays reported.
    m_running = false;
    m_last.running = false;
    return m_last;
}

bool LegacyModel::output()
{
    position();
    return m_output;
}

void LegacyModel::setOutput(bool on)
{
    position();
    m_output = on && (m_alarms == 0);
}

void LegacyModel::raiseAlarm(int bits)
{
    m_alarms |= bits;
    stop();
    m_output = false;
}

double LegacyModel::level()
{
    const Position p = position();
    if (!m_output) {
        return 0.0;
    }
    if (p.running) {
        return m_sequences[p.sequence].steps[p.step].level;
    }
    return cc ? setCurr : setVolt;
}

} // namespace ivra::sim
