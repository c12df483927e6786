/*
 * Builds the texts of direct control from string-table entries and fixed words. Result lines join
 * a reply and an item with " - ", detail items add a detail in parentheses, and some texts put a
 * blank between joined entries only when the English table is in use. Alarm names come from fixed
 * switch tables, one per code scheme.
 */
#include "direct/DirectTexts.h"

#include "platform/StringTable.h"

namespace ivra::directtext {

namespace {

// Formats as entry(detail); wavePhaseItem, for example, gives text 445 followed by text 446 in
// parentheses.
QString withDetail(int item, const QString& detail)
{
    return str(item) + u'(' + detail + u')';
}

} // namespace

QString result(const QString& reply, const QString& item)
{
    return reply + QStringLiteral(" - ") + item;
}

QString dcItem(int range)
{
    // Range 1 (CC) picks text 159; any other value, CV included, picks 120.
    return str(range == 1 ? 159 : 120);
}

QString acItem(int range)
{
    return withDetail(range == 1 ? 165 : 119, str(179));
}

QString frequencyItem()
{
    return str(187);
}

QString modeItem(int which)
{
    // Appends one character to text 269: which 2 gives text 269 then "2", and only 0 to 9 give a
    // digit.
    return str(269) + QString(QChar(u'0' + which));
}

QString responseItem()
{
    return str(448);
}

QString waveItem()
{
    return str(445);
}

QString wavePhaseItem()
{
    return withDetail(445, str(446));
}

QString waveDutyItem()
{
    return withDetail(445, str(371));
}

QString waveSweepItem()
{
    return withDetail(445, str(187) + (StringTable::isEnglish() ? QStringLiteral(" ") : QString()) + str(369));
}

QString apertureItem()
{
    return str(444);
}

QString measurementResult(const QString& reply, int function)
{
    // " - DC", " - AC", " - DC+AC", " - PEAK(最大)", " - PEAK(最小)"
    const int f = function >= 0 && function <= 4 ? function : 0;
    return reply + str(737 + f) + str(447);
}

QString alarmItem()
{
    return str(268);
}

QString outputItem(bool on)
{
    return str(285) + (on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

QString softStartItem()
{
    return str(442);
}

QString softStopItem()
{
    return str(443);
}

QString alreadyState(bool on)
{
    const QString word = on ? QStringLiteral("ON") : QStringLiteral("OFF");
    return word + (StringTable::isEnglish() ? QStringLiteral(" ") : QString()) + str(441);
}

QString moxAlarmName(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("OVP");
    case 2:
        return QStringLiteral("OCP");
    case 3:
        return QStringLiteral("OPP");
    case 4:
        return QStringLiteral("OHP");
    default:
        return QStringLiteral("ALARM");
    }
}

// These codes differ from the Mox codes: here status 5 is OVP, while Mox code 1 is OVP.
QString legacyAlarmName(int status)
{
    switch (status) {
    case 3:
        return QStringLiteral("OCP");
    case 4:
        return QStringLiteral("OHP");
    case 5:
        return QStringLiteral("OVP");
    default:
        return QStringLiteral("ALARM");
    }
}

QString alarmNameOf(int code)
{
    static const char* const names[] = {"OVP", "OCP", "OPP", "OHP", "UVP", "REV"};
    // Code 3 reads names[2], OPP; 0, 7 and negatives give ALARM.
    return code >= 1 && code <= 6 ? QString::fromLatin1(names[code - 1]) : QStringLiteral("ALARM");
}

QString monitoringWord()
{
    return str(274);
}

QString monitorFileCaption(const QString& fileName)
{
    return QStringLiteral(" - ") + str(286) + (StringTable::isEnglish() ? QStringLiteral(" ") : QString()) + str(283) +
           QStringLiteral(": ") + fileName;
}

QString dcNotSet(int range)
{
    return str(range == 1 ? 436 : 437);
}

QString acNotSet(int range)
{
    return str(range == 1 ? 438 : 439);
}

QString frequencyNotSet()
{
    return str(440);
}

QString outputStillOn()
{
    return str(614);
}

QString monitorFolderMissing()
{
    return str(258);
}

QString monitorFileFailed()
{
    return str(318);
}

QString monitorReadFailed()
{
    return str(612);
}

} // namespace ivra::directtext
