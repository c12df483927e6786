#pragma once
// What a continuous runner hands the Narla driver's worker-thread operations:
// its own copy of one sequence and the settings of the run, copied when the
// run starts so that nothing the user-interface thread changes is read from
// the worker, and the shared values the operations report into.

#include "config/ConfigSettings.h"
#include "instrument/roles/StepSource.h"
#include "instrument/roles/TransferProgress.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <atomic>

namespace ivra {

// The last measured values of a continuous run, written by the driver on the
// worker thread and by the monitor timer on the user-interface thread, and
// read by both; every access holds the holder's own lock. The texts go in and
// out as copies of their own, so no text buffer is shared between the
// threads outside the lock.
class MeasuredValues {
public:
    struct Texts {
        QString current, voltage, power;
    };
    Texts texts() const
    {
        QMutexLocker guard(&m_mutex);
        return {own(m_texts.current), own(m_texts.voltage), own(m_texts.power)};
    }
    // which: 0 current, 1 voltage, 2 power.
    void set(int which, const QString& text)
    {
        QString copy = own(text);
        QMutexLocker guard(&m_mutex);
        (which == 0 ? m_texts.current : which == 1 ? m_texts.voltage : m_texts.power).swap(copy);
    }

private:
    static QString own(const QString& text) { return QString(text.constData(), text.size()); }

    mutable QMutex m_mutex;
    Texts m_texts;
};

struct ContinuousRun {
    // The sequence: mode 0 AC, 1 DC, 2 AC+DC, the AC-S choice of the AC mode,
    // the unit of the step times (0 ms, 1 s, 2 min, 3 h), the frequency of
    // the DC steps, and the steps' cells as the runner loaded them (column
    // 11: the waveform bank of the step).
    int mode = 0;
    int acs = 0;
    int unit = 1;
    double freq = 50.0;
    StepSource steps;
    // Curr, Volt and Power choose the measured quantities; File and
    // MonStart ask for a first sample at the start.
    MonitorSettings monitor;
    // Positions of the write (1..step count). Called on the worker thread:
    // the runner passes them on to its progress bar itself. May be null.
    TransferProgress* progress = nullptr;
    // The runner's run flag: 0 asks the write to stop before the next step.
    const std::atomic<int>* runFlag = nullptr;
    // Where the measurements go; may be null (then nothing is kept).
    MeasuredValues* values = nullptr;
};

} // namespace ivra
