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
inline QString modeError()
{
    return QStringLiteral("Sequence Mode Error!");
}
// "%d" is the step number, "%s" the name of the cell's column.
inline const char* badCell()
{
    return "ステップ%dの%sが正しくありません。";
}
// "%d" is the step count the instrument reported.
inline const char* badStepCount()
{
    return "読み込んだステップ数 %d は範囲外です(0～1024)。";
}
inline QString badSettings()
{
    return QStringLiteral("転送の設定が正しくありません。");
}
inline QString badTitle()
{
    return QStringLiteral("タイトルに使えない文字が含まれています。");
}

} // namespace ivra::moxtext
