#pragma once
// The legacy drivers' own message texts (the exchange's are in ExchangeTexts).

#include "platform/StringTable.h"

#include <QString>

namespace ivra::legacytext {

inline QString initialOutOfRange()
{
    return str(243); // "初期設定値が範囲外です。"
}
inline QString noRepeatCount()
{
    return str(248);
}
inline QString noInterval()
{
    return QStringLiteral("Error : don't get first mode time");
}
inline QString badStep()
{
    return QStringLiteral("Error : don't get step data's parameter");
}
inline QString noSequenceMode()
{
    return QStringLiteral("Error : don't get Sequence mode");
}
// The series keeps no sequence of the speed and mode set.
inline QString sequenceNotKept()
{
    return str(742);
}
inline QString noData()
{
    return str(342);
}

} // namespace ivra::legacytext
