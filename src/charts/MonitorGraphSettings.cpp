/*
 * Reads and writes MonitorGraphSettings in the profile's "Graph" section as two groups.
 * loadGridAndColors reads the grid flags and every colour when the graph is made;
 * saveGridAndColors writes back the grid flags and the area, axis and grid colours. loadRun and
 * saveRun handle the run settings, and saveRun also writes the line colours. Real numbers are read
 * within the scale dialog's limits, and resetColours writes the colours of a default-built object.
 */
#include "charts/MonitorGraphSettings.h"

#include "charts/ChartFrame.h"
#include "charts/SeqGraphSettings.h"
#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "platform/Profile.h"
#include "platform/gui/ProfileColor.h"

namespace ivra {

namespace {
const QString kSection = QStringLiteral("Graph");
// All three key arrays follow the field order: 0 current, 1 voltage, 2 power.
const char* const kMaxKeys[3] = {"MonCurrMax", "MonVoltMax", "MonPowerMax"};
const char* const kMinKeys[3] = {"MonCurrMin", "MonVoltMin", "MonPowerMin"};
const char* const kLineKeys[3] = {"colorLine1", "colorLine2", "colorLine3"};
// What the scale dialog takes: maxima and times not negative, minima either
// side, a scrolling window of 4 s or more; held to the largest value its
// edits take.
constexpr double kMost = limitrange::kMostValue;

// The line colours are written with the run settings, the others with the grid.
void writeLineColours(Profile& p, const MonitorGraphSettings& s)
{
    for (int i = 0; i < 3; ++i) {
        writeColor(p, kSection, QString::fromLatin1(kLineKeys[i]), s.colorLine[i]);
    }
}

void writeFrameColours(Profile& p, const MonitorGraphSettings& s)
{
    writeColor(p, kSection, QStringLiteral("colorArea3"), s.colorArea3);
    writeColor(p, kSection, QStringLiteral("colorAxis3"), s.colorAxis3);
    writeColor(p, kSection, QStringLiteral("colorGrid3"), s.colorGrid3);
}
} // namespace

MonitorGraphSettings MonitorGraphSettings::defaults(int machineKind)
{
    MonitorGraphSettings s;
    // Only the three Auto...2 flags depend on the machine kind: on for Tiv, off otherwise. Every
    // other field keeps its initialiser.
    const int low = machineKind == MachineKind::Tiv ? 1 : 0;
    s.AutoCurr2 = low;
    s.AutoVolt2 = low;
    s.AutoPower2 = low;
    return s;
}

void MonitorGraphSettings::loadGridAndColors(const Profile& p)
{
    // Each read passes the field's current value as the fallback. The grid counts are also bounded
    // by kGridCountMin and kGridCountMax.
    bGridY3 = p.getInt(kSection, QStringLiteral("bGridY3"), bGridY3);
    bGridX3 = p.getInt(kSection, QStringLiteral("bGridX3"), bGridX3);
    GridX3 = p.getInt(kSection, QStringLiteral("GridX3"), GridX3, kGridCountMin, kGridCountMax);
    GridY3 = p.getInt(kSection, QStringLiteral("GridY3"), GridY3, kGridCountMin, kGridCountMax);
    bDotGridX3 = p.getInt(kSection, QStringLiteral("bDotGridX3"), bDotGridX3);
    bDotGridY3 = p.getInt(kSection, QStringLiteral("bDotGridY3"), bDotGridY3);
    // Line colours are read here but written only by saveRun.
    for (int i = 0; i < 3; ++i) {
        colorLine[i] = readColorKey(p, kSection, QString::fromLatin1(kLineKeys[i]), colorLine[i]);
    }
    colorArea3 = readColorKey(p, kSection, QStringLiteral("colorArea3"), colorArea3);
    colorAxis3 = readColorKey(p, kSection, QStringLiteral("colorAxis3"), colorAxis3);
    colorGrid3 = readColorKey(p, kSection, QStringLiteral("colorGrid3"), colorGrid3);
}

void MonitorGraphSettings::saveGridAndColors(Profile& p) const
{
    p.writeInt(kSection, QStringLiteral("bGridY3"), bGridY3);
    p.writeInt(kSection, QStringLiteral("bGridX3"), bGridX3);
    p.writeInt(kSection, QStringLiteral("GridY3"), GridY3);
    p.writeInt(kSection, QStringLiteral("GridX3"), GridX3);
    p.writeInt(kSection, QStringLiteral("bDotGridX3"), bDotGridX3);
    p.writeInt(kSection, QStringLiteral("bDotGridY3"), bDotGridY3);
    writeFrameColours(p, *this);
}

void MonitorGraphSettings::loadRun(const Profile& p, int machineKind)
{
    // Unlike the grid reads, the fallbacks here are the machine kind's defaults, not the current
    // values. A missing AutoCurr2 on Tiv therefore reads as 1.
    const MonitorGraphSettings d = defaults(machineKind);
    AutoCurr = p.getInt(kSection, QStringLiteral("AutoCurr"), d.AutoCurr);
    AutoVolt = p.getInt(kSection, QStringLiteral("AutoVolt"), d.AutoVolt);
    AutoPower = p.getInt(kSection, QStringLiteral("AutoPower"), d.AutoPower);
    AutoTime = p.getInt(kSection, QStringLiteral("AutoTime"), d.AutoTime);
    AutoCurr2 = p.getInt(kSection, QStringLiteral("AutoCurr2"), d.AutoCurr2);
    AutoVolt2 = p.getInt(kSection, QStringLiteral("AutoVolt2"), d.AutoVolt2);
    AutoPower2 = p.getInt(kSection, QStringLiteral("AutoPower2"), d.AutoPower2);
    RollMode = p.getInt(kSection, QStringLiteral("RollMode"), d.RollMode);
    for (int i = 0; i < 3; ++i) {
        // Maxima are limited to 0..kMost and minima to -kMost..kMost.
        MonMax[i] = p.getReal(kSection, QString::fromLatin1(kMaxKeys[i]), d.MonMax[i], 0.0, kMost);
        MonMin[i] = p.getReal(kSection, QString::fromLatin1(kMinKeys[i]), d.MonMin[i], -kMost, kMost);
    }
    MonTimeMax = p.getReal(kSection, QStringLiteral("MonTimeMax"), d.MonTimeMax, 0.0, kMost);
    MonTimeMin = p.getReal(kSection, QStringLiteral("MonTimeMin"), d.MonTimeMin, 0.0, kMost);
    // The scrolling window has a lower bound of 4.
    MonTimeScale = p.getReal(kSection, QStringLiteral("MonTimeScale"), d.MonTimeScale, 4.0, kMost);
    AxisXunit = p.getInt(kSection, QStringLiteral("AxisXunit"), d.AxisXunit);
    Scroll = p.getInt(kSection, QStringLiteral("Scroll"), d.Scroll);
    // MaxCount has no bounds here; MonGraph turns a negative count into 0.
    MaxCount = p.getInt(kSection, QStringLiteral("MaxCount"), d.MaxCount);
    MonAutoSet = p.getReal(kSection, QStringLiteral("MonAutoSet"), d.MonAutoSet, -kMost, kMost);
}

void MonitorGraphSettings::saveRun(Profile& p) const
{
    writeLineColours(p, *this);
    p.writeInt(kSection, QStringLiteral("AutoCurr"), AutoCurr);
    p.writeInt(kSection, QStringLiteral("AutoVolt"), AutoVolt);
    p.writeInt(kSection, QStringLiteral("AutoPower"), AutoPower);
    p.writeInt(kSection, QStringLiteral("AutoTime"), AutoTime);
    p.writeInt(kSection, QStringLiteral("AutoCurr2"), AutoCurr2);
    p.writeInt(kSection, QStringLiteral("AutoVolt2"), AutoVolt2);
    p.writeInt(kSection, QStringLiteral("AutoPower2"), AutoPower2);
    p.writeInt(kSection, QStringLiteral("RollMode"), RollMode);
    p.writeInt(kSection, QStringLiteral("AxisXunit"), AxisXunit);
    p.writeInt(kSection, QStringLiteral("Scroll"), Scroll);
    p.writeInt(kSection, QStringLiteral("MaxCount"), MaxCount);
    for (int i = 0; i < 3; ++i) {
        // Ranges and times are written with three decimals, so 1.23456 is stored and later read as
        // 1.235. Scale and auto-set keep one decimal.
        p.writeReal(kSection, QString::fromLatin1(kMaxKeys[i]), MonMax[i], "%.3f");
        p.writeReal(kSection, QString::fromLatin1(kMinKeys[i]), MonMin[i], "%.3f");
    }
    p.writeReal(kSection, QStringLiteral("MonTimeMax"), MonTimeMax, "%.3f");
    p.writeReal(kSection, QStringLiteral("MonTimeMin"), MonTimeMin, "%.3f");
    p.writeReal(kSection, QStringLiteral("MonTimeScale"), MonTimeScale, "%.1f");
    p.writeReal(kSection, QStringLiteral("MonAutoSet"), MonAutoSet, "%.1f");
}

void MonitorGraphSettings::resetColours(Profile& p)
{
    // A default-constructed object supplies the colours, whatever the machine kind. Only the
    // profile is changed, not any live settings object.
    const MonitorGraphSettings initial;
    writeLineColours(p, initial);
    writeFrameColours(p, initial);
}

} // namespace ivra
