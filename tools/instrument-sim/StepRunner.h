#pragma once
// The clock of a program run for the models whose programs are plain step
// lists (Duv4w, Zok): steps of given lengths, repeated a number of times or
// without end, at the simulator's speed, with pause and resume. The position
// is worked out from the elapsed run time whenever it is asked for.

#include <QList>

#include <cstdint>
#include <functional>

namespace ivra::sim {

class StepRunner {
public:
    using TimeSource = std::function<std::int64_t()>; // monotonic ms

    enum class State { Stopped, Running, Paused };
    struct Position {
        State state = State::Stopped;
        int loop = 0;          // 1-based; 0 before the first start
        int step = 0;          // 1-based
        double fraction = 0;   // of the current step that has passed, 0 to 1
        bool finished = false; // the last start ran to its end
    };

    StepRunner(TimeSource now, double speed);

    // Starts the steps (lengths in seconds; the shortest taken is 1 ms) for
    // loops repetitions, 0 without end. False when there is no step.
    bool start(const QList<double>& stepSeconds, int loops);
    void stop();
    bool pause();
    bool resume();
    Position position();
    bool active() { return position().state != State::Stopped; }

private:
    std::int64_t elapsedUs() const;

    TimeSource m_now;
    double m_speed;
    QList<std::int64_t> m_ends; // cumulative end of each step in one loop, us
    int m_loops = 1;
    State m_state = State::Stopped;
    std::int64_t m_startMs = 0;
    std::int64_t m_baseUs = 0; // run time before the last resume
    Position m_last;
};

} // namespace ivra::sim
