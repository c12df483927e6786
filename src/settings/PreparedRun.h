#pragma once
// What the transfer hands the run: the program the instrument now holds, as
// it was written (or read back), for the run dialog to show and start. The
// frame keeps one; the transfer fills it after a successful write or read and
// the run dialog reads it when it opens. The program to start is the frame's
// RunProgNo, which the transfer sets at the same time.
//
// When `serial` differs from the one the run dialog saw last, the dialog
// shows the new program: status text 205 in black on RGB(192,192,192), the
// loop, program, step, current, voltage and power texts "--", the monitor
// traces cleared, and its setting graph rebuilt from `steps` with `settings`
// (the value range from the stored choices, or automatic at both ends when
// `automaticRange`).
//
// Every series fills it the same way; what a series adds is given as a
// PreparedSeries: the sequence mode the program was written with, whether an
// endless repeat shows as such (Mox), the sequences a chain transfer wrote
// (the run shows their total) and the ranges a Duv4w program runs in.

#include "config/ConfigSettings.h"
#include "document/StepTable.h"

#include <QString>

namespace ivra {

// What a series' transfer hands the run besides the rows.
struct PreparedSeries {
    MoxModeSettings mode;     // the sequence mode written (or read) with
    bool endlessMark = false; // bInf 1 shows the endless loop total (Mox); otherwise "/ n" of Repeat
    bool groups = false;      // the rows went out as program groups and their script (Mox)
    int sequences = 0;        // sequences a chain transfer wrote: the sequence total "/ n"; 0 none
    int currentRange = 0;     // the Duv4w's current range (1 low, 2 middle, 3 high); 0 none
    int voltageRange = 0;     // the Duv4w's voltage range (1 low, 2 high); 0 none
};

struct PreparedRun {
    int serial = 0;              // 0 until a transfer prepared a run; grows with each one
    MoxModeSettings settings;    // the mode the program was written with (or read back): polarity, mode,
                                 // responses, repeat, AC flag, group flag and the group table of the script
    StepTable steps;             // the rows as the instrument holds them, long ramps as their pieces
    int programSteps = 0;        // the number of those rows
    int repeat = 1;              // settings.Repeat
    QString loopTotal;           // "/ n", the endless mark, or empty for a group script
    QString stepTotal;           // "/ n", or empty for a group script
    double passSeconds = 0.0;    // the step times of all rows, in seconds: one pass through the rows
    bool automaticRange = false; // the setting graph's value range: automatic at both ends (after a read)
    QString sequenceTotal;       // "/ n" of the sequences a chain transfer wrote; else empty
    int currentRange = 0;        // the ranges the program runs in (Duv4w), 0 where the series has none
    int voltageRange = 0;

    // Seconds per unit of the step times (ms, s, min, h).
    static double secondsPerUnit(int unit);

    int acFlag() const { return settings.bAc; }   // the setting graph's value tips name the AC waveform
    int group() const { return settings.bGroup; } // the run starts the group script, not RunProgNo

    // The settings the run start is given: the frame's, with the sequence mode
    // of the program in the instrument, so that the polarity, the operation
    // mode and the name of the group script all follow what was written even
    // after the mode dialog changed the frame's copy.
    ConfigSettings runConfig(const ConfigSettings& frame) const;

    // After a successful write of rows with the settings.
    static PreparedRun afterWrite(const StepTable& rows, const MoxModeSettings& settings, int previousSerial);
    // After a successful read of a program into a document: a single program,
    // never a group script, shown with an automatic value range.
    static PreparedRun afterRead(const StepTable& rows, const MoxModeSettings& settings, int previousSerial);

    // The same for any series: after a write of rows, or (read) after a read
    // of a program into a document, with an automatic value range.
    static PreparedRun forSeries(const StepTable& rows, const PreparedSeries& series, bool read, int previousSerial);
    // No program to show (the program numbers changed): the setting graph
    // empty, the loop and step totals one blank each.
    static PreparedRun emptied(const MoxModeSettings& settings, int previousSerial);
};

} // namespace ivra
