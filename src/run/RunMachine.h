#pragma once
// The states of a run and the one transition function that moves between
// them: (state, event) -> (next state, action). The run controller raises
// the events (buttons, timer ticks, what the instrument answered) and carries
// out the action the table names; an event the table has no row for in the
// current state is ignored, so a late timer tick or a second click cannot act
// on a run that is over.

namespace ivra {

enum class RunState {
    Idle,     // nothing run yet since the dialog was made
    Starting, // inside the start: file prepared, the instrument asked to run
    Running,
    Paused,  // the program holds (pause or wait step); the poll goes on
    Ended,   // by the instrument, the user, a PC-side limit or a lost link
    Saving,  // the monitor file is being saved after the end
    Resting, // a battery run rests after its end voltage: sampling goes on
};

enum class RunEvent {
    Start,       // the Run button
    StartFailed, // file, instrument or first sample refused the start
    Started,
    PollDue, // timer 1
    PollRunning,
    PollPaused,
    PollEnded,
    PollFailed, // one failed poll
    LinkLost,   // the third failed poll in a row
    SampleDue,  // timer 2
    SampleFailed,
    LimitHit,
    Stop,     // the Stop button
    Continue, // the continue button
    SaveDue,  // timer 3
    Saved,
    StepDue,     // timer 4 of a run the PC steps
    StepFailed,  // a step's line could not be sent
    StepsDone,   // the last pass of a stepped run is over
    RestDue,     // the program ended at the battery's end voltage
    RestRefused, // the rest could not begin
    RestOver,    // the rest time has passed
};

enum class RunAction {
    None,
    BeginStart,     // reset the display, prepare the file, start the instrument
    ShowStartError, // release the file, error display
    BeginRun,       // timers, start sound, run line
    Poll,
    ShowRunning,
    ShowPaused,
    CountPollFailure,
    FinishProgram, // end sample, close the link, end display by the alarm bits
    EndCommError,  // close the link, error display
    TakeSample,
    EndOnLimit, // stop the instrument, limit display
    StopByUser,
    SendContinue,
    SaveFile,
    ShowEndAgain,
    StepTick,    // send what the step's time asks for
    FinishSteps, // stop the instrument, end sample, end display
    BeginRest,   // clear the protection, stop the program, rest display
    RestTick,    // the time resting
};

struct RunStep {
    RunState next;
    RunAction action;
};

// The transition; {state, RunAction::None} when the event does not apply.
RunStep runTransition(RunState state, RunEvent event);

const char* runStateName(RunState state);
const char* runEventName(RunEvent event);
const char* runActionName(RunAction action);

} // namespace ivra
