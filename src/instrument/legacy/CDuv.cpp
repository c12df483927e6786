/*
 * Builds the Duv3w row of the legacy memory series. One function fills a LegacySeries with the
 * identity rule and series word, the load layout, the sequence kinds the load keeps, and the query
 * and output command texts, and LegacyDriver takes that row at construction.
 */
#include "instrument/legacy/CDuv.h"

#include "config/MachineKind.h"

namespace ivra {

LegacySeries CDuv::Series()
{
    LegacySeries s;
    s.dialect.identityRule = LegacyDialect::IdentityRule::At;
    s.dialect.seriesWord = QStringLiteral("DUV");
    s.dialect.seriesText = 112;
    s.dialect.wrongInstrument = 9;
    s.dialect.machineKind = MachineKind::Duv3w;
    s.layout = LegacySeries::Layout::Load;
    // Cvcc and Cccv are not kept, so sequenceOf falls back to plain CV or CC even when bCv or bCc
    // is set.
    s.sequences = sequenceBit(LegacySequence::Cv) | sequenceBit(LegacySequence::Cc) | sequenceBit(LegacySequence::Cp) |
                  sequenceBit(LegacySequence::Cr) | sequenceBit(LegacySequence::FastCc) |
                  sequenceBit(LegacySequence::FastCr);
    s.editState = false;
    s.saveMemory = false;
    s.checkHeader = true;
    s.skipEmptyValues = false;
    s.commaAfterFast = true;
    s.modeFirst = true;
    s.missingRepeatIsZero = true;
    s.modeQuery = QStringLiteral("SEQMOD?");
    s.headerQuery = QStringLiteral("SEQUENCE? ,%d");
    s.stepQuery = QStringLiteral("STEP? ,%d");
    s.initial = LegacySeries::Initial::Load;
    s.outputBeforeExecute = true;
    s.outputOn = QStringLiteral("LOAD ON");
    s.outputOff = QStringLiteral("LOAD OFF");
    s.stopChecksIdentity = true;
    s.swapCounters = true;
    // The third entry reads power; the Sov row leaves it empty.
    s.measure = {QStringLiteral("CURR?"), QStringLiteral("VOLT?"), QStringLiteral("POW?")};
    return s;
}

} // namespace ivra
