#pragma once
// Direct control of the legacy series (Sov, Tiv, Duv3w, Kev, Lom, Zok)
// without widgets. The voltage and current set points, output ON and OFF and
// the alarm clear send nothing to the instrument: each keeps what the user
// set (the value clamped to its limits, the group marked set, its bar at the
// value), asks before ON when a set point is missing, and reports "NG" with
// its item. The only traffic with the instrument is monitoring: the link's
// opening, and for the Sov and the Tiv their drivers' status and measurement
// queries, with the CC/CV state of the Sov and the status word's alarm names.
// The other series' drivers have neither: their monitoring keeps the link
// open and records the elapsed time with "--" readings until it is stopped.

#include "direct/DirectControl.h"
#include "direct/LegacyDirectSettings.h"

#include <functional>

namespace ivra {

class CSov;
class CTiv;

class LegacyDirectControl : public DirectControl {
    Q_OBJECT
public:
    // What the series' driver does for monitoring, on the held link.
    struct Monitoring {
        // The status: 0 failed, 2 no alarm, 3 OCP, 4 OHP, 5 OVP (another:
        // ALARM); ccCv gets 1 CV, 2 CC or 0.
        std::function<int(int& ccCv)> status;
        // The quantities asked for; 1, or 0 when an exchange failed.
        std::function<int(QString& current, QString& voltage, int voltFlag, int currFlag)> measure;
    };
    static Monitoring monitoringOf(CSov& sov);
    static Monitoring monitoringOf(CTiv& tiv);

    enum class Group { Volt, Curr };

    // kind: MachineKind 0, 1, 2, 4, 6 or 7. commands: the series' driver,
    // through which nothing is sent; monitoring: its status and measurement
    // (empty for a series without them).
    LegacyDirectControl(int kind, CommandRole& commands, Monitoring monitoring, DriverLink& link, Profile& profile,
                        Timers& timers, Environment environment, QObject* parent = nullptr);

    int kind() const { return m_kind; }
    LegacyDirectSettings& settings() { return m_settings; }
    const LegacyDirectSettings& settings() const { return m_settings; }
    DirectMonitorSettings& monitorSettings() override { return m_settings.monitor; }
    SetPointGroup& group(Group g) { return g == Group::Volt ? m_settings.volt : m_settings.curr; }

    // ---- The set-point panel; each leaves its NG report in result().
    // Clamps the group's value and keeps it as the group's set.
    void setPoint(Group g);
    // The question of set points not set (once per opening), then the report.
    void outputOn() override;
    void outputOff() override;
    void clearAlarm() override;

    // The CC/CV state of the last status poll (0 neither, 1 CV, 2 CC).
    int ccCv() const { return m_ccCv; }

private:
    bool measures() const { return m_monitoring.status && m_monitoring.measure; }
    void writeKeys(const QStringList& keys) override;
    bool prepareMonitoring() override;
    int measure(DirectReadings& readings) override;
    DirectPoll poll() override;
    QList<int> fileCodes() const override;
    QList<int> offeredColumns() const override;
    void monitoringStarted() override { m_ccCv = 0; }
    void monitoringStopped() override { m_ccCv = 0; }
    void monitoringAlarmed() override { m_ccCv = 0; }
    void monitoringFailed() override { m_ccCv = 0; }

    int m_kind;
    Monitoring m_monitoring;
    LegacyDirectSettings m_settings;
    int m_ccCv = 0;
};

} // namespace ivra
