/*
 * Ties the Mox dialog's fields to their profile keys with a once-built key table, like the legacy
 * dialog's. The shared key names carry Mox meanings: DirectVolt is the DC level, DirectCurr the AC
 * amplitude and DirectPower the frequency. The Power limits and step are the frequency's. Integer
 * and ranged entries also give a lowest and highest value, so the values read stay within what the
 * commands send. The constructor sets the same defaults for an object never loaded.
 */
#include "direct/MoxDirectSettings.h"

#include "direct/DirectKeys.h"
#include "platform/Profile.h"

namespace ivra {

namespace {

const DirectKeyTable<MoxDirectSettings>& table()
{
    using S = MoxDirectSettings;
    using T = DirectKeyTable<S>;
    // Integer entries give the default, then the lowest and highest values: nMode reads 2 or 3
    // with default 2, and nBank reads 0 to 18. Ranged entries give the default and then their
    // bounds, so DirectPower reads 0.01 to 100000 with default 1000. The steps are plain real
    // entries here, unlike the legacy table's step entries.
    static const T keys = [] {
        T t = {
            T::real("DirectVolt", "%.4f", 0.0, [](S& s) -> double& { return s.dc.value; }),
            T::real("DirectCurr", "%.4f", 0.0, [](S& s) -> double& { return s.ac.value; }),
            T::ranged("DirectPower", "%.2f", 1000.0, 0.01, 100000.0, [](S& s) -> double& { return s.frequency.value; }),
            T::integer("nMode", 2, 2, 3, [](S& s) -> int& { return s.nMode; }),
            T::integer("nRange", 0, 0, 1, [](S& s) -> int& { return s.nRange; }),
            T::integer("nRange2", 0, 0, 1, [](S& s) -> int& { return s.nRange2; }),
            T::integer("m_nVoltResp", 0, 0, 3, [](S& s) -> int& { return s.m_nVoltResp; }),
            T::integer("m_nCurrResp", 0, 0, 3, [](S& s) -> int& { return s.m_nCurrResp; }),
            T::integer("m_nModelResp", 0, 0, 3, [](S& s) -> int& { return s.m_nModelResp; }),
            T::integer("nBank", 0, 0, 18, [](S& s) -> int& { return s.nBank; }),
            T::integer("m_bPhase", 0, 0, 1, [](S& s) -> int& { return s.m_bPhase; }),
            T::integer("m_nDeg", 0, 0, 359, [](S& s) -> int& { return s.m_nDeg; }),
            T::integer("m_bDuty", 0, 0, 1, [](S& s) -> int& { return s.m_bDuty; }),
            T::ranged("m_dDuty", "%.1f", 50.0, 0.1, 99.9, [](S& s) -> double& { return s.m_dDuty; }),
            T::ranged("m_dFreqTime", "%.4f", 1.0, 0.0001, 1000.0, [](S& s) -> double& { return s.m_dFreqTime; }),
            T::ranged("m_dStartFreq", "%.2f", 100.0, 0.01, 100000.0, [](S& s) -> double& { return s.m_dStartFreq; }),
            T::ranged("m_dEndFreq", "%.2f", 1000.0, 0.01, 100000.0, [](S& s) -> double& { return s.m_dEndFreq; }),
            T::integer("m_nSweep", 0, 0, 1, [](S& s) -> int& { return s.m_nSweep; }),
            T::integer("m_bSweep", 0, 0, 1, [](S& s) -> int& { return s.m_bSweep; }),
            T::integer("m_nMeasMode", 0, 0, 4, [](S& s) -> int& { return s.m_nMeasMode; }),
            T::ranged("m_dMeasTime", "%.4f", 0.1, 0.0001, 3600.0, [](S& s) -> double& { return s.m_dMeasTime; }),
            T::integer("m_bMeasTime", 0, 0, 1, [](S& s) -> int& { return s.m_bMeasTime; }),
            T::integer("m_bSoftStart", 0, 0, 1, [](S& s) -> int& { return s.m_bSoftStart; }),
            T::ranged("m_dSoftStart", "%.4f", 10.0, 0.0, 1000.0, [](S& s) -> double& { return s.m_dSoftStart; }),
            T::integer("m_bSoftStop", 0, 0, 1, [](S& s) -> int& { return s.m_bSoftStop; }),
            T::ranged("m_dSoftStop", "%.4f", 10.0, 0.0, 1000.0, [](S& s) -> double& { return s.m_dSoftStop; }),
            T::real("dVoltStep", "%.4f", 5.0, [](S& s) -> double& { return s.dc.step; }),
            T::real("dCurrStep", "%.4f", 5.0, [](S& s) -> double& { return s.ac.step; }),
            T::real("dPowerStep", "%.2f", 5.0, [](S& s) -> double& { return s.frequency.step; }),
            T::real("m_dVoltMax", "%.4f", 20.0, [](S& s) -> double& { return s.dc.maximum; }),
            T::real("m_dVoltMin", "%.4f", 0.0, [](S& s) -> double& { return s.dc.minimum; }),
            T::real("m_dCurrMax", "%.4f", 20.0, [](S& s) -> double& { return s.ac.maximum; }),
            T::real("m_dCurrMin", "%.4f", 0.0, [](S& s) -> double& { return s.ac.minimum; }),
            T::real("m_dPowerMax", "%.2f", 100000.0, [](S& s) -> double& { return s.frequency.maximum; }),
            T::real("m_dPowerMin", "%.2f", 0.01, [](S& s) -> double& { return s.frequency.minimum; }),
            T::real("m_dVoltMonMax", "%.4f", 20.0, [](S& s) -> double& { return s.m_dVoltMonMax; }),
            T::real("m_dVoltMonMin", "%.4f", 0.0, [](S& s) -> double& { return s.m_dVoltMonMin; }),
            T::real("m_dCurrMonMax", "%.4f", 20.0, [](S& s) -> double& { return s.m_dCurrMonMax; }),
            T::real("m_dCurrMonMin", "%.4f", 0.0, [](S& s) -> double& { return s.m_dCurrMonMin; }),
        };
        // The shared monitoring keys come last, with both flags false where the legacy table
        // passes true.
        t.append(
            DirectMonitorSettings::keys<S>([](S& s) -> DirectMonitorSettings& { return s.monitor; }, false, false));
        return t;
    }();
    return keys;
}

} // namespace

MoxDirectSettings::MoxDirectSettings()
{
    // The Mox dialog's own backgrounds.
    colorArea2 = 14483435;
    colorArea3 = 16770815;
    dc.maximum = 20.0;
    dc.step = 5.0;
    ac.maximum = 20.0;
    ac.step = 5.0;
    // The frequency starts at 1000, matching its table default. Its minimum of 0.01 keeps clamping
    // from ever giving 0.
    frequency.value = 1000.0;
    frequency.maximum = 100000.0;
    frequency.minimum = 0.01;
    frequency.step = 5.0;
}

void MoxDirectSettings::load(const Profile& profile)
{
    // The colors are read after the table and over the backgrounds set in the constructor.
    table().load(*this, profile);
    loadColors(profile);
}

void MoxDirectSettings::write(Profile& profile, const QStringList& keys) const
{
    // Only the named keys are written; the control passes each command's keys here once the
    // instrument accepts them.
    table().write(*this, profile, keys);
}

const QStringList& MoxDirectSettings::closingKeys()
{
    // This list holds no set-point values, modes, waveform, measurement or ramp keys, since the
    // control writes those as its commands go through. Unlike the legacy list, it has the
    // frequency step and limits and leaves out bPowerMon.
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
    // Three column keys, one fewer than the legacy dialog's.
    static const QStringList names = {QStringLiteral("PassTimeMon"), QStringLiteral("m_nCol1Direct"),
                                      QStringLiteral("m_nCol2Direct"), QStringLiteral("m_nCol3Direct")};
    return names;
}

} // namespace ivra
