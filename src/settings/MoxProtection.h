#pragma once
// The Mox protection settings: the PC-side limits the run checks, and the
// instrument's own, read from and written to it. For voltage and for
// current the instrument either trips (OVP, OCP: output off with an alarm)
// or limits (V-LIMIT, I-LIMIT); each has a (+) and a (-) value, and the
// protection dialog shows and writes the pair of the kind in force.

#include "config/ConfigSettings.h"
#include "settings/ProtectionExchange.h"

#include <functional>

namespace ivra {

class CommandRole;

// The instrument's side of the protection as the dialog holds it.
struct MoxHardProtection {
    int ovpLoad = 0; // 1: the voltage protection trips; 0: it limits
    int ocpLoad = 0;
    int powerOff = 0; // 1: the power switch goes off when a protection trips
    double voltProtOver = 20.0, voltProtUnd = -20.0, voltLimUpp = 20.0, voltLimLow = -20.0;
    double currProtOver = 5.0, currProtUnd = -5.0, currLimUpp = 5.0, currLimLow = -5.0;

    static MoxHardProtection from(const ProtectionSettings& settings);
    // The flags and the eight values.
    void storeInto(ProtectionSettings& settings) const;

    // The pair the flag selects, (+) side first.
    struct Pair {
        double over = 0.0;
        double under = 0.0;
    };
    Pair voltage() const { return ovpLoad == 1 ? Pair{voltProtOver, voltProtUnd} : Pair{voltLimUpp, voltLimLow}; }
    Pair current() const { return ocpLoad == 1 ? Pair{currProtOver, currProtUnd} : Pair{currLimUpp, currLimLow}; }
    void setVoltage(Pair p);
    void setCurrent(Pair p);
};

class MoxProtection {
public:
    // 1 and the flag (1 for firmware 2.2 or later), or 0 after a link failure.
    using FirmwareQuery = std::function<int(int& newFirmware)>;

    MoxProtection(CommandRole& driver, FirmwareQuery firmware);

    // Reads the instrument's states, values and power-switch setting. On
    // success values holds them; on any failure values is unchanged.
    ProtectionOutcome Read(MoxHardProtection& values);
    // Writes the shown voltage and current pairs as the kind each flag
    // selects, the two states and the power-switch setting. On success the
    // selected pairs of values become the shown ones; on a failure values is
    // unchanged (the commands sent before it stay in effect).
    ProtectionOutcome Write(MoxHardProtection& values, MoxHardProtection::Pair voltage,
                            MoxHardProtection::Pair current);

private:
    // The firmware flag; false (outcome: link failure) when it could not be had.
    bool askFirmware(int& newFirmware, ProtectionOutcome& outcome);

    CommandRole& m_driver;
    FirmwareQuery m_firmware;
};

// After a successful write the frame also keeps what was sent as the values
// every series shares: "Ovp", "Ocp", "UvpTiv" and "UcpTiv".
void StoreSentProtection(ProtectionSettings& settings, MoxHardProtection::Pair voltage,
                         MoxHardProtection::Pair current);

} // namespace ivra
