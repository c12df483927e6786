#pragma once
// The state of a simulated instrument of the legacy command set: the sequence
// memory ("NEWSEQ" type and unit, "SEQUENCE" headers, "STEP" lines as
// received), the edit and run states, a run driven by the steps' own times
// (or the fast interval) through repeats and chained sequences, the output,
// immediate set values, the status word with its alarms, and measurements
// that follow the running step. No command parsing here: LegacyCommands
// reads and writes it.

#include <QByteArray>
#include <QList>
#include <QMap>

#include <cstdint>
#include <functional>

namespace ivra::sim {

class LegacyModel {
public:
    using TimeSource = std::function<std::int64_t()>;

    struct Step {
        QList<QByteArray> fields; // as received, after the step number
        double level = 0.0;       // the set value the step holds
        double seconds = 0.0;     // 0: the sequence's interval
        bool outputOn = true;
    };
    struct Sequence {
        int repeat = 1; // 0: without end
        int next = 0;   // the sequence that follows, 0 none
        double intervalS = 0.0;
        QMap<int, Step> steps; // by step number
    };
    struct Position {
        bool running = false;
        int sequence = 0;
        int loop = 0;
        int step = 0;
    };

    // The largest number of steps the memory holds, over all sequences.
    static constexpr int kMemorySteps = 1024;

    LegacyModel(TimeSource now, double speed);

    // ---- Memory.
    // Starts a new memory definition of the type: every sequence is cleared.
    void newMemory(int code, int unit);
    int code() const { return m_code; }
    int unit() const { return m_unit; }
    bool fast() const { return m_code >= 10; }
    Sequence& sequence(int number) { return m_sequences[number]; }
    bool hasSequence(int number) const { return m_sequences.contains(number); }
    const QMap<int, Sequence>& sequences() const { return m_sequences; }
    int storedSteps() const;

    // ---- States.
    bool editing() const { return m_editing; }
    void setEditing(bool on) { m_editing = on; }
    // Starts sequence `number`; false when it is missing or has no steps.
    bool start(int number);
    void stop();
    Position position();
    bool running() { return position().running; }

    // ---- Output, set values, status.
    bool output();
    void setOutput(bool on);
    double setVolt = 0.0;
    double setCurr = 0.0;
    double setPower = 0.0;
    double setRes = 10.0;
    bool cc = false;          // the output regulates current (mode of the last run, or CCCR)
    double loadOhm = 10.0;    // what the output drives, for measurements
    double sourceVolt = 10.0; // what a load is connected to
    // Alarm bits trip the output off and stop a run; RESET clears them.
    void raiseAlarm(int bits);
    void clearAlarms() { m_alarms = 0; }
    int alarms() const { return m_alarms; }

    // The value the output holds now: the running step's level, else the set
    // value of the mode; 0 while the output is off.
    double level();

private:
    double stepSeconds(const Sequence& s, const Step& step) const;
    double passSeconds(const Sequence& s) const;

    TimeSource m_now;
    double m_speed;
    int m_code = 0;
    int m_unit = 2;
    QMap<int, Sequence> m_sequences;
    bool m_editing = true;
    bool m_output = false;
    int m_alarms = 0;

    bool m_running = false;
    int m_startSequence = 0;
    std::int64_t m_startMs = 0;
    Position m_last;
};

} // namespace ivra::sim
