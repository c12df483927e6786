#pragma once
// The Mox driver's own message texts (the exchange's are in ExchangeTexts).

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
inline QString badTitle()
{
    return QStringLiteral("タイトルに使えない文字が含まれています。");
}

} // namespace ivra::moxtext
