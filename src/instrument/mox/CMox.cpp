/*
 * Defines the Mox row of the SCPI dialects and reads the Mox identity reply. Dialect() fills the
 * ScpiDialect that both constructors pass to ScpiDriver. ParseIdentity checks the maker field and
 * the firmware version. IsNewFirmware applies ParseIdentity to the identity the exchange holds.
 */
#include "instrument/mox/CMox.h"

#include "platform/NumberText.h"

namespace ivra {
namespace {

const char kMaker[] = "TORVANE";

} // namespace

ScpiDialect CMox::Dialect()
{
    ScpiDialect d;
    d.identityRule = ScpiDialect::IdentityRule::MakerFields;
    d.makers = {QString::fromLatin1(kMaker)};
    d.seriesWord = QStringLiteral("MOX");
    d.seriesText = 147;
    d.identityOnce = true;
    d.lock = DriverLockId::Mox;
    return d;
}

CMox::CMox(DriverLink& link) : ScpiDriver(link, Dialect())
{
}

CMox::CMox(CInterface& link) : ScpiDriver(link, Dialect())
{
}

int CMox::ParseIdentity(const QString& reply, int& firmwareFlag)
{
    firmwareFlag = 0;
    const QStringList fields = num::tokens(reply, u",");
    // Needs at least four comma-separated fields with the maker first; otherwise it returns 0 and
    // firmwareFlag stays 0.
    if (fields.size() < 4 || fields[0] != QLatin1String(kMaker)) {
        return 0;
    }
    // The version is compared as a decimal, so "2.10" is 2.1 and gives 0.
    firmwareFlag = num::toDouble(fields[3]) >= 2.2 ? 1 : 0;
    return 1;
}

int CMox::IsNewFirmware(int& firmwareFlag)
{
    // Returns 0 only when the identity is still pending and the checked open fails. Otherwise it
    // returns 1, even when the identity does not parse and the flag stays 0.
    if (m_exchange.identityPending() && !m_exchange.openChecked()) {
        return 0;
    }
    ParseIdentity(m_exchange.identity(), firmwareFlag);
    return 1;
}

} // namespace ivra
