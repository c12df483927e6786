/*
 * Moves a graph's settings between a profile section and the SeqGraphSettings struct. The six
 * colours are handled through one table that pairs each key with a member pointer, so load,
 * saveColours and resetColours walk the same keys. Waveform graphs start from the sequence
 * defaults with a few values changed.
 */
#include "charts/SeqGraphSettings.h"

#include "charts/ChartFrame.h"
#include "platform/Profile.h"
#include "platform/gui/ProfileColor.h"

#include <utility>

namespace ivra {

namespace {

// The colour keys of a section and the members they fill.
const std::pair<const char*, QColor SeqGraphSettings::*> kColours[] = {
    {"colorArea2", &SeqGraphSettings::colorArea2},       {"colorLineRun", &SeqGraphSettings::colorLineRun},
    {"colorAxis2", &SeqGraphSettings::colorAxis2},       {"colorLineY2", &SeqGraphSettings::colorLineY2},
    {"colorLineCap2", &SeqGraphSettings::colorLineCap2}, {"colorGrid2", &SeqGraphSettings::colorGrid2},
};

} // namespace

// Only the area, step-line and grid colours, the counts (8 each) and both dotted flags differ from
// the struct's initialisers; the axis, Y-line and run-line colours keep the sequence values.
SeqGraphSettings SeqGraphSettings::waveformDefaults()
{
    SeqGraphSettings s;
    s.colorArea2 = QColor(255, 255, 255);
    s.colorLineRun = QColor(128, 0, 128);
    s.colorGrid2 = QColor(40, 40, 40);
    s.GridX2 = 8;
    s.GridY2 = 8;
    s.bDotGridX2 = 1;
    s.bDotGridY2 = 1;
    return s;
}

QColor readColorKey(const Profile& profile, const QString& section, const QString& key, const QColor& fallback)
{
    // Because of trimmed(), a key holding only blanks counts as empty and returns the fallback
    // without calling readColor.
    if (profile.getString(section, key, QString()).trimmed().isEmpty()) {
        return fallback;
    }
    return readColor(profile, section, key, fallback);
}

void SeqGraphSettings::load(const Profile& profile, const QString& section)
{
    bLineY2 = profile.getInt(section, QStringLiteral("bLineY2"), bLineY2);
    bGridY2 = profile.getInt(section, QStringLiteral("bGridY2"), bGridY2);
    bGridX2 = profile.getInt(section, QStringLiteral("bGridX2"), bGridX2);
    // The counts are read with the same bounds that the tick-count dialog's edit boxes and up/down
    // buttons use.
    GridX2 = profile.getInt(section, QStringLiteral("GridX2"), GridX2, kGridCountMin, kGridCountMax);
    GridY2 = profile.getInt(section, QStringLiteral("GridY2"), GridY2, kGridCountMin, kGridCountMax);
    bDotGridX2 = profile.getInt(section, QStringLiteral("bDotGridX2"), bDotGridX2);
    bDotGridY2 = profile.getInt(section, QStringLiteral("bDotGridY2"), bDotGridY2);
    // Each member's present value is passed as the fallback, so a missing key leaves that colour
    // as it was before load.
    for (const auto& [key, member] : kColours) {
        this->*member = readColorKey(profile, section, QLatin1String(key), this->*member);
    }
}

void SeqGraphSettings::save(Profile& profile, const QString& section) const
{
    profile.writeInt(section, QStringLiteral("bLineY2"), bLineY2);
    profile.writeInt(section, QStringLiteral("bGridY2"), bGridY2);
    profile.writeInt(section, QStringLiteral("bGridX2"), bGridX2);
    // GridY2 is written before GridX2, unlike load; the order of keys does not change what is read
    // back.
    profile.writeInt(section, QStringLiteral("GridY2"), GridY2);
    profile.writeInt(section, QStringLiteral("GridX2"), GridX2);
    profile.writeInt(section, QStringLiteral("bDotGridX2"), bDotGridX2);
    profile.writeInt(section, QStringLiteral("bDotGridY2"), bDotGridY2);
    saveColours(profile, section);
}

void SeqGraphSettings::saveColours(Profile& profile, const QString& section) const
{
    for (const auto& [key, member] : kColours) {
        writeColor(profile, section, QLatin1String(key), this->*member);
    }
}

void SeqGraphSettings::resetColours(Profile& profile)
{
    // Only the colours are reset; the line flags, counts and dotted flags already in the three
    // sections stay as they are.
    sequenceDefaults().saveColours(profile, QStringLiteral("Graph"));
    for (const QString& section : {QStringLiteral("Graph2"), QStringLiteral("Graph1")}) {
        waveformDefaults().saveColours(profile, section);
    }
}

} // namespace ivra
