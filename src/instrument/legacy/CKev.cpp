#include "instrument/legacy/CKev.h"

#include "config/MachineKind.h"
#include "instrument/legacy/CSov.h"

namespace ivra {

LegacySeries CKev::Series()
{
    LegacySeries s = CSov::Series();
    s.dialect.seriesWord = QStringLiteral("KEV");
    s.dialect.seriesText = 115;
    s.dialect.lock.reset();
    s.dialect.machineKind = MachineKind::Kev;
    s.sequences = sequenceBit(LegacySequence::Cv) | sequenceBit(LegacySequence::Cc) |
                  sequenceBit(LegacySequence::Cvcc) | sequenceBit(LegacySequence::Cccv);
    // A fast sequence is never written (the write refuses it with a message)
    // but one the instrument holds is read back.
    s.readOnlySequences = sequenceBit(LegacySequence::FastCv) | sequenceBit(LegacySequence::FastCc);
    s.chains = false;
    s.firmwareGate = 1.26;
    s.intervalOverSerial = false;
    s.keepsOutputFlag = false;
    s.pollStatus.reset();
    return s;
}

} // namespace ivra
