#pragma once
// The state of a simulated Mox bipolar supply: immediate settings, output,
// protection, program memory (16 programs sharing one pool of steps), scripts,
// the run state machine driven by the steps' own times, measurements that
// follow the output and the sixteen user-waveform slots. No SCPI here: the
// Mox command table (MoxDialect) reads and writes it.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace ivra::sim {

struct MoxStep {
    double value = 0.0; // V in a CV program, A in a CC program
    bool ramp = false;
    double rampStart = 0.0;
    double timeS = 1.0; // step time in seconds
    int output = 1;     // output on during the step
    int trigger = 0;    // trigger output at the step's start
    int pause = 0;      // hold at the step's end until continued
    bool acOn = false;
    int wave = 0;             // index into kMoxWaveKeywords
    double acAmplitude = 0.0; // amplitude at the end of the step
    bool acSweep = false;     // amplitude swept from acStart
    double acStart = 0.0;
    double frequency = 50.0; // frequency at the end of the step
    bool freqSweep = false;
    bool freqLog = false;
    double freqStart = 50.0;
    int phase = 0;
    bool phaseOn = false;
    double duty = 50.0;
};

struct MoxProgram {
    QString title;
    bool unipolar = false;
    bool cc = false;
    int loop = 1; // 10001: endless
    QList<MoxStep> steps;
};

struct MoxScriptEntry {
    int program = 1;
    int repeat = 1;
};

struct MoxScript {
    QString title;
    QByteArray text; // as written
    int loop = 1;    // 10001: endless
    QList<MoxScriptEntry> entries;

    // Reads "DO LOOP L<n>;DO P<p>,R<r>;...END LOOP;" (blanks and case free);
    // false for anything else. An empty text is an empty script.
    static bool parse(const QByteArray& text, MoxScript* script);
};

inline constexpr int kMoxPrograms = 16;
inline constexpr int kMoxMaxProgramSteps = 1024;
inline constexpr int kMoxSlots = 16;
inline constexpr int kMoxSlotPoints = 1024;
inline constexpr int kMoxEndlessLoop = 10001;
extern const std::array<const char*, 19> kMoxWaveKeywords;  // "SIN" ... "USER16"
extern const std::array<const char*, 16> kMoxFactoryTitles; // "RAMP(POSI)" ...

class MoxModel {
public:
    enum class RunState { Stopped, Running, Paused, Waiting };
    enum class MeasureFunction { Dc, Ac, DcAc, Peak };

    // Questionable-status bits that trip the protection (output off, run stopped).
    static constexpr int kTripBits = 0x01 | 0x02 | 0x10 | 0x20 | 0x400 | 0x800;
    // Operation-status bit: a timed measurement is in progress.
    static constexpr int kMeasuringBit = 0x10;

    using TimeSource = std::function<std::int64_t()>;

    MoxModel(TimeSource now, double speed, double ratedVolt, double ratedCurr, int memorySteps = 1024);

    // Ratings taken from a model name such as "MOX40-10" (40 V, 10 A).
    static bool ratingsFromModel(const QString& model, double* volt, double* curr);

    void reset();

    // Immediate settings.
    struct Settings {
        bool unipolar = false;
        bool cc = false;
        double volt = 0.0;
        double curr = 0.0;
        double voltAc = 0.0;
        double currAc = 0.0;
        bool acOn = false;
        int wave = 0;
        double frequency = 50.0;
        int phase = 0;
        bool phaseOn = false;
        double duty = 50.0;
        bool sweepOn = false;
        bool sweepLog = false;
        double sweepTime = 1.0;
        double sweepStart = 50.0;
        double sweepStop = 50.0;
        int voltResponse = 3; // index of MIN, 10US, 35US, MAX
        int currResponse = 3; // index of MIN, 100US, 350US, MAX
        double softRise = 0.0;
        double softFall = 0.0;
        double loadOhm = 10.0;
    };
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    double ratedVolt() const { return m_ratedVolt; }
    double ratedCurr() const { return m_ratedCurr; }

    // Output and protection. Switching on fails while a protection is tripped.
    bool setOutput(bool on);
    bool output();
    void raiseAlarm(int bits);
    void clearProtection();
    int questionable();

    // Program memory. Edits refer to the program chosen by selectProgram and
    // the step chosen by selectStep; they fail while that program is running.
    void selectProgram(int number); // 1..16
    int selectedProgram() const { return m_editProgram; }
    void selectScript(const QByteArray& name);
    QByteArray selectedScript() const { return m_editScript; }
    MoxProgram& program(int number) { return m_programs[static_cast<std::size_t>(number - 1)]; }
    const MoxProgram& program(int number) const { return m_programs[static_cast<std::size_t>(number - 1)]; }
    MoxProgram& editProgram() { return program(m_editProgram); }
    MoxScript& editScript() { return m_scripts[m_editScript]; }
    bool editable();
    int freeSteps() const;
    int memorySteps() const { return m_memorySteps; }
    bool addSteps(int count); // false: not enough free steps
    void deleteSteps();
    bool selectStep(int step); // 1..count
    MoxStep* editStep();       // null when no valid step is selected
    int selectedStep() const { return m_editStep; }

    // Running. start() runs the program or script chosen last (PROG:NAME or
    // SCR:NAME); false when it is empty or names an empty program.
    bool start();
    void stop();
    bool pause();
    bool resume(); // from PAUS and from a step's WAIT
    RunState runState();
    // The counters of the "PROG:EXEC?" reply.
    struct Position {
        RunState state = RunState::Stopped;
        int program = 0;
        int loop = 0;
        int step = 0;
        QString title;
    };
    Position position();
    int triggersSent() const { return m_triggers; }

    // Measurement.
    void setMeasureFunction(MeasureFunction f) { m_function = f; }
    MeasureFunction measureFunction() const { return m_function; }
    void setAperture(double seconds) { m_aperture = seconds; }
    double aperture() const { return m_aperture; }
    enum class Quantity { Volt, Curr };
    enum class Reading { Dc, Ac, Max, Min };
    double measure(Quantity q, Reading r);            // READ: now
    void initiate();                                  // INIT: starts a timed measurement
    void abort();                                     // ABOR
    bool fetch(Quantity q, Reading r, double* value); // FETC: the last completed one
    int operation();                                  // operation-status condition

    // User-waveform slots.
    QList<qint16>& slotData(int slot) { return m_slotData[static_cast<std::size_t>(slot - 1)]; }
    QString& slotTitle(int slot) { return m_slotTitles[static_cast<std::size_t>(slot - 1)]; }
    bool swapBytes() const { return m_swap; }
    void setSwapBytes(bool swap) { m_swap = swap; }
    static QList<qint16> factoryWave(int slot);

private:
    struct Level {
        bool on = false;
        bool cc = false;
        double dc = 0.0;
        double acPeak = 0.0; // amplitude of the AC part
        int wave = 0;
    };
    struct Cursor {
        int outer = 1;  // script loop
        int entry = 0;  // script entry
        int repeat = 1; // program repetition within the entry
        int step = 0;   // 0-based
        std::int64_t posUs = 0;
    };
    struct Plan {
        bool script = false;
        int outerLoops = 1;
        QList<MoxScriptEntry> entries; // program and repetitions
        QString title;
    };

    void advance();
    void beginStep();
    void finishStep();
    std::int64_t stepUs(const MoxStep& s) const;
    const MoxStep& currentStep() const;
    const MoxProgram& currentProgram() const;
    int entryRepeats(int entry) const;
    bool programRunning(int number) const;
    Level level();
    void adoptRunLevel();
    void completeMeasurement();

    TimeSource m_now;
    double m_speed;
    double m_ratedVolt;
    double m_ratedCurr;
    int m_memorySteps;
    Settings m_settings;
    bool m_output = false;
    int m_alarm = 0;

    std::array<MoxProgram, kMoxPrograms> m_programs;
    QMap<QByteArray, MoxScript> m_scripts;
    int m_editProgram = 1;
    int m_editStep = 0;
    QByteArray m_editScript = "CV";
    bool m_runScript = false;

    RunState m_state = RunState::Stopped;
    Plan m_plan;
    Cursor m_cursor;
    std::int64_t m_lastMs = 0;
    double m_carryUs = 0.0;
    bool m_holding = false; // at the end of a pause step
    int m_triggers = 0;

    MeasureFunction m_function = MeasureFunction::Dc;
    double m_aperture = 0.1;
    bool m_measuring = false;
    std::int64_t m_measureEndMs = 0;
    bool m_fetched = false;
    Level m_fetchedLevel;

    std::array<QList<qint16>, kMoxSlots> m_slotData;
    std::array<QString, kMoxSlots> m_slotTitles;
    bool m_swap = false;
};

} // namespace ivra::sim
