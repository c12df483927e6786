/*
 * Reads and writes the graph view's settings through a Profile. Integer flags, grid counts, axis
 * bound texts and colours live in the section given by section(), and the two scroll values live
 * in "Config". load passes each member's current value as the fallback argument, so it expects an
 * object that already holds the initial values. Saving is split into groups: saveOnClose writes
 * the integers, texts and colours, saveScroll writes the scroll values, saveColours writes the
 * colours, and writeInt writes one named integer.
 */
#include "views/GraphViewSettings.h"

#include "charts/ChartFrame.h"
#include "platform/Profile.h"
#include "platform/gui/ProfileColor.h"

#include <cstring>
#include <utility>

namespace ivra::views {

const QString& GraphViewSettings::section()
{
    // A function-local static builds one shared text on first use, so its initialisation order
    // does not depend on other statics.
    static const QString s = QStringLiteral("Graph");
    return s;
}

namespace {
// Section of the two scroll values, shared by load and saveScroll.
const QString kConfig = QStringLiteral("Config");

// The colour keys of the section and the members they fill.
const std::pair<const char*, QColor GraphViewSettings::*> kColours[] = {
    {"colorArea", &GraphViewSettings::colorArea},       {"colorLine", &GraphViewSettings::colorLine},
    {"colorAxis", &GraphViewSettings::colorAxis},       {"colorLineY", &GraphViewSettings::colorLineY},
    {"colorLineCap", &GraphViewSettings::colorLineCap}, {"colorGrid", &GraphViewSettings::colorGrid},
};
} // namespace

void GraphViewSettings::load(const Profile& p)
{
    const QString& g = section();
    bLineY = p.getInt(g, QStringLiteral("bLineY"), bLineY);
    bTimeMax = p.getInt(g, QStringLiteral("bTimeMax"), bTimeMax);
    bValueMax = p.getInt(g, QStringLiteral("bValueMax"), bValueMax);
    bValueMin = p.getInt(g, QStringLiteral("bValueMin"), bValueMin);
    bGridY = p.getInt(g, QStringLiteral("bGridY"), bGridY);
    bGridX = p.getInt(g, QStringLiteral("bGridX"), bGridX);
    // The grid counts alone are read with the kGridCountMin..kGridCountMax bounds.
    GridX = p.getInt(g, QStringLiteral("GridX"), GridX, kGridCountMin, kGridCountMax);
    GridY = p.getInt(g, QStringLiteral("GridY"), GridY, kGridCountMin, kGridCountMax);
    bDotGridX = p.getInt(g, QStringLiteral("bDotGridX"), bDotGridX);
    bDotGridY = p.getInt(g, QStringLiteral("bDotGridY"), bDotGridY);
    TimeMax = p.getString(g, QStringLiteral("TimeMax"), TimeMax);
    TimeMin = p.getString(g, QStringLiteral("TimeMin"), TimeMin);
    ValueMax = p.getString(g, QStringLiteral("ValueMax"), ValueMax);
    ValueMin = p.getString(g, QStringLiteral("ValueMin"), ValueMin);
    // Each entry's member pointer selects the QColor to read and to fall back on. A new colour
    // needs only a new row in kColours, which saveColours walks as well.
    for (const auto& [key, member] : kColours)
        this->*member = readColor(p, g, QLatin1String(key), this->*member);
    dGraphStep = p.getReal(kConfig, QStringLiteral("dGraphStep"), dGraphStep);
    dGraphDelta = p.getReal(kConfig, QStringLiteral("dGraphDelta"), dGraphDelta);
    // The scale dialog's ranges; anything else (inf and nan included) is the default.
    if (!(dGraphStep >= 0.001 && dGraphStep <= 999999999.0))
        dGraphStep = 1.0;
    // These are the same ranges as the scroll fields of GraphScaleValues.
    if (!(dGraphDelta >= 0.001 && dGraphDelta <= 99999999999999.0))
        dGraphDelta = 10.0;
}

// Matches key against a local table of the ten integer members and writes the matching value. A
// key missing from the table writes nothing.
void GraphViewSettings::writeInt(Profile& p, const char* key) const
{
    const QString k = QString::fromLatin1(key);
    const std::pair<const char*, int> values[] = {
        {"bLineY", bLineY},       {"bTimeMax", bTimeMax},  {"bValueMax", bValueMax}, {"bValueMin", bValueMin},
        {"bGridY", bGridY},       {"bGridX", bGridX},      {"GridX", GridX},         {"GridY", GridY},
        {"bDotGridX", bDotGridX}, {"bDotGridY", bDotGridY}};
    for (const auto& [name, value] : values)
        if (std::strcmp(name, key) == 0)
            p.writeInt(section(), k, value);
}

void GraphViewSettings::saveOnClose(Profile& p) const
{
    for (const char* key : {"bLineY", "bTimeMax", "bValueMax", "bValueMin", "bGridY", "bGridX", "GridY", "GridX"})
        writeInt(p, key);
    const QString& g = section();
    p.writeString(g, QStringLiteral("TimeMax"), TimeMax);
    p.writeString(g, QStringLiteral("TimeMin"), TimeMin);
    p.writeString(g, QStringLiteral("ValueMax"), ValueMax);
    p.writeString(g, QStringLiteral("ValueMin"), ValueMin);
    saveColours(p);
}

void GraphViewSettings::saveColours(Profile& p) const
{
    for (const auto& [key, member] : kColours)
        writeColor(p, section(), QLatin1String(key), this->*member);
}

void GraphViewSettings::resetColours(Profile& p)
{
    // A default-constructed object holds the initial colours, so saving its colours writes them.
    // No member of any existing object is changed.
    GraphViewSettings().saveColours(p);
}

void GraphViewSettings::saveScroll(Profile& p) const
{
    // Both values are written with four decimals, so a step of 1.23456 is stored as 1.2346.
    p.writeReal(kConfig, QStringLiteral("dGraphStep"), dGraphStep, "%.4f");
    p.writeReal(kConfig, QStringLiteral("dGraphDelta"), dGraphDelta, "%.4f");
}

} // namespace ivra::views
