#pragma once
// Driver of the Sov DC supplies: the Sov row of the legacy memory series and
// its own operations (chain transfer, direct control). It plays the command,
// program, run and direct-control roles.

#include "instrument/legacy/LegacyDriver.h"
#include "instrument/roles/DirectRole.h"

namespace ivra {

class CSov final : public LegacyDriver, public DirectRole {
public:
    static LegacySeries Series();
    // The status word: OHP 0x04 (4), OVP 0x01 (5), OCP 0x02 (3); the CV lamp
    // 0x10, the CC lamp 0x20.
    static constexpr LegacyStatusWord kStatusWord = {{{{0x04, 4}, {0x01, 5}, {0x02, 3}}}, 0x10, 0x20};

    explicit CSov(DriverLink& link) : LegacyDriver(link, Series()) {}
    explicit CSov(CInterface& link) : LegacyDriver(link, Series()) {}

    // Writes the sequences as a chain (see LegacyDriver::writeChain).
    int WriteChain(const QList<StepSource>& sequences, const ConfigSettings& config,
                   TransferProgress* progress = nullptr)
    {
        return writeChain(sequences, config, progress);
    }

    // ---- Direct-control role ("IOUT?", "VOUT?", "STS?" under the Sov lock).
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int /*function*/,
                      int /*timed*/) override
    {
        return measureDirect(current, voltage, voltFlag, currFlag);
    }
    int ReadStatus() override { return readDirectStatus(kStatusWord, m_ccCv); }
    int CcCvState() const override { return m_ccCv; }

private:
    int m_ccCv = 0;
};

} // namespace ivra
