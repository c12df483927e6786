#include "document/SeqTexts.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra::SeqTexts {

namespace {
// "%d行目の%d番目のデータが不正です。": the line and the place of a refused field.
constexpr int kBadField = 2899;
} // namespace

QString text(int number)
{
    return StringTable::text(number);
}

QString lineMessage(int lineNumber, int number)
{
    return num::format("%d%s", {lineNumber, text(number)});
}

QString fieldMessage(int lineNumber, int field)
{
    return num::format(text(kBadField).toUtf8().constData(), {lineNumber, field});
}

} // namespace ivra::SeqTexts
