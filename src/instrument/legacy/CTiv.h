#pragma once
// Driver of the Tiv DC supplies: the Tiv row of the legacy memory series and
// its own operations (chain transfer, queries and direct control under the
// Tiv lock). It plays the command, program and run roles, and offers the
// direct-control dialog its status and measurement.

#include "instrument/legacy/LegacyDriver.h"

namespace ivra {

class CTiv final : public LegacyDriver {
public:
    static LegacySeries Series();
    // The status word: OHP 0x04 (4), OVP 0x01 (5); no lamps.
    static constexpr LegacyStatusWord kStatusWord = {{{{0x04, 4}, {0x01, 5}, {0, 0}}}, 0, 0};

    explicit CTiv(DriverLink& link) : LegacyDriver(link, Series()) {}
    explicit CTiv(CInterface& link) : LegacyDriver(link, Series()) {}

    // Writes the sequences as a chain (see LegacyDriver::writeChain).
    int WriteChain(const QList<StepSource>& sequences, const ConfigSettings& config,
                   TransferProgress* progress = nullptr)
    {
        return writeChain(sequences, config, progress);
    }
    // The query and its reply on the open link under the lock: 1 when a reply
    // came, else 0 (silent).
    int Query(const QString& query, QString& reply) { return exchange().transact(query, &reply, true) ? 1 : 0; }

    // ---- Direct control, on the link the dialog holds open (the poll never
    // opens or closes a link of its own), each exchange under the Tiv lock.
    // "IOUT?", "VOUT?" as the flags ask, the replies as the instrument gave
    // them: 1, or 0 at the first failure (silent).
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag)
    {
        return measureDirect(current, voltage, voltFlag, currFlag);
    }
    // "STS?": 0 failed (the link's error shown, the link closed) or an empty
    // reply, 2 no alarm, 4 OHP, 5 OVP; no CC/CV state.
    int ReadStatus()
    {
        int lamp = 0;
        return readDirectStatus(kStatusWord, lamp, true);
    }
};

} // namespace ivra
