/*
 * Reads the scale dialog's texts into fields in a fixed order. Reading stops at the first text
 * that fails and returns that field, leaving message set. check then tests the rules that join
 * fields, returning an empty text when all hold.
 */
#include "views/GraphScaleValues.h"

#include "controls/NumericEntry.h"
#include "platform/StringTable.h"

namespace ivra::views {

std::optional<GraphScaleValues::Field> GraphScaleValues::read(const Texts& texts, QString& message)
{
    // Takes a reading's value into target, or its message.
    const auto take = [&message](const auto& reading, auto& target) {
        // The message is overwritten on every reading, so after full success it holds the last
        // reading's message.
        message = reading.message;
        if (reading.value)
            target = *reading.value;
        return reading.value.has_value();
    };
    if (!take(NumericEntry::readReal(texts[TimeMax]), timeMax))
        return TimeMax;
    if (!take(NumericEntry::readReal(texts[ValueMax]), valueMax))
        return ValueMax;
    if (!take(NumericEntry::readReal(texts[ValueMin]), valueMin))
        return ValueMin;
    if (!take(NumericEntry::readReal(texts[TimeMin]), timeMin))
        return TimeMin;
    if (!take(NumericEntry::readInt(texts[XTicks], 1, 100), xTicks))
        return XTicks;
    if (!take(NumericEntry::readInt(texts[YTicks], 1, 100), yTicks))
        return YTicks;
    if (!take(NumericEntry::readReal(texts[ScrollStep], 0.001, 999999999.0), scrollStep))
        return ScrollStep;
    if (!take(NumericEntry::readReal(texts[ScrollWidth], 0.001, 99999999999999.0), scrollWidth))
        return ScrollWidth;
    return std::nullopt;
}

QString GraphScaleValues::check() const
{
    if (valueMin >= valueMax)
        return str(355);
    if (timeMin >= timeMax)
        return str(356);
    if (valueMax < 0 || timeMin < 0)
        return str(333);
    // Only after the order tests pass are the value bounds checked: the minimum is kept between
    // -999.999 and 999, and the maximum at most 10000000.
    if (valueMin < -999.999 || valueMax > 10000000 || valueMin > 999)
        return str(334);
    return QString();
}

} // namespace ivra::views
