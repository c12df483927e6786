#pragma once
// Direct control of a Mox instrument without widgets: the set points and
// settings the dialog sends, with the result box and the profile keys of
// each; output ON and OFF with their questions, soft start and soft stop and
// the countdowns; monitoring (DirectMonitor) with the Mox aperture,
// measurement, status poll and sounds. Only what the instrument accepted
// counts: an instrument error is shown with its reply and changes no key,
// flag, bar or output display; a link failure likewise.
//
// The dialog exchanges its controls into settings(), calls an operation and
// shows the state after changed().

#include "direct/DirectMonitor.h"
#include "direct/DirectMonitorSeries.h"
#include "direct/DirectSession.h"
#include "direct/MoxDirectSettings.h"
#include "direct/SoftCountdown.h"
#include "run/MonitorColumns.h"

#include <QObject>
#include <QString>

#include <array>

namespace ivra {

class CommandRole;
class DirectRole;
class DriverLink;
class Profile;
class Timers;

class MoxDirectControl : public QObject, private DirectMonitorSeries {
    Q_OBJECT
public:
    // What the dialog takes from the main frame.
    struct Environment {
        int sound = 0; // bSound: 1 plays the sounds
        // The run sounds: output on, output off, monitoring started or
        // stopped, (unused), (unused), alarm or error.
        std::array<QString, 6> soundFiles;
        QString monitorFolder;                     // FolderMon
        int commaSeparator = 0;                    // Txt: non-zero ",", else TAB
        QString extension = QStringLiteral("txt"); // Ext
    };

    enum class Group { Dc, Ac, Frequency };

    // The timers are the dialog's: 1 and 2 for monitoring, 3 and 4 for the
    // soft-stop and soft-start countdowns; the control takes their ticks.
    MoxDirectControl(CommandRole& commands, DirectRole& direct, DriverLink& link, Profile& profile, Timers& timers,
                     Environment environment, QObject* parent = nullptr);
    ~MoxDirectControl() override;

    // The dialog's values, read from the profile at construction.
    MoxDirectSettings& settings() { return m_settings; }
    const MoxDirectSettings& settings() const { return m_settings; }
    SetPointGroup& group(Group g);
    // The monitor folder (the frame's FolderMon, changed by the folder dialog).
    QString monitorFolder() const { return m_environment.monitorFolder; }
    void setMonitorFolder(const QString& folder) { m_environment.monitorFolder = folder; }
    QString separator() const;

    // ---- Commands; each leaves its outcome in result().
    // Clamps the group's value, rounds it to what is sent and sends it.
    void setPoint(Group g);
    // The group's value one step up or down, held at its limits (sends nothing).
    void step(Group g, bool up);
    void setPolarity();
    void setCvCc();
    void setAcState();
    void setResponse();
    void setWaveform();
    void setMeasurement();
    void clearAlarm();
    // Output ON: the questions of set points not sent (each asked once per
    // opening), the output state, the soft-start time, "OUTP ON".
    void outputOn();
    // Output OFF: the output state, the soft-stop time, "OUTP OFF".
    void outputOff();

    // ---- Monitoring.
    // Starts monitoring with the settings' monitor values. False: not started.
    bool startMonitoring();
    void stopMonitoring();
    DirectMonitor& monitor() { return m_monitor; }
    const DirectMonitor& monitor() const { return m_monitor; }
    bool monitoring() const { return m_monitor.monitoring(); }

    // Numbers of the countdowns' timers.
    static constexpr int kSoftStopTimer = 3;
    static constexpr int kSoftStartTimer = 4;

    // ---- What the dialog shows.
    QString result() const { return m_result; }
    // The output as last known: "ON" on green or "OFF" on grey. While it is
    // on, the polarity and CV/CC buttons are locked and closing asks first.
    bool outputIsOn() const { return m_outputOn; }
    const SoftCountdown& softStart() const { return m_softStart; }
    const SoftCountdown& softStop() const { return m_softStop; }
    // The measurement function monitoring uses.
    int measModeInUse() const { return m_measModeInUse; }

Q_SIGNALS:
    void changed();

private:
    // One command of a sequence: the line, the item its result names and
    // the keys written when the instrument accepted it.
    struct Step {
        QString line;
        QString item;
        QStringList keys;
    };
    // Sends the steps up to the first one not accepted, whose reply and item
    // the result shows; after all were accepted, writes finalKeys and shows
    // the last reply with finalItem.
    bool runSteps(const QList<Step>& steps, const QString& finalItem, const QStringList& finalKeys = {});
    void setResult(const QString& reply, const QString& item);
    void writeKeys(const QStringList& keys);
    bool askOnce(SetPointGroup& group, const QString& question);
    // The switching both directions share: the output state, the ramp time,
    // the switch itself and its sound. True when the instrument took it.
    bool switchOutput(bool on);
    // Reads the output state after an instrument error and shows it.
    void rereadOutput();
    void showOutput(bool on);
    void play(int sound);

    // DirectMonitorSeries
    bool prepareMonitoring() override;
    int measure(DirectReadings& readings) override;
    DirectPoll poll() override;
    QStringList fileTitles(int passTime) const override;
    QStringList fileFields(const QString& time, const DirectReadings& readings, int passTime) const override;
    MonitorColumns fileColumns(int passTime) const;
    void monitoringStarted() override { play(2); }
    void monitoringStopped() override { play(2); }
    void monitoringAlarmed() override;
    void monitoringFailed() override { play(5); }

    DirectSession m_session;
    Timers& m_timers;
    DirectRole& m_direct;
    Profile& m_profile;
    Environment m_environment;
    MoxDirectSettings m_settings;
    QString m_result;
    bool m_outputOn = false;
    int m_measModeInUse = 0;
    int m_timedInUse = 0;
    SoftCountdown m_softStart;
    SoftCountdown m_softStop;
    DirectMonitor m_monitor;
};

} // namespace ivra
