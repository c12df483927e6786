#include "document/SeqTexts.h"

#include "platform/NumberText.h"

#include <QHash>

namespace ivra::SeqTexts {

QString text(int number)
{
    static const QHash<int, QString> texts{
        {169, QStringLiteral("デフォルト波形")},
        {301, QStringLiteral("ファイルの読み込みに失敗しました。")},
        {302, QStringLiteral("保存するデータはありません。")},
        {303, QStringLiteral("ファイルの書き込みに失敗しました。")},
        {304, QStringLiteral("ファイルが存在しないか、新しく作成できませんでした。")},
        {305, QStringLiteral("ファイルが存在しないため、開けませんでした。")},
        {306, QStringLiteral("行目の1番目のデータが不正です。")},
        {307, QStringLiteral("行目の2番目のデータが不正です。")},
        {308, QStringLiteral("行目の3番目のデータが不正です。")},
        {309, QStringLiteral("ファーストモードは1024ステップまで有効です。")},
        {310, QStringLiteral("100ステップまで有効です。")},
        {311, QStringLiteral("1024ステップまで有効です。")},
        {312, QStringLiteral("ノーマルモードは256ステップまで有効です。")},
        {313, QStringLiteral("行目の4番目のデータが不正です。")},
        {314, QStringLiteral("行目の5番目のデータが不正です。")},
        {315, QStringLiteral("99ステップまで有効です。")},
        {342, QStringLiteral("データがありません。")},
        {400, QStringLiteral("正弦波")},
        {458, QStringLiteral("任意波形データが16波形以上あります（データ不正）。")},
        {601, QStringLiteral("ステップ")},
        {602, QStringLiteral("の波形は[")},
        {603, QStringLiteral("]ですが、任意波形の保存フォルダに存在しないので[正弦波]で読み込みます。")},
        {604, QStringLiteral("データが、不正です。")},
    };
    return texts.value(number);
}

QString lineMessage(int lineNumber, int number)
{
    return num::format("%d%s", {lineNumber, text(number)});
}

}  // namespace ivra::SeqTexts
