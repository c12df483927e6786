#pragma once
// The chain transfer of the Sov and Tiv supplies: the sheet written as
// sequence 1 of a chain, with its repeat count and whether the chain starts
// again after its last sequence. The document holds one sequence, so the
// chain is that one. Widget-free: the chain dialog gives it a view.
//
// It reports only what it wrote: the message after a write names the
// sequences that went out, and the document's chained-sequence count and the
// run prepared for the dialog are those sequences. A kind without a chain
// writer is refused with a message and nothing is sent.

#include "config/ConfigSettings.h"
#include "instrument/roles/StepSource.h"
#include "settings/PreparedRun.h"
#include "settings/TransferFlow.h"

#include <QList>

#include <functional>

namespace ivra {

class CMainDoc;

class ChainTransfer {
public:
    // The series' chain writer (CSov::WriteChain, CTiv::WriteChain): 1
    // written, 0 failed (shown).
    using WriteChain = std::function<int(const QList<StepSource>& sequences, const ConfigSettings& config,
                                         TransferProgress* progress)>;

    // Most steps of a chain, by speed.
    static constexpr int kFastSteps = 1024;
    static constexpr int kNormalSteps = 256;

    // writeChain empty: the series has no chain transfer.
    ChainTransfer(ConfigSettings& config, WriteChain writeChain, PreparedRun& prepared);

    // Stores the repeat count of sequence 1 (Repeat0) and the chain flag
    // (ChainLoop) whatever follows, then: no steps (336), too many for the
    // speed (337 fast, 338 normal), the exchange. On success the message
    // names the sequences written (339, or 340 with their count).
    TransferOutcome Write(CMainDoc& document, int firstRepeat, int chainLoop, TransferView& view);

    bool busy() const { return m_busy; }

private:
    ConfigSettings& m_config;
    WriteChain m_writeChain;
    PreparedRun& m_prepared;
    bool m_busy = false;
};

} // namespace ivra
