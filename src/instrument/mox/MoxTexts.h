#pragma once
// The Mox driver's message texts.

#include "platform/StringTable.h"

#include <QString>

namespace ivra::moxtext {

inline QString notMoxSeries()
{
    return str(147) + str(244);
}
inline QString errorOccurred()
{
    return str(245);
}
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
// "%s" is the query.
inline const char* badReply()
{
    return "機器の応答が正しくありません。(%s)";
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
inline QString linkBusy()
{
    return QStringLiteral("機器と通信中です。終わってから実行してください。");
}
inline QString badTitle()
{
    return QStringLiteral("タイトルに使えない文字が含まれています。");
}

} // namespace ivra::moxtext
