// The program writer and reader of the Duv4w driver.
#include "document/StepColumn.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/duv4w/Duv4wCommands.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/roles/ReadTimes.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

namespace ivra {

namespace {

// A normal program's read-back times become cells in the unit that fits them.
ReadTimeRule readTimeRule()
{
    // ReadProgram uses this rule only for normal programs with at least one step.
    ReadTimeRule rule;
    rule.minutesAbove = 999.9;
    rule.hoursAbove = 59994.0;
    rule.msDecimals = 0;
    return rule;
}

} // namespace

int CDuv4w::WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress)
{
    // The settings and every step are checked and turned into lines before the link opens. A bad
    // setting or cell therefore only shows a warning, and nothing is sent.
    duv4wcmd::Program program;
    QStringList lines;
    QString error;
    if (!duv4wcmd::checkProgram(config.mode, config.transfer, config, program, error) ||
        !duv4wcmd::stepLines(steps, program, lines, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    ScpiExchange& x = m_exchange;
    // Under guarded the order is openChecked, the program head, the steps, then close. Any failure
    // returns 0 at that point, and returning 1 needs the close to succeed.
    return x.guarded([&] {
        if (!x.openChecked() || !x.sendAll(duv4wcmd::programHead(program, int(lines.size())))) {
            return 0;
        }
        if (!x.writeSteps(lines, 0, progress)) {
            return 0;
        }
        return x.close() ? 1 : 0;
    });
}

int CDuv4w::ReadProgram(const ConfigSettings& config, ProgramReadBack& result)
{
    const int program = config.transfer.ReadProgNo;
    // Programs 1 to 10 are normal and 11 is the fast one. Any other number shows a warning before
    // the link opens.
    if (program < 1 || program > duv4wcmd::kFastProgram) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    ScpiExchange& x = m_exchange;
    // The answer is built in read and copied to result only when the whole exchange succeeds, so a
    // failed read leaves result unchanged.
    ProgramReadBack read;
    // Mode fields the load is not asked for keep their configured values; only Mode and Repeat are
    // overwritten.
    read.mode = config.mode;
    read.columns = duv4wcmd::kReadColumns;
    const int ok = x.guarded([&] {
        if (!x.openChecked() || !x.send(duv4wcmd::selectProgram(program))) {
            return 0;
        }
        QString reply;
        if (!x.exchange(QString::fromLatin1(duv4wcmd::kModeQuery), &reply, false)) {
            return 0;
        }
        bool fast = false;
        int mode = 0;
        // The mode word decides which step-count query is used and how each value is decoded; in
        // CR mode conductances turn into resistances.
        if (!duv4wcmd::readModeWord(reply, fast, mode)) {
            x.refuse(exchangetext::badSequenceMode());
            return 0;
        }
        read.seqMode = fast ? 1 : 0;
        read.mode.Mode = mode;
        int loops = 0;
        int currRange = 0;
        int voltRange = 0;
        int outOff = 0;
        double endValue = 0;
        // The loop count must be a whole number from 1 to 9999, since readCount alone allows 0.
        // The ranges, the input at the end and the end value follow, the end value decoded with
        // the mode just read.
        if (!x.queryWith(QString::fromLatin1(duv4wcmd::kLoopQuery),
                         [&loops](const QString& r) { return duv4wcmd::readCount(r, 9999, loops) && loops >= 1; }) ||
            !x.queryWith(QString::fromLatin1(duv4wcmd::kCurrRangeQuery),
                         [&currRange](const QString& r) { return duv4wcmd::readCurrRange(r, currRange); }) ||
            !x.queryWith(QString::fromLatin1(duv4wcmd::kVoltRangeQuery),
                         [&voltRange](const QString& r) { return duv4wcmd::readVoltRange(r, voltRange); }) ||
            !x.queryWith(QString::fromLatin1(duv4wcmd::kInputAtEndQuery),
                         [&outOff](const QString& r) { return duv4wcmd::readInputOffAtEnd(r, outOff); }) ||
            !x.queryWith(QString::fromLatin1(duv4wcmd::kEndValueQuery),
                         [&](const QString& r) { return duv4wcmd::readEndValue(r, mode, endValue); })) {
            return 0;
        }
        read.mode.Repeat = loops;
        read.series.CurrRange = currRange;
        read.series.nVoltRange = voltRange;
        read.series.OutOff = outOff;
        read.series.OffCurr = endValue;

        const int limit = fast ? duv4wcmd::kFastStepLimit : duv4wcmd::kNormalStepLimit;
        const QString countQuery = QString::fromLatin1(fast ? duv4wcmd::kFastCount : duv4wcmd::kNormalCount);
        double count = 0;
        if (!x.queryNumber(countQuery, count)) {
            return 0;
        }
        // A count that is negative, above the limit for this program kind, or not whole is refused
        // with its numbers; 2.5, for example, fails the int test.
        if (count < 0 || count > limit || count != int(count)) {
            x.refuse(exchangetext::badStepCount(int(count), limit));
            return 0;
        }
        read.stepCount = int(count);
        QString interval;
        if (fast) {
            double seconds = 0;
            if (!x.queryWith(QString::fromLatin1(duv4wcmd::kFastInterval), [&seconds](const QString& r) {
                    return DriverExchange::readNumber(r, seconds) && seconds > 0;
                })) {
                return 0;
            }
            // Seconds become milliseconds: a reply of 0.5 stores 500, and every row's interval
            // cell shows it with three decimals.
            read.series.SeqTime = seconds * 1000.0;
            interval = num::fixed(*read.series.SeqTime, 3);
        }
        for (int n = 1; n <= read.stepCount; ++n) {
            QStringList cells(StepColumn::Count);
            QString time;
            // Steps are numbered from 1 on the load, matching the numbers stepLines writes.
            const QString query = num::format(fast ? "PROG:FSP:EDIT? %d" : "PROG:NSP:EDIT? %d", {n});
            if (!x.queryWith(query, [&](const QString& r) {
                    return fast ? duv4wcmd::readFastStep(r, mode, cells)
                                : duv4wcmd::readNormalStep(r, mode, cells, time);
                })) {
                return 0;
            }
            if (fast) {
                // A fast step reply carries no interval of its own, so every row gets the
                // program's interval.
                cells[StepColumn::Interval] = interval;
            }
            read.rows << cells;
            // A fast step leaves time empty, but it is still appended so that rows and times stay
            // index-aligned.
            read.times << time;
        }
        if (!fast && read.stepCount > 0) {
            ConvertReadTimes(read, readTimeRule());
        }
        return x.close() ? 1 : 0;
    });
    if (ok) {
        result = read;
    }
    return ok;
}

} // namespace ivra
