#include "views/GraphScaleValues.h"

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
        return QStringLiteral("最小値＜最大値 にしてください (Y軸)。");
    if (timeMin >= timeMax)
        return QStringLiteral("最小時間＜最大時間 にしてください (X軸)。");
    if (valueMax < 0 || timeMin < 0)
        return QStringLiteral("0以上を指定してください。");
    if (valueMin < -999.999 || valueMax > 10000000 || valueMin > 999)
        return QStringLiteral("これ以上、入力できません。");
    return QString();
}

} // namespace ivra::views
