#pragma once
// Direct control of a Mox instrument without widgets: the Mox row on the
// shared direct-control core (DirectControl). It adds the set points and
// settings the dialog sends, with the result box and the profile keys of
// each; output ON and OFF with their questions, soft start and soft stop and
// the countdowns; and for monitoring the Mox aperture, measurement, status
// poll and sounds.
//
// The dialog exchanges its controls into settings(), calls an operation and
// shows the state after changed().

#include "direct/DirectControl.h"
#include "direct/MoxDirectSettings.h"
#include "direct/SoftCountdown.h"

#include <QString>

namespace ivra {

class DirectRole;

class MoxDirectControl : public DirectControl {
    Q_OBJECT
public:
    using Environment = DirectControl::Environment;

    enum class Group { Dc, Ac, Frequency };

    // The timers are the dialog's: 1 and 2 for monitoring, 3 and 4 for the
    // soft-stop and soft-start countdowns; the control takes their ticks.
    MoxDirectControl(CommandRole& commands, DirectRole& direct, DriverLink& link, Profile& profile, Timers& timers,
                     Environment environment, QObject* parent = nullptr);

    // The dialog's values, read from the profile at construction.
    MoxDirectSettings& settings() { return m_settings; }
    const MoxDirectSettings& settings() const { return m_settings; }
    DirectMonitorSettings& monitorSettings() override { return m_settings.monitor; }
    SetPointGroup& group(Group g);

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
    void clearAlarm() override;
    // Output ON: the questions of set points not sent (each asked once per
    // opening), the output state, the soft-start time, "OUTP ON".
    void outputOn() override;
    // Output OFF: the output state, the soft-stop time, "OUTP OFF".
    void outputOff() override;

    // Numbers of the countdowns' timers.
    static constexpr int kSoftStopTimer = 3;
    static constexpr int kSoftStartTimer = 4;

    // ---- What the dialog shows besides the shared parts. While the output
    // is on, the polarity and CV/CC buttons are locked.
    const SoftCountdown& softStart() const { return m_softStart; }
    const SoftCountdown& softStop() const { return m_softStop; }
    // The measurement function monitoring uses.
    int measModeInUse() const { return m_measModeInUse; }

private:
    void writeKeys(const QStringList& keys) override;
    void timerFired(int id) override;
    // The switching both directions share: the output state, the ramp time,
    // the switch itself and its sound. True when the instrument took it.
    bool switchOutput(bool on);
    // Reads the output state after an instrument error and shows it.
    void rereadOutput();

    // DirectMonitorSeries
    bool prepareMonitoring() override;
    int measure(DirectReadings& readings) override;
    DirectPoll poll() override;
    void monitoringStarted() override { play(2); }
    void monitoringStopped() override { play(2); }
    void monitoringAlarmed() override;
    void monitoringFailed() override { play(5); }

    DirectRole& m_direct;
    MoxDirectSettings m_settings;
    int m_measModeInUse = 0;
    int m_timedInUse = 0;
    SoftCountdown m_softStart;
    SoftCountdown m_softStop;
};

} // namespace ivra
