#include "controls/ControlTexts.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {

bool ControlTexts::english()
{
    return StringTable::isEnglish();
}

QString ControlTexts::text(Id id)
{
    return StringTable::text(id);
}

QString ControlTexts::enterInteger()
{
    return str(730);
}

QString ControlTexts::enterNumber()
{
    return str(731);
}

QString ControlTexts::integerBetween(const QString& minimum, const QString& maximum)
{
    return num::sprintf(str(732).toUtf8().constData(), minimum, maximum);
}

QString ControlTexts::numberBetween(const QString& minimum, const QString& maximum)
{
    return num::sprintf(str(733).toUtf8().constData(), minimum, maximum);
}

} // namespace ivra
