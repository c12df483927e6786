#include "direct/MoxDirectSettings.h"

#include "platform/Profile.h"

#include <functional>
#include <vector>

namespace ivra {

namespace {

const QString kConfig = QStringLiteral("Config");

struct Key {
    QString name;
    bool real;
    const char* format; // reals
    double byDefault;   // what a missing key gives
    int low, high;      // ints: the items of the key's control
    std::function<void*(MoxDirectSettings&)> field;
};

template <typename F> std::function<void*(MoxDirectSettings&)> at(F f)
{
    return [f](MoxDirectSettings& s) -> void* { return &f(s); };
}

const std::vector<Key>& keys()
{
    using S = MoxDirectSettings;
    constexpr int kAny = -2147483647 - 1;
    constexpr int kAnyMax = 2147483647;
    auto real = [](const char* name, const char* format, double byDefault, auto f) {
        return Key{QString::fromLatin1(name), true, format, byDefault, 0, 0, at(f)};
    };
    auto integer = [](const char* name, int byDefault, int low, int high, auto f) {
        return Key{QString::fromLatin1(name), false, nullptr, double(byDefault), low, high, at(f)};
    };
    static const std::vector<Key> table = {
        real("DirectVolt", "%.4f", 0.0, [](S& s) -> double& { return s.dc.value; }),
        real("DirectCurr", "%.4f", 0.0, [](S& s) -> double& { return s.ac.value; }),
        real("DirectPower", "%.2f", 1000.0, [](S& s) -> double& { return s.frequency.value; }),
        integer("nMode", 2, 2, 3, [](S& s) -> int& { return s.nMode; }),
        integer("nRange", 0, 0, 1, [](S& s) -> int& { return s.nRange; }),
        integer("nRange2", 0, 0, 1, [](S& s) -> int& { return s.nRange2; }),
        integer("m_nVoltResp", 0, 0, 3, [](S& s) -> int& { return s.m_nVoltResp; }),
        integer("m_nCurrResp", 0, 0, 3, [](S& s) -> int& { return s.m_nCurrResp; }),
        integer("m_nModelResp", 0, 0, 3, [](S& s) -> int& { return s.m_nModelResp; }),
        integer("nBank", 0, 0, 18, [](S& s) -> int& { return s.nBank; }),
        integer("m_bPhase", 0, 0, 1, [](S& s) -> int& { return s.m_bPhase; }),
        integer("m_nDeg", 0, kAny, kAnyMax, [](S& s) -> int& { return s.m_nDeg; }),
        integer("m_bDuty", 0, 0, 1, [](S& s) -> int& { return s.m_bDuty; }),
        real("m_dDuty", "%.1f", 50.0, [](S& s) -> double& { return s.m_dDuty; }),
        real("m_dFreqTime", "%.4f", 1.0, [](S& s) -> double& { return s.m_dFreqTime; }),
        real("m_dStartFreq", "%.2f", 100.0, [](S& s) -> double& { return s.m_dStartFreq; }),
        real("m_dEndFreq", "%.2f", 1000.0, [](S& s) -> double& { return s.m_dEndFreq; }),
        integer("m_nSweep", 0, 0, 1, [](S& s) -> int& { return s.m_nSweep; }),
        integer("m_bSweep", 0, 0, 1, [](S& s) -> int& { return s.m_bSweep; }),
        integer("m_nMeasMode", 0, 0, 4, [](S& s) -> int& { return s.m_nMeasMode; }),
        real("m_dMeasTime", "%.4f", 0.1, [](S& s) -> double& { return s.m_dMeasTime; }),
        integer("m_bMeasTime", 0, 0, 1, [](S& s) -> int& { return s.m_bMeasTime; }),
        integer("m_bSoftStart", 0, 0, 1, [](S& s) -> int& { return s.m_bSoftStart; }),
        real("m_dSoftStart", "%.4f", 10.0, [](S& s) -> double& { return s.m_dSoftStart; }),
        integer("m_bSoftStop", 0, 0, 1, [](S& s) -> int& { return s.m_bSoftStop; }),
        real("m_dSoftStop", "%.4f", 10.0, [](S& s) -> double& { return s.m_dSoftStop; }),
        integer("bFileMon", 0, 0, 1, [](S& s) -> int& { return s.monitor.bFileMon; }),
        integer("MonitorTimeMon", 1000, kAny, kAnyMax, [](S& s) -> int& { return s.monitor.MonitorTimeMon; }),
        integer("bVoltMon", 1, 0, 1, [](S& s) -> int& { return s.monitor.bVoltMon; }),
        integer("bCurrMon", 1, 0, 1, [](S& s) -> int& { return s.monitor.bCurrMon; }),
        real("dVoltStep", "%.4f", 5.0, [](S& s) -> double& { return s.dc.step; }),
        real("dCurrStep", "%.4f", 5.0, [](S& s) -> double& { return s.ac.step; }),
        real("dPowerStep", "%.2f", 5.0, [](S& s) -> double& { return s.frequency.step; }),
        real("m_dVoltMax", "%.4f", 20.0, [](S& s) -> double& { return s.dc.maximum; }),
        real("m_dVoltMin", "%.4f", 0.0, [](S& s) -> double& { return s.dc.minimum; }),
        real("m_dCurrMax", "%.4f", 20.0, [](S& s) -> double& { return s.ac.maximum; }),
        real("m_dCurrMin", "%.4f", 0.0, [](S& s) -> double& { return s.ac.minimum; }),
        real("m_dPowerMax", "%.2f", 100000.0, [](S& s) -> double& { return s.frequency.maximum; }),
        real("m_dPowerMin", "%.2f", 0.01, [](S& s) -> double& { return s.frequency.minimum; }),
        real("m_dVoltMonMax", "%.4f", 20.0, [](S& s) -> double& { return s.m_dVoltMonMax; }),
        real("m_dVoltMonMin", "%.4f", 0.0, [](S& s) -> double& { return s.m_dVoltMonMin; }),
        real("m_dCurrMonMax", "%.4f", 20.0, [](S& s) -> double& { return s.m_dCurrMonMax; }),
        real("m_dCurrMonMin", "%.4f", 0.0, [](S& s) -> double& { return s.m_dCurrMonMin; }),
        integer("PassTimeMon", 0, 0, 1, [](S& s) -> int& { return s.monitor.PassTimeMon; }),
        // Column codes another series may have stored beyond these three are
        // kept: the file leaves such a column out.
        integer("m_nCol1Direct", 0, kAny, kAnyMax, [](S& s) -> int& { return s.monitor.columns[0]; }),
        integer("m_nCol2Direct", 1, kAny, kAnyMax, [](S& s) -> int& { return s.monitor.columns[1]; }),
        integer("m_nCol3Direct", 2, kAny, kAnyMax, [](S& s) -> int& { return s.monitor.columns[2]; }),
    };
    return table;
}

} // namespace

MoxDirectSettings::MoxDirectSettings()
{
    dc.maximum = 20.0;
    dc.step = 5.0;
    ac.maximum = 20.0;
    ac.step = 5.0;
    frequency.value = 1000.0;
    frequency.maximum = 100000.0;
    frequency.minimum = 0.01;
    frequency.step = 5.0;
}

void MoxDirectSettings::load(const Profile& profile)
{
    for (const Key& key : keys()) {
        if (key.real) {
            *static_cast<double*>(key.field(*this)) = profile.getReal(kConfig, key.name, key.byDefault);
            continue;
        }
        const int value = profile.getInt(kConfig, key.name, int(key.byDefault));
        *static_cast<int*>(key.field(*this)) = value >= key.low && value <= key.high ? value : int(key.byDefault);
    }
    const QString graph = QStringLiteral("Graph");
    colorLine1 = profile.getColorRef(graph, QStringLiteral("colorLine1"), colorLine1);
    colorLine2 = profile.getColorRef(graph, QStringLiteral("colorLine2"), colorLine2);
    colorLine3 = profile.getColorRef(graph, QStringLiteral("colorLine3"), colorLine3);
    colorArea2 = profile.getColorRef(graph, QStringLiteral("colorArea2"), colorArea2);
    colorArea3 = profile.getColorRef(graph, QStringLiteral("colorArea3"), colorArea3);
}

void MoxDirectSettings::write(Profile& profile, const QStringList& names) const
{
    MoxDirectSettings self = *this; // the table's accessors serve load and write alike
    for (const QString& name : names) {
        for (const Key& key : keys()) {
            if (key.name != name) {
                continue;
            }
            if (key.real) {
                profile.writeReal(kConfig, key.name, *static_cast<double*>(key.field(self)), key.format);
            } else {
                profile.writeInt(kConfig, key.name, *static_cast<int*>(key.field(self)));
            }
        }
    }
}

const QStringList& MoxDirectSettings::closingKeys()
{
    static const QStringList names = {
        QStringLiteral("bFileMon"),      QStringLiteral("MonitorTimeMon"), QStringLiteral("bVoltMon"),
        QStringLiteral("bCurrMon"),      QStringLiteral("dVoltStep"),      QStringLiteral("dCurrStep"),
        QStringLiteral("dPowerStep"),    QStringLiteral("m_dVoltMax"),     QStringLiteral("m_dVoltMin"),
        QStringLiteral("m_dCurrMax"),    QStringLiteral("m_dCurrMin"),     QStringLiteral("m_dPowerMax"),
        QStringLiteral("m_dPowerMin"),   QStringLiteral("m_dVoltMonMax"),  QStringLiteral("m_dVoltMonMin"),
        QStringLiteral("m_dCurrMonMax"), QStringLiteral("m_dCurrMonMin")};
    return names;
}

const QStringList& MoxDirectSettings::lastingKeys()
{
    static const QStringList names = {QStringLiteral("PassTimeMon"), QStringLiteral("m_nCol1Direct"),
                                      QStringLiteral("m_nCol2Direct"), QStringLiteral("m_nCol3Direct")};
    return names;
}

} // namespace ivra
