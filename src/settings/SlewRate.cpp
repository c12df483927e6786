/*
 * Sets the instrument's current range, then reads or writes the slew rate through
 * CommandRole::SendCommand. Get and Set both call setRange first, and a range failure stops them
 * before the slew command. Set checks and formats the rate before any command goes out.
 */
#include "settings/SlewRate.h"

#include "instrument/roles/CommandRole.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "settings/SeriesTexts.h"

#include <array>
#include <cmath>

namespace ivra {
namespace {

namespace text = seriestext;

// The order matches rangeIndex: 0 low, 1 middle, 2 high.
constexpr std::array<const char*, 3> kRanges = {"CURR:RANG LOW", "CURR:RANG MED", "CURR:RANG HIGH"};

} // namespace

void SlewRate::failed(int result, const QString& reply, int message)
{
    // Only an InstrumentError shows the instrument's reply; any other result shows the fixed
    // message.
    Notifier::instance().warning(result == CommandRole::InstrumentError ? reply : text::text(message));
}

bool SlewRate::setRange(int rangeIndex)
{
    if (rangeIndex < 0 || rangeIndex >= static_cast<int>(kRanges.size())) {
        Notifier::instance().warning(text::text(text::RangeNotSet));
        return false;
    }
    QString reply;
    const int result = m_driver.SendCommand(QString::fromLatin1(kRanges[static_cast<size_t>(rangeIndex)]), reply, 0, 0);
    // Only LinkFailure gets the fixed message; any other result falls through to the reply check,
    // which shows a reply other than "OK" as it stands.
    if (result == CommandRole::LinkFailure) {
        Notifier::instance().warning(text::text(text::RangeNotSet));
        return false;
    }
    if (reply != QLatin1String("OK")) {
        Notifier::instance().warning(reply); // as the instrument said it
        return false;
    }
    return true;
}

bool SlewRate::Get(int rangeIndex, double& slew)
{
    if (!setRange(rangeIndex)) {
        return false;
    }
    QString reply;
    const int result = m_driver.SendCommand(QStringLiteral("CURR:SLEW?"), reply, 0, 0);
    double value = 0.0;
    // The reply must parse as a finite number; on any failure slew is left untouched.
    if (result != CommandRole::Success || !num::isNumber(reply, value) || !std::isfinite(value)) {
        failed(result, reply, text::SlewNotRead);
        return false;
    }
    slew = value;
    return true;
}

bool SlewRate::Set(int rangeIndex, double slew)
{
    // An empty command means the rate was refused; this happens before setRange, so nothing is
    // sent.
    const QString command = num::checked("CURR:SLEW %.7f", slew, 0.0);
    if (command.isEmpty()) {
        Notifier::instance().warning(text::text(text::SlewNotSet));
        return false;
    }
    if (!setRange(rangeIndex)) {
        return false;
    }
    QString reply;
    const int result = m_driver.SendCommand(command, reply, 0, 0);
    if (result != CommandRole::Success) {
        failed(result, reply, text::SlewNotSet);
        return false;
    }
    return true;
}

} // namespace ivra
