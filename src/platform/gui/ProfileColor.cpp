/*
 * Converts between the profile's colour reference and QColor through red, green and blue, leaving
 * alpha out, and reads or writes profile colour keys that way.
 */
#include "platform/gui/ProfileColor.h"

#include "platform/Profile.h"

namespace ivra {

QColor toQColor(ColorRef c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

ColorRef toColorRef(const QColor& c)
{
    return rgbRef(c.red(), c.green(), c.blue());
}

QColor readColor(const Profile& profile, const QString& section, const QString& key, const QColor& fallback)
{
    // Checked first, so a missing key gives fallback rather than getColorRef's default of 0.
    if (!profile.contains(section, key)) {
        return fallback;
    }
    return toQColor(profile.getColorRef(section, key, 0));
}

void writeColor(Profile& profile, const QString& section, const QString& key, const QColor& value)
{
    profile.writeColorRef(section, key, toColorRef(value));
}

} // namespace ivra
