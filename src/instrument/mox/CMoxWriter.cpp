// The program writer and the group writer of the Mox driver.
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/MoxCommands.h"
#include "instrument/mox/MoxTexts.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace ivra {
namespace {

// Every row checked and formatted before anything is sent.
bool prepareSteps(const StepSource& source, const MoxModeSettings& settings, const TransferSettings& transfer,
                  QList<moxcmd::MoxStep>& steps)
{
    QString error;
    // The settings are checked before any row, and whichever check fails supplies the text for the
    // single warning.
    if (!moxcmd::checkSettings(settings, transfer, error) || !moxcmd::parseSteps(source, settings, steps, error)) {
        Notifier::instance().warning(error);
        return false;
    }
    return true;
}

// Writes rows [first, first+count) as steps 1..count of the selected
// program, each followed by the error check; the progress position counts
// sheet rows from 1.
bool writeSteps(ScpiExchange& x, const QList<moxcmd::MoxStep>& steps, int first, int count,
                const MoxModeSettings& settings, TransferProgress* progress)
{
    // Step numbers restart at 1 on every call, while first, the sheet row index, goes to the
    // exchange for progress. For example, first 10 and count 3 write rows 10, 11 and 12 as steps
    // 1, 2 and 3.
    QList<QStringList> lines;
    for (int i = 0; i < count; ++i) {
        lines << moxcmd::stepCommands(steps[first + i], i + 1, settings);
    }
    return x.writeSteps(lines, first, progress);
}

// Refuses (message, link closed) a step count the free count cannot hold.
bool checkFree(ScpiExchange& x, int stepCount, int freeCount)
{
    // A count equal to the free count still fits.
    if (stepCount <= freeCount) {
        return true;
    }
    x.refuse(num::format(moxtext::maxWritableSteps().toUtf8().constData(), {freeCount}));
    return false;
}

} // namespace

// Rows are parsed and checked before the link is touched. Inside the guard, the target program is
// selected and emptied, and the free count is checked. Polarity, mode, title, loop count and the
// steps are written next. The result is whether the link closes.
int CMox::WriteProgram(const StepSource& source, const MoxModeSettings& settings, const TransferSettings& transfer,
                       TransferProgress* progress)
{
    QList<moxcmd::MoxStep> steps;
    if (!prepareSteps(source, settings, transfer, steps)) {
        return 0;
    }
    ScpiExchange& x = m_exchange;
    return x.guarded([&] {
        if (!x.openChecked()) {
            return 0;
        }
        QStringList head = moxcmd::responseCommands(settings.m_nVoltResponce, settings.m_nCurrResponce);
        if (transfer.AllDel == 1) {
            head << moxcmd::deleteAllCommands();
        }
        head << moxcmd::selectProgram(transfer.WriteProgNo) << moxcmd::kDeleteProgram;
        double free = 0;
        // The free count is queried after the target program is deleted, so the steps it held
        // count as free.
        if (!x.sendAll(head) || !x.queryNumber(moxcmd::kFreeCount, free) ||
            !checkFree(x, int(steps.size()), int(free))) {
            return 0;
        }
        const QStringList program = {moxcmd::polarityCommand(settings), moxcmd::modeCommand(settings),
                                     moxcmd::programTitle(transfer.WriteProgNo),
                                     moxcmd::loopCommand(moxcmd::loopCount(settings))};
        if (!x.sendAll(program) || !writeSteps(x, steps, 0, int(steps.size()), settings, progress)) {
            return 0;
        }
        return x.close() ? 1 : 0;
    });
}

// Only the first MaxPrograms table entries are copied, yet table.count itself must lie between 1
// and MaxPrograms. Each entry needs a program number from 1 to 16 and a step count that is not
// negative. The split may cover fewer rows than were parsed. For example, entries of 3 and 4 steps
// over 10 rows send rows 0 to 2 and 3 to 6, and rows 7 to 9 are not written, although the free
// checks compare all 10.
int CMox::WriteGroup(const StepSource& source, const MoxModeSettings& settings, const TransferSettings& transfer,
                     const ProgramSplitTable& table, TransferProgress* progress)
{
    QList<ProgramSplitTable::Entry> split;
    for (int i = 0; i < table.count && i < ProgramSplitTable::MaxPrograms; ++i) {
        split << table.entries[size_t(i)];
    }
    QList<moxcmd::MoxStep> steps;
    if (!prepareSteps(source, settings, transfer, steps)) {
        return 0;
    }
    int rows = 0;
    bool splitOk = table.count >= 1 && table.count <= ProgramSplitTable::MaxPrograms;
    for (const ProgramSplitTable::Entry& program : split) {
        splitOk = splitOk && program.programNumber >= 1 && program.programNumber <= 16 && program.stepCount >= 0;
        rows += program.stepCount;
    }
    if (!splitOk || rows > steps.size()) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    ScpiExchange& x = m_exchange;
    return x.guarded([&] {
        if (!x.openChecked()) {
            return 0;
        }
        // The programs the write empties, and what the free count will be
        // once they are: a write that cannot fit deletes nothing.
        QList<int> emptied;
        // With AllDel all 16 programs are emptied; otherwise only the programs the split names.
        // Because the loop runs over numbers, a program listed twice appears once.
        for (int n = 1; n <= 16; ++n) {
            if (transfer.AllDel == 1 || std::any_of(split.begin(), split.end(), [n](const ProgramSplitTable::Entry& p) {
                    return p.programNumber == n;
                })) {
                emptied << n;
            }
        }
        double free = 0;
        if (!x.queryNumber(moxcmd::kFreeCount, free)) {
            return 0;
        }
        // The predicted free count adds the step count of every program that will be emptied. It
        // is capped at 1<<30 so the int conversion stays in range.
        long long freeAfter = (long long)free;
        for (int n : emptied) {
            double count = 0;
            if (!x.send(moxcmd::selectProgram(n)) || !x.queryNumber(moxcmd::kStepCount, count)) {
                return 0;
            }
            freeAfter += (long long)count;
        }
        if (!checkFree(x, int(steps.size()), int(qMin(freeAfter, 1LL << 30)))) {
            return 0;
        }

        QStringList head;
        if (transfer.AllDel == 1) {
            head << moxcmd::deleteAllCommands();
        }
        for (const ProgramSplitTable::Entry& program : split) {
            head << moxcmd::selectProgram(program.programNumber) << moxcmd::kDeleteProgram;
        }
        // After the deletions the real free count is queried and checked again before any step is
        // written.
        if (!x.sendAll(head) || !x.queryNumber(moxcmd::kFreeCount, free) ||
            !checkFree(x, int(steps.size()), int(free))) {
            return 0;
        }
        int first = 0;
        // Programs get consecutive rows in split order. Each is titled by its position k+1, not by
        // its program number, and runs its loop once.
        for (int k = 0; k < split.size(); ++k) {
            const QStringList program = {moxcmd::selectProgram(split[k].programNumber),
                                         moxcmd::polarityCommand(settings), moxcmd::modeCommand(settings),
                                         moxcmd::groupProgramTitle(k + 1), moxcmd::loopCommand(1)};
            if (!x.sendAll(program) || !writeSteps(x, steps, first, split[k].stepCount, settings, progress)) {
                return 0;
            }
            first += split[k].stepCount;
        }
        // The script goes last, after every program it runs has been written.
        if (!x.sendAll(moxcmd::scriptCommands(settings))) {
            return 0;
        }
        return x.close() ? 1 : 0;
    });
}

} // namespace ivra
