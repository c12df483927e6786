#pragma once
// The state of a simulated Duv4w electronic load: the operation mode and set
// values (CC, CV, CP, CR), the input, the hard protection (OCP and OPP that
// trip or limit, UVP), the questionable-status bits, ten normal programs and
// the fast program 11, and the run that follows the steps' own times. The
// load draws from a source of a fixed voltage behind a small resistance, so
// the measurements follow the mode and value in force. No SCPI here: the
// Duv4w command table (Duv4wDialect) reads and writes it.

#include "ProgramMemory.h"
#include "StepRunner.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cstdint>
#include <functional>

namespace ivra::sim {

struct Duv4wStep {
    double value = 0.0; // A, V, W, or S (conductance) in CR
    double timeS = 1.0; // normal steps only
    bool input = true;
    bool ramp = false;
    bool trigger = false;
};

struct Duv4wProgram {
    QByteArray mode = "NCC"; // NCV NCC NCP NCR, or FCC FCR for the fast program
    int loop = 1;
    int currRange = 3; // 1 LOW, 2 MED, 3 HIGH
    int voltRange = 2; // 1 LOW, 2 HIGH
    bool inputAtEnd = false;
    double endValue = 0.0;
    int chain = 0;
    double fastSeconds = 0.001; // the fast program's interval
    QList<Duv4wStep> steps;
};

inline constexpr int kDuv4wPrograms = 11; // 1-10 normal, 11 fast
inline constexpr int kDuv4wFastProgram = 11;
inline constexpr int kDuv4wNormalSteps = 256;
inline constexpr int kDuv4wFastSteps = 1024;

class Duv4wModel : public ProgramMemory<Duv4wProgram, kDuv4wPrograms> {
public:
    using TimeSource = std::function<std::int64_t()>;
    enum class Mode { Cc, Cv, Cp, Cr };

    // Questionable-status bits: OVP, OCP, OPP, OHP, UVP, REV.
    static constexpr int kOvp = 0x01, kOcp = 0x02, kOpp = 0x08, kOhp = 0x10, kUvp = 0x200, kRev = 0x800;

    Duv4wModel(TimeSource now, double speed);

    void reset();

    // Immediate settings.
    struct Settings {
        Mode mode = Mode::Cc;
        double curr = 0.0, volt = 0.0, power = 0.0, cond = 0.0;
        int currRange = 3;
        int function = 1;  // FUNC: 0 CV, 1 CC, 2 CP, 3 CR, 4 CC+CV, 5 CR+CV
        int voltRange = 1; // 0 low (15 V), 1 high (150 V)
        double slew = 1.0; // A/us
        double ocp = 0.0;  // 0: off
        bool ocpTrip = false;
        double opp = 0.0;
        bool oppTrip = false;
        double uvp = 0.0;
        bool uvpOn = false;
        double sourceVolt = 10.0; // the source the load draws from
        double sourceOhm = 0.5;
    };
    Settings& settings() { return m_settings; }

    bool setInput(bool on); // false while a protection is tripped
    bool input();
    void raiseAlarm(int bits);
    void clearProtection();
    int questionable();

    // Program memory (ProgramMemory).
    bool editable(); // not while the selected program runs

    // Running the selected program.
    bool start();
    void stop();
    bool pause();
    bool resume();
    struct Position {
        QByteArray state = "STOP"; // RUN, PAUS, STOP
        int program = 0, loop = 0, step = 0;
    };
    Position position();

    // Measurements.
    using Reading = OutputReading;
    Reading measure();

private:
    // What the load draws now: the run's step or the settings.
    struct Level {
        bool on = false;
        Mode mode = Mode::Cc;
        double value = 0.0;
    };
    void advance();
    Level level();
    Reading draw(const Level& l) const;
    static Mode programMode(const QByteArray& word);

    TimeSource m_now;
    Settings m_settings;
    bool m_input = false;
    int m_alarm = 0;
    int m_running = 0; // the program of the last start
    StepRunner m_runner;
};

} // namespace ivra::sim
