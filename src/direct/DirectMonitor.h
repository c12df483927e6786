#pragma once
// Monitoring of direct control, for every series: it opens the link and
// holds it, polls the instrument's status every 2000 ms (with the elapsed
// time), measures at the monitor interval, keeps the readings and bar values,
// and writes each reading to the monitor file. It ends by the stop, by an
// alarm or a failed poll, or by a failed measurement or file write; each end
// closes the file (keeping every line written) and the link. The series
// (DirectMonitorSeries) adds its preparation, measurement, poll, columns and
// sounds; the dialog only shows what this reports.

#include "direct/DirectMonitorSeries.h"
#include "run/MonitorFileWriter.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace ivra {

class DirectSession;
class Timers;

struct DirectMonitorSetup {
    int intervalMs = 1000;
    int voltFlag = 1;
    int currFlag = 1;
    int powerFlag = 0;
    int fileOn = 0;
    QString folder;    // where the file goes
    QString extension; // "txt", "csv", "log"
    QString separator; // "," or TAB
    int passTime = 0;  // the time column: 0 seconds, 1 h:m:s
};

class DirectMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 2000;
    // Its numbers among the dialog's timers.
    static constexpr int kPollTimer = 1;
    static constexpr int kMeasureTimer = 2;
    // The file name's prefix.
    static QString filePrefix() { return QStringLiteral("Ivra_"); }

    enum class State { Idle, Monitoring, Alarm, Error };

    // The owner passes the ticks of timers 1 and 2 to timerFired.
    DirectMonitor(DirectSession& session, DirectMonitorSeries& series, Timers& timers, QObject* parent = nullptr);
    ~DirectMonitor() override;

    // Starts monitoring. False when it did not start: the reason has been
    // shown (the link's message, texts 258, 318, 612 or the file's error),
    // the link is closed, and a file already created keeps what it holds.
    bool start(const DirectMonitorSetup& setup);
    // Ends monitoring by the user: waits 900 ms, closes the file and the link.
    void stop();

    bool monitoring() const { return m_state == State::Monitoring; }
    State state() const { return m_state; }
    // The monitor state box: "OFF", text 274 (or the name of an alarm that
    // monitoring goes on through), the alarm's name or "ERROR".
    QString stateText() const;
    const DirectReadings& readings() const { return m_readings; }
    // The monitor bars: a reading while monitoring measures it, else 0.
    double voltBar() const { return m_voltBar; }
    double currBar() const { return m_currBar; }
    double powerBar() const { return m_powerBar; }
    // "h:mm:ss" since the start; "--" before the first start.
    QString elapsedText() const { return m_elapsed; }
    // The name of the file of the last start (empty when none was made).
    QString fileName() const { return m_fileName; }
    QString filePath() const { return m_writer.filePath(); }
    const DirectMonitorSetup& setup() const { return m_setup; }

    // A tick of timer 1 (elapsed time and status poll) or 2 (measurement).
    void timerFired(int id);

    // "h:mm:ss", the elapsed time rounded to whole seconds.
    static QString elapsedDisplay(std::int64_t elapsedMs);

Q_SIGNALS:
    void changed();

private:
    void pollTick();
    void measureTick();
    // Kills both timers, closes the file and the link.
    void release();
    void updateBars();
    void fail(const QString& message);
    bool writeLine(std::int64_t elapsedMs);

    DirectSession& m_session;
    DirectMonitorSeries& m_series;
    Timers& m_timers;
    DirectMonitorSetup m_setup;
    State m_state = State::Idle;
    QString m_alarmName;
    QString m_notice; // an alarm monitoring goes on through
    DirectReadings m_readings;
    double m_voltBar = 0.0, m_currBar = 0.0, m_powerBar = 0.0;
    QString m_elapsed = QStringLiteral("--");
    std::int64_t m_startMs = 0;
    QDateTime m_startTime;
    QString m_fileName;
    MonitorFileWriter m_writer;
};

} // namespace ivra
