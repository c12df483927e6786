#include "instrument/legacy/CTiv.h"

#include "config/MachineKind.h"

namespace ivra {

LegacySeries CTiv::Series()
{
    LegacySeries s;
    s.dialect.seriesWord = QStringLiteral("TIV");
    s.dialect.firmwareInIdentity = true;
    s.dialect.seriesText = 111;
    s.dialect.lock = DriverLockId::Tiv;
    s.dialect.machineKind = MachineKind::Tiv;
    s.layout = LegacySeries::Layout::Tiv;
    s.sequences = sequenceBit(LegacySequence::Cv) | sequenceBit(LegacySequence::Cc) |
                  sequenceBit(LegacySequence::FastCv) | sequenceBit(LegacySequence::FastCc);
    s.chains = true;
    s.firmwareGate = 1.15;
    s.modeQuery = QStringLiteral("SEQMODE?");
    s.headerQuery = QStringLiteral("SEQUENCE?,%d");
    s.stepQuery = QStringLiteral("STEP?,%d");
    s.initial = LegacySeries::Initial::ByMode;
    s.initialErrorText = 249;
    s.runErrorText = true;
    s.outputOn = QStringLiteral("OUT ON");
    s.outputOff = QStringLiteral("OUT OFF");
    s.keepsOutputFlag = true;
    s.measure = {QStringLiteral("IOUT?"), QStringLiteral("VOUT?"), QString()};
    s.measureLocked = true;
    return s;
}

} // namespace ivra
