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
    return str(711);
}
inline QString badTitle()
{
    return str(713);
}

} // namespace ivra::moxtext
