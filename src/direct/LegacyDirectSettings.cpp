/*
 * Ties the legacy dialog's fields to their profile keys through one key table, built once. Each
 * table entry gives a key name, its print format, its default and the field it reads and writes.
 * load reads the whole table and then the bar colors. write puts back only the keys it is handed.
 * closingKeys and lastingKeys name the groups of keys the dialog writes on OK and whenever it
 * closes.
 */
#include "direct/LegacyDirectSettings.h"

#include "direct/DirectKeys.h"
#include "platform/Profile.h"

namespace ivra {

namespace {

const DirectKeyTable<LegacyDirectSettings>& table()
{
    using S = LegacyDirectSettings;
    using T = DirectKeyTable<S>;
    // A function-local static, so the table is built on first use and then shared by every load
    // and write.
    static const T keys = [] {
        // The defaults here (80 and 25 for the maxima, 5 and 1 for the steps) match the
        // constructor's, so a loaded object and an unloaded one start from the same limits. The
        // two step keys use step entries rather than real ones, because a step of 0 or less reads
        // as its default.
        T t = {
            T::real("DirectCurr", "%.5f", 0.0, [](S& s) -> double& { return s.curr.value; }),
            T::real("DirectVolt", "%.3f", 0.0, [](S& s) -> double& { return s.volt.value; }),
            T::real("DirectPower", "%.4f", 0.0, [](S& s) -> double& { return s.DirectPower; }),
            T::real("DirectRes", "%.5f", 0.0, [](S& s) -> double& { return s.DirectRes; }),
            T::step("dVoltStep", "%.3f", 5.0, [](S& s) -> double& { return s.volt.step; }),
            T::step("dCurrStep", "%.3f", 1.0, [](S& s) -> double& { return s.curr.step; }),
            T::real("m_dVoltMax", "%.2f", 80.0, [](S& s) -> double& { return s.volt.maximum; }),
            T::real("m_dVoltMin", "%.2f", 0.0, [](S& s) -> double& { return s.volt.minimum; }),
            T::real("m_dCurrMax", "%.2f", 25.0, [](S& s) -> double& { return s.curr.maximum; }),
            T::real("m_dCurrMin", "%.2f", 0.0, [](S& s) -> double& { return s.curr.minimum; }),
            T::real("m_dVoltMonMax", "%.2f", 80.0, [](S& s) -> double& { return s.m_dVoltMonMax; }),
            T::real("m_dVoltMonMin", "%.2f", 0.0, [](S& s) -> double& { return s.m_dVoltMonMin; }),
            T::real("m_dCurrMonMin", "%.2f", 0.0, [](S& s) -> double& { return s.m_dCurrMonMin; }),
            T::real("m_dCurrMonMax", "%.2f", 25.0, [](S& s) -> double& { return s.m_dCurrMonMax; }),
            T::real("m_dPowerMonMax", "%.2f", 400.0, [](S& s) -> double& { return s.m_dPowerMonMax; }),
            T::real("m_dPowerMonMin", "%.2f", 0.0, [](S& s) -> double& { return s.m_dPowerMonMin; }),
        };
        // The shared monitoring keys follow the series' own keys; this table passes true for both
        // flags, where the Mox table passes false.
        t.append(DirectMonitorSettings::keys<S>([](S& s) -> DirectMonitorSettings& { return s.monitor; }, true, true));
        return t;
    }();
    return keys;
}

} // namespace

// An object that is never loaded still clamps to 0..80 volts and 0..25 amperes and steps by 5 and
// 1.
LegacyDirectSettings::LegacyDirectSettings()
{
    volt.maximum = 80.0;
    volt.step = 5.0;
    curr.maximum = 25.0;
    curr.step = 1.0;
}

void LegacyDirectSettings::load(const Profile& profile)
{
    table().load(*this, profile);
    // The colors are read after the table, from the same profile.
    loadColors(profile);
}

void LegacyDirectSettings::write(Profile& profile, const QStringList& keys) const
{
    // Only the named keys are written, so a key missing from the list keeps its stored value.
    table().write(*this, profile, keys);
}

const QStringList& LegacyDirectSettings::closingKeys()
{
    // Unlike the Mox list, this one includes the set-point values and bPowerMon, so OK stores the
    // last volt and current along with the limits.
    static const QStringList names = {
        QStringLiteral("DirectCurr"),    QStringLiteral("DirectVolt"),     QStringLiteral("DirectPower"),
        QStringLiteral("DirectRes"),     QStringLiteral("bFileMon"),       QStringLiteral("MonitorTimeMon"),
        QStringLiteral("bVoltMon"),      QStringLiteral("bCurrMon"),       QStringLiteral("bPowerMon"),
        QStringLiteral("dVoltStep"),     QStringLiteral("dCurrStep"),      QStringLiteral("m_dVoltMax"),
        QStringLiteral("m_dVoltMin"),    QStringLiteral("m_dCurrMax"),     QStringLiteral("m_dCurrMin"),
        QStringLiteral("m_dVoltMonMax"), QStringLiteral("m_dVoltMonMin"),  QStringLiteral("m_dCurrMonMin"),
        QStringLiteral("m_dCurrMonMax"), QStringLiteral("m_dPowerMonMax"), QStringLiteral("m_dPowerMonMin")};
    return names;
}

const QStringList& LegacyDirectSettings::lastingKeys()
{
    // There are four column keys here, against the Mox's three.
    static const QStringList names = {QStringLiteral("PassTimeMon"), QStringLiteral("m_nCol1Direct"),
                                      QStringLiteral("m_nCol2Direct"), QStringLiteral("m_nCol3Direct"),
                                      QStringLiteral("m_nCol4Direct")};
    return names;
}

} // namespace ivra
