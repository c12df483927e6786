#pragma once
// Driver of the Tiv DC supplies: the Tiv row of the legacy memory series and
// its own operations (chain transfer, queries and direct control under the
// Tiv lock). It plays the command, program, run and direct-control roles.

#include "instrument/legacy/LegacyDriver.h"
#include "instrument/roles/DirectRole.h"

namespace ivra {

class CTiv final : public LegacyDriver, public DirectRole {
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

    // ---- Direct-control role.
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int /*function*/,
                      int /*timed*/) override
    {
        return measureDirect(current, voltage, voltFlag, currFlag);
    }
    int ReadStatus() override
    {
        int lamp = 0;
        return readDirectStatus(kStatusWord, lamp);
    }
};

} // namespace ivra
