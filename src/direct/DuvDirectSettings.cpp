/*
 * Binds each Duv4w dialog value to its profile key through one static key table. Each entry pairs
 * a key with its default, its limits or write format, and an accessor into the settings; the
 * shared monitor keys are appended with power and a fourth column. load reads the whole table and
 * then the bar colours. write stores only the keys it is given, which closingKeys and lastingKeys
 * supply for OK and for every closing.
 */
#include "direct/DuvDirectSettings.h"

#include "direct/DirectKeys.h"
#include "platform/Profile.h"

namespace ivra {

namespace {

const DirectKeyTable<DuvDirectSettings>& table()
{
    using S = DuvDirectSettings;
    using T = DirectKeyTable<S>;
    // Built once on the first call and shared by every settings object, because each accessor
    // takes the object it acts on as an argument.
    static const T keys = [] {
        // Format strings set the written precision, so a DirectCurr of 1.2 is written as 1.20000.
        // Integer entries give a default, minimum and maximum, so a stored nMode of 9 loads as the
        // default 1.
        T t = {
            T::real("DirectSlew", "%.7f", 0.0, [](S& s) -> double& { return s.DirectSlew; }),
            T::real("DirectCurr", "%.5f", 0.0, [](S& s) -> double& { return s.curr.value; }),
            T::real("DirectVolt", "%.3f", 0.0, [](S& s) -> double& { return s.volt.value; }),
            T::real("DirectPower", "%.4f", 20.0, [](S& s) -> double& { return s.power.value; }),
            T::real("DirectRes", "%.5f", 10.0, [](S& s) -> double& { return s.res.value; }),
            T::integer("nMode", 1, 0, 5, [](S& s) -> int& { return s.nMode; }),
            T::integer("m_nCurrRange", 2, 0, 2, [](S& s) -> int& { return s.m_nCurrRange; }),
            T::integer("m_nVoltRange", 1, 0, 1, [](S& s) -> int& { return s.m_nVoltRange; }),
            T::step("dVoltStep", "%.3f", 10.0, [](S& s) -> double& { return s.volt.step; }),
            T::step("dCurrStep", "%.3f", 1.0, [](S& s) -> double& { return s.curr.step; }),
            T::step("dPowerStep", "%.3f", 10.0, [](S& s) -> double& { return s.power.step; }),
            T::step("dResStep", "%.3f", 1.0, [](S& s) -> double& { return s.res.step; }),
            T::real("m_dVoltMax", "%.2f", 150.0, [](S& s) -> double& { return s.volt.maximum; }),
            T::real("m_dVoltMin", "%.2f", 0.0, [](S& s) -> double& { return s.volt.minimum; }),
            T::real("m_dCurrMax", "%.2f", 10.0, [](S& s) -> double& { return s.curr.maximum; }),
            T::real("m_dCurrMin", "%.2f", 0.0, [](S& s) -> double& { return s.curr.minimum; }),
            T::real("m_dPowerMax", "%.2f", 150.0, [](S& s) -> double& { return s.power.maximum; }),
            T::real("m_dPowerMin", "%.2f", 0.0, [](S& s) -> double& { return s.power.minimum; }),
            T::real("m_dResMax", "%.2f", 70.0, [](S& s) -> double& { return s.res.maximum; }),
            T::real("m_dResMin", "%.2f", 0.0, [](S& s) -> double& { return s.res.minimum; }),
            T::real("m_dVoltMonMax", "%.2f", 150.0, [](S& s) -> double& { return s.m_dVoltMonMax; }),
            T::real("m_dVoltMonMin", "%.2f", 0.0, [](S& s) -> double& { return s.m_dVoltMonMin; }),
            T::real("m_dCurrMonMin", "%.2f", 0.0, [](S& s) -> double& { return s.m_dCurrMonMin; }),
            T::real("m_dCurrMonMax", "%.2f", 10.0, [](S& s) -> double& { return s.m_dCurrMonMax; }),
            T::real("m_dPowerMonMax", "%.2f", 150.0, [](S& s) -> double& { return s.m_dPowerMonMax; }),
            T::real("m_dPowerMonMin", "%.2f", 0.0, [](S& s) -> double& { return s.m_dPowerMonMin; }),
            T::integer("m_nDuv4w", 0, 0, duvranges::ModelCount - 1, [](S& s) -> int& { return s.parallel.model; }),
            T::integer("m_bParaOn", 0, 0, 1, [](S& s) -> int& { return s.parallel.parallelOn; }),
            T::integer("m_nParaKind", 1, 0, 1, [](S& s) -> int& { return s.parallel.parallelKind; }),
            T::integer("m_nSlaveCount", 1, duvranges::kMinUnits, duvranges::kMaxUnits,
                       [](S& s) -> int& { return s.parallel.slaveCount; }),
            T::integer("m_nBusterCount", 1, duvranges::kMinUnits, duvranges::kMaxUnits,
                       [](S& s) -> int& { return s.parallel.boosterCount; }),
        };
        // With power and four columns both true the monitor part adds bPowerMon and m_nCol4Direct,
        // so the table holds 31 dialog keys plus 10 monitor keys.
        t.append(DirectMonitorSettings::keys<S>([](S& s) -> DirectMonitorSettings& { return s.monitor; }, true, true));
        return t;
    }();
    return keys;
}

} // namespace

// Sets the group fields whose table defaults are not zero to those defaults, so a fresh object
// agrees with the table: res gets value 10, maximum 70 and step 1.
DuvDirectSettings::DuvDirectSettings()
{
    curr.maximum = 10.0;
    curr.step = 1.0;
    res.value = 10.0;
    res.maximum = 70.0;
    res.step = 1.0;
    volt.maximum = 150.0;
    volt.step = 10.0;
    power.value = 20.0;
    power.maximum = 150.0;
    power.step = 10.0;
}

void DuvDirectSettings::load(const Profile& profile)
{
    table().load(*this, profile);
    // The colours are read after the table, through the DirectBarColors base.
    loadColors(profile);
}

void DuvDirectSettings::write(Profile& profile, const QStringList& keys) const
{
    // Only the named keys are written; lastingKeys, for example, writes PassTimeMon and the four
    // column codes and leaves the set points as stored.
    table().write(*this, profile, keys);
}

const QStringList& DuvDirectSettings::closingKeys()
{
    // These 36 keys and the 5 lasting ones together name each of the table's 41 keys once; a key
    // added to the table but left out of both lists is loaded and never written through them.
    static const QStringList names = {
        QStringLiteral("DirectSlew"),     QStringLiteral("DirectCurr"),    QStringLiteral("DirectVolt"),
        QStringLiteral("DirectPower"),    QStringLiteral("DirectRes"),     QStringLiteral("bFileMon"),
        QStringLiteral("MonitorTimeMon"), QStringLiteral("bVoltMon"),      QStringLiteral("bCurrMon"),
        QStringLiteral("bPowerMon"),      QStringLiteral("nMode"),         QStringLiteral("m_nCurrRange"),
        QStringLiteral("m_nVoltRange"),   QStringLiteral("dVoltStep"),     QStringLiteral("dCurrStep"),
        QStringLiteral("dPowerStep"),     QStringLiteral("dResStep"),      QStringLiteral("m_dVoltMax"),
        QStringLiteral("m_dVoltMin"),     QStringLiteral("m_dCurrMax"),    QStringLiteral("m_dCurrMin"),
        QStringLiteral("m_dPowerMax"),    QStringLiteral("m_dPowerMin"),   QStringLiteral("m_dResMax"),
        QStringLiteral("m_dResMin"),      QStringLiteral("m_dVoltMonMax"), QStringLiteral("m_dVoltMonMin"),
        QStringLiteral("m_dCurrMonMin"),  QStringLiteral("m_dCurrMonMax"), QStringLiteral("m_dPowerMonMax"),
        QStringLiteral("m_dPowerMonMin"), QStringLiteral("m_nDuv4w"),      QStringLiteral("m_bParaOn"),
        QStringLiteral("m_nParaKind"),    QStringLiteral("m_nSlaveCount"), QStringLiteral("m_nBusterCount")};
    return names;
}

const QStringList& DuvDirectSettings::lastingKeys()
{
    // The time unit and the column order are written even when the dialog is left without OK.
    static const QStringList names = {QStringLiteral("PassTimeMon"), QStringLiteral("m_nCol1Direct"),
                                      QStringLiteral("m_nCol2Direct"), QStringLiteral("m_nCol3Direct"),
                                      QStringLiteral("m_nCol4Direct")};
    return names;
}

} // namespace ivra
