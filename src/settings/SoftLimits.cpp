/*
 * Checks the order of the PC-side protection limits and copies them from a dialog's settings into
 * the stored ones.
 */
#include "settings/SoftLimits.h"

#include "settings/SettingsTexts.h"

namespace ivra {

int SoftLimitOrderMessage(const ProtectionSettings& soft)
{
    // Voltage is checked first, so at most one message comes back. Equal limits count as out of
    // order: Uvp 5 with OvpSoft 5 gives 363.
    if (soft.UvpOn == 1 && soft.OvpOnSoft == 1 && soft.Uvp >= soft.OvpSoft) {
        return settingstext::OverUnderVoltage;
    }
    if (soft.UcpOn == 1 && soft.OcpOnSoft == 1 && soft.Ucp >= soft.OcpSoft) {
        return settingstext::OverUnderCurrent;
    }
    return 0;
}

void StoreSoftLimits(const ProtectionSettings& from, ProtectionSettings& to)
{
    to.OvpSoft = from.OvpSoft;
    to.OvpOnSoft = from.OvpOnSoft;
    to.Uvp = from.Uvp;
    to.UvpOn = from.UvpOn;
    to.OcpSoft = from.OcpSoft;
    to.OcpOnSoft = from.OcpOnSoft;
    to.Ucp = from.Ucp;
    to.UcpOn = from.UcpOn;
    to.MonFirst = from.MonFirst;
}

} // namespace ivra
