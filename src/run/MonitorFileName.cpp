/*
 * Builds a monitor file's name as the prefix, the start time stamped through the format in text
 * 218, and the extension. monitorStampText expands the % codes itself and refuses a result longer
 * than 127 bytes.
 */
#include "run/MonitorFileName.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"

namespace ivra {

QString monitorStampText(const QString& format, const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A lone % at the end of the format is kept as it is.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar k = format[++i];
        switch (k.unicode()) {
        case u'y':
            // %y gives the year modulo 100 with two digits, and %Y gives the full year.
            out += num::sprintf("%02d", d.year() % 100);
            break;
        case u'Y':
            out += num::sprintf("%d", d.year());
            break;
        case u'm':
            out += num::sprintf("%02d", d.month());
            break;
        case u'd':
            out += num::sprintf("%02d", d.day());
            break;
        case u'H':
            out += num::sprintf("%02d", t.hour());
            break;
        case u'M':
            out += num::sprintf("%02d", t.minute());
            break;
        case u'S':
            out += num::sprintf("%02d", t.second());
            break;
        case u'%':
            out += u'%';
            break;
        default:
            // An unknown code keeps both characters, so "%q" stays "%q".
            out += c;
            out += k;
            break;
        }
    }
    // The length is measured in CP932 bytes when the text can be encoded that way, and in UTF-8
    // bytes otherwise.
    const std::optional<QByteArray> bytes = text::encodeCp932(out);
    const qsizetype size = bytes ? bytes->size() : out.toUtf8().size();
    // A stamp over 127 bytes becomes empty, so the file name is then only the prefix and the
    // extension.
    return size > 127 ? QString() : out;
}

QString monitorFileName(const QString& prefix, const QDateTime& start, const QString& extension)
{
    return prefix + monitorStampText(str(218), start) + extension;
}

} // namespace ivra
