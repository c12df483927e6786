// The run's transitions as a table, and what the run makes of what a write
// handed it.
#include "run/RunMachine.h"

#include "RunFixture.h"
#include "run/LimitWindow.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using S = RunState;
using E = RunEvent;
using A = RunAction;

// runTransition is a pure function from a state and an event to the next state and an action. Each
// row checks one pair, and pairs not listed here are not checked.
TEST(RunMachine, Transitions)
{
    struct Row {
        S from;
        E event;
        S to;
        A action;
    };
    // The last group of rows proves that an event which does not apply keeps the state and does
    // nothing.
    const Row rows[] = {
        {S::Idle, E::Start, S::Starting, A::BeginStart},
        {S::Ended, E::Start, S::Starting, A::BeginStart},
        {S::Starting, E::Started, S::Running, A::BeginRun},
        {S::Starting, E::StartFailed, S::Ended, A::ShowStartError},
        {S::Running, E::PollDue, S::Running, A::Poll},
        {S::Running, E::PollPaused, S::Paused, A::ShowPaused},
        {S::Paused, E::PollRunning, S::Running, A::ShowRunning},
        {S::Paused, E::PollEnded, S::Ended, A::FinishProgram},
        {S::Running, E::PollFailed, S::Running, A::CountPollFailure},
        {S::Paused, E::LinkLost, S::Ended, A::EndCommError},
        {S::Paused, E::SampleDue, S::Paused, A::TakeSample},
        {S::Running, E::SampleFailed, S::Ended, A::EndCommError},
        {S::Running, E::LimitHit, S::Ended, A::EndOnLimit},
        {S::Paused, E::Stop, S::Ended, A::StopByUser},
        {S::Paused, E::Continue, S::Paused, A::SendContinue},
        {S::Ended, E::SaveDue, S::Saving, A::SaveFile},
        {S::Saving, E::Saved, S::Ended, A::ShowEndAgain},
        // The PC's steps and the rest of a battery run.
        {S::Running, E::StepDue, S::Running, A::StepTick},
        {S::Running, E::StepFailed, S::Ended, A::EndCommError},
        {S::Running, E::StepsDone, S::Ended, A::FinishSteps},
        {S::Running, E::RestDue, S::Resting, A::BeginRest},
        {S::Resting, E::RestRefused, S::Ended, A::FinishProgram},
        {S::Resting, E::PollDue, S::Resting, A::RestTick},
        {S::Resting, E::SampleDue, S::Resting, A::TakeSample},
        {S::Resting, E::RestOver, S::Ended, A::FinishProgram},
        {S::Resting, E::Stop, S::Ended, A::StopByUser},
        // Nothing happens where it does not apply: a second start, a late
        // tick, a stop or continue after the end, continue while running.
        {S::Running, E::Start, S::Running, A::None},
        {S::Saving, E::Start, S::Saving, A::None},
        {S::Ended, E::SampleDue, S::Ended, A::None},
        {S::Ended, E::PollDue, S::Ended, A::None},
        {S::Idle, E::SaveDue, S::Idle, A::None},
        {S::Ended, E::Stop, S::Ended, A::None},
        {S::Running, E::Continue, S::Running, A::None},
        {S::Ended, E::LimitHit, S::Ended, A::None},
        {S::Ended, E::StepDue, S::Ended, A::None},
        {S::Resting, E::LimitHit, S::Resting, A::None},
        {S::Resting, E::Continue, S::Resting, A::None},
    };
    for (const Row& r : rows) {
        const RunStep step = runTransition(r.from, r.event);
        EXPECT_EQ(step.next, r.to) << runStateName(r.from) << " + " << runEventName(r.event);
        // On a mismatch the failure names the state, the event and the action actually returned.
        EXPECT_EQ(step.action, r.action) << runStateName(r.from) << " + " << runEventName(r.event) << ": "
                                         << runActionName(step.action);
    }
}

// The window is the run's whole length in seconds. For example, steps of 1.5 and 2.5 s repeated 3
// times give (1.5 + 2.5) × 3 = 12. An empty run gives 60000000, and an endless one gives a
// negative value.
TEST(LimitWindow, OfWhatWasWritten)
{
    EXPECT_EQ(runLimitWindowSeconds(PreparedRun()), 60000000.0); // nothing written
    EXPECT_DOUBLE_EQ(runLimitWindowSeconds(programOf({1.5, 2.5}, 3)), 12.0);
    EXPECT_LT(runLimitWindowSeconds(programOf({1.5, 2.5}, 3, 1)), 0.0); // endless: the whole run

    struct Unit {
        int unit;
        double seconds;
    };
    // Each expected value is 1.5 + 2.5 = 4 times the unit's factor, which is 0.001, 1, 60 or 3600.
    for (const Unit u : {Unit{0, 0.004}, Unit{1, 4.0}, Unit{2, 240.0}, Unit{3, 14400.0}}) {
        MoxModeSettings mode;
        mode.Unit = u.unit;
        EXPECT_DOUBLE_EQ(runLimitWindowSeconds(PreparedRun::afterWrite(rowsOf({1.5, 2.5}), mode, 0)), u.seconds)
            << u.unit;
    }

    // A group: programs 1 (2 s) and 2 (3 s), entries P2 twice then P1 once,
    // the whole script twice.
    MoxModeSettings mode;
    mode.bGroup = 1;
    mode.Repeat = 2;
    mode.nGrpCount = 2;
    mode.nGrpRun[0] = 2;
    mode.nGrpRepeat[0] = 2;
    mode.nGrpRun[1] = 1;
    mode.nGrpRepeat[1] = 1;
    // The second list assigns rows to programs, so program 1 lasts 2 s and program 2 lasts 1 + 2 =
    // 3 s. One pass is P2 twice (6 s) plus P1 once (2 s), which is 8 s, and Repeat 2 doubles it to
    // 16 s.
    const PreparedRun group = PreparedRun::afterWrite(rowsOf({2.0, 1.0, 2.0}, {1, 2, 2}), mode, 0);
    EXPECT_DOUBLE_EQ(runPassSeconds(group), 8.0);
    EXPECT_DOUBLE_EQ(runLimitWindowSeconds(group), 16.0);
}

} // namespace
} // namespace ivra::test
