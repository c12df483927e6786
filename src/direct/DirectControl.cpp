/*
 * Implements the shared direct-control logic. Commands go out through m_session, and a refused
 * reply is shown in m_result and stops a sequence before that step's keys are written. Each
 * outcome ends with the changed signal. Monitoring is handed to m_monitor, which this object feeds
 * with the dialog's timer ticks and serves through the DirectMonitorSeries hooks for the file's
 * titles and fields. The timer handler is installed in the constructor and cleared in the
 * destructor.
 */
#include "direct/DirectControl.h"

#include "direct/DirectTexts.h"
#include "direct/SetPointGroup.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/SoundPlayer.h"
#include "platform/Timers.h"
#include "run/MonitorColumns.h"

namespace ivra {

DirectControl::DirectControl(CommandRole& commands, DriverLink& link, Profile& profile, Timers& timers,
                             Environment environment, QObject* parent)
    : QObject(parent), m_session(commands, link), m_timers(timers), m_profile(profile),
      m_environment(std::move(environment)), m_monitor(m_session, *this, timers)
{
    // Relays the monitor's changes, so the dialog listens to a single signal for both commands and
    // monitoring.
    connect(&m_monitor, &DirectMonitor::changed, this, &DirectControl::changed);
    // The handler captures this, which is why the destructor must clear it.
    timers.setHandler([this](int id) { timerFired(id); });
}

DirectControl::~DirectControl()
{
    // Cleared in the body, before m_monitor is destroyed, so no tick reaches timerFired while
    // members are torn down.
    m_timers.setHandler({});
}

QString DirectControl::separator() const
{
    // Any non-zero value gives a comma, for example 2 gives ","; only 0 gives TAB.
    return m_environment.commaSeparator != 0 ? QStringLiteral(",") : QStringLiteral("\t");
}

void DirectControl::timerFired(int id)
{
    m_monitor.timerFired(id);
}

void DirectControl::setResult(const QString& reply, const QString& item)
{
    m_result = directtext::result(reply, item);
}

void DirectControl::play(int sound)
{
    // Plays only when sound is exactly 1; an index outside 0 to 5, such as play(6), plays nothing.
    if (m_environment.sound == 1 && sound >= 0 && sound < int(m_environment.soundFiles.size())) {
        SoundPlayer::instance().play(m_environment.soundFiles[std::size_t(sound)]);
    }
}

void DirectControl::showOutput(bool on)
{
    m_outputOn = on;
    Q_EMIT changed();
}

// reply keeps the last accepted reply. Each step's keys are written right after it is accepted, so
// a later refusal leaves earlier steps' keys written. With no steps, only finalKeys are written
// and the result shows an empty reply.
bool DirectControl::runSteps(const QList<Step>& steps, const QString& finalItem, const QStringList& finalKeys)
{
    QString reply;
    for (const Step& step : steps) {
        const DirectSession::Outcome outcome = m_session.send(step.line);
        if (!outcome.accepted()) {
            setResult(outcome.reply, step.item);
            Q_EMIT changed();
            return false;
        }
        writeKeys(step.keys);
        reply = outcome.reply;
    }
    writeKeys(finalKeys);
    setResult(reply, finalItem);
    Q_EMIT changed();
    return true;
}

bool DirectControl::sendOne(const QString& line, const QString& item)
{
    // One step without keys; finalKeys stay empty.
    return runSteps({{line, item, {}}}, item);
}

void DirectControl::sendSetPoint(SetPointGroup& target, const char* format, const QString& item)
{
    // Clamping first makes the unsent path and the sent path both hold an in-range value.
    target.value = target.clamp(target.value);
    if (!format) {
        // With no format, the value is still marked set although nothing was sent.
        target.accept(target.value);
        reportNotSent(item);
        return;
    }
    const QString line = num::checked(format, target.value);
    if (!line.isEmpty()) {
        // The group takes the number as formatted, read after the first space. For example, "VSET
        // %.3f" with 1.23456 gives "VSET 1.235", and the value becomes 1.235.
        target.value = num::toDouble(QStringView(line).mid(line.indexOf(u' ') + 1));
    }
    sendValue(target, line, item);
}

void DirectControl::sendValue(SetPointGroup& target, const QString& line, const QString& item, const QStringList& keys)
{
    const DirectSession::Outcome outcome = m_session.send(line);
    // The value is accepted and keys are written only on acceptance; the result is shown either
    // way.
    if (outcome.accepted()) {
        target.accept(target.value);
        if (!keys.isEmpty()) {
            writeKeys(keys);
        }
    }
    setResult(outcome.reply, item);
    Q_EMIT changed();
}

void DirectControl::sendOutputSwitch(const char* command, bool on)
{
    if (!command) {
        reportNotSent(directtext::outputItem(on));
    } else if (sendOne(QString::fromLatin1(command), directtext::outputItem(on))) {
        showOutput(on);
    }
}

void DirectControl::sendAlarmClear(const char* command)
{
    if (!command) {
        reportNotSent(directtext::alarmItem());
    } else {
        sendOne(QString::fromLatin1(command), directtext::alarmItem());
    }
}

void DirectControl::reportNotSent(const QString& item)
{
    setResult(directtext::notSent(), item);
    Q_EMIT changed();
}

bool DirectControl::askOnce(SetPointGroup& group, const QString& question)
{
    // A value already set or waived asks nothing.
    if (group.isSet()) {
        return true;
    }
    if (!confirm(question)) {
        return false;
    }
    // Waiving makes the next call for this group return true without asking.
    group.waive();
    return true;
}

bool DirectControl::confirm(const QString& question)
{
    // Cancel is passed as the default answer; only Ok returns true.
    return Notifier::instance().show(question, MessageIcon::Warning, MessageButtons::OkCancel, MessageAnswer::Cancel) ==
           MessageAnswer::Ok;
}

// ---- Monitoring.

bool DirectControl::startMonitoring()
{
    const DirectMonitorSettings& m = monitorSettings();
    DirectMonitorSetup setup;
    setup.intervalMs = m.MonitorTimeMon;
    setup.voltFlag = m.bVoltMon;
    setup.currFlag = m.bCurrMon;
    // A series without power forces the power flag to 0, so its bar stays 0 whatever bPowerMon
    // holds.
    setup.powerFlag = measuresPower() ? m.bPowerMon : 0;
    setup.fileOn = m.bFileMon;
    setup.folder = m_environment.monitorFolder;
    setup.extension = m_environment.extension;
    setup.separator = separator();
    setup.passTime = m.PassTimeMon;
    return m_monitor.start(setup);
}

void DirectControl::stopMonitoring()
{
    m_monitor.stop();
}

QList<int> DirectControl::fileCodes() const
{
    const DirectMonitorSettings& m = monitorSettings();
    if (measuresPower()) {
        // The fourth column is part of the file only for a series that measures power.
        return {m.columns[0], m.columns[1], m.columns[2], m.fourthColumn};
    }
    return {m.columns[0], m.columns[1], m.columns[2]};
}

QList<int> DirectControl::offeredColumns() const
{
    if (measuresPower()) {
        return {MC_TIME, MC_VOLT, MC_CURR, MC_POWER};
    }
    return {MC_TIME, MC_VOLT, MC_CURR};
}

QStringList DirectControl::fileTitles(int passTime) const
{
    // MonitorColumns gets both the stored order and the offered codes, and passTime chooses the
    // time column's form.
    return MonitorColumns(fileCodes(), offeredColumns(), passTime).titles();
}

QStringList DirectControl::fileFields(const QString& time, const DirectReadings& readings, int passTime) const
{
    MonitorValues values;
    values.time = time;
    values.volt = readings.volt;
    values.curr = readings.curr;
    values.power = readings.power;
    // The same codes and offered list as the titles keep each line's fields aligned with the
    // header.
    return MonitorColumns(fileCodes(), offeredColumns(), passTime).fields(values);
}

} // namespace ivra
