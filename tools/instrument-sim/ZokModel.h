#pragma once
// The state of a simulated Zok DC supply: the output into a resistive load,
// the hard protection (OVP, OCP, OPP) and the fold-back setting, the
// shutdown-protection condition (the output off, a running program going
// on), numbered programs of steps (voltage,
// current, power limit, OVP, time) with a repeat count or endless repetition
// ("FOR"), and the run that follows the steps' own times. No SCPI here: the
// Zok command table (ZokDialect) reads and writes it.

#include "ProgramMemory.h"
#include "StepRunner.h"

#include <QList>

#include <array>
#include <cstdint>
#include <functional>

namespace ivra::sim {

struct ZokStep {
    double volt = 0.0;
    double curr = 0.0;
    double power = 0.0;
    double ovp = 0.0;
    double timeS = 1.0;
};

struct ZokProgram {
    int repeat = 1; // 0: endless ("FOR")
    QList<ZokStep> steps;
};

inline constexpr int kZokPrograms = 16;
inline constexpr int kZokProgramSteps = 99;

class ZokModel : public ProgramMemory<ZokProgram, kZokPrograms> {
public:
    using TimeSource = std::function<std::int64_t()>;
    enum class Fold { None, Cc, Cv, Cp };

    // Shutdown-protection bits of the operation status: OVP, OCP, OPP, and
    // an alarm raised from outside.
    static constexpr int kOvp = 0x01, kOcp = 0x02, kOpp = 0x04;

    ZokModel(TimeSource now, double speed);

    void reset();

    struct Settings {
        double volt = 0.0, curr = 0.0;
        double ovp = 0.0, ocp = 0.0, opp = 0.0; // 0: off
        Fold fold = Fold::None;
        double foldDelay = 0.1;
        double loadOhm = 10.0;
        int remote = 0; // SYST:REM:STAT: 0 local, 1 remote, 2 remote with the panel locked
    };
    Settings& settings() { return m_settings; }

    bool setOutput(bool on); // false while a shutdown protection holds
    bool output();
    void raiseAlarm(int bits);
    void clearProtection();
    int shutdown();

    // Program memory; editing ends with PROG:EXIT.
    void selectProgram(int number)
    {
        ProgramMemory::selectProgram(number);
        m_editing = true;
    }
    void exitEditing() { m_editing = false; }
    bool editing() const { return m_editing; }
    bool editable(); // not while the selected program runs

    bool start(); // the selected program, output on
    void stop();
    bool running();
    int runningStep(); // 1-based, 0 when not running

    using Reading = OutputReading;
    Reading measure();

private:
    struct Level {
        bool on = false;
        double volt = 0.0, curr = 0.0, power = 0.0;
    };
    void advance();
    Level level();
    Reading draw(const Level& l) const;

    Settings m_settings;
    bool m_output = false;
    int m_shutdown = 0;
    bool m_editing = false;
    int m_running = 0;
    StepRunner m_runner;
};

} // namespace ivra::sim
