#pragma once
// Colours of the profile as QColor, for the code that paints: the profile
// keeps the colour reference (platform/ColorRef.h), the painters a QColor.

#include "platform/ColorRef.h"

#include <QColor>
#include <QString>

namespace ivra {

class Profile;

QColor toQColor(ColorRef c);
ColorRef toColorRef(const QColor& c);

// A colour key of the profile; a missing key gives fallback.
QColor readColor(const Profile& profile, const QString& section, const QString& key, const QColor& fallback);
void writeColor(Profile& profile, const QString& section, const QString& key, const QColor& value);

} // namespace ivra
