#pragma once
// The Mox driver's own message texts (the exchange's are in ExchangeTexts).

#include "instrument/exchange/ExchangeTexts.h"
#include "platform/StringTable.h"

#include <QString>

namespace ivra::moxtext {

// "%d" is the free step count.
inline QString maxWritableSteps()
{
    return str(394);
}
inline QString polarityError()
{
    return QStringLiteral("Sequence Mode Error! (POL)");
}
inline QString modeError()
{
    return QStringLiteral("Sequence Mode Error!");
}
inline QString badSettings()
{
    return exchangetext::badSettings();
}
inline QString badTitle()
{
    return QStringLiteral("タイトルに使えない文字が含まれています。");
}

} // namespace ivra::moxtext
