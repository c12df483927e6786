#pragma once
// What a series adds to direct-control monitoring (DirectMonitor): its step
// after the link opened (Mox: the aperture; Narla: the identity check), its
// measurement, its status poll, the columns of its monitor file and its
// sounds. The Mox dialog's control plays it; another series' dialog gives
// its own.

#include <QString>
#include <QStringList>

namespace ivra {

// The reading texts of one measurement; "--" for a quantity not measured.
struct DirectReadings {
    QString volt = QStringLiteral("--");
    QString curr = QStringLiteral("--");
    QString power = QStringLiteral("--");
};

// The status poll's verdict: all is well; an alarm that monitoring goes on
// through (its name shown in place of the monitoring word until a poll finds
// all well again); an alarm that ends monitoring; a failed poll.
struct DirectPoll {
    enum Kind { Fine, Notice, Alarm, Failed };
    Kind kind = Fine;
    QString alarmName; // Notice, Alarm: what the monitor state box shows
};

class DirectMonitorSeries {
public:
    virtual ~DirectMonitorSeries() = default;

    // With the link open and held: the series' own preparation. False ends
    // the start; the series has shown why (the monitor closes the link).
    virtual bool prepareMonitoring() = 0;
    // One measurement into readings (only the quantities asked for change).
    // 1 read; 0 failed (the monitor shows text 612).
    virtual int measure(DirectReadings& readings) = 0;
    // One status poll on the held link.
    virtual DirectPoll poll() = 0;
    // The monitor file's column titles for the time unit (passTime 1: h:m:s),
    // and the fields of one record: a series with per-phase readings lays
    // out its own columns.
    virtual QStringList fileTitles(int passTime) const = 0;
    virtual QStringList fileFields(const QString& time, const DirectReadings& readings, int passTime) const = 0;

    // Events a series may answer (sounds, displays of its own).
    virtual void monitoringStarted() {}
    virtual void monitoringStopped() {}
    // Monitoring ended by an alarm (after the monitor's own display).
    virtual void monitoringAlarmed() {}
    // Monitoring ended by a failure (poll, measurement or file).
    virtual void monitoringFailed() {}
};

} // namespace ivra
