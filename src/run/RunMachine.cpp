/*
 * A fixed table of rows (from state, event, to state, action) drives each run, and runTransition
 * searches it from the top. Each (state, event) pair appears in at most one row, so the first
 * match is the only one. A pair with no row returns the current state and RunAction::None. Stop,
 * for example, does nothing while Starting or Saving. The three name functions turn the enum
 * values into text by their position in declaration order.
 */
#include "run/RunMachine.h"

namespace ivra {

namespace {

// One row of the table: in state from, event gives state to and the action the controller carries
// out.
struct Row {
    RunState from;
    RunEvent event;
    RunState to;
    RunAction action;
};

using S = RunState;
using E = RunEvent;
using A = RunAction;

// A running run is Running or Paused; both rows are listed.
constexpr Row kRows[] = {
    {S::Idle, E::Start, S::Starting, A::BeginStart},
    {S::Ended, E::Start, S::Starting, A::BeginStart},
    {S::Starting, E::StartFailed, S::Ended, A::ShowStartError},
    {S::Starting, E::Started, S::Running, A::BeginRun},

    {S::Running, E::PollDue, S::Running, A::Poll},
    {S::Paused, E::PollDue, S::Paused, A::Poll},
    {S::Running, E::PollRunning, S::Running, A::ShowRunning},
    {S::Paused, E::PollRunning, S::Running, A::ShowRunning},
    {S::Running, E::PollPaused, S::Paused, A::ShowPaused},
    {S::Paused, E::PollPaused, S::Paused, A::ShowPaused},
    {S::Running, E::PollEnded, S::Ended, A::FinishProgram},
    {S::Paused, E::PollEnded, S::Ended, A::FinishProgram},
    {S::Running, E::PollFailed, S::Running, A::CountPollFailure},
    {S::Paused, E::PollFailed, S::Paused, A::CountPollFailure},
    {S::Running, E::LinkLost, S::Ended, A::EndCommError},
    {S::Paused, E::LinkLost, S::Ended, A::EndCommError},

    {S::Running, E::SampleDue, S::Running, A::TakeSample},
    {S::Paused, E::SampleDue, S::Paused, A::TakeSample},
    {S::Running, E::SampleFailed, S::Ended, A::EndCommError},
    {S::Paused, E::SampleFailed, S::Ended, A::EndCommError},
    {S::Running, E::LimitHit, S::Ended, A::EndOnLimit},
    {S::Paused, E::LimitHit, S::Ended, A::EndOnLimit},

    {S::Running, E::Stop, S::Ended, A::StopByUser},
    {S::Paused, E::Stop, S::Ended, A::StopByUser},
    {S::Paused, E::Continue, S::Paused, A::SendContinue},

    {S::Ended, E::SaveDue, S::Saving, A::SaveFile},
    {S::Saving, E::Saved, S::Ended, A::ShowEndAgain},

    // A run the PC steps (it has no pause).
    {S::Running, E::StepDue, S::Running, A::StepTick},
    {S::Running, E::StepFailed, S::Ended, A::EndCommError},
    {S::Running, E::StepsDone, S::Ended, A::FinishSteps},

    // The rest of a battery run: the poll counts the time, sampling goes on.
    {S::Running, E::RestDue, S::Resting, A::BeginRest},
    {S::Paused, E::RestDue, S::Resting, A::BeginRest},
    {S::Resting, E::RestRefused, S::Ended, A::FinishProgram},
    {S::Resting, E::PollDue, S::Resting, A::RestTick},
    {S::Resting, E::RestOver, S::Ended, A::FinishProgram},
    {S::Resting, E::SampleDue, S::Resting, A::TakeSample},
    {S::Resting, E::SampleFailed, S::Ended, A::EndCommError},
    {S::Resting, E::Stop, S::Ended, A::StopByUser},
};

} // namespace

// Linear search over the rows. Example: (Paused, PollRunning) gives {Running, ShowRunning}, so a
// held program that runs again leaves Paused through the poll. (Idle, Stop) matches no row and
// gives {Idle, None}.
RunStep runTransition(RunState state, RunEvent event)
{
    for (const Row& r : kRows) {
        if (r.from == state && r.event == event) {
            return {r.to, r.action};
        }
    }
    // There is no row, so the state stays as it is and the controller has nothing to do.
    return {state, RunAction::None};
}

// Each of the seven states has a case; the trailing return only serves a value cast from outside
// the enum.
const char* runStateName(RunState state)
{
    switch (state) {
    case S::Idle:
        return "Idle";
    case S::Starting:
        return "Starting";
    case S::Running:
        return "Running";
    case S::Paused:
        return "Paused";
    case S::Ended:
        return "Ended";
    case S::Saving:
        return "Saving";
    case S::Resting:
        return "Resting";
    }
    return "?";
}

const char* runEventName(RunEvent event)
{
    // The 22 names must stay in RunEvent's declaration order, because the event's integer value
    // indexes this array.
    static constexpr const char* kNames[] = {
        "Start",    "StartFailed", "Started",      "PollDue",  "PollRunning", "PollPaused", "PollEnded", "PollFailed",
        "LinkLost", "SampleDue",   "SampleFailed", "LimitHit", "Stop",        "Continue",   "SaveDue",   "Saved",
        "StepDue",  "StepFailed",  "StepsDone",    "RestDue",  "RestRefused", "RestOver"};
    // The enum value is the array index, so Start (0) gives "Start" and RestOver (21) gives
    // "RestOver".
    return kNames[static_cast<int>(event)];
}

const char* runActionName(RunAction action)
{
    // The 20 names follow RunAction's declaration order; a new action needs its name at the same
    // position here.
    static constexpr const char* kNames[] = {"None",          "BeginStart",   "ShowStartError", "BeginRun",
                                             "Poll",          "ShowRunning",  "ShowPaused",     "CountPollFailure",
                                             "FinishProgram", "EndCommError", "TakeSample",     "EndOnLimit",
                                             "StopByUser",    "SendContinue", "SaveFile",       "ShowEndAgain",
                                             "StepTick",      "FinishSteps",  "BeginRest",      "RestTick"};
    return kNames[static_cast<int>(action)];
}

} // namespace ivra
