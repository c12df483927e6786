#pragma once
// The continuous run: the sequences of a list written into a Narla AC source
// and run one after another, each judged, with a result file for the run and
// a monitor file for each sequence.
//
// The work runs on a thread of its own, started by start() and ended by
// stop() or by the last sequence; it has no widgets and tells its owner (on
// the owner's thread) what to show through queued signals. The owner keeps
// two timers while a sequence runs (sequenceStarted to sequenceEnded): one
// that shows the elapsed time (elapsedText), and, when samples are taken,
// one that calls takeSample() at the monitor interval.
//
// What the threads share, and who guards it:
// - the run flag (1 running, 0 stop asked, 2 a failed exchange): atomic;
// - the last measured values: MeasuredValues, which locks itself;
// - the monitor file of the running sequence: made by the worker, appended
//   to by takeSample on the owner's thread, handed by the worker to its save:
//   every access holds one lock, and a sample that comes after the hand-over
//   is dropped;
// - a monitor file being saved belongs to its save thread alone; the worker
//   waits for a save before it starts the next one and before it ends;
// - instrument exchanges: the Narla lock of the drivers.
// Nothing is released while a thread can still use it: the destructor asks
// the worker to stop and waits for it (and its save) to end, letting the
// owner's thread show the worker's messages meanwhile.
//
//   ContinuousRunner runner(ownNarla, frameNarla);
//   connect(&runner, &ContinuousRunner::finished, ...);
//   runner.start(options);          // after ownNarla.EnterSpecialMode()

#include "config/ConfigSettings.h"
#include "document/CSeqFile.h"
#include "instrument/narla/ContinuousRun.h"
#include "run/SeqListFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace ivra {

class CNarla;
class MonitorFileWriter;

struct ContinuousRunOptions {
    QList<SeqListEntry> entries;
    // The bank of each waveform name is its place here (the sine first).
    QStringList waveNames;
    int startIndex = 0;
    int waitSeconds = 0;     // between two sequences (0..600)
    int writePauseMs = 2000; // before each sequence is written ("Wait")
    bool resultFile = false;
    QString resultFolder;
    QString listPath; // as the list's combo shows it, for the result file's header
    // The frame's settings: the monitor settings (what is sampled, the
    // monitor file, its folder, separator and extension) and the files'
    // separator (Ivx).
    ConfigSettings settings;
    // Where a monitor file grows until its sequence has ended (empty: the
    // program's holding folder).
    QString holdingFolder;
};

class ContinuousRunner : public QObject {
    Q_OBJECT
public:
    enum class Status { Transferring, Running, Waiting, Error, Aborted, Judged };
    Q_ENUM(Status)
    enum class End { Done, Error, Aborted };
    Q_ENUM(End)

    // own: the runner's driver (the worker's); frame: the frame's, which the
    // samples go through. Both share the link and the Narla lock.
    ContinuousRunner(CNarla& own, CNarla& frame, QObject* parent = nullptr);
    ~ContinuousRunner() override;
    ContinuousRunner(const ContinuousRunner&) = delete;
    ContinuousRunner& operator=(const ContinuousRunner&) = delete;

    // Starts the worker on a link that the special mode holds open. False
    // when the thread could not be started (nothing runs then).
    bool start(ContinuousRunOptions options);
    // Asks the worker to stop: it ends after its present step (at most one
    // poll interval, a pause, or an exchange), stopping the sequence that runs.
    void stop();
    // Asks the worker to stop and waits until it has ended, handling the
    // owner thread's events meanwhile (the worker's messages need them).
    void stopAndWait();
    // The worker is alive (from start until just before finished).
    bool isRunning() const { return m_active.load(); }
    // 1 running, 0 idle or stop asked, 2 a failed exchange ended the sequence.
    int runFlag() const { return m_flag.load(); }

    // One monitor sample, on the owner's thread at the monitor interval: the
    // frame's driver measures and the record goes into the running
    // sequence's monitor file. A failed measurement ends the run as a failed
    // exchange does (samplingStopped, then the error end).
    void takeSample();
    // The elapsed-time texts: "%H:%M:%S" of the seconds within a day, and
    // the whole days (text 3128).
    static QString elapsedText(std::int64_t seconds);
    static QString daysText(std::int64_t seconds);
    // The result of a sequence that ended: the judgement when the alarm was
    // raised, else "NG" for "OK" and "OK" for anything else.
    static QString resultOf(const QString& judgement, bool alarm);
    // The sequence's length in whole seconds (unit 0 ms, 1 s, 2 min, 3 h;
    // a fast sequence counts in ms).
    static int totalSeconds(const ChainSequence& sequence);

Q_SIGNALS:
    // The window caption's addition: the result file's path (or empty).
    void captionChanged(const QString& resultPath);
    void statusChanged(ContinuousRunner::Status status, const QString& text);
    void rowStateChanged(int row, const QString& state);
    void runNumberChanged(const QString& text);
    void elapsedChanged(const QString& elapsed, const QString& days);
    void progressRangeChanged(int maximum);
    void progressChanged(int position);
    // The sequence now being written (draw it).
    void sequenceLoaded(int row, std::shared_ptr<const ChainSequence> sequence);
    // The sequence runs from startMs (Clock monotonic); sampleMs > 0: call
    // takeSample at that interval until sequenceEnded.
    void sequenceStarted(qint64 startMs, int sampleMs);
    void sequenceEnded();
    // A sample failed or its record could not be stored: stop the sampling.
    void samplingStopped();
    void finished(ContinuousRunner::End end);

private:
    class Work;
    void run();
    void endWorker(End end);

    CNarla& m_own;
    CNarla& m_frame;
    ContinuousRunOptions m_options;
    std::atomic<int> m_flag{0};
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_ended{true};
    MeasuredValues m_values;
    std::thread m_worker;

    // The running sequence's monitor file and when its samples count from.
    struct Monitor {
        std::mutex mutex;
        std::unique_ptr<MonitorFileWriter> writer;
        std::int64_t startMs = 0;
    };
    Monitor m_monitor;
};

} // namespace ivra
