/*
 * Fetches control texts from the string table by number and fills the range prompts with the given
 * bounds; labelAsName turns a label's text into an accessible name.
 */
#include "controls/ControlTexts.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QRegularExpression>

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
    // The table text serves as the format, and the two bounds are passed in as strings.
    return num::sprintf(str(732).toUtf8().constData(), minimum, maximum);
}

QString ControlTexts::numberBetween(const QString& minimum, const QString& maximum)
{
    return num::sprintf(str(733).toUtf8().constData(), minimum, maximum);
}

QString ControlTexts::labelAsName(QString label)
{
    static const QRegularExpression bracketed(QStringLiteral("\\(&\\w\\)"));
    label.remove(bracketed);
    QString name;
    for (qsizetype i = 0; i < label.size(); ++i) {
        // An ampersand is dropped and the character after it kept, so "&Name" gives "Name"; a
        // trailing ampersand is kept.
        if (label[i] == u'&' && i + 1 < label.size()) {
            ++i;
        }
        name.append(label[i]);
    }
    name = name.trimmed();
    // ASCII and full-width colons are stripped repeatedly, together with the blanks between them:
    // "Folder : " gives "Folder".
    while (name.endsWith(u':') || name.endsWith(QChar(0xFF1A))) {
        name.chop(1);
        name = name.trimmed();
    }
    return name;
}

} // namespace ivra
