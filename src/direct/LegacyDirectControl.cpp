#include "direct/LegacyDirectControl.h"

#include "direct/DirectTexts.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/roles/CommandRole.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {

LegacyDirectRow LegacyDirectRow::of(int kind)
{
    switch (kind) {
    case 0: // Sov
    case 1: // Tiv
        return {kind, "VSET %.3f", "ISET %.3f", "OUT ON", "OUT OFF", "RESET", true};
    case 2: // Duv3w: the load's input
        return {kind, "VSET %.3f", "ISET %.3f", "LOAD ON", "LOAD OFF", nullptr, false};
    case 4: // Kev
        return {kind, "VSET %.3f", "ISET %.3f", "OUT ON", "OUT OFF", nullptr, false};
    case 7: // Zok
        return {kind, nullptr, nullptr, "OUTP ON", "OUTP OFF", "OUTP:PROT:CLE", false};
    default: // Lom: its commands go to a node the dialog does not address
        return {kind, nullptr, nullptr, nullptr, nullptr, nullptr, false};
    }
}

LegacyDirectControl::Monitoring LegacyDirectControl::monitoringOf(CSov& sov)
{
    return {[&sov](int& ccCv) { return sov.ReadStatus(ccCv); },
            [&sov](QString& current, QString& voltage, int voltFlag, int currFlag) {
                return sov.MeasureDirect(current, voltage, voltFlag, currFlag);
            }};
}

LegacyDirectControl::Monitoring LegacyDirectControl::monitoringOf(CTiv& tiv)
{
    return {[&tiv](int& ccCv) {
                ccCv = 0;
                return tiv.ReadStatus();
            },
            [&tiv](QString& current, QString& voltage, int voltFlag, int currFlag) {
                return tiv.MeasureDirect(current, voltage, voltFlag, currFlag);
            }};
}

LegacyDirectControl::LegacyDirectControl(int kind, CommandRole& commands, Monitoring monitoring, DriverLink& link,
                                         Profile& profile, Timers& timers, Environment environment, QObject* parent)
    : DirectControl(commands, link, profile, timers, std::move(environment), parent), m_row(LegacyDirectRow::of(kind)),
      m_commands(commands), m_monitoring(std::move(monitoring))
{
    m_settings.load(m_profile);
}

bool LegacyDirectControl::canMonitor() const
{
    return m_row.monitors && m_monitoring.status && m_monitoring.measure;
}

bool LegacyDirectControl::hasCommand(Command c) const
{
    switch (c) {
    case Command::VoltSet:
        return m_row.voltSet != nullptr;
    case Command::CurrSet:
        return m_row.currSet != nullptr;
    case Command::OutputOn:
        return m_row.outputOn != nullptr;
    case Command::OutputOff:
        return m_row.outputOff != nullptr;
    case Command::AlarmClear:
        return m_row.alarmClear != nullptr;
    }
    return false;
}

void LegacyDirectControl::writeKeys(const QStringList& keys)
{
    m_settings.write(m_profile, keys);
}

void LegacyDirectControl::setPoint(Group g)
{
    const char* format = g == Group::Volt ? m_row.voltSet : m_row.currSet;
    if (format) {
        sendSetPoint(group(g), format, str(g == Group::Volt ? 180 : 181));
    }
}

void LegacyDirectControl::outputOn()
{
    if (!m_row.outputOn) {
        return;
    }
    if (!m_settings.volt.isSet() || !m_settings.curr.isSet()) {
        // One question for both: either missing asks it, and OK stands for both.
        if (!confirm(str(611))) {
            return;
        }
        m_settings.volt.waive();
        m_settings.curr.waive();
    }
    sendOutputSwitch(m_row.outputOn, true);
}

void LegacyDirectControl::outputOff()
{
    sendOutputSwitch(m_row.outputOff, false);
}

void LegacyDirectControl::clearAlarm()
{
    sendAlarmClear(m_row.alarmClear);
}

// ---- Monitoring.

bool LegacyDirectControl::prepareMonitoring()
{
    m_ccCv = 0;
    DirectSession::Exchange exchange(m_session);
    return m_commands.CheckIdentity() == 1;
}

int LegacyDirectControl::measure(DirectReadings& readings)
{
    const DirectMonitorSetup& setup = m_monitor.setup();
    return m_monitoring.measure(readings.curr, readings.volt, setup.voltFlag, setup.currFlag);
}

DirectPoll LegacyDirectControl::poll()
{
    int ccCv = 0;
    const int status = m_monitoring.status(ccCv);
    if (status == 2) {
        m_ccCv = ccCv;
        return {};
    }
    if (status == 0) {
        return {DirectPoll::Failed, QString()};
    }
    return {DirectPoll::Alarm, directtext::legacyAlarmName(status)};
}

} // namespace ivra
