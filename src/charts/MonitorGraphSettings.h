#pragma once
// The persisted settings of the live monitor graph (profile section "Graph",
// shared with the sequence graph's keys).

#include <QColor>

#include <array>

namespace ivra {

class Profile;

struct MonitorGraphSettings {
    int AutoCurr = 1;
    int AutoVolt = 1;
    int AutoPower = 1;
    int AutoTime = 1;
    int AutoCurr2 = 0; // 1 by default for the Tiv series
    int AutoVolt2 = 0;
    int AutoPower2 = 0;
    int RollMode = 0;                               // 0 roll mode, 1 normal mode
    std::array<double, 3> MonMax{10.0, 10.0, 10.0}; // "MonCurrMax", "MonVoltMax", "MonPowerMax"
    std::array<double, 3> MonMin{0.0, 0.0, 0.0};    // "MonCurrMin", "MonVoltMin", "MonPowerMin"
    double MonTimeMax = 10.0;
    double MonTimeMin = 0.0;
    double MonTimeScale = 30.0;
    int AxisXunit = 1; // 1 seconds, 0 h:m:s
    int Scroll = 0;
    int MaxCount = 100000;
    double MonAutoSet = 1.5;
    int bGridX3 = 1;
    int bGridY3 = 1;
    int GridX3 = 5;
    int GridY3 = 5;
    int bDotGridX3 = 0;
    int bDotGridY3 = 0;
    std::array<QColor, 3> colorLine{QColor(255, 0, 0), QColor(0, 255, 0), QColor(128, 0, 255)};
    QColor colorArea3{255, 230, 255};
    QColor colorAxis3{0, 0, 0};
    QColor colorGrid3{240, 240, 240};

    // The defaults for a machine kind (the automatic minima are on for Tiv).
    static MonitorGraphSettings defaults(int machineKind);

    // What the graph reads when it is made and writes when it goes: the grid
    // keys and the area, axis and grid colours.
    void loadGridAndColors(const Profile& profile);
    void saveGridAndColors(Profile& profile) const;
    // Everything else, read when the run dialog opens and written when it closes.
    void loadRun(const Profile& profile, int machineKind);
    void saveRun(Profile& profile) const;
    // Writes the initial colours (the environment dialog's reset).
    static void resetColours(Profile& profile);
};

} // namespace ivra
