#include "views/GraphScaleValues.h"

#include "controls/NumericEntry.h"
#include "platform/StringTable.h"

namespace ivra::views {

std::optional<GraphScaleValues::Field> GraphScaleValues::read(const Texts& texts, QString& message)
{
    const auto real = [&](Field f, double& target) {
        const NumericEntry::RealResult r = NumericEntry::readReal(texts[f]);
        message = r.message;
        if (r.value)
            target = *r.value;
        return r.value.has_value();
    };
    const auto realIn = [&](Field f, double& target, double low, double high) {
        const NumericEntry::RealResult r = NumericEntry::readReal(texts[f], low, high);
        message = r.message;
        if (r.value)
            target = *r.value;
        return r.value.has_value();
    };
    const auto count = [&](Field f, int& target) {
        const NumericEntry::IntResult r = NumericEntry::readInt(texts[f], 1, 100);
        message = r.message;
        if (r.value)
            target = *r.value;
        return r.value.has_value();
    };
    if (!real(TimeMax, timeMax))
        return TimeMax;
    if (!real(ValueMax, valueMax))
        return ValueMax;
    if (!real(ValueMin, valueMin))
        return ValueMin;
    if (!real(TimeMin, timeMin))
        return TimeMin;
    if (!count(XTicks, xTicks))
        return XTicks;
    if (!count(YTicks, yTicks))
        return YTicks;
    if (!realIn(ScrollStep, scrollStep, 0.001, 999999999.0))
        return ScrollStep;
    if (!realIn(ScrollWidth, scrollWidth, 0.001, 99999999999999.0))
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
    if (valueMin < -999.999 || valueMax > 10000000 || valueMin > 999)
        return str(334);
    return QString();
}

} // namespace ivra::views
