#pragma once
// The messages of the exchange helpers, shared by every series driver.

#include "instrument/link/LinkTexts.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QString>

namespace ivra::exchangetext {

// Another instrument answered: the series' name (a text number) followed by
// text 244.
inline QString wrongInstrument(int seriesText)
{
    return str(seriesText) + str(244);
}
// Followed directly by the instrument's error reply.
inline QString errorOccurred()
{
    return str(245);
}
// The query whose reply was not what it asks for.
inline QString badReply(const QString& query)
{
    return num::format(str(714).toUtf8().constData(), {query});
}
// The query whose reply holds a number that is not finite ("nan", "inf").
inline QString notFiniteReply(const QString& query)
{
    return num::format(str(636).toUtf8().constData(), {query});
}
// "%d" the step count the instrument reported, "%d" the most the sheet takes.
inline QString badStepCount(int count, int limit)
{
    return num::format(str(631).toUtf8().constData(), {count, limit});
}
// Settings a transfer cannot use (a program number, unit or repeat count
// out of range).
inline QString badSettings()
{
    return str(633);
}
// The instrument named a sequence mode the program does not know.
inline QString badSequenceMode()
{
    return str(635);
}
inline QString linkBusy()
{
    return linktext::linkBusy();
}

} // namespace ivra::exchangetext
