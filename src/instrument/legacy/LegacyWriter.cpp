// The program writer and the chain writer of the legacy memory series.
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/legacy/LegacyDriver.h"
#include "instrument/legacy/LegacyTexts.h"
#include "platform/Notifier.h"

namespace ivra {
namespace {

// The pause the instrument needs before and after each step line.
constexpr int kStepPauseMs = 60;

} // namespace

// Each row gets one entry, and a skipped row gets an empty list, so step numbers follow the row
// position. For example, rows [a, skipped, c] send steps 1 and 3. Each line is sent with
// kStepPauseMs as its pause.
bool LegacyDriver::writeSteps(const QList<legacycmd::LegacyStep>& steps, LegacySequence s, TransferProgress* progress)
{
    QList<QStringList> lines;
    for (int i = 0; i < steps.size(); ++i) {
        lines << (steps[i].skip ? QStringList()
                                : QStringList{legacycmd::stepLine(steps[i], i + 1, s, m_series.layout)});
    }
    return m_exchange.writeSteps(lines, 0, progress, kStepPauseMs);
}

// Finds the sequence type, then checks the settings and parses every step before the link is
// touched. A bad cell or setting therefore warns without sending anything. The lines then go out
// under guarded in a fixed order: edit state, NEWSEQ, SEQUENCE, PROGRAM, the steps, and an
// optional save. Returns 1 only when the final close succeeds.
int LegacyDriver::WriteProgram(const StepSource& source, const ConfigSettings& config, TransferProgress* progress)
{
    const LegacySequence s = legacycmd::sequenceOf(config, m_series);
    // None means the series does not keep a sequence of the speed and mode set in config.
    if (s == LegacySequence::None) {
        Notifier::instance().warning(legacytext::sequenceNotKept());
        return 0;
    }
    const int program = config.transfer.WriteProgNo;
    QList<legacycmd::LegacyStep> steps;
    QString error;
    if (!legacycmd::checkSettings(config, s, program, error) ||
        !legacycmd::parseSteps(source, config, m_series, s, steps, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    LegacyExchange& x = m_exchange;
    return x.guarded([&] {
        if (!x.openChecked()) {
            return 0;
        }
        if (m_series.editState && !x.send(QString::fromLatin1(legacycmd::kEditState))) {
            return 0;
        }
        // The header's next-sequence field is 0 here, so a single program never chains on.
        if (!x.send(legacycmd::newSeqLine(s, config.mode.Unit, m_series.commaAfterFast)) ||
            !x.send(legacycmd::sequenceLine(program, config.mode.Repeat, 0, s, config.series.SeqTime))) {
            return 0;
        }
        // On series with checkHeader, a refused header closes the link before any step is sent.
        if (m_series.checkHeader && !x.CheckError()) {
            x.close();
            return 0;
        }
        if (!x.send(legacycmd::programLine(program)) || !writeSteps(steps, s, progress)) {
            return 0;
        }
        // The save needs both the series' saveMemory and config.series.Memory == 1.
        if (m_series.saveMemory && config.series.Memory == 1 && !x.send(QString::fromLatin1(legacycmd::kSaveMemory))) {
            return 0;
        }
        return x.close() ? 1 : 0;
    });
}

// Checks and parses every sequence before anything is sent, so a bad sequence k writes nothing at
// all. Sequence k is checked as program k+1. The chain must hold between 1 and kMaxChain
// sequences: an empty one warns noData, and too many warn badSettings.
int LegacyDriver::writeChain(const QList<StepSource>& sequences, const ConfigSettings& config,
                             TransferProgress* progress)
{
    const LegacySequence s = legacycmd::chainSequenceOf(config, m_series);
    if (s == LegacySequence::None) {
        Notifier::instance().warning(legacytext::sequenceNotKept());
        return 0;
    }
    if (sequences.isEmpty() || sequences.size() > legacycmd::kMaxChain) {
        Notifier::instance().warning(sequences.isEmpty() ? legacytext::noData() : exchangetext::badSettings());
        return 0;
    }
    QList<QList<legacycmd::LegacyStep>> chain;
    QString error;
    for (int k = 0; k < sequences.size(); ++k) {
        QList<legacycmd::LegacyStep> steps;
        if (!legacycmd::checkSettings(config, s, k + 1, error) ||
            !legacycmd::parseSteps(sequences[k], config, m_series, s, steps, error)) {
            Notifier::instance().warning(error);
            return 0;
        }
        chain << steps;
    }
    LegacyExchange& x = m_exchange;
    return x.guarded([&] {
        // Unlike WriteProgram, this always sends the edit state and makes no header error check.
        if (!x.openChecked() || !x.send(QString::fromLatin1(legacycmd::kEditState)) ||
            !x.send(legacycmd::newSeqLine(s, config.mode.Unit, m_series.commaAfterFast))) {
            return 0;
        }
        // All the SEQUENCE headers go first, then each PROGRAM with its steps.
        const int n = int(chain.size());
        for (int k = 1; k <= n; ++k) {
            // Each header names the next sequence. For n = 3 the links are 1→2, 2→3, then 3→1 with
            // ChainLoop 1, or 3→0 (end) without it.
            const int next = k < n ? k + 1 : (config.series.ChainLoop == 1 ? 1 : 0);
            if (!x.send(
                    legacycmd::sequenceLine(k, config.series.Repeat[size_t(k - 1)], next, s, config.series.SeqTime))) {
                return 0;
            }
        }
        for (int k = 1; k <= n; ++k) {
            if (!x.send(legacycmd::programLine(k)) || !writeSteps(chain[k - 1], s, progress)) {
                return 0;
            }
        }
        // Only config.series.Memory decides the save here; the series' saveMemory flag is not
        // read.
        if (config.series.Memory == 1 && !x.send(QString::fromLatin1(legacycmd::kSaveMemory))) {
            return 0;
        }
        return x.close() ? 1 : 0;
    });
}

} // namespace ivra
