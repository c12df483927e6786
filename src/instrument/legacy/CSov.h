#pragma once
// Driver of the Sov DC supplies: the Sov row of the legacy memory series and
// its own operations (chain transfer, direct control). It plays the command,
// program and run roles, and offers the direct-control dialog its status
// and measurement.

#include "instrument/legacy/LegacyDriver.h"

namespace ivra {

class CSov final : public LegacyDriver {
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

    // ---- Direct control, on the link the dialog holds open, each exchange
    // under the Sov lock. "IOUT?", "VOUT?" as the flags ask, the replies as
    // the instrument gave them: 1, or 0 at the first failure (silent).
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag)
    {
        return measureDirect(current, voltage, voltFlag, currFlag);
    }
    // "STS?": 0 failed or empty (silent, the link left open), 2 no alarm,
    // 3 OCP, 4 OHP, 5 OVP; ccCv gets 1 CV, 2 CC or 0.
    int ReadStatus(int& ccCv) { return readDirectStatus(kStatusWord, ccCv, false); }
};

} // namespace ivra
