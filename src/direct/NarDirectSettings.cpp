/*
 * Maps every profile key of the AC-source dialogs to a field of NarDirectSettings through one
 * static table holding its format and default, with the shared monitor keys appended. load reads
 * the table and the bar colours, then records the selections the variant hides straight from the
 * profile and resets radios the variant lacks. write returns each hidden selection as recorded and
 * writes every other key through the table. closingKeys and lastingKeys name which keys a closing
 * dialog writes.
 */
#include "direct/NarDirectSettings.h"

#include "direct/DirectKeys.h"
#include "platform/Profile.h"

namespace ivra {

namespace {

using S = NarDirectSettings;
using T = DirectKeyTable<S>;

// The keys of every variant; the selections' ranges are the Narla's.
const T& table()
{
    // The table is built once, on the first call, by the static local's initializer.
    static const T keys = [] {
        T t = {
            T::real("DirectCurr", "%.5f", 100.0, [](S& s) -> double& { return s.dc.value; }),
            T::real("DirectVolt", "%.3f", 100.0, [](S& s) -> double& { return s.ac.value; }),
            T::real("DirectPower", "%.4f", 50.0, [](S& s) -> double& { return s.frequency.value; }),
            T::real("DirectRes", "%.5f", 0.0, [](S& s) -> double& { return s.m_dDirectRes; }),
            T::integer("nMode", 0, 0, 3, [](S& s) -> int& { return s.nMode; }),
            T::integer("nRange", 0, 0, 2, [](S& s) -> int& { return s.nRange; }),
            T::integer("nBank", 0, 0, 14, [](S& s) -> int& { return s.nBank; }),
            T::integer("nVoltMode", 0, 0, 2, [](S& s) -> int& { return s.nVoltMode; }),
            T::integer("nCurrMode", 0, 0, 2, [](S& s) -> int& { return s.nCurrMode; }),
            T::step("dVoltStep", "%.3f", 5.0, [](S& s) -> double& { return s.ac.step; }),
            T::step("dCurrStep", "%.3f", 5.0, [](S& s) -> double& { return s.dc.step; }),
            T::step("dPowerStep", "%.3f", 5.0, [](S& s) -> double& { return s.frequency.step; }),
            T::real("m_dVoltMax", "%.2f", 120.0, [](S& s) -> double& { return s.ac.maximum; }),
            T::real("m_dVoltMin", "%.2f", 80.0, [](S& s) -> double& { return s.ac.minimum; }),
            T::real("m_dCurrMax", "%.2f", 120.0, [](S& s) -> double& { return s.dc.maximum; }),
            T::real("m_dCurrMin", "%.2f", 80.0, [](S& s) -> double& { return s.dc.minimum; }),
            T::real("m_dPowerMax", "%.2f", 70.0, [](S& s) -> double& { return s.frequency.maximum; }),
            T::real("m_dPowerMin", "%.2f", 40.0, [](S& s) -> double& { return s.frequency.minimum; }),
            T::real("m_dVoltMonMax", "%.2f", 120.0, [](S& s) -> double& { return s.m_dVoltMonMax; }),
            T::real("m_dVoltMonMin", "%.2f", 80.0, [](S& s) -> double& { return s.m_dVoltMonMin; }),
            T::real("m_dCurrMonMin", "%.2f", 80.0, [](S& s) -> double& { return s.m_dCurrMonMin; }),
            T::real("m_dCurrMonMax", "%.2f", 120.0, [](S& s) -> double& { return s.m_dCurrMonMax; }),
            T::real("m_dPowerMonMax", "%.2f", 200.0, [](S& s) -> double& { return s.m_dPowerMonMax; }),
            T::real("m_dPowerMonMin", "%.2f", 80.0, [](S& s) -> double& { return s.m_dPowerMonMin; }),
        };
        t.append(DirectMonitorSettings::keys<S>([](S& s) -> DirectMonitorSettings& { return s.monitor; }, true, true));
        return t;
    }();
    return keys;
}

} // namespace

// These defaults match the table's, so a missing key and a fresh object agree: AC and DC are 100
// within 80 to 120 in steps of 5, and frequency is 50 within 40 to 70.
NarDirectSettings::NarDirectSettings()
{
    for (SetPointGroup* g : {&ac, &dc}) {
        g->value = 100.0;
        g->maximum = 120.0;
        g->minimum = 80.0;
        g->step = 5.0;
    }
    frequency.value = 50.0;
    frequency.maximum = 70.0;
    frequency.minimum = 40.0;
    frequency.step = 5.0;
}

void NarDirectSettings::load(const Profile& profile, NarVariant variant)
{
    table().load(*this, profile);
    loadColors(profile);
    // The Narm hides the waveform bank and the measuring kinds, the Narw the
    // bank.
    hiddenSelections.clear();
    QStringList hidden;
    if (variant != NarVariant::Narla) {
        hidden << QStringLiteral("nBank");
    }
    if (variant == NarVariant::Narm) {
        hidden << QStringLiteral("nVoltMode") << QStringLiteral("nCurrMode");
    }
    for (const QString& key : hidden) {
        // The value is read directly rather than through the table, so a stored value outside the
        // Narla's ranges, such as nBank 17, is written back unchanged.
        hiddenSelections[key] = profile.getInt(T::section(), key, 0);
    }
    // The radios each variant has: the Narla's AC-S and the 200 V range are
    // the only ones of index 1 and 1 beyond; the others hide AC-S.
    if (variant != NarVariant::Narla && nMode == 1) {
        nMode = 0;
    }
    if (variant == NarVariant::Narla && nRange > 1) {
        nRange = 0;
    }
}

void NarDirectSettings::write(Profile& profile, const QStringList& keys) const
{
    for (const QString& key : keys) {
        const auto hidden = hiddenSelections.find(key);
        // A hidden key is written from the map, so the field's table-checked value, which may be a
        // default, never replaces what was stored.
        if (hidden != hiddenSelections.end()) {
            profile.writeInt(T::section(), key, hidden->second);
        } else {
            // Other keys go through the table one at a time, in the order of keys.
            table().write(*this, profile, {key});
        }
    }
}

const QStringList& NarDirectSettings::closingKeys()
{
    static const QStringList names = {
        QStringLiteral("DirectCurr"),     QStringLiteral("DirectVolt"),    QStringLiteral("DirectPower"),
        QStringLiteral("DirectRes"),      QStringLiteral("bFileMon"),      QStringLiteral("MonitorTimeMon"),
        QStringLiteral("bVoltMon"),       QStringLiteral("bCurrMon"),      QStringLiteral("bPowerMon"),
        QStringLiteral("nMode"),          QStringLiteral("nRange"),        QStringLiteral("nBank"),
        QStringLiteral("nVoltMode"),      QStringLiteral("nCurrMode"),     QStringLiteral("dVoltStep"),
        QStringLiteral("dCurrStep"),      QStringLiteral("dPowerStep"),    QStringLiteral("m_dVoltMax"),
        QStringLiteral("m_dVoltMin"),     QStringLiteral("m_dCurrMax"),    QStringLiteral("m_dCurrMin"),
        QStringLiteral("m_dPowerMax"),    QStringLiteral("m_dPowerMin"),   QStringLiteral("m_dVoltMonMax"),
        QStringLiteral("m_dVoltMonMin"),  QStringLiteral("m_dCurrMonMin"), QStringLiteral("m_dCurrMonMax"),
        QStringLiteral("m_dPowerMonMax"), QStringLiteral("m_dPowerMonMin")};
    return names;
}

QStringList NarDirectSettings::lastingKeys(NarVariant variant)
{
    // Only the Narm and Narw write the four column-order keys, matching their chosen-column
    // monitoring.
    if (variant == NarVariant::Narla) {
        return {QStringLiteral("PassTimeMon")};
    }
    return {QStringLiteral("PassTimeMon"), QStringLiteral("m_nCol1Direct"), QStringLiteral("m_nCol2Direct"),
            QStringLiteral("m_nCol3Direct"), QStringLiteral("m_nCol4Direct")};
}

} // namespace ivra
