// The program writer and reader of the Zok driver.
#include "document/StepColumn.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/roles/ReadTimes.h"
#include "instrument/zok/CZok.h"
#include "instrument/zok/ZokCommands.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

namespace ivra {

int CZok::WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress)
{
    // checkProgram fills program from the settings and stepLines builds every step line before the
    // link opens, so a bad setting or cell is reported with its message and nothing reaches the
    // supply.
    zokcmd::Program program;
    QStringList lines;
    QString error;
    if (!zokcmd::checkProgram(config.mode, config.transfer, config.protection.LimitPower, program, error) ||
        !zokcmd::stepLines(steps, program, lines, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    ScpiExchange& x = m_exchange;
    return x.guarded([&] {
        // The program is selected and its old steps deleted before the new steps go in, so the
        // program holds only the lines of this write.
        if (!x.openChecked() || !x.sendAll({zokcmd::selectProgram(program.number), zokcmd::kDeleteProgram})) {
            return 0;
        }
        if (!x.writeSteps(lines, 0, progress)) {
            return 0;
        }
        // The repeat count goes after the steps; a count of 9999 or more becomes the endless form.
        if (!x.send(zokcmd::repeatCommand(program.repeat))) {
            return 0;
        }
        // The error queue is read once after all lines, so a step the supply refused fails the
        // whole write; the link is closed here before 0 is returned.
        if (!x.CheckError()) {
            x.close();
            return 0;
        }
        if (!ExitProgram()) {
            return 0;
        }
        return x.close() ? 1 : 0;
    });
}

int CZok::ReadProgram(const ConfigSettings& config, ProgramReadBack& result)
{
    const int program = config.transfer.ReadProgNo;
    if (program < 1 || program > 16) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    ScpiExchange& x = m_exchange;
    ProgramReadBack read;
    read.mode = config.mode;
    read.columns = zokcmd::kReadColumns;
    // Any mode other than 1 is read as mode 0, which decides whether a step's first field fills
    // the value column or the limit column.
    const int mode = config.mode.Mode == 1 ? 1 : 0;
    const int ok = x.guarded([&] {
        double count = 0;
        if (!x.openChecked() || !x.send(zokcmd::selectProgram(program)) ||
            !x.queryNumber(QString::fromLatin1(zokcmd::kStepCount), count)) {
            return 0;
        }
        // The count must be a whole number from 0 to kStepLimit; 3.5 or 100 is refused.
        if (count < 0 || count > zokcmd::kStepLimit || count != int(count)) {
            x.refuse(exchangetext::badStepCount(int(count), zokcmd::kStepLimit));
            return 0;
        }
        read.stepCount = int(count);
        for (int k = 1; k <= read.stepCount; ++k) {
            QStringList cells(StepColumn::Count);
            double seconds = 0;
            if (!x.queryWith(zokcmd::stepQuery(k),
                             [&](const QString& r) { return zokcmd::readStep(r, mode, cells, seconds); })) {
                return 0;
            }
            read.rows << cells;
            // Each step time is kept as seconds with four decimals until all steps are read, then
            // the times are converted together.
            read.times << num::fixed(seconds, 4);
        }
        if (read.stepCount > 0) {
            ReadTimeRule rule;
            rule.minutesAbove = 999.9;
            rule.hoursAbove = 59994.0;
            rule.milliseconds = false;
            ConvertReadTimes(read, rule);
            int repeat = 1;
            if (!x.queryWith(QString::fromLatin1(zokcmd::kRepeatQuery),
                             [&repeat](const QString& r) { return zokcmd::readRepeat(r, repeat); })) {
                return 0;
            }
            read.mode.Repeat = repeat;
            // The power limit comes from the first step's power column, where readStep put the
            // supply's power field.
            read.series.LimitPower = num::toDouble(read.rows[0][StepColumn::Frequency]);
        }
        if (!ExitProgram()) {
            return 0;
        }
        return x.close() ? 1 : 0;
    });
    // result is replaced only on success, so a failed read leaves the caller's earlier read-back
    // as it was.
    if (ok) {
        result = read;
    }
    return ok;
}

} // namespace ivra
