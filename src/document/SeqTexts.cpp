#include "document/SeqTexts.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra::SeqTexts {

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
    return num::format(text(607).toUtf8().constData(), {lineNumber, field});
}

} // namespace ivra::SeqTexts
