#pragma once
// Direct control of the legacy series (Sov, Tiv, Duv3w, Kev, Lom, Zok)
// without widgets: the voltage and current set points, output ON and OFF and
// the alarm clear, each with the command the series' own Parts give it
// (LegacyDirectRow); a button whose series has no such command has nothing to
// send. Monitoring, for the series whose drivers read a status and measure
// (Sov and Tiv), with the CC/CV state of the Sov and the status word's alarm
// names.

#include "direct/DirectControl.h"
#include "direct/LegacyDirectSettings.h"

#include <functional>

namespace ivra {

class CSov;
class CTiv;

// The commands of one series: formats of the set points ("VSET %.3f"), the
// output and alarm commands; null where the series has none.
struct LegacyDirectRow {
    int kind = 0;
    const char* voltSet = nullptr;
    const char* currSet = nullptr;
    const char* outputOn = nullptr;
    const char* outputOff = nullptr;
    const char* alarmClear = nullptr;
    bool monitors = false; // the driver reads a status and measures
    // The row of a machine kind (0, 1, 2, 4, 6, 7).
    static LegacyDirectRow of(int kind);
};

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
    enum class Command { VoltSet, CurrSet, OutputOn, OutputOff, AlarmClear };

    // commands: the series' driver; monitoring: its status and measurement
    // (empty for a series without them).
    LegacyDirectControl(int kind, CommandRole& commands, Monitoring monitoring, DriverLink& link, Profile& profile,
                        Timers& timers, Environment environment, QObject* parent = nullptr);

    int kind() const { return m_row.kind; }
    LegacyDirectSettings& settings() { return m_settings; }
    const LegacyDirectSettings& settings() const { return m_settings; }
    DirectMonitorSettings& monitorSettings() override { return m_settings.monitor; }
    SetPointGroup& group(Group g) { return g == Group::Volt ? m_settings.volt : m_settings.curr; }
    bool canMonitor() const override;
    // Whether the series has a command for the button.
    bool hasCommand(Command c) const;

    // ---- Commands; each leaves its outcome in result(). A command the
    // series does not have sends nothing.
    // Clamps the group's value, rounds it to what is sent and sends it.
    void setPoint(Group g);
    // The question of set points not sent (once per opening), then ON.
    void outputOn() override;
    void outputOff() override;
    void clearAlarm() override;

    // The CC/CV state of the last status poll (0 neither, 1 CV, 2 CC).
    int ccCv() const { return m_ccCv; }

private:
    void writeKeys(const QStringList& keys) override;
    bool prepareMonitoring() override;
    int measure(DirectReadings& readings) override;
    DirectPoll poll() override;
    void monitoringStarted() override { m_ccCv = 0; }
    void monitoringStopped() override { m_ccCv = 0; }
    void monitoringAlarmed() override { m_ccCv = 0; }
    void monitoringFailed() override { m_ccCv = 0; }

    LegacyDirectRow m_row;
    CommandRole& m_commands;
    Monitoring m_monitoring;
    LegacyDirectSettings m_settings;
    int m_ccCv = 0;
};

} // namespace ivra
