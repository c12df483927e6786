/*
 * Builds the Sov row of the legacy memory series. CKev and CTiv start from a copy of this row and
 * change single fields, so a change here also reaches those drivers for every field they do not
 * set again.
 */
#include "instrument/legacy/CSov.h"

#include "config/MachineKind.h"

namespace ivra {

LegacySeries CSov::Series()
{
    LegacySeries s;
    s.dialect.seriesWord = QStringLiteral("SOV");
    s.dialect.firmwareInIdentity = true;
    s.dialect.seriesText = 110;
    s.dialect.lock = DriverLockId::Sov;
    s.dialect.machineKind = MachineKind::Sov;
    s.layout = LegacySeries::Layout::Supply;
    // This is the full supply set. sequenceOf turns any other kind, CP for instance, into None for
    // this series.
    s.sequences = sequenceBit(LegacySequence::Cv) | sequenceBit(LegacySequence::Cc) |
                  sequenceBit(LegacySequence::Cvcc) | sequenceBit(LegacySequence::Cccv) |
                  sequenceBit(LegacySequence::FastCv) | sequenceBit(LegacySequence::FastCc);
    s.chains = true;
    s.firmwareGate = 1.15;
    s.modeQuery = QStringLiteral("SEQMODE?");
    s.headerQuery = QStringLiteral("SEQUENCE?,%d");
    s.stepQuery = QStringLiteral("STEP?,%d");
    s.initial = LegacySeries::Initial::Both;
    s.outputOn = QStringLiteral("OUT ON");
    s.outputOff = QStringLiteral("OUT OFF");
    s.keepsOutputFlag = true;
    // The run poll decodes the status word with kStatusWord; CKev and CTiv reset this field.
    s.pollStatus = kStatusWord;
    s.measure = {QStringLiteral("IOUT?"), QStringLiteral("VOUT?"), QString()};
    return s;
}

} // namespace ivra
