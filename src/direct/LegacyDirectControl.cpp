/*
 * Gives the legacy series a direct control on the shared core. Set points, output ON and OFF and
 * the alarm clear go to the core's send helpers with no command line. Monitoring runs through a
 * Monitoring pair of callbacks that monitoringOf builds for the Sov and the Tiv. For other kinds
 * the pair is empty, so measures() is false and measure and poll return without touching the
 * instrument. poll keeps the CC/CV state of the last alarm-free status in m_ccCv, which each
 * monitoring start, stop, alarm and failure resets to 0.
 */
#include "direct/LegacyDirectControl.h"

#include "direct/DirectTexts.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "platform/StringTable.h"
#include "run/MonitorColumns.h"

namespace ivra {

LegacyDirectControl::Monitoring LegacyDirectControl::monitoringOf(CSov& sov)
{
    // The lambdas hold the driver by reference, so the driver must outlive this control; the Sov's
    // ReadStatus fills ccCv itself.
    return {[&sov](int& ccCv) { return sov.ReadStatus(ccCv); },
            [&sov](QString& current, QString& voltage, int voltFlag, int currFlag) {
                return sov.MeasureDirect(current, voltage, voltFlag, currFlag);
            }};
}

LegacyDirectControl::Monitoring LegacyDirectControl::monitoringOf(CTiv& tiv)
{
    return {[&tiv](int& ccCv) {
                // The Tiv's status carries no CC/CV state, so ccCv is zeroed (neither) and ccCv()
                // stays 0 for this series.
                ccCv = 0;
                return tiv.ReadStatus();
            },
            [&tiv](QString& current, QString& voltage, int voltFlag, int currFlag) {
                return tiv.MeasureDirect(current, voltage, voltFlag, currFlag);
            }};
}

LegacyDirectControl::LegacyDirectControl(int kind, CommandRole& commands, Monitoring monitoring, DriverLink& link,
                                         Profile& profile, Timers& timers, Environment environment, QObject* parent)
    : DirectControl(commands, link, profile, timers, std::move(environment), parent), m_kind(kind),
      m_monitoring(std::move(monitoring))
{
    m_settings.load(m_profile);
}

void LegacyDirectControl::writeKeys(const QStringList& keys)
{
    m_settings.write(m_profile, keys);
}

void LegacyDirectControl::setPoint(Group g)
{
    // The third argument picks the voltage or the current text by group.
    sendSetPoint(group(g), nullptr, str(g == Group::Volt ? 180 : 181));
}

void LegacyDirectControl::outputOn()
{
    // Cancel leaves the output untouched; after OK both groups are waived, whichever one was
    // missing.
    if (!m_settings.volt.isSet() || !m_settings.curr.isSet()) {
        // One question for both: either missing asks it, and OK stands for both.
        if (!confirm(str(611))) {
            return;
        }
        m_settings.volt.waive();
        m_settings.curr.waive();
    }
    sendOutputSwitch(nullptr, true);
}

void LegacyDirectControl::outputOff()
{
    sendOutputSwitch(nullptr, false);
}

void LegacyDirectControl::clearAlarm()
{
    sendAlarmClear(nullptr);
}

// ---- Monitoring.

bool LegacyDirectControl::prepareMonitoring()
{
    // The link's own lines after the opening are all these series need.
    m_ccCv = 0;
    return true;
}

int LegacyDirectControl::measure(DirectReadings& readings)
{
    if (!measures()) {
        return 1; // nothing to read: the readings stay "--"
    }
    const DirectMonitorSetup& setup = m_monitor.setup();
    // The monitor setup's flags say which quantities to ask for; the driver's 1 or 0 is passed
    // straight back.
    return m_monitoring.measure(readings.curr, readings.volt, setup.voltFlag, setup.currFlag);
}

DirectPoll LegacyDirectControl::poll()
{
    if (!measures()) {
        return {};
    }
    int ccCv = 0;
    const int status = m_monitoring.status(ccCv);
    // Only status 2 (no alarm) stores ccCv: a Sov answering 2 with ccCv 2 makes ccCv() return 2
    // (CC). A failed or alarmed poll leaves the old value for the hooks to clear.
    if (status == 2) {
        m_ccCv = ccCv;
        return {};
    }
    if (status == 0) {
        return {DirectPoll::Failed, QString()};
    }
    // Any other status, for example 3, reports an alarm named by legacyAlarmName(3).
    return {DirectPoll::Alarm, directtext::legacyAlarmName(status)};
}

QList<int> LegacyDirectControl::fileCodes() const
{
    // Kinds 2 and 7 reach the default branch and also file power; kinds 4 and 6 file time, current
    // and voltage only.
    switch (m_kind) {
    case 0: // Sov
    case 1: // Tiv
        return DirectControl::fileCodes();
    case 4: // Kev
    case 6: // Lom
        return {MC_TIME, MC_CURR, MC_VOLT};
    default: // Duv3w, Zok
        return {MC_TIME, MC_CURR, MC_VOLT, MC_POWER};
    }
}

QList<int> LegacyDirectControl::offeredColumns() const
{
    // Apart from the Sov and the Tiv, the offered columns are exactly the filed ones.
    return m_kind == 0 || m_kind == 1 ? DirectControl::offeredColumns() : fileCodes();
}

} // namespace ivra
