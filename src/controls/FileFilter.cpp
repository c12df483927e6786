/*
 * Converts the program's bar-separated filters to Qt's form entry by entry. Each description loses
 * its trailing parenthesised patterns. The patterns field is split on semicolons and blanks, freed
 * of duplicates, and written back in parentheses separated by blanks.
 */
#include "controls/FileFilter.h"

#include <QRegularExpression>
#include <QStringList>

namespace ivra {

namespace {

// The description without the patterns it shows in its last parentheses.
QString bareDescription(const QString& description)
{
    // Removes only a final group without nested parentheses: "Text files (*.txt)" gives "Text
    // files".
    static const QRegularExpression shown(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString d = description;
    d.remove(shown);
    return d.trimmed();
}

QStringList patterns(const QString& list)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QStringList out;
    for (QString p : list.split(separators, Qt::SkipEmptyParts)) {
        if (p == u"*.*") {
            p = QStringLiteral("*");
        }
        if (!out.contains(p)) {
            out.append(p);
        }
    }
    return out;
}

} // namespace

QString qtFileFilter(const QString& systemFilter)
{
    const QStringList parts = systemFilter.split(u'|');
    QStringList entries;
    // Fields are read in pairs; for example, "Data (*.dat)|*.dat;*.csv|All|*.*||" gives "Data
    // (*.dat *.csv);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList p = patterns(parts[i + 1]);
        if (parts[i].trimmed().isEmpty() || p.isEmpty()) {
            break; // an empty field ("||") ends the filter
        }
        QString description = bareDescription(parts[i]);
        // An entry with only patterns gets no leading blank, for example "(*.log)".
        if (!description.isEmpty()) {
            description += u' ';
        }
        entries.append(description + u'(' + p.join(u' ') + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace ivra
