/*
 * Drives a Mox through the shared direct-control session. Each command sends one or more lines,
 * leaves the reply and its item in the result and writes its profile keys only once the instrument
 * accepts, then emits changed(). Output switching goes through switchOutput, which queries the
 * state, sends the ramp time and the switch, and plays the sound. Two SoftCountdowns on timers 3
 * and 4 follow the ramps; the soft stop's end is what finally shows the output OFF. For
 * monitoring, prepareMonitoring sets the aperture and fixes the measurement function and the timed
 * flag, and measure passes those fixed values to the DirectRole.
 */
#include "direct/MoxDirectControl.h"

#include "direct/DirectTexts.h"
#include "instrument/link/DriverLink.h"
#include "instrument/mox/MoxCommands.h"
#include "instrument/mox/MoxDirectCommands.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/DirectRole.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/SoundPlayer.h"
#include "platform/Timers.h"

namespace ivra {

namespace {

// Indices handed to play(); the header's monitoring hooks pass 2 and 5 directly.
enum Sound { OutputOnSound = 0, OutputOffSound = 1, AlarmSound = 5 };

// The wait between arming a timed measurement and giving its aperture.
constexpr int kArmWaitMs = 500;

bool readsAs(const QString& reply, int value)
{
    return num::toInt(reply) == value;
}

} // namespace

MoxDirectControl::MoxDirectControl(CommandRole& commands, DirectRole& direct, DriverLink& link, Profile& profile,
                                   Timers& timers, Environment environment, QObject* parent)
    : DirectControl(commands, link, profile, timers, std::move(environment), parent), m_direct(direct),
      m_softStart(
          timers, kSoftStartTimer, [this] { Q_EMIT changed(); }, [] {}),
      m_softStop(
          timers, kSoftStopTimer, [this] { Q_EMIT changed(); }, [this] { showOutput(false); })
{
    m_settings.load(m_profile);
}

void MoxDirectControl::timerFired(int id)
{
    // The countdown timers are handled here; every other id, including the monitoring timers 1 and
    // 2, goes to the core.
    if (id == kSoftStopTimer) {
        m_softStop.tick();
    } else if (id == kSoftStartTimer) {
        m_softStart.tick();
    } else {
        DirectControl::timerFired(id);
    }
}

SetPointGroup& MoxDirectControl::group(Group g)
{
    switch (g) {
    case Group::Ac:
        return m_settings.ac;
    case Group::Frequency:
        return m_settings.frequency;
    case Group::Dc:
        // Dc breaks out of the switch so that every path, including an out-of-range value, returns
        // a reference.
        break;
    }
    return m_settings.dc;
}

void MoxDirectControl::writeKeys(const QStringList& keys)
{
    m_settings.write(m_profile, keys);
}

// ---- Set points and settings.

void MoxDirectControl::setPoint(Group g)
{
    SetPointGroup& target = group(g);
    const int range = m_settings.nRange;
    // What is sent, and what the value then is: the number in its format.
    const int decimals = g == Group::Frequency ? 2 : 4;
    // The value is clamped and then rounded through its text, so the stored value equals the one
    // sent. For example, a Dc value of 25 with a maximum of 20 becomes "20.0000" and so 20.0, and
    // a frequency of 1000.123 becomes "1000.12".
    target.value = num::toDouble(num::fixed(target.clamp(target.value), decimals));
    QString line;
    QString item;
    QString key;
    // Dc and Ac build their lines and items from nRange. The profile keys reuse the shared names:
    // DirectVolt for DC, DirectCurr for AC and DirectPower for frequency.
    switch (g) {
    case Group::Dc:
        line = moxcmd::dcLevel(range, target.value);
        item = directtext::dcItem(range);
        key = QStringLiteral("DirectVolt");
        break;
    case Group::Ac:
        line = moxcmd::acAmplitude(range, target.value);
        item = directtext::acItem(range);
        key = QStringLiteral("DirectCurr");
        break;
    case Group::Frequency:
        line = moxcmd::frequencyLevel(target.value);
        item = directtext::frequencyItem();
        key = QStringLiteral("DirectPower");
        break;
    }
    sendValue(target, line, item, {key});
}

void MoxDirectControl::step(Group g, bool up)
{
    SetPointGroup& target = group(g);
    // Only the held value moves; the instrument hears of it at the next setPoint.
    target.value = target.stepped(target.value, up);
    Q_EMIT changed();
}

void MoxDirectControl::setPolarity()
{
    // A one-step run: the step's item is also the run's item, and nRange2 is written only after
    // the instrument accepts the line.
    runSteps({{moxcmd::polarityLine(m_settings.nRange2), directtext::modeItem(1), {QStringLiteral("nRange2")}}},
             directtext::modeItem(1));
}

void MoxDirectControl::setCvCc()
{
    runSteps({{moxcmd::operationModeLine(m_settings.nRange), directtext::modeItem(2), {QStringLiteral("nRange")}}},
             directtext::modeItem(2));
}

void MoxDirectControl::setAcState()
{
    runSteps({{moxcmd::acStateLine(m_settings.nMode), directtext::modeItem(3), {QStringLiteral("nMode")}}},
             directtext::modeItem(3));
}

void MoxDirectControl::setResponse()
{
    const QStringList lines = moxcmd::responseCommands(m_settings.m_nVoltResp, m_settings.m_nCurrResp);
    const QString item = directtext::responseItem();
    // Two lines are sent in order; the second line's acceptance writes m_nModelResp along with
    // m_nCurrResp.
    runSteps({{lines[0], item, {QStringLiteral("m_nVoltResp")}},
              {lines[1], item, {QStringLiteral("m_nCurrResp"), QStringLiteral("m_nModelResp")}}},
             item);
}

void MoxDirectControl::setWaveform()
{
    const MoxDirectSettings& s = m_settings;
    QList<Step> steps;
    steps.append({moxcmd::waveShapeLine(s.nBank), directtext::waveItem(), {QStringLiteral("nBank")}});
    steps.append({moxcmd::startPhaseLine(s.m_bPhase, s.m_nDeg),
                  directtext::wavePhaseItem(),
                  {QStringLiteral("m_bPhase"), QStringLiteral("m_nDeg")}});
    // The duty line goes only for nBank 2. For example, nBank 2 with the sweep off gives four
    // steps, and in that case the sweep step writes no keys.
    if (s.nBank == 2) {
        steps.append({moxcmd::squareDutyLine(s.m_bDuty, s.m_dDuty),
                      directtext::waveDutyItem(),
                      {QStringLiteral("m_bDuty"), QStringLiteral("m_dDuty")}});
    }
    QStringList sweepKeys;
    if (s.m_bSweep == 1) {
        sweepKeys = {QStringLiteral("m_dFreqTime"), QStringLiteral("m_dStartFreq"), QStringLiteral("m_dEndFreq"),
                     QStringLiteral("m_nSweep")};
    }
    steps.append({moxcmd::sweepLine(s.m_bSweep, s.m_dFreqTime, s.m_dStartFreq, s.m_dEndFreq, s.m_nSweep),
                  directtext::waveSweepItem(), sweepKeys});
    // m_bSweep goes as runSteps' own key list rather than with the sweep step.
    runSteps(steps, directtext::waveItem(), {QStringLiteral("m_bSweep")});
}

void MoxDirectControl::setMeasurement()
{
    const int function = m_settings.m_nMeasMode;
    DirectSession::Outcome outcome = m_session.send(moxcmd::senseFunction(function));
    // On a refusal nothing is written and the aperture is not tried.
    if (!outcome.accepted()) {
        m_result = directtext::measurementResult(outcome.reply, function);
        Q_EMIT changed();
        return;
    }
    writeKeys({QStringLiteral("m_nMeasMode")});
    // This changes at once, even while monitoring, so the next measure uses the new function; the
    // timed flag in use does not change.
    m_measModeInUse = function;
    if (!monitoring()) {
        // Monitoring keeps the aperture it started with.
        outcome = m_session.send(moxcmd::directAperture(m_settings.m_bMeasTime, m_settings.m_dMeasTime));
        if (!outcome.accepted()) {
            setResult(outcome.reply, directtext::apertureItem());
            Q_EMIT changed();
            return;
        }
        writeKeys({QStringLiteral("m_dMeasTime"), QStringLiteral("m_bMeasTime")});
    }
    // The result carries the last accepted reply: the aperture's when it was sent, otherwise the
    // function's.
    m_result = directtext::measurementResult(outcome.reply, function);
    Q_EMIT changed();
}

void MoxDirectControl::clearAlarm()
{
    runSteps({{QString::fromLatin1(moxcmd::kClearProtection), directtext::alarmItem(), {}}}, directtext::alarmItem());
}

// ---- Output.

void MoxDirectControl::rereadOutput()
{
    // Reached only after an instrument error.
    if (m_session.holdsLink()) {
        return; // the error closed the held link: monitoring ends at its next tick
    }
    const DirectSession::Outcome state = m_session.send(QString::fromLatin1(moxcmd::kOutputQuery));
    if (state.accepted()) {
        // Only an answered query changes the display: a reply reading 1 shows ON, and any other
        // answered value shows OFF.
        showOutput(readsAs(state.reply, 1));
    }
}

void MoxDirectControl::outputOn()
{
    const int range = m_settings.nRange;
    if (!askOnce(m_settings.dc, directtext::dcNotSet(range))) {
        return;
    }
    // The || short-circuits: in mode 3, declining the AC question skips the frequency one. Outside
    // mode 3, only the DC question is asked.
    if (m_settings.nMode == 3 && (!askOnce(m_settings.ac, directtext::acNotSet(range)) ||
                                  !askOnce(m_settings.frequency, directtext::frequencyNotSet()))) {
        return;
    }
    // The output is going on: a soft stop still counting has nothing left to show.
    m_softStop.endNow();
    if (!switchOutput(true)) {
        return;
    }
    m_outputOn = true;
    // The soft-start countdown starts only when it is enabled, not already counting and at least
    // kShortest long; a shorter time leaves the output shown ON at once.
    if (m_settings.m_bSoftStart == 1 && m_softStart.idle() && m_settings.m_dSoftStart >= SoftCountdown::kShortest) {
        m_softStart.start(m_settings.m_dSoftStart);
    }
    Q_EMIT changed();
}

void MoxDirectControl::outputOff()
{
    // A refused or redundant switch leaves both countdowns as they were.
    if (!switchOutput(false)) {
        return;
    }
    if (m_softStart.running()) {
        // The ramp up is cut short: its countdown ends at its next tick, and
        // no soft-stop countdown follows.
        m_softStart.stop();
        showOutput(false);
        return;
    }
    // With soft stop disabled, or its countdown already counting, any countdown is stopped and OFF
    // shows at once.
    if (m_settings.m_bSoftStop != 1 || !m_softStop.idle()) {
        m_softStop.stop();
        showOutput(false);
        return;
    }
    if (m_settings.m_dSoftStop >= SoftCountdown::kShortest) {
        m_softStop.start(m_settings.m_dSoftStop); // the output shows ON until the countdown ends
        return;
    }
    showOutput(false);
}

bool MoxDirectControl::switchOutput(bool on)
{
    const QString item = directtext::outputItem(on);
    // The state is asked first, so that switching to the state already held sends nothing else.
    DirectSession::Outcome outcome = m_session.send(QString::fromLatin1(moxcmd::kOutputQuery));
    if (!outcome.accepted()) {
        // The state is unknown: the display keeps what it showed.
        setResult(outcome.reply, item);
        Q_EMIT changed();
        return false;
    }
    if (readsAs(outcome.reply, on ? 1 : 0)) {
        // The display is corrected to the instrument's state, and false keeps the callers from
        // starting countdowns.
        setResult(directtext::alreadyState(on), item);
        showOutput(on);
        return false;
    }

    // The ramp time goes first: off (0), the time, or nothing while its
    // countdown still counts.
    const int soft = on ? m_settings.m_bSoftStart : m_settings.m_bSoftStop;
    const double seconds = on ? m_settings.m_dSoftStart : m_settings.m_dSoftStop;
    const auto line = on ? moxcmd::softStartLine : moxcmd::softStopLine;
    const QString flagKey = on ? QStringLiteral("m_bSoftStart") : QStringLiteral("m_bSoftStop");
    const QString timeKey = on ? QStringLiteral("m_dSoftStart") : QStringLiteral("m_dSoftStop");
    Step ramp;
    // With the ramp disabled, the line is sent with 0 and only the flag key is written. With it
    // enabled and idle, for example a soft stop of 10, softStopLine(1, 10.0) is sent and both keys
    // are written. While it is counting, the line stays empty and nothing is sent.
    if (soft != 1) {
        ramp = {line(0, 0.0), QString(), {flagKey}};
    } else if ((on ? m_softStart : m_softStop).idle()) {
        ramp = {line(1, seconds), QString(), {flagKey, timeKey}};
    }
    if (!ramp.line.isEmpty()) {
        outcome = m_session.send(ramp.line);
        if (!outcome.accepted()) {
            setResult(outcome.reply, on ? directtext::softStartItem() : directtext::softStopItem());
            Q_EMIT changed();
            return false;
        }
        writeKeys(ramp.keys);
    }

    outcome = m_session.send(QString::fromLatin1(on ? moxcmd::kOutputOn : moxcmd::kOutputOffLine));
    setResult(outcome.reply, item);
    // The reread comes before the acceptance check, so even a refused switch leaves the display
    // matching the instrument.
    if (outcome.result == CommandRole::InstrumentError) {
        rereadOutput();
    }
    if (!outcome.accepted()) {
        Q_EMIT changed();
        return false;
    }
    // The sound plays only when the instrument took the switch.
    play(on ? OutputOnSound : OutputOffSound);
    return true;
}

// ---- Monitoring.

bool MoxDirectControl::prepareMonitoring()
{
    DriverLink& link = m_session.link();
    const int timed = m_settings.m_bMeasTime;
    // These two lines go on the link directly rather than through the session. A failure is
    // reported on the link and stops monitoring before any aperture is sent.
    if (timed == 1) {
        // The aperture of a timed measurement follows a short first one.
        if (!link.SendLine(QString::fromLatin1(moxcmd::kAbortAperture)) ||
            !link.SendLine(QString::fromLatin1(moxcmd::kStartMeasurement))) {
            link.ReportError();
            return false;
        }
        // This blocks the calling thread for kArmWaitMs, 500 ms.
        Clock::instance().sleepMs(kArmWaitMs);
    }
    const DirectSession::Outcome outcome = m_session.send(moxcmd::directAperture(timed, m_settings.m_dMeasTime));
    if (!outcome.accepted()) {
        setResult(outcome.reply, directtext::apertureItem());
        return false;
    }
    // Fixed here for the whole run: measure sends these, not the current settings.
    m_measModeInUse = m_settings.m_nMeasMode;
    m_timedInUse = timed;
    return true;
}

int MoxDirectControl::measure(DirectReadings& readings)
{
    const DirectMonitorSetup& setup = m_monitor.setup();
    return m_direct.MeasureDirect(readings.curr, readings.volt, setup.voltFlag, setup.currFlag, m_measModeInUse,
                                  m_timedInUse);
}

DirectPoll MoxDirectControl::poll()
{
    // 0 means no alarm and a negative code means the read failed. A positive code is an alarm
    // named by moxAlarmName, for example moxAlarmName(3) for 3.
    const int code = m_direct.ReadStatus();
    if (code == 0) {
        return {};
    }
    if (code < 0) {
        return {DirectPoll::Failed, QString()};
    }
    return {DirectPoll::Alarm, directtext::moxAlarmName(code)};
}

void MoxDirectControl::monitoringAlarmed()
{
    play(AlarmSound);
    // An alarm shows the output OFF without asking the instrument.
    showOutput(false);
}

} // namespace ivra
