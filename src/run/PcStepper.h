#pragma once
// The run of a series without program memory (Lom), played by the PC: after
// the driver set the first step, each tick compares the time since the start
// with the current step's end and sends what the sequence says, on the open
// link and without a reply: the ramp's value tick by tick ("VSET %.2f"), the
// next step's output state ("OUT 0", "OUT 1") and value ("VSET " and the
// cell's text), each new pass, and the last ramp's exact end.
//
// Step ends are absolute times from the start of the run, from the sums of
// the step times, so a late tick never shifts a later step: every step ends
// at the first tick at or after its end. A tick that finds several steps
// over sends each of them in turn.
//
//   PcStepper s;
//   if (!s.begin(rows, {mode, unit, repeat, initPower}, error)) ... (message)
//   every s.tickMs(): switch (s.tick(secondsSinceStart, send)) ...

#include "document/StepTable.h"

#include <QList>
#include <QString>

#include <functional>

namespace ivra {

class PcStepper {
public:
    struct Settings {
        int mode = 0; // 0 CV, 1 CC, else power
        int unit = 1; // 1 s, 2 min, 3 h
        int repeat = 1;
        double initPower = 150.0; // the first value of a new pass in power mode
    };

    enum class Tick {
        Continue, // the run goes on (the step texts may have changed)
        NewPass,  // a new pass began in this tick
        Complete, // the last pass is over
        Failed,   // a line could not be sent: the stepping is over
    };

    using Send = std::function<bool(const QString& line)>;

    // Checks every step's value, time, transition and output cells (error
    // names the first bad one) and sets up the first step, which the
    // driver's run start sends.
    bool begin(const StepTable& rows, const Settings& settings, QString& error);
    // One tick at now seconds since the start of the run.
    Tick tick(double now, const Send& send);

    // 500 ms when the unit is s, else 1000 ms.
    int tickMs() const { return m_settings.unit == 1 ? 500 : 1000; }
    int stepIndex() const { return m_index; }
    int loop() const { return m_loop; }
    bool outputOn() const { return m_outputOn; }
    // When the current step ends, in seconds from the start.
    double stepEnd() const;
    // One pass through the sequence, in seconds.
    double passSeconds() const { return m_total * m_factor; }

private:
    struct Step {
        QString value; // the cell's text, as it goes out
        double number = 0.0;
        double time = 0.0;  // in the sequence's unit
        double endAt = 0.0; // cumulative, in the sequence's unit
        enum class Form { Step, Ramp, Hold } form = Form::Step;
        bool outputOn = true;
    };
    QString prefix() const;
    QString zeroValue() const;
    bool jumps(const Step& s) const;
    // The step at m_index is over: the next one, a new pass or the end.
    Tick advance(const Send& send);

    QList<Step> m_steps;
    Settings m_settings;
    double m_factor = 1.0;
    double m_total = 0.0;
    int m_index = 0;
    int m_loop = 1;
    double m_rampStart = 0.0;
    double m_stepValue = 0.0;
    double m_duration = 0.0;
    bool m_outputOn = true;
};

} // namespace ivra
