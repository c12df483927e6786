#include "document/SeqTexts.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra::SeqTexts {

QString text(int number)
{
    QString t = StringTable::text(number);
    if (t.isEmpty()) {
        // Texts of the Narla step fields that the string table does not carry yet.
        if (number == 313) {
            t = QStringLiteral("行目の4番目のデータが不正です。");
        } else if (number == 314) {
            t = QStringLiteral("行目の5番目のデータが不正です。");
        }
    }
    return t;
}

QString lineMessage(int lineNumber, int number)
{
    return num::format("%d%s", {lineNumber, text(number)});
}

} // namespace ivra::SeqTexts
