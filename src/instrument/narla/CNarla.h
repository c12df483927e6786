#pragma once
// Driver of the Narla AC sources: the Narla row of the legacy command set,
// its command lines (NarlaCommands) and its jobs. A sequence is stored as one
// "SEDIT " line per step; a special mode takes the waveform banks; a
// continuous runner drives the instrument from a worker thread through the
// operations at the end. It plays the command, program, series-run and wave-bank roles.
//
// Results: 1 success, 0 failure (shown, link closed unless said otherwise),
// -1 an instrument error of SendCommand (the reply holds text 245 and the
// error). Every exchange holds the Narla lock, which the frame's driver and a
// continuous runner's driver share (only the identity check of a
// SendCommand that opens the link itself goes without: no other thread
// uses a link that is not open yet); the lock is never held across a pause
// or while a message is shown, and a failure is reported and the link closed
// within the hold of the exchange that failed.
//
// The jobs live in their own files: CNarlaProgram.cpp (write and read),
// CNarlaRun.cpp (run, poll, stop, measurements, status), CNarlaWaveBank.cpp
// (special mode and waveform banks) and CNarlaContinuous.cpp (the worker-
// thread operations).

#include "config/ConfigSettings.h"
#include "document/StepWaveTables.h"
#include "instrument/exchange/LegacyExchange.h"
#include "instrument/link/DriverLink.h"
#include "instrument/narla/ContinuousRun.h"
#include "instrument/narla/NarlaJobs.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/OutputFlag.h"
#include "instrument/roles/ProgramRole.h"
#include "instrument/roles/SeriesRunRole.h"
#include "instrument/roles/WaveBankRole.h"

#include <QStringList>

#include <atomic>
#include <memory>

namespace ivra {

class CInterface;

class CNarla final : public CommandRole,
                     public ProgramRole,
                     public SeriesRunRole,
                     public WaveBankRole,
                     public OutputFlag {
public:
    // The Narla row of the legacy dialects (the option query after the
    // identity is the driver's own).
    static LegacyDialect Dialect();

    explicit CNarla(DriverLink& link);
    // The driver of the program's link.
    explicit CNarla(CInterface& link);
    ~CNarla() override;
    CNarla(const CNarla&) = delete;
    CNarla& operator=(const CNarla&) = delete;

    DriverLink& link() { return m_exchange.link(); }
    // The frame's settings the driver reads besides a job's own: the pauses
    // of the bank downloads (Wait0..3) and the special mode's access codes
    // (NarlaSpecCode1, NarlaSpecCode2). The frame binds its own once; null
    // uses the defaults.
    void setFrameSettings(const ConfigSettings* settings) { m_frame = settings; }
    // The frame's step-wave table (the writer numbers the steps' waveforms
    // by it); null: the sine only.
    void setStepWaves(const StepWaveTables* waves) { m_waves = waves; }
    // The options of the last accepted identity ("OPT?"): the polyphase
    // option and its two-phase variant.
    int PolyphaseOption() const override { return m_polyphase.load(); }
    int TwoPhaseOption() const { return m_twoPhase.load(); }
    // 1 once a self test did not answer "OK"; the run that starts next
    // clears it. While it is set the polls report the run as ended.
    int SelfTestAlarmFlag() const { return m_selfTestAlarm.load(); }
    void ClearSelfTestAlarm() { m_selfTestAlarm = 0; }
    // Whether the driver opened the special mode and has not left it.
    bool InSpecialMode() const { return m_specialMode.load(); }

    // ---- Command role.
    // One command, and for a query its reply line; then "ERR?" unless
    // skipErrorCheck or the command is "LOC". With keepOpen 0 the link is
    // opened, the identity checked and the link closed again. An instrument
    // error gives -1 with text 245 and the error in the reply; a link the
    // caller keeps open stays open.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override;
    int SendCommand(const QString& command, QString& reply, int keepOpen)
    {
        return SendCommand(command, reply, keepOpen, 0);
    }
    // As SendCommand with keepOpen 0, without the identity check.
    int SendCommandNoIdentity(const QString& command, QString& reply);
    // With the link open: "IDN?" (beginning "NAR"), "*CLS" and "OPT?". 1; 9
    // another instrument (message shown); 0 link failure (reported, link
    // left open) or an option reply that is no number (shown, link closed).
    int CheckIdentity() override;
    void ResetIdentity() override {}
    // With the link open: "ERR?"; an error is shown and gives 0; a failed
    // exchange is reported and leaves the link open.
    int CheckError() { return m_jobs.checkError(); }
    int CheckErrorLocked() { return m_jobs.checkError(); }

    // ---- Program role. The steps' cells are all checked before the link
    // opens; the sequence is written with config.mode's Mode (0 AC, 1 DC,
    // 2 AC+DC), Unit and Repeat, config.series' Acs, Freq (of DC steps) and
    // wave types, and the step-wave table. The output state (OutputFlag) is
    // read on the way.
    int WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress) override;
    // The instrument holds one sequence (no program number). result gets the
    // mode the values tell, the repeat count and, at normal speed
    // (config.series.SeqMode 0), the unit that shows the step times best.
    int ReadProgram(const ConfigSettings& config, ProgramReadBack& result) override;

    // ---- Series-run role. Run opens the link and leaves it open for the
    // poll, the measurements and the stop; the run dialog closes it. It opens
    // the special mode (first access code) for the bank of the first step,
    // sets the mode while the output is off (config.mode.Mode,
    // config.series.Acs), takes a first sample when File and MonStart ask,
    // and keeps the "MOD?" reply (ModeWord: 1 DC, 2 AC+DC, 4 200 V range,
    // 8 AC-S). clearProtection is not used.
    int Run(QString& current, QString& voltage, QString& power, int clearProtection,
            const ConfigSettings& config) override;
    int ModeWord() const { return m_modeWord; }
    // Run without the mode query.
    int RunWithoutMode(QString& current, QString& voltage, QString& power, const ConfigSettings& config);
    // Run without the first sample, the bank selection and the mode query,
    // 100 ms before "SEQRUN".
    int RunPlain(const ConfigSettings& config);
    // PollFailed (silent for "RUNNING?"), else PollIdle (ended, or the
    // self-test alarm), PollRunning or PollPaused. At the end the output is
    // switched off (run.OutOff 1) or its state read into poll.outputState.
    int PollStatus(SeriesPoll& poll, const RunSettings& run) override;
    // "SEQSTOP" after an identity check, then output off (run.OutOff 1) or
    // its state read; alarmBits is 0. The link stays open.
    int Stop(int& alarmBits, const RunSettings& run) override;
    // The end of a run the poll found: the self test, which sets the alarm
    // flag when the source reports one.
    int EndRun() override { return SelfTest(); }
    int OutputOff();
    // "SELFTEST?": a reply without "OK" sets the alarm. 0 when the exchange
    // failed (silent).
    int SelfTest();
    // "SELFTEST?" alone; alarm 1 when the reply lacks "OK". 0 when the
    // exchange failed (silent).
    int SelfTestLocked(int& alarm);
    // The quantities the monitor flags ask for ("IOUT?", "VOUT?", "WATT?"),
    // each reply as the instrument gave it (one value per phase on a
    // polyphase instrument). 0 when an exchange failed or a reply is no
    // reading (silent); texts read before keep their values.
    int Measure(QString& current, QString& voltage, QString& power, const MonitorSettings& monitor) override;
    int MeasureDirect(QString& current, QString& voltage, QString& power, int voltFlag, int currFlag, int powerFlag);
    // "MOD?" into status, then "SELFTEST?": 1 "OK"; 0 otherwise with status
    // 255, or after a failed exchange (reported, link left open).
    int ReadStatus(int& status);

    // ---- Special mode and waveform banks.
    // Opens the link, checks the identity and opens the special mode; the
    // link stays open. 1, or 0 (shown, link closed, the mode left).
    int EnterSpecialMode() override;
    // Leaves the special mode (narlacmd::kLeaveSpecialMode) and closes the link. 1, or 0 when
    // the mode could not be left (shown).
    int LeaveSpecialMode() override;
    // In the special mode: the 1024 samples ("#Hxxx") of bank 1..14, paced
    // by Wait0, then the storing time (Wait1, or Wait2/Wait3 on a polyphase
    // instrument). progress gets positions 1..1024 and the storing positions
    // up to 1204 (1504 polyphase). 1 written, link open; on any failure the
    // special mode is left (over a reopened link when it had dropped), the
    // link closed and the message names the bank.
    int WriteWaveBank(TransferProgress* progress, const QStringList& samples, int bank) override;
    // The peak-clip waveform of crest factor crest into bank 1..14.
    int WriteWavePeakClip(TransferProgress* progress, double crest, int bank) override;

    // ---- The continuous runner's operations, safe on a worker thread: the
    // link stays open across the run (opened by EnterSpecialMode); every
    // exchange holds the lock; a failure reports and closes the link. The
    // messages reach the user through the notifier, which carries them to
    // the user-interface thread; progress is called on the calling thread.
    // Writes the run's sequence once: "CLR", "OUT?", the mode while the
    // output is off, the step lines (stopping early with 1 when the run flag
    // drops) and "SEQLOOP 1".
    int WriteSequenceOnce(const ContinuousRun& run);
    // The first sample (File and MonStart), "SEQRUN" and the error query.
    int StartRun(const ContinuousRun& run);
    // 0 failed (an empty "RUNNING?" reply is shown, "Running Error"), 1 ended
    // (the output switched off) or alarm, 2 running, 3 paused.
    int PollRunning();
    int StopOutputOff();
    // "SELFTEST?"; a reply without "OK" sets the alarm and clears the
    // instrument's alarm ("ALMCLR").
    int SelfTestClear();
    // The quantities run.monitor asks for into run.values; an empty reply is
    // shown ("Current Error" ...) and the measurement goes on. 0 when an
    // exchange failed or a reply is no reading (silent).
    int MeasureChecked(const ContinuousRun& run);
    // "OUT OFF", the output flag untouched.
    int OutputOffLocked();
    // Closes the link within a hold of the lock, so that another thread's
    // exchange on it is never cut in the middle. 1 when closed.
    int CloseLink();

private:
    enum class RunForm { Full, WithoutMode, Plain };
    int run(RunForm form, QString& current, QString& voltage, QString& power, const ConfigSettings& config);
    const ConfigSettings& frame() const { return m_frame ? *m_frame : m_defaults; }
    narlacmd::LineSettings lineSettings(const ConfigSettings& config) const;
    bool queryOptions();
    // "OUT?" into the output flag (and state); reported and closed on failure.
    bool readOutputState(int* state = nullptr);
    // A bank download failed: leaves the special mode (reopening a dropped
    // link) and shows why together with the bank. Returns 0.
    int bankFailed(int bank, bool linkOpen, const QStringList& causes);
    // The leave command on the open link, or over a reopened one when it is closed or
    // the send fails; then closes the link. False when the mode could not be
    // left; causes gets the link's messages.
    bool leaveSpecialMode(bool linkOpen, QStringList& causes);

    std::unique_ptr<DriverLink> m_ownLink;
    LegacyExchange m_exchange;
    NarlaJobs m_jobs;
    const ConfigSettings* m_frame = nullptr;
    ConfigSettings m_defaults;
    const StepWaveTables* m_waves = nullptr;
    int m_modeWord = 0;
    std::atomic<int> m_polyphase{0};
    std::atomic<int> m_twoPhase{0};
    std::atomic<int> m_selfTestAlarm{0};
    std::atomic<bool> m_specialMode{false};
};

} // namespace ivra
