/*
 * Runs the Narla and Narl legacy exchanges over one LegacyExchange link, each single
 * command-and-reply done in one hold of the series' lock. The jobs are built on that: error query,
 * output state, measurements, the sequence write and the sequence read-back. writeProgram and
 * readProgram run inside the link's guarded call, open with the identity check, do their work and
 * close. Messages raised while the lock is held are kept by DeferredMessages until the lock is
 * released.
 */
#include "instrument/narla/NarlaJobs.h"

#include "config/MachineKind.h"
#include "document/SeqFields.h"
#include "document/StepColumn.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <QMutexLocker>

#include <array>

namespace ivra {
namespace {

namespace col = StepColumn;

// The columns a read-back fills, by whether it reads the step times and the
// DC values of the AC+DC mode.
constexpr std::array<int, 7> kRead = {col::Value,   col::Transition, col::Frequency, col::Sweep,
                                      col::Trigger, col::Output,     col::Wave};
constexpr std::array<int, 8> kReadTimes = {col::Value, col::Interval, col::Transition, col::Frequency,
                                           col::Sweep, col::Trigger,  col::Output,     col::Wave};
constexpr std::array<int, 8> kReadDc = {col::Value,   col::Transition, col::Frequency, col::Sweep,
                                        col::Trigger, col::Output,     col::RampStart, col::Wave};
// readSequence uses this one when seqMode is 0 and the mode read is AC+DC outside the Narl;
// RampStart carries the DC value of each step there.
constexpr std::array<int, 9> kReadTimesDc = {col::Value,   col::Interval, col::Transition, col::Frequency, col::Sweep,
                                             col::Trigger, col::Output,   col::RampStart,  col::Wave};

void pause(int ms)
{
    Clock::instance().sleepMs(ms);
}

} // namespace

bool NarlaJobs::exchange(const QString& command, QString* reply, OnFailure onFailure)
{
    // Declared before the locker, so it is destroyed after the locker unlocks, and ReportError's
    // message appears only once the lock is free.
    DeferredMessages held; // shown after the lock is released
    QMutexLocker guard(m_lock);
    DriverLink& l = m_x.link();
    bool ok = l.SendLine(command);
    if (ok && reply) {
        reply->clear();
        ok = l.ReadLine(*reply);
    }
    // The report and the close happen inside the same hold as the failed send or read, so no other
    // exchange can slip in between.
    if (!ok) {
        if (onFailure == OnFailure::Report || onFailure == OnFailure::ReportAndClose) {
            l.ReportError();
        }
        if (onFailure == OnFailure::ReportAndClose || onFailure == OnFailure::Close) {
            l.Close();
        }
    }
    return ok;
}

bool NarlaJobs::queryInteger(const QString& command, int& value)
{
    QString reply;
    if (!exchange(command, &reply)) {
        return false;
    }
    // exchange has already released the lock here, so refuseReply can close the link and show its
    // message without waiting on the lock.
    if (!narlacmd::readInteger(reply, value)) {
        refuseReply(command, reply);
        return false;
    }
    return true;
}

bool NarlaJobs::openChecked()
{
    DeferredMessages held;
    QMutexLocker guard(m_lock);
    return m_x.openChecked();
}

bool NarlaJobs::open()
{
    DeferredMessages held;
    QMutexLocker guard(m_lock);
    return m_x.open();
}

bool NarlaJobs::close()
{
    QMutexLocker guard(m_lock);
    return m_x.link().Close();
}

void NarlaJobs::reportAndClose()
{
    DeferredMessages held;
    QMutexLocker guard(m_lock);
    m_x.link().ReportError();
    m_x.link().Close();
}

QStringList NarlaJobs::takeReport()
{
    DeferredMessages held;
    QMutexLocker guard(m_lock);
    m_x.link().ReportError();
    m_x.link().Close();
    // The messages are taken before held is destroyed, so they are returned to the caller instead
    // of being shown.
    return held.take();
}

void NarlaJobs::refuse(const QString& message)
{
    // close takes and releases the lock, so the warning below is shown outside it.
    close();
    Notifier::instance().warning(message);
}

void NarlaJobs::refuseReply(const QString& command, const QString& reply)
{
    // Only the first 200 characters of the reply are shown.
    refuse(exchangetext::badReply(command) + QStringLiteral("\n") + reply.left(200));
}

int NarlaJobs::checkError(QStringList* causes)
{
    if (causes) {
        DeferredMessages held;
        // The inner call shows its messages through held, and held.take() moves them into causes.
        const int ok = checkError();
        *causes << held.take();
        return ok;
    }
    QString reply;
    if (!exchange(QString::fromLatin1(narlacmd::kErrorQuery), &reply, OnFailure::Report)) {
        // A failed exchange was reported with the link left open. A caller such as runSequence
        // must close the link itself.
        return 0;
    }
    if (narlacmd::isZero(reply)) {
        return 1;
    }
    if (!LegacyExchange::IsErrorReply(reply)) {
        refuseReply(QString::fromLatin1(narlacmd::kErrorQuery), reply);
        return 0;
    }
    Notifier::instance().warning(exchangetext::errorOccurred() + reply);
    return 0;
}

bool NarlaJobs::readOutput(bool& off)
{
    int state = 0;
    if (!queryInteger(QString::fromLatin1(narlacmd::kOutputQuery), state)) {
        return false;
    }
    // A reply of "000" reads as the integer 0, which means the output is off.
    off = state == 0;
    return true;
}

int NarlaJobs::measure(const bool wanted[3], bool checked, const std::function<void(int, const QString&)>& store)
{
    static const char* const queries[3] = {narlacmd::kCurrent, narlacmd::kVoltage, narlacmd::kPower};
    for (int i = 0; i < 3; ++i) {
        if (!wanted[i]) {
            continue;
        }
        QString reply;
        if (!exchange(QString::fromLatin1(queries[i]), &reply, OnFailure::Silent)) {
            return 0;
        }
        // With checked set, an empty reply only warns, and store still gets the empty text.
        // Without it, an empty reply fails isReading and ends the measurement with 0 and no
        // message.
        if (checked && reply.trimmed().isEmpty()) {
            Notifier::instance().warning(i == 0   ? narlatext::currentError()
                                         : i == 1 ? narlatext::voltageError()
                                                  : narlatext::powerError());
        } else if (!narlacmd::isReading(reply)) {
            return 0;
        }
        store(i, reply);
    }
    return 1;
}

bool NarlaJobs::runSequence()
{
    if (!send(QString::fromLatin1(narlacmd::kSeqRun))) {
        return false;
    }
    // checkError returns 0 for an instrument error and also for a failed query. The second case
    // leaves the link open, so the close here covers both.
    if (!checkError()) {
        close();
        return false;
    }
    return true;
}

NarlaJobs::WriteEnd NarlaJobs::writeSequence(const QList<QStringList>& steps, int repeat, const StepPacing& pacing)
{
    for (int i = 0; i < steps.size(); ++i) {
        // The flag is checked before each step. A stop leaves the earlier steps written and the
        // closing lines unsent.
        if (pacing.runFlag && pacing.runFlag->load() == 0) {
            return WriteEnd::Stopped;
        }
        if (pacing.progress) {
            pacing.progress->setPosition(i + 1);
            if (pacing.pump) {
                pacing.progress->pump();
            }
        }
        pause(pacing.beforeStepMs);
        if (!send(narlacmd::stepLine(i, steps[i]))) {
            return WriteEnd::Failed;
        }
        pause(pacing.afterStepMs);
    }
    // Steps are numbered from 0. With three steps the lines are SEDIT 0 to SEDIT 2, then SEQEND 2.
    const QStringList closing = {QString::fromLatin1(narlacmd::kSeqStart), narlacmd::seqEnd(int(steps.size()) - 1),
                                 narlacmd::seqLoop(repeat)};
    for (const QString& line : closing) {
        pause(100);
        if (!send(line)) {
            return WriteEnd::Failed;
        }
    }
    pause(100);
    if (!checkError()) {
        close();
        return WriteEnd::Failed;
    }
    return WriteEnd::Written;
}

bool NarlaJobs::stepLines(const StepSource& steps, const narlacmd::LineSettings& settings, bool closeOnRefusal,
                          QList<QStringList>& lines)
{
    QString error;
    // A first-step sweep is refused before any cell is built, so its message wins over a bad cell.
    if (const int refusal = narlacmd::firstStepRefusal(steps, settings.mode)) {
        error = str(refusal);
    } else if (narlacmd::buildSteps(steps, settings, lines, error)) {
        return true;
    }
    if (closeOnRefusal) {
        close();
    }
    Notifier::instance().warning(error);
    return false;
}

int NarlaJobs::writeProgram(const StepSource& steps, const narlacmd::LineSettings& settings, int repeat,
                            TransferProgress* progress, const std::function<bool()>& prepare)
{
    QList<QStringList> lines;
    // No link is open yet, so there is nothing to close. Every cell is checked before the
    // instrument is touched.
    if (!stepLines(steps, settings, false, lines)) {
        return 0;
    }
    return m_x.guarded([&] {
        // The || stops at the first failure, so prepare runs only on a link that opened and passed
        // the identity check.
        if (!openChecked() || !prepare()) {
            return 0;
        }
        StepPacing pacing;
        pacing.progress = progress;
        if (writeSequence(lines, repeat, pacing) != WriteEnd::Written) {
            return 0;
        }
        pause(500);
        return close() ? 1 : 0;
    });
}

int NarlaJobs::readProgram(bool narl, int seqMode, const MoxModeSettings& current, ProgramReadBack& result)
{
    ProgramReadBack read;
    // read starts from the current settings. A Narl read with no DC value keeps the mode it
    // already had.
    read.mode = current;
    const int ok = m_x.guarded([&] {
        if (!openChecked() ||
            !readSequence(narl, seqMode, SeqFields::readerStepLimit(MachineKind::Narla, seqMode).steps, read)) {
            return 0;
        }
        pause(100);
        return close() ? 1 : 0;
    });
    if (ok) {
        result = read;
    }
    return ok;
}

bool NarlaJobs::readSequence(bool narl, int seqMode, int maxSteps, ProgramReadBack& read)
{
    int last = 0;
    int repeat = 0;
    pause(100);
    if (!queryInteger(QString::fromLatin1(narlacmd::kSeqEndQuery), last)) {
        return false;
    }
    // SEQEND? gives the index of the last step, so the count is last + 1. With maxSteps 10, last 9
    // is accepted as ten steps, and last 10 is refused as a count of 11.
    if (last < 0 || last >= maxSteps) {
        refuse(exchangetext::badStepCount(last + 1, maxSteps));
        return false;
    }
    pause(100);
    if (!queryInteger(QString::fromLatin1(narlacmd::kSeqLoopQuery), repeat)) {
        return false;
    }
    if (repeat < 0) {
        refuseReply(QString::fromLatin1(narlacmd::kSeqLoopQuery), num::sprintf("%d", repeat));
        return false;
    }
    QList<narlacmd::ReadStep> steps;
    for (int i = 0; i <= last; ++i) {
        pause(100);
        const QString query = narlacmd::stepQuery(i);
        QString reply;
        if (!exchange(query, &reply)) {
            return false;
        }
        narlacmd::ReadStep step;
        // For the Narl, narl also means the reply starts with the step number.
        if (!narlacmd::parseStepReply(reply, narl, step)) {
            refuseReply(query, reply);
            return false;
        }
        steps << step;
    }

    // The mode the values tell; a zero compares as a number, however the
    // instrument writes it.
    bool ac = false;
    bool dc = false;
    for (const narlacmd::ReadStep& s : steps) {
        // "0.00" and "0" both compare equal to zero here.
        ac = ac || num::toDouble(s.acValue) != 0.0;
        dc = dc || num::toDouble(s.dcValue) != 0.0;
    }
    if (narl) {
        if (dc) {
            read.mode.Mode = 1;
        }
    } else {
        // Nonzero AC and DC values give 2, DC alone gives 1, and anything else gives 0, including
        // a sequence that is all zeros.
        read.mode.Mode = ac && dc ? 2 : dc ? 1 : 0;
    }
    read.mode.Repeat = repeat;
    read.seqMode = seqMode;
    read.stepCount = int(steps.size());
    const bool times = seqMode == 0;
    const bool dcColumn = read.mode.Mode == 2 && !narl;
    if (times) {
        read.columns = dcColumn ? std::span<const int>(kReadTimesDc) : std::span<const int>(kReadTimes);
    } else {
        read.columns = dcColumn ? std::span<const int>(kReadDc) : std::span<const int>(kRead);
    }

    // The fields as the instrument wrote them.
    read.rows.clear();
    for (const narlacmd::ReadStep& s : steps) {
        QStringList c(col::Count);
        // This is true only when the mode is DC and a DC value was read. A Narl left in mode 1
        // from current with no DC value still shows the AC values.
        const bool dcOnly = read.mode.Mode == 1 && dc;
        c[col::Value] = dcOnly ? s.dcValue : s.acValue;
        c[col::Transition] = s.voltageTransition;
        c[col::Frequency] = s.frequency;
        c[col::Sweep] = s.frequencyTransition;
        c[col::Trigger] = s.trigger;
        c[col::Output] = s.output;
        // RampStart is always filled, but it is one of the columns read only in AC+DC mode outside
        // the Narl.
        c[col::RampStart] = s.dcValue;
        c[col::Wave] = str(narlatext::kSine);
        read.rows << c;
        // Times are kept as seconds with three decimals, so 1 h 2 min 3.5 s becomes "3723.500".
        // ConvertReadTimes then picks the unit by the kReadTimes thresholds.
        read.times << num::fixed(s.totalSeconds(), 3);
    }
    if (times) {
        ConvertReadTimes(read, narlacmd::kReadTimes);
    }
    return true;
}

} // namespace ivra
