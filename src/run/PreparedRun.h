#pragma once
// What a successful write (or read) of a program hands the run dialog: the
// settings the program was written with and its steps as written (after a
// ramp split, the pieces), so that the next run starts, shows and protects
// the program that is in the instrument, whatever the sheet or the mode
// dialog hold by then. The transfer dialog makes it, the frame keeps it, the
// run dialog takes it when it opens.

#include "config/ConfigSettings.h"
#include "instrument/roles/StepSource.h"

#include <QList>
#include <QString>

namespace ivra {

struct PreparedStep {
    QString value;
    QString stepTime; // in the time unit of the settings
    QString transition;
    QString wave;
    QString trigger;
    QString rampStart;
    QString acOn;
    int program = 0; // the program of a group write
};

struct PreparedRun {
    // 0: nothing prepared yet. Every preparation gets a new serial, so the
    // run dialog knows when to take it.
    int serial = 0;
    // False after a read: the run keeps the mode, group and AC flag of the
    // last write.
    bool written = true;
    // The settings written: Mode, SeqMode2, the responses, Unit, Repeat,
    // bInf, bGroup and the group entries, bAc.
    MoxModeSettings mode;
    QList<PreparedStep> steps;

    // The rows of a sheet as they went to the instrument.
    static PreparedRun fromSteps(const StepSource& rows, const MoxModeSettings& written, bool isWrite = true);

    bool group() const { return mode.bGroup == 1; }
    bool endless() const { return mode.bInf == 1; }
    int programSteps() const { return static_cast<int>(steps.size()); }
    // Seconds per unit of the step times (ms, s, min, h).
    static double unitSeconds(int unit);
    // One pass of the program in seconds: the step times; for a group, each
    // entry's program as often as the entry repeats it.
    double passSeconds() const;
    // How long after the start the PC-side limits apply: one pass times the
    // repeat count, 60000000 s without steps, and the whole run (a negative
    // value) for a program that repeats without end.
    double limitWindowSeconds() const;
};

} // namespace ivra
