#pragma once
// What the direct-control controls of every series share, without widgets:
// the session (single commands on the series' command role, the link that
// monitoring holds), the result box, the output as last confirmed, the
// monitoring (DirectMonitor) with its file, and the frame's environment
// (monitor folder, separator, extension, sounds). A series derives its
// control from it and adds its set points, commands and rows: its
// measurement, status poll and file columns (DirectMonitorSeries).
//
// Only what the instrument accepted counts: an instrument error is shown with
// its reply and changes no key, flag, bar or output display; a link failure
// likewise. A button whose series has no command for it sends nothing and
// reports "NG" with its item; a set point without a command is still kept
// (clamped, marked set, on its bar), as the dialog shows it.

#include "direct/DirectMonitor.h"
#include "direct/DirectMonitorSeries.h"
#include "direct/DirectMonitorSettings.h"
#include "direct/DirectSession.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace ivra {

class CommandRole;
class DriverLink;
class Profile;
class SetPointGroup;
class Timers;

class DirectControl : public QObject, protected DirectMonitorSeries {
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

    // The timers are the dialog's: 1 and 2 for monitoring (a series may add
    // its own numbers); the control takes their ticks.
    DirectControl(CommandRole& commands, DriverLink& link, Profile& profile, Timers& timers, Environment environment,
                  QObject* parent = nullptr);
    ~DirectControl() override;

    // The monitor folder (the frame's FolderMon, changed by the folder dialog).
    QString monitorFolder() const { return m_environment.monitorFolder; }
    void setMonitorFolder(const QString& folder) { m_environment.monitorFolder = folder; }
    QString separator() const;

    // The monitor settings of the dialog's values.
    virtual DirectMonitorSettings& monitorSettings() = 0;
    const DirectMonitorSettings& monitorSettings() const { return const_cast<DirectControl*>(this)->monitorSettings(); }
    // Whether the series measures the power, and its monitor file has a
    // fourth column ("m_nCol4Direct").
    virtual bool measuresPower() const { return false; }

    // ---- The commands of every series' dialog; each leaves its outcome in
    // result(). A series without the command sends nothing and reports NG.
    virtual void outputOn() = 0;
    virtual void outputOff() = 0;
    virtual void clearAlarm() = 0;

    // ---- Monitoring.
    // Starts monitoring with the monitor settings. False: not started.
    bool startMonitoring();
    void stopMonitoring();
    DirectMonitor& monitor() { return m_monitor; }
    const DirectMonitor& monitor() const { return m_monitor; }
    bool monitoring() const { return m_monitor.monitoring(); }

    // ---- What the dialog shows.
    QString result() const { return m_result; }
    // The output as last confirmed by the instrument. While it is on, closing
    // asks first.
    bool outputIsOn() const { return m_outputOn; }

Q_SIGNALS:
    void changed();

protected:
    // One command of a sequence: the line, the item its result names and
    // the keys written when the instrument accepted it.
    struct Step {
        QString line;
        QString item;
        QStringList keys;
    };
    // Sends the steps up to the first one not accepted, whose reply and item
    // the result shows; after all were accepted, writes finalKeys and shows
    // the last reply with finalItem. True when every step was accepted.
    bool runSteps(const QList<Step>& steps, const QString& finalItem, const QStringList& finalKeys = {});
    // One command whose result box names item; true when accepted.
    bool sendOne(const QString& line, const QString& item);
    // Sends a set point in a format with one number ("VSET %.3f"): the
    // group's value clamped to its limits, then what the line holds (a value
    // that is no finite number gives no line, and nothing is sent). Without
    // a format the clamped value is kept as the group's set, and the report
    // is NG.
    void sendSetPoint(SetPointGroup& target, const char* format, const QString& item);
    // Sends the line of a set point; when the instrument accepted it, the
    // group holds its value as sent and the keys are written.
    void sendValue(SetPointGroup& target, const QString& line, const QString& item, const QStringList& keys = {});
    // Switches the output with the series' command; without one, the report
    // is NG and the output display stays.
    void sendOutputSwitch(const char* command, bool on);
    // Clears the alarm with the series' command; without one, the report is NG.
    void sendAlarmClear(const char* command);
    void setResult(const QString& reply, const QString& item);
    // The report of a button the series has no command for: "NG - item".
    void reportNotSent(const QString& item);
    // Writes the named keys of the series' values.
    virtual void writeKeys(const QStringList& keys) = 0;
    // The question of a set point not sent yet, asked once per opening: true
    // when the value was sent or the user answered OK.
    static bool askOnce(SetPointGroup& group, const QString& question);
    // The question with OK and Cancel, Cancel first: true for OK.
    static bool confirm(const QString& question);
    void showOutput(bool on);
    // Plays a run sound (index into soundFiles) when the frame's sound is on.
    void play(int sound);
    // A tick of one of the dialog's timers; monitoring takes 1 and 2.
    virtual void timerFired(int id);

    // ---- The monitor file's columns: the codes in file order and the codes
    // the series records (a stored code outside them is left out).
    virtual QList<int> fileCodes() const;
    virtual QList<int> offeredColumns() const;
    QStringList fileTitles(int passTime) const override;
    QStringList fileFields(const QString& time, const DirectReadings& readings, int passTime) const override;

    DirectSession m_session;
    Timers& m_timers;
    Profile& m_profile;
    Environment m_environment;
    QString m_result;
    bool m_outputOn = false;
    DirectMonitor m_monitor;
};

} // namespace ivra
