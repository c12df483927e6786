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

} // namespace ivra::SeqTexts
