#pragma once
// What differs between the series' runs, as one row per series: how the
// poll's codes read, how many failed polls end a run, the alarm-bit table,
// the monitor file's columns and name, the commands of the output buttons,
// the close question, sounds, and which of the few series-only behaviours
// apply (the PC-stepped Lom run, the Duv4w rest period, loops the PC
// counts). The run controller reads nothing else of a series.

#include "config/ConfigSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ivra {

// What a poll's result means for the run.
enum class PollMeaning {
    Failed,  // the exchange failed
    Running, // the program goes on
    Paused,  // the program holds (a pause or wait step): the run goes on
    Ended,   // the program is over: with the end code of the row
};

struct RunSeries {
    int kind = 8; // MachineKind

    // ---- Poll.
    struct PollCode {
        int code;
        PollMeaning meaning;
        int endCode; // for Ended
    };
    QList<PollCode> pollCodes;
    // A code without a row: the run ends as a communication error (the
    // program's state is unknown), or for the Mox counts as a failed poll.
    PollMeaning otherCodes = PollMeaning::Ended;
    // The end code of a status alarm the driver found in its status word
    // (RunRole::PollAlarm): 3 OCP, 4 OHP, 5 OVP, 6 error, 9 alarm, 10 limit.
    static int statusAlarmEndCode(int alarm);
    int failedPollsToEnd = 1;
    bool pollGivesLamp = false;      // the poll's status word gives the CV/CC lamps (Sov, Lom)
    bool pollGivesProgram = true;    // the poll's third text is the program (not Kev, Lom, Narla)
    bool pollGivesCounters = true;   // loop and step come from the poll (not Narla, Lom)
    bool pollChecksShutdown = false; // the Zok asks for its shutdown protection (ProtectStop)
    bool pollQueriesStep = false;    // the Zok asks for the running step on long runs
    bool pollSavesCounters = true;   // the counters before each poll are kept for an alarm end

    // ---- Alarm bits (Mox, Duv4w): the questionable-status bits of the last
    // poll or stop, tested in table order. firstMatch: the first bit found
    // gives the code, and any other bit otherBitsCode; else each bit found
    // overwrites the code and other bits change nothing.
    struct AlarmBit {
        int bit;
        int endCode;
    };
    QList<AlarmBit> alarmBits;
    bool firstMatch = true;
    int otherBitsCode = 12;
    int endCodeOfAlarmBits(int bits, int code) const;

    // ---- Loops the PC counts.
    enum class Loops {
        Instrument, // the poll's loop counter (a change starts a new pass of the run line)
        PassTime,   // Narla: a pass of the program's time is a loop
        PassOrStep, // Zok: a pass of time or a step number lower than before
        Stepped,    // Lom: the PC's own passes
    };
    Loops loops = Loops::Instrument;
    bool fastLoopsByTime = false; // Duv4w: at the fast speed, loops by time and no step

    // ---- Run.
    bool sounds = false;      // start, stop and end sounds (Mox)
    bool canContinue = false; // the continue button for a paused program (Mox)
    bool pcStepped = false;   // Lom: the PC sends each step (timer 4)
    bool restPeriod = false;  // Duv4w: a battery run rests after its under-voltage end
    bool runLineAlways = true;
    bool clearsLatchedProtection = false; // Duv4w: the start clears what the last run left
    bool measuresPower = false;
    bool phaseReadings = false; // Narla: one reading per phase
    bool softLimits = true;
    bool limitWindowFromProgram = false; // Mox, Duv4w: the limits apply for the program's time
    bool endRunAfterFailure = false;     // Zok: leaves program editing also after a lost link
    bool asksOutputAfterStop = false;    // Duv4w: "OUTP?" after a stop

    // ---- Displays and buttons.
    bool moxEndStates = false; // the Mox table of end displays
    QString limitPrefix[4];    // "+OVP", "+OCP", "-OVP", "-OCP" (the others "OVP", "OCP", "UVP", "UCP")
    QString outputOffCommand;  // button 1179; empty: none (disabled, or hidden)
    bool outputOffVisible = true;
    QStringList protectionClear;       // button 1174: sent in turn until one fails
    bool clearLastMayFail = false;     // Duv4w: the last one's result is not looked at
    bool clearResetsOutput = true;     // the alarm bits and the output flag go back to 0
    bool clearHidesButton = true;      // the button goes and the output controls come back
    bool clearAfterStatusEnds = false; // Sov, Tiv: an OCP, OVP or limit end offers "RESET"
    int closeQuestion = 614;
    bool closesAfterProtectionEnd = false; // Mox: no question after an end code above 2
    bool freezesOnlyWithAlarmBits = true;

    // ---- Monitor file.
    enum class Columns {
        Codes,  // the stored codes m_nCol1.. (codeCount of them), the offered ones kept
        Fixed,  // fixedColumns
        Phases, // Narla: the phase columns of a polyphase instrument, else fixedColumns
    };
    Columns columns = Columns::Codes;
    int codeCount = 3;
    QList<int> offered;      // the codes the series records
    QList<int> fixedColumns; // MonitorColumn codes in order
    QString modePrefix(const ConfigSettings& config) const;
    QString polarityPrefix(const ConfigSettings& config) const;

    static RunSeries mox();
    static RunSeries sov();
    static RunSeries tiv();
    static RunSeries duv3w();
    static RunSeries narla();
    static RunSeries kev();
    static RunSeries duv4w();
    static RunSeries lom();
    static RunSeries zok();
    // The row of a machine kind (0 to 8; others: the Mox).
    static RunSeries forKind(int machineKind);

    // The meaning and end code of a poll result.
    PollCode meaningOf(int code) const;
};

} // namespace ivra
