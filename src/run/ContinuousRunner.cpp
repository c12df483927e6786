/*
 * Runs a list of sequences on a Narla source from a worker thread and reports every change to the
 * owner through signals. start() sets the flag to 1 and launches run(), which builds a Work.
 * Work::run opens the optional result file, then calls runEntry for each entry from startIndex,
 * with an optional counted wait between entries. runEntry loads a sequence, writes it, starts it,
 * hands its monitor file to m_monitor for takeSample, polls until the sequence ends, takes the
 * file back and saves it on a separate thread. The atomic m_flag carries stop (0) and failure (2)
 * between the threads, and m_monitor.mutex guards the file's hand-over.
 */
#include "run/ContinuousRunner.h"

#include "instrument/narla/CNarla.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "run/ContinuousTexts.h"
#include "run/ContinuousWaves.h"
#include "run/MonitorColumns.h"
#include "run/MonitorFileName.h"
#include "run/MonitorFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <system_error>

namespace ivra {

namespace {

// The poll interval of a running sequence. The progress counter rises by 2 per poll, so it tracks
// these 2000 ms in seconds.
constexpr int kPollMs = 2000;
constexpr int kAfterWriteMs = 500;
constexpr int kBeforeSaveMs = 500;
constexpr int kAfterSaveMs = 300;

// The monitor file's columns: time, current, voltage, power, always in this
// order; a quantity that is not sampled stays empty.
MonitorColumns monitorColumns(int passTime)
{
    return MonitorColumns({MC_TIME, MC_CURR, MC_VOLT, MC_POWER}, {MC_TIME, MC_CURR, MC_VOLT, MC_POWER}, passTime);
}

QString modePrefix(const ChainSequence& s)
{
    // Mode 0 is split by Acs into two prefixes. Any mode other than 0 and 1 gets the combined
    // prefix.
    switch (s.Mode) {
    case 0:
        return s.Acs == 1 ? QStringLiteral("ACS_") : QStringLiteral("AC_");
    case 1:
        return QStringLiteral("DC_");
    default:
        return QStringLiteral("ACDC_");
    }
}

// The steps of a loaded sequence as the driver reads them; the sequence
// outlives the write.
StepSource stepsOf(const std::shared_ptr<const ChainSequence>& s)
{
    // The lambda keeps its own copy of the shared pointer, so the sequence lives as long as the
    // StepSource does.
    return {s->cells.stepCount(), [s](int row, int column) { return s->cells.cell(row, column); }};
}

// Positions of the worker's write, passed on to the owner's progress bar.
class SignalProgress final : public TransferProgress {
public:
    explicit SignalProgress(std::function<void(int)> emitPosition) : m_emit(std::move(emitPosition)) {}
    void setPosition(int position) override { m_emit(position); }
    // Nothing to pump: the worker has no event loop, and the positions leave as signals.
    void pump() override {}

private:
    std::function<void(int)> m_emit;
};

// The result file of a run: CP932 lines ended by CR LF, each written through
// at once. The first failed write is shown; the run goes on.
class ResultFile {
public:
    bool open(const QString& folder, const QString& name, QString* error)
    {
        // On failure error gets the reason, and line() then writes nothing because the file stays
        // closed.
        return MonitorFileWriter::createUnique(folder, name, m_file, error);
    }
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    void line(const QString& text)
    {
        if (!m_file.isOpen()) {
            return;
        }
        QByteArray bytes;
        // The whole line is converted at once first. Only when that fails is the line converted
        // character by character.
        if (!text::appendCp932(bytes, text)) {
            // A character CP932 lacks (in a path) becomes "?": the line stays readable.
            for (qsizetype i = 0; i < text.size(); ++i) {
                // A surrogate pair is taken as one piece, so a character outside the BMP becomes a
                // single '?'. E.g. at a high surrogate with a following unit, n = 2 and i then
                // skips the low surrogate.
                const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                if (!text::appendCp932(bytes, QStringView(text).mid(i, n))) {
                    bytes.append('?');
                }
                i += n - 1;
            }
        }
        bytes.append("\r\n", 2);
        // m_failed lets only the first failure be shown, so a full disk does not raise one box per
        // line. Later lines are still tried.
        if (m_file.write(bytes) != bytes.size() && !m_failed) {
            m_failed = true;
            Notifier::instance().warning(str(seqstext::kSaveFailed) + u'\n' + m_file.fileName() + u'\n' +
                                         m_file.errorString());
        }
    }
    void close() { m_file.close(); }

private:
    QFile m_file;
    bool m_failed = false;
};

DocumentContext loaderContext(ConfigSettings& settings)
{
    DocumentContext context;
    context.machineKind = MachineKind::Narla;
    context.settings = &settings;
    return context;
}

} // namespace

// One continuous run on the worker thread: the steps of the run in order,
// each sequence written, started, polled and judged.
class ContinuousRunner::Work {
public:
    // The member order matters: loaderSettings is declared before loader, so the copy exists when
    // loaderContext takes its address, and it lives as long as loader. sep is a comma when the
    // monitor's Txt is 1, else a tab.
    explicit Work(ContinuousRunner& owner)
        : r(owner), o(owner.m_options), sep(o.settings.monitor.Txt == 1 ? "," : "\t"), loaderSettings(o.settings),
          loader(loaderContext(loaderSettings))
    {
        // A name the runner's table lacks (the file changed since the list
        // was read) is asked about: it would run as the sine.
        loader.messageFlag = 1;
    }
    // Joining here means run() returns only after the last monitor file's save has ended.
    ~Work() { waitForSave(); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    End run();

private:
    bool monitoring() const
    {
        const MonitorSettings& m = o.settings.monitor;
        // Any one sampled quantity makes the run a monitoring run. recording() also needs the File
        // switch.
        return m.Curr == 1 || m.Volt == 1 || m.Power == 1;
    }
    bool recording() const { return monitoring() && o.settings.monitor.File == 1; }
    // Within a hold of the Narla lock: the owner's samples may be exchanging.
    void closeLink() { r.m_own.CloseLink(); }
    // Ends the run: its status, the result file's last line.
    End fail(End end, const QString& resultLine = QString())
    {
        // Every failing end passes through here, so the status and the result file's last line
        // match the End returned.
        if (end == End::Aborted) {
            Q_EMIT r.statusChanged(Status::Aborted, str(207));
        } else {
            Q_EMIT r.statusChanged(Status::Error, str(209));
        }
        if (!resultLine.isEmpty()) {
            result.line(resultLine);
        }
        return end;
    }
    End aborted()
    {
        closeLink();
        return fail(End::Aborted, str(seqstext::kStoppedLine));
    }
    QString entryLine(int index, const QString& word) const
    {
        // A result line is the entry's 1-based number, a word and the sequence's path, joined by
        // sep; e.g. index 2 gives "3", then the word, then the path.
        return num::sprintf("%d", index + 1) + sep + word + sep + o.entries[index].path;
    }
    QString sampleTime(std::int64_t ms) const { return monitorTimeText(ms, o.settings.monitor.PassTime); }
    // One record of the last measured values into a file this thread holds.
    bool storeRecord(MonitorFileWriter& writer, const QString& time);
    bool startSave(std::unique_ptr<MonitorFileWriter> writer);
    void waitForSave()
    {
        if (save.joinable()) {
            save.join();
        }
    }
    // The elapsed time since start (seconds), as the owner's timer shows it.
    void showElapsed(std::int64_t startMs)
    {
        // Whole seconds since the start, e.g. 90061 s shows 01:01:01 and one day.
        const std::int64_t s = (Clock::instance().monotonicMs() - startMs) / 1000;
        Q_EMIT r.elapsedChanged(elapsedText(s), daysText(s));
    }
    End runEntry(int index);

    ContinuousRunner& r;
    const ContinuousRunOptions& o;
    const QString sep;
    ResultFile result;
    std::thread save;
    ConfigSettings loaderSettings;
    CSeqFile loader;
    bool alarm = false;
};

bool ContinuousRunner::Work::storeRecord(MonitorFileWriter& writer, const QString& time)
{
    const MeasuredValues::Texts v = r.m_values.texts();
    return writer.append(monitorColumns(o.settings.monitor.PassTime), {time, v.voltage, v.current, v.power});
}

bool ContinuousRunner::Work::startSave(std::unique_ptr<MonitorFileWriter> writer)
{
    // One save at a time: the one before has its file to itself until it ends.
    waitForSave();
    // The folder is copied and the writer is moved into the lambda, so the save thread holds
    // everything it uses.
    const QString folder = o.settings.monitor.Folder;
    try {
        save = std::thread([w = std::move(writer), folder]() mutable {
            if (!w->finish(folder)) {
                Notifier::instance().warning(str(seqstext::kSaveFailed) + u'\n' + w->errorString() + u'\n' +
                                             w->filePath());
            }
        });
    } catch (const std::system_error&) {
        // No thread could be made: the caller reports it and ends the run.
        return false;
    }
    return true;
}

ContinuousRunner::End ContinuousRunner::Work::run()
{
    // The result file is optional. Without it, result.line() writes nothing because the file stays
    // closed.
    if (o.resultFile) {
        QString error;
        const QString name = monitorFileName(QStringLiteral("Seq_"), Clock::instance().now(), o.settings.monitor.Ext);
        if (!result.open(o.resultFolder, name, &error)) {
            Notifier::instance().warning(str(seqstext::kNoResultFile) + u'\n' + error);
            closeLink();
            return fail(End::Error);
        }
        Q_EMIT r.captionChanged(QDir::toNativeSeparators(result.path()));
        result.line(str(seqstext::kResultHeader) + sep + o.listPath);
    } else {
        Q_EMIT r.captionChanged(QString());
    }

    for (int i = o.startIndex; i < o.entries.size(); ++i) {
        const End end = runEntry(i);
        if (end != End::Done) {
            return end;
        }
        // No wait after the last entry: the run goes straight to its judgement.
        const bool last = i + 1 >= o.entries.size();
        if (o.waitSeconds > 0 && !last) {
            Q_EMIT r.progressRangeChanged(o.waitSeconds);
            Q_EMIT r.progressChanged(0);
            Q_EMIT r.statusChanged(Status::Waiting, str(seqstext::kWaiting));
            Q_EMIT r.elapsedChanged(num::format(str(seqstext::kSeconds).toUtf8().constData(), {0}), QString());
            // The wait counts whole seconds: each k from 1 to waitSeconds comes after one second,
            // so the bar reaches waitSeconds at the end.
            for (int k = 1; k <= o.waitSeconds; ++k) {
                Clock::instance().sleepMs(1000);
                Q_EMIT r.elapsedChanged(num::format(str(seqstext::kSeconds).toUtf8().constData(), {k}), QString());
                Q_EMIT r.progressChanged(k);
                // The stop check follows each second, so a stop asked during the wait takes effect
                // within about a second.
                if (r.m_flag.load() == 0) {
                    return aborted();
                }
            }
        }
    }
    // The final status uses the last entry's judgement and the alarm of the last sequence judged,
    // because each entry overwrites alarm.
    const QString& judgement = o.entries.last().judgement;
    Q_EMIT r.statusChanged(Status::Judged, resultOf(judgement, alarm));
    closeLink();
    return End::Done;
}

ContinuousRunner::End ContinuousRunner::Work::runEntry(int i)
{
    CNarla& narla = r.m_own;
    // Checked before each entry, so a stop asked between sequences ends the run at once.
    if (r.m_flag.load() == 0) {
        return aborted();
    }
    // Clears the alarm before the sequence, so the flag read after this sequence ends is not one
    // left by an earlier sequence.
    narla.ClearSelfTestAlarm();
    Q_EMIT r.elapsedChanged(QStringLiteral("--"), QString());
    Q_EMIT r.progressChanged(0);
    Q_EMIT r.statusChanged(Status::Transferring, str(seqstext::kTransferring));
    Q_EMIT r.runNumberChanged(num::sprintf("%d", i + 1));

    auto sequence = std::make_shared<ChainSequence>();
    // The sequence is shared, so the owner's drawing and the step source can hold it after this
    // call.
    if (!loader.LoadForChainRun(o.entries[i].path, *sequence, o.waveNames)) {
        closeLink();
        return fail(End::Error, str(seqstext::kReadErrorLine));
    }
    // A step whose waveform file is missing would play whatever its bank
    // holds: the sequence is not run.
    if (const QString missing = ContinuousWaves::missingWaveFile(*sequence, o.settings.environment.WaveFolder);
        !missing.isEmpty()) {
        Notifier::instance().warning(missing);
        closeLink();
        return fail(End::Error, str(seqstext::kReadErrorLine));
    }
    const int steps = sequence->cells.stepCount();
    // A sequence needs at least two steps. Zero steps and one step get different messages and
    // result lines.
    if (steps < 2) {
        Notifier::instance().warning(str(steps == 0 ? seqstext::kNoSequenceData : seqstext::kTwoSteps));
        closeLink();
        return fail(End::Error, str(steps == 0 ? seqstext::kNoDataLine : seqstext::kOneStepLine));
    }
    const std::shared_ptr<const ChainSequence> shown = sequence;
    Q_EMIT r.sequenceLoaded(i, shown);
    Q_EMIT r.progressRangeChanged(steps);
    Q_EMIT r.progressChanged(0);

    if (r.m_flag.load() == 0) {
        return aborted();
    }
    Clock::instance().sleepMs(o.writePauseMs);
    // While the bar's range is still the step count, the write's positions go out as
    // progressChanged.
    SignalProgress progress([this](int p) { Q_EMIT r.progressChanged(p); });
    ContinuousRun run;
    run.mode = shown->Mode;
    run.acs = shown->Acs;
    run.unit = shown->Unit;
    run.freq = o.settings.series.Freq;
    run.steps = stepsOf(shown);
    run.monitor = o.settings.monitor;
    run.progress = &progress;
    run.runFlag = &r.m_flag;
    run.values = &r.m_values;
    if (!narla.WriteSequenceOnce(run)) {
        closeLink();
        return fail(End::Error, str(seqstext::kWriteErrorLine));
    }
    Clock::instance().sleepMs(kAfterWriteMs);
    if (r.m_flag.load() == 0) {
        return aborted();
    }

    // From here on the bar counts seconds, e.g. a sequence of 1.5 min sets the range to 90.
    const int total = totalSeconds(*shown);
    Q_EMIT r.progressRangeChanged(total);
    Q_EMIT r.progressChanged(0);
    Q_EMIT r.statusChanged(Status::Running, str(206));
    Q_EMIT r.rowStateChanged(i, str(206));

    // The sequence's monitor file stays this thread's until the samples may
    // go into it: after the start record, with the time they count from.
    const MonitorSettings& m = o.settings.monitor;
    std::unique_ptr<MonitorFileWriter> writer;
    // The file is opened before the start, so a folder that cannot be written stops the run before
    // the instrument runs the sequence.
    if (recording()) {
        writer = std::make_unique<MonitorFileWriter>();
        MonitorFileWriter::Options w;
        w.folder = m.Folder;
        w.name = monitorFileName(modePrefix(*shown), Clock::instance().now(), m.Ext);
        w.separator = sep;
        w.header = monitorColumns(m.PassTime).titles();
        w.mode = MonitorFileWriter::Mode::Buffered;
        w.holdingFolder = o.holdingFolder;
        if (!writer->open(w)) {
            Notifier::instance().warning(str(seqstext::kSaveFailed) + u'\n' + writer->errorString());
            closeLink();
            return fail(End::Error, str(seqstext::kMonitorCreateLine));
        }
    }

    if (!narla.StartRun(run)) {
        Q_EMIT r.rowStateChanged(i, str(209));
        if (writer) {
            writer->finish(); // holds no sample: nothing is kept
        }
        return fail(End::Error, entryLine(i, str(seqstext::kStartError)));
    }
    // The start record, at time 0, is written by this thread before takeSample can reach the file.
    if (writer && m.MonStart == 1 && !storeRecord(*writer, sampleTime(0))) {
        Notifier::instance().warning(str(seqstext::kSaveFailed) + u'\n' + writer->errorString());
        closeLink();
        writer->abandon();
        return fail(End::Error, str(seqstext::kMonitorWriteLine));
    }

    Q_EMIT r.elapsedChanged(elapsedText(0), daysText(0));
    const std::int64_t start = Clock::instance().monotonicMs();
    if (writer) {
        // From the hand-over on, takeSample may append. The start time is set under the same lock,
        // so a sample never sees the file without its start time.
        std::lock_guard guard(r.m_monitor.mutex);
        r.m_monitor.writer = std::move(writer);
        r.m_monitor.startMs = start;
    }
    // A sampleMs of 0 tells the owner not to sample, because there is no monitor file.
    Q_EMIT r.sequenceStarted(start, recording() ? m.MonitorTime : 0);
    Q_EMIT r.progressChanged(0);
    Clock::instance().sleepMs(kPollMs);

    // counter starts at 1 and rises by 2 with each 2000 ms poll, which is roughly the seconds
    // elapsed measured against the range from totalSeconds.
    for (int counter = 1;; counter += 2) {
        const int flag = r.m_flag.load();
        // takeSample sets flag 2 when a sample fails. The output is then switched off.
        if (flag == 2) {
            // A sample failed: the instrument must not go on unattended.
            narla.StopOutputOff();
            break;
        }
        const int state = narla.PollRunning();
        if (state == 1) {
            break;
        }
        // A poll reply other than 1 (ended) or 2 (running) is taken as a failed exchange: flag 2
        // makes the entry end as an error below.
        if (state != 2) {
            r.m_flag = 2;
            break;
        }
        // A stop asked during the poll stops the sequence and switches the output off. The flag
        // stays 0, and the entry ends as aborted below.
        if (r.m_flag.load() == 0) {
            narla.StopOutputOff();
            break;
        }
        Q_EMIT r.progressChanged(counter);
        Clock::instance().sleepMs(kPollMs);
    }

    Q_EMIT r.sequenceEnded();
    if (recording()) {
        Clock::instance().sleepMs(kBeforeSaveMs);
        // From here on a late sample finds no file.
        {
            // Taking the writer under the lock ends sampling into it: takeSample checks for a
            // writer under the same lock and drops its record.
            std::lock_guard guard(r.m_monitor.mutex);
            writer = std::move(r.m_monitor.writer);
        }
        const std::int64_t end = Clock::instance().monotonicMs();
        // The end record carries the time since the start, e.g. 95000 ms, and is written by this
        // thread alone after the hand-back.
        if (writer && m.MonEnd == 1 && !storeRecord(*writer, sampleTime(end - start))) {
            Notifier::instance().warning(str(seqstext::kSaveFailed) + u'\n' + writer->errorString());
            closeLink();
            writer->abandon(); // the records so far wait in the holding folder
            return fail(End::Error, str(seqstext::kMonitorWriteLine));
        }
        // The save runs on its own thread while the next entry goes on. startSave first waits for
        // the save before it.
        if (writer && !startSave(std::move(writer))) {
            Notifier::instance().error(str(seqstext::kSaveThreadError));
            closeLink();
            return fail(End::Error, entryLine(i, str(seqstext::kThreadErrorWord)));
        }
        Clock::instance().sleepMs(kAfterSaveMs);
    }
    showElapsed(start);

    // The flag decides how the entry ends: 2 is an error, 0 is an abort, anything else leads to
    // the judgement.
    const int flag = r.m_flag.load();
    if (flag == 2) {
        Q_EMIT r.rowStateChanged(i, str(209));
        closeLink();
        return fail(End::Error, entryLine(i, str(209)));
    }
    if (flag == 0) {
        Q_EMIT r.rowStateChanged(i, str(207));
        closeLink();
        return fail(End::Aborted, entryLine(i, str(207)));
    }
    // The alarm is read before SelfTestClear below.
    alarm = narla.SelfTestAlarmFlag() == 1;
    const QString verdict = resultOf(o.entries[i].judgement, alarm);
    Q_EMIT r.rowStateChanged(i, verdict);
    Q_EMIT r.progressChanged(total);
    result.line(entryLine(i, verdict));
    narla.SelfTestClear();
    return End::Done;
}

ContinuousRunner::ContinuousRunner(CNarla& own, CNarla& frame, QObject* parent)
    : QObject(parent), m_own(own), m_frame(frame)
{
}

ContinuousRunner::~ContinuousRunner()
{
    stopAndWait();
}

bool ContinuousRunner::start(ContinuousRunOptions options)
{
    // A start while a worker lives, or with an empty list, does nothing.
    if (m_active.load() || options.entries.isEmpty()) {
        return false;
    }
    if (m_worker.joinable()) {
        m_worker.join(); // the one before has ended (finished came)
    }
    m_options = std::move(options);
    // startIndex is forced into the list, e.g. 7 in a list of 5 entries becomes 4.
    m_options.startIndex = std::clamp(m_options.startIndex, 0, int(m_options.entries.size()) - 1);
    // The flags are set before the thread exists, so the worker never sees a stale stop or end.
    m_flag = 1;
    m_active = true;
    m_ended = false;
    try {
        m_worker = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread could be made: the flags go back to idle, so isRunning and stopAndWait see
        // nothing running.
        m_flag = 0;
        m_active = false;
        m_ended = true;
        return false;
    }
    return true;
}

void ContinuousRunner::run()
{
    End end = End::Error;
    {
        Work work(*this);
        end = work.run();
    } // its save has ended
    {
        std::lock_guard guard(m_monitor.mutex);
        // Whatever file an ending path left here is dropped after Work is gone, so a late
        // takeSample finds no file.
        m_monitor.writer.reset();
    }
    endWorker(end);
}

void ContinuousRunner::endWorker(End end)
{
    m_flag = 0;
    m_active = false;
    Q_EMIT finished(end);
    // m_ended is set only after finished is emitted, so stopAndWait keeps handling events until
    // the end signal has gone out.
    m_ended = true;
}

void ContinuousRunner::stop()
{
    int running = 1;
    // Only a running flag (1) becomes 0. A failure (2) already recorded is kept, so the run still
    // ends as an error.
    m_flag.compare_exchange_strong(running, 0);
}

void ContinuousRunner::stopAndWait()
{
    stop();
    if (!m_worker.joinable()) {
        return;
    }
    // The worker may wait for this thread to show a message: keep handling
    // its events until it has ended.
    const bool ownThread = QThread::currentThread() == thread();
    while (!m_ended.load()) {
        if (ownThread) {
            // Up to 20 ms of events per round, then a 1 ms sleep.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QThread::msleep(1);
    }
    m_worker.join();
    if (ownThread) {
        // What the worker said last (its end) reaches the owner now.
        QCoreApplication::processEvents();
    }
}

void ContinuousRunner::takeSample()
{
    std::int64_t start = 0;
    {
        std::lock_guard guard(m_monitor.mutex);
        // No writer means no sequence is recording, so sample ticks outside a recording sequence
        // do nothing.
        if (!m_monitor.writer) {
            return;
        }
        start = m_monitor.startMs;
    }
    const std::int64_t t = Clock::instance().monotonicMs() - start;
    ContinuousRun run;
    run.monitor = m_options.settings.monitor;
    run.values = &m_values;
    bool stored = false;
    // The measurement runs without the lock, so the worker may take the file back meanwhile. This
    // is why the writer is checked again below.
    if (m_frame.MeasureChecked(run)) {
        const MeasuredValues::Texts v = m_values.texts();
        std::lock_guard guard(m_monitor.mutex);
        // Taken while the sequence ended: the file has gone to its save.
        if (!m_monitor.writer) {
            return;
        }
        stored = m_monitor.writer->append(
            monitorColumns(m_options.settings.monitor.PassTime),
            {monitorTimeText(t, m_options.settings.monitor.PassTime), v.voltage, v.current, v.power});
    }
    // A failed measurement or a failed append turns the flag from 1 to 2 only while it is still
    // running, so a stop asked earlier does not become an error.
    if (!stored) {
        int running = 1;
        m_flag.compare_exchange_strong(running, 2);
        Q_EMIT samplingStopped();
    }
}

QString ContinuousRunner::elapsedText(std::int64_t seconds)
{
    // E.g. 90061 s: inDay is 3661, which shows 01:01:01. The whole day goes to daysText as 1.
    const std::int64_t inDay = seconds % 86400;
    return num::sprintf("%02d:%02d:%02d", int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60));
}

QString ContinuousRunner::daysText(std::int64_t seconds)
{
    return num::format(str(seqstext::kDays).toUtf8().constData(), {int(seconds / 86400)});
}

QString ContinuousRunner::resultOf(const QString& judgement, bool alarm)
{
    if (alarm) {
        return judgement;
    }
    return judgement == u"OK" ? QStringLiteral("NG") : QStringLiteral("OK");
}

int ContinuousRunner::totalSeconds(const ChainSequence& s)
{
    double t = s.totalTime;
    // A fast sequence (SeqMode 1) counts in ms whatever its unit. Unit 1 is already in seconds.
    if (s.SeqMode == 1 || s.Unit == 0) {
        t /= 1000.0;
    } else if (s.Unit == 2) {
        t *= 60.0;
    } else if (s.Unit == 3) {
        t *= 3600.0;
    }
    // E.g. unit 2 with totalTime 1.5 gives 90. Zero, a negative value or 2e9 and above give 0.
    return t > 0 && t < 2.0e9 ? int(t) : 0;
}

} // namespace ivra
