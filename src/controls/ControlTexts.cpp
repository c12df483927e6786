#include "controls/ControlTexts.h"

#include "platform/StringTable.h"

namespace ivra {

bool ControlTexts::english()
{
    return StringTable::isEnglish();
}

QString ControlTexts::text(Id id)
{
    return StringTable::text(id);
}

QString ControlTexts::enterInteger()
{
    return english() ? QStringLiteral("Please enter an integer.") : QStringLiteral("整数を入力してください。");
}

QString ControlTexts::enterNumber()
{
    return english() ? QStringLiteral("Please enter a number.") : QStringLiteral("数値を入力してください。");
}

QString ControlTexts::integerBetween(const QString& minimum, const QString& maximum)
{
    if (english()) {
        return QStringLiteral("Please enter an integer between ") + minimum + QStringLiteral(" and ") + maximum + u'.';
    }
    return minimum + QStringLiteral(" から ") + maximum + QStringLiteral(" までの整数を入力してください。");
}

QString ControlTexts::numberBetween(const QString& minimum, const QString& maximum)
{
    if (english()) {
        return QStringLiteral("Please enter a number between ") + minimum + QStringLiteral(" and ") + maximum + u'.';
    }
    return minimum + QStringLiteral(" から ") + maximum + QStringLiteral(" までの数値を入力してください。");
}

} // namespace ivra
