/*
 * Builds the Tiv row from a copy of the Sov row. Fields not set here, such as the queries, output
 * commands and firmware gate, stay the Sov's.
 */
#include "instrument/legacy/CTiv.h"

#include "config/MachineKind.h"
#include "instrument/legacy/CSov.h"

namespace ivra {

LegacySeries CTiv::Series()
{
    LegacySeries s = CSov::Series();
    s.dialect.seriesWord = QStringLiteral("TIV");
    s.dialect.seriesText = 111;
    s.dialect.lock = DriverLockId::Tiv;
    s.dialect.machineKind = MachineKind::Tiv;
    s.layout = LegacySeries::Layout::Tiv;
    s.sequences = sequenceBit(LegacySequence::Cv) | sequenceBit(LegacySequence::Cc) |
                  sequenceBit(LegacySequence::FastCv) | sequenceBit(LegacySequence::FastCc);
    // With ByMode, initialLines sends ISET only in CC and VSET only in CV, and never PSET or RSET.
    s.initial = LegacySeries::Initial::ByMode;
    s.initialErrorText = 249;
    s.runErrorText = true;
    s.pollStatus.reset();
    s.measureLocked = true;
    return s;
}

} // namespace ivra
