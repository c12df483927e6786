#include "views/GraphScaleValues.h"

#include "platform/StringTable.h"

namespace ivra::views {

QString GraphScaleValues::check() const
{
    if (xTicks < 1 || xTicks > 100 || yTicks < 1 || yTicks > 100)
        return QStringLiteral("1 から 100 までの整数を入力してください。");
    if (scrollStep < 0.001 || scrollStep > 999999999.0)
        return QStringLiteral("0.001 から 999999999 までの数値を入力してください。");
    if (scrollWidth < 0.001 || scrollWidth > 99999999999999.0)
        return QStringLiteral("0.001 から 99999999999999 までの数値を入力してください。");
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
