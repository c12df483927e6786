#pragma once
// The state of a simulated Narla AC source (or its predecessor, the Narl):
// output and operation mode, the sequence memory of "SEDIT " lines, the run
// that steps through it by the steps' own times, the special mode and the
// waveform banks it takes, the self test and measurements that follow the
// running step, one value per phase on an instrument with the polyphase
// option. No commands here: NarlaDialect reads and writes it.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace ivra::sim {

class NarlaModel {
public:
    using TimeSource = std::function<std::int64_t()>;

    enum class Family { Narla, Narl };
    // The special mode's access codes the instrument takes, and the option
    // bits of "OPT?" (2 or 4: polyphase, 4: two-phase).
    static constexpr char kAccessCode[] = "52170";
    static constexpr char kPolyphaseAccessCode[] = "52171";
    static constexpr int kSteps = 256;
    static constexpr int kBanks = 15; // 0 the sine, 1..14 written
    static constexpr int kBankSamples = 1024;

    NarlaModel(TimeSource now, double speed, Family family, int options);

    Family family() const { return m_family; }
    int options() const { return m_options; }
    // Phases of a reading: 3, 2 (two-phase) or 1.
    int phases() const;

    // Output and mode ("ACDC n": 0 AC, 1 DC, 2 AC+DC, 3 AC-S).
    bool output();
    void setOutput(bool on);
    int acdc() const { return m_acdc; }
    bool setAcdc(int mode); // false while the output is on
    int modeWord() const;   // "MOD?": 1 DC, 2 AC+DC, 4 200 V range, 8 AC-S
    bool range200 = false;  // "RANGE 1": the 200 V range
    // The measuring kinds of the output voltage and current ("VMRMS" ...):
    // 0 RMS, 1 peak, 2 average.
    int voltMeasure = 0;
    int currMeasure = 0;

    // Sequence memory: thirteen fields per step.
    bool setStep(int index, const QList<QByteArray>& fields);
    QList<QByteArray> step(int index) const;
    bool stepWritten(int index) const { return m_steps.contains(index); }
    void clearSteps();
    int seqStart = 0;
    int seqEnd = 0;
    int seqLoop = 1; // 0: without end

    // Running.
    bool start(); // false when running or no step is written in start..end
    void stop();
    bool running();
    int runningStep(); // -1 when not running

    // Special mode: 0 closed, 1 the first code heard, 2 the second too.
    int specialMode() const { return m_special; }
    // The access code: false for a wrong one (the mode is unchanged).
    bool enterSpecialMode(const QByteArray& code);
    void leaveSpecialMode() { m_special = 0; }

    // Waveform banks.
    bool beginBank(int bank);               // in the special mode only
    bool addSample(const QByteArray& code); // "#Hxxx"; false when no bank is being written
    bool setPeakClip(int bank, double crest);
    const QList<int>& bank(int n) const { return m_banks[static_cast<std::size_t>(n)]; }
    double peakClip(int n) const { return m_peakClip[static_cast<std::size_t>(n)]; }
    int bankBeingWritten() const { return m_writingBank; }
    int selectedBank = 0;

    // Self test and alarms.
    void raiseAlarm(int bits);
    void clearAlarm() { m_alarm = 0; }
    int alarm() const { return m_alarm; }

    // Readings of the running step (or 0 while the output is off), "%.2f"
    // per phase, separated by commas.
    QByteArray current();
    QByteArray voltage();
    QByteArray power();
    double loadOhm = 10.0;

private:
    void advance();
    double stepSeconds(int index) const;
    double stepVoltage(int index) const;
    QByteArray perPhase(double value) const;

    TimeSource m_now;
    double m_speed;
    Family m_family;
    int m_options;
    bool m_output = false;
    int m_acdc = 0;
    QMap<int, QList<QByteArray>> m_steps;
    bool m_running = false;
    std::int64_t m_runStartMs = 0;
    int m_runStep = -1;
    int m_special = 0;
    int m_writingBank = 0;
    std::array<QList<int>, kBanks> m_banks;
    std::array<double, kBanks> m_peakClip{};
    int m_alarm = 0;
};

} // namespace ivra::sim
