/*
 * Writes the document's single step sequence to the instrument as a one-sequence chain, through
 * the writer function given at construction. Write stores the repeat count and chain flag first,
 * then refuses when there is no writer, no steps, or more steps than the speed allows. It then
 * runs the exchange while reporting to the view. Only after a successful exchange does it record
 * the written count in the document and rebuild the shared prepared run.
 */
#include "settings/ChainTransfer.h"

#include "document/CMainDoc.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "settings/SeriesTexts.h"

namespace ivra {
namespace {
namespace text = seriestext;
} // namespace

ChainTransfer::ChainTransfer(ConfigSettings& config, WriteChain writeChain, PreparedRun& prepared)
    : m_config(config), m_writeChain(std::move(writeChain)), m_prepared(prepared)
{
}

TransferOutcome ChainTransfer::Write(CMainDoc& document, int firstRepeat, int chainLoop, TransferView& view)
{
    // When the guard does not enter, Write returns Busy before any setting is stored.
    const TransferGuard guard(m_busy);
    if (!guard.entered()) {
        return TransferOutcome::Busy;
    }
    Notifier& notifier = Notifier::instance();
    if (!m_writeChain) {
        notifier.warning(text::text(text::NotForSeries));
        return TransferOutcome::Refused;
    }
    // Stored before any check, so a refused or failed write still leaves these two values in the
    // configuration.
    m_config.series.Repeat[0] = firstRepeat;
    m_config.series.ChainLoop = chainLoop;
    const StepTable& sheet = document.cells();
    const int steps = sheet.stepCount();
    if (steps == 0) {
        notifier.warning(text::text(text::ChainNoData));
        return TransferOutcome::Refused;
    }
    // SeqMode 1 picks the fast limit: 300 steps pass in fast mode (limit 1024) but are refused in
    // normal mode (limit 256).
    const bool fast = m_config.series.SeqMode == 1;
    if (steps > (fast ? kFastSteps : kNormalSteps)) {
        notifier.warning(text::text(fast ? text::ChainFastTooMany : text::ChainNormalTooMany));
        return TransferOutcome::Refused;
    }

    // The sequences with data: the document holds one.
    const QList<StepSource> sequences{stepsOf(sheet)};
    view.transferStarted(steps);
    view.showStatus(text::Writing);
    // Only a result of exactly 1 counts as success; on any other value the document and the
    // prepared run are left as they were.
    if (m_writeChain(sequences, m_config, &view) != 1) {
        view.showStatus(text::Failed);
        view.transferEnded();
        return TransferOutcome::Failed;
    }
    view.showStatus(text::Finished);
    view.transferEnded();
    // sequences holds one entry, so written is 1 here and the single-sequence message is the one
    // shown.
    const int written = static_cast<int>(sequences.size());
    document.setChainedSequenceCount(written);
    PreparedSeries series;
    series.mode = m_config.mode;
    series.mode.Repeat = firstRepeat;
    series.sequences = written;
    // The run's mode is the configured mode with Repeat replaced by firstRepeat; the previous
    // serial is carried over.
    m_prepared = PreparedRun::forSeries(sheet, series, false, m_prepared.serial);
    notifier.information(written == 1
                             ? text::text(text::ChainWrittenOne)
                             : num::format(text::text(text::ChainWrittenMany).toUtf8().constData(), {written}));
    return TransferOutcome::Done;
}

} // namespace ivra
