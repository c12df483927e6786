/*
 * Runs programs and scripts on the simulated source against the harness's fake clock and checks
 * the run report from PROG:EXEC?, the measured voltage and the refusals. writeProgram builds a CV
 * program in which step n outputs n volts for its given time, so the reading names the active
 * step. Time passes only through h.clock.advanceMs, and each query reports the state reached by
 * then. The reply gives the state, program, pass, step and title, with the script's title during a
 * script run.
 */
#include "SimHarness.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

// Program n with steps of the given times (s) and values; loop count.
void writeProgram(test::MoxHarness& h, int n, QList<double> times, int loop, QList<int> pauses = {})
{
    // The text depends on n, so each formatted command goes straight to handle with its own
    // terminator instead of through sendAll.
    h.instrument.handle(num::sprintf("PROG:NAME \"%d\"\n", n).toLatin1());
    h.sendAll({"PROG:EDIT:DEL", "PROG:EDIT:FUNC:MODE CV"});
    h.instrument.handle(num::sprintf("PROG:EDIT:TITL \"P%d, run\"\n", n).toLatin1());
    h.instrument.handle(num::sprintf("PROG:EDIT:LOOP %d\n", loop).toLatin1());
    for (int i = 0; i < times.size(); ++i) {
        h.sendAll({"PROG:EDIT:ADD 1"});
        h.instrument.handle(num::sprintf("PROG:EDIT:STEP:SEL %d\n", i + 1).toLatin1());
        // Step i+1 outputs i+1 volts, which is how the run tests tell the steps apart through
        // READ:VOLT:DC?.
        h.instrument.handle(num::sprintf("PROG:EDIT:STEP:VOLT %d\n", i + 1).toLatin1());
        // Four decimals match the form TIME? answers in, so a step of 0.0001 s is written exactly.
        h.instrument.handle(num::sprintf("PROG:EDIT:STEP:TIME %.4f\n", times[i]).toLatin1());
        const int pause = pauses.contains(i + 1) ? 1 : 0;
        // Only the third STAT field varies: it is 1 for the steps listed in pauses, and that makes
        // them pause steps.
        h.instrument.handle(num::sprintf("PROG:EDIT:STEP:STAT 1,0,%d\n", pause).toLatin1());
    }
    // A failed ASSERT here returns only from the helper; the failure is still recorded against the
    // calling test.
    ASSERT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");
}

// Two steps of 1 s and 2 s run twice, so the changes fall at 1000, 3000 and 6000 ms, since each
// pass takes 1 + 2 = 3 s. The millisecond before each change still shows the earlier step.
TEST(MoxRun, FollowsTheStepTimesLoopsAndEnds)
{
    test::MoxHarness h;
    writeProgram(h, 2, {1.0, 2.0}, 2);
    // Before the run, the state is STOP with pass and step both 0.
    EXPECT_EQ(h.ask("PROG:EXEC?"), "STOP,2,0,0,\"P2, run\"");
    h.sendAll({"PROG:EXEC:STAT RUN"});
    struct Point {
        int atMs; // since the start
        const char* reply;
        const char* volt;
    };
    const Point points[] = {
        {0, "RUN,2,1,1,\"P2, run\"", "1.000000E+00"},     {999, "RUN,2,1,1,\"P2, run\"", "1.000000E+00"},
        {1000, "RUN,2,1,2,\"P2, run\"", "2.000000E+00"},  {2999, "RUN,2,1,2,\"P2, run\"", "2.000000E+00"},
        {3000, "RUN,2,2,1,\"P2, run\"", "1.000000E+00"},  {5999, "RUN,2,2,2,\"P2, run\"", "2.000000E+00"},
        {6000, "STOP,2,2,2,\"P2, run\"", "2.000000E+00"}, // ended on the last step, output still on
    };
    int at = 0;
    for (const Point& p : points) {
        // Advancing by the difference keeps one clock running through all the points, so the
        // points must stay in ascending order.
        h.clock.advanceMs(p.atMs - at);
        at = p.atMs;
        EXPECT_EQ(h.ask("PROG:EXEC?"), p.reply) << p.atMs;
        EXPECT_EQ(h.ask("READ:VOLT:DC?"), p.volt) << p.atMs;
    }
    // The run ends with the output still on and holding the last step's 2 V.
    EXPECT_EQ(h.ask("OUTP?"), "1");
}

TEST(MoxRun, PauseContinueStopAndStepWait)
{
    test::MoxHarness h;
    writeProgram(h, 1, {1.0, 1.0, 1.0}, 1, {2});
    h.sendAll({"PROG:EXEC:STAT RUN"});
    h.clock.advanceMs(500);
    h.sendAll({"PROG:EXEC:STAT PAUS"});
    h.clock.advanceMs(10000); // paused: time does not count
    EXPECT_EQ(h.ask("PROG:EXEC?"), "PAUS,1,1,1,\"P1, run\"");
    h.sendAll({"PROG:EXEC:STAT CONT"});
    // Pausing after 500 ms left 500 ms of step 1. The 1600 ms covers those 500 ms, the 1000 ms of
    // step 2 and 100 ms more, during which the pause step holds.
    h.clock.advanceMs(1600); // into step 2, then its end: a pause step waits
    EXPECT_EQ(h.ask("PROG:EXEC?"), "WAIT,1,1,2,\"P1, run\"");
    h.clock.advanceMs(5000);
    EXPECT_EQ(h.ask("PROG:EXEC?"), "WAIT,1,1,2,\"P1, run\"");
    h.sendAll({"PROG:EXEC:STAT CONT"});
    // CONT from WAIT moves to step 3 at once, with no clock advance.
    EXPECT_EQ(h.ask("PROG:EXEC?"), "RUN,1,1,3,\"P1, run\"");
    EXPECT_EQ(h.error("PROG:EDIT:STEP:TIME 1"), "-221"); // the running program cannot be edited
    EXPECT_EQ(h.error("PROG:EXEC:STAT RUN"), "-221");    // already running
    h.sendAll({"PROG:EXEC:STAT STOP"});
    EXPECT_EQ(h.ask("PROG:EXEC?").left(5), "STOP,");
    // After STOP there is nothing to continue, so CONT is refused just as RUN was while running.
    EXPECT_EQ(h.error("PROG:EXEC:STAT CONT"), "-221");
}

// At speed 10, each 1 s step takes 100 ms of clock time. P1 fills 0–200 ms, P3's steps fill
// 200–400 and 400–600 ms, and the second pass repeats this up to 1200 ms; each point samples
// inside one of these intervals.
TEST(MoxRun, ScriptRunsItsProgramsInTurnAndSpeedAccelerates)
{
    test::MoxHarness h(10.0); // ten times faster
    writeProgram(h, 1, {1.0}, 1);
    writeProgram(h, 3, {2.0, 2.0}, 1);
    h.sendAll({"SCR:NAME \"CV\"", "SCR:EDIT:TITL \"Ivra-Group\"", "SCR:EDIT \"DO LOOP L2;DO P1,R2;DO P3,R1;END LOOP;\"",
               "PROG:EXEC:STAT RUN"});
    ASSERT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");
    // One pass: P1 twice (2 s) then P3 (4 s) = 6 s of program time = 600 ms here.
    struct Point {
        int atMs;
        const char* reply;
    };
    const Point points[] = {
        {0, "RUN,1,1,1,\"Ivra-Group\""},     {150, "RUN,1,1,1,\"Ivra-Group\""}, {250, "RUN,3,1,1,\"Ivra-Group\""},
        {450, "RUN,3,1,2,\"Ivra-Group\""},   {650, "RUN,1,2,1,\"Ivra-Group\""}, {1199, "RUN,3,2,2,\"Ivra-Group\""},
        {1200, "STOP,3,2,2,\"Ivra-Group\""},
    };
    int at = 0;
    for (const Point& p : points) {
        h.clock.advanceMs(p.atMs - at);
        at = p.atMs;
        EXPECT_EQ(h.ask("PROG:EXEC?"), p.reply) << p.atMs;
    }
}

// Loop 10001 is taken as endless: 10001 passes of 0.2 ms would end after about 2 s, yet the run is
// still going after an hour.
TEST(MoxRun, EndlessLoopsAndEmptyTargets)
{
    test::MoxHarness h;
    EXPECT_EQ(h.error("PROG:EXEC:STAT RUN"), "-221"); // program 1 is empty
    writeProgram(h, 1, {0.0001, 0.0001}, 10001);
    h.sendAll({"PROG:EXEC:STAT RUN"});
    h.clock.advanceMs(3'600'000); // an hour of 100 us steps passes at once
    EXPECT_EQ(h.ask("PROG:EXEC?").left(4), "RUN,");
    // Script CC names P5, which was never written.
    h.sendAll({"PROG:EXEC:STAT STOP", "SCR:NAME \"CC\"", "SCR:EDIT \"DO LOOP L1;DO P5,R1;END LOOP;\""});
    EXPECT_EQ(h.error("PROG:EXEC:STAT RUN"), "-221"); // names an empty program
}

// Alarm bit 0x10 shows as 16 in the questionable condition, stops the run and switches the output
// off. RUN stays refused until OUTP:PROT:CLE clears the protection.
TEST(MoxRun, AlarmStopsTheRunAndShowsInTheQuestionableStatus)
{
    test::MoxHarness h;
    writeProgram(h, 1, {10.0}, 1);
    h.sendAll({"PROG:EXEC:STAT RUN"});
    h.clock.advanceMs(1000);
    h.instrument.raiseAlarm(0x10);
    EXPECT_EQ(h.ask("PROG:EXEC?").left(5), "STOP,");
    EXPECT_EQ(h.ask("STAT:QUES:COND?"), "16");
    EXPECT_EQ(h.ask("OUTP?"), "0");
    EXPECT_EQ(h.error("PROG:EXEC:STAT RUN"), "-221");
    h.sendAll({"OUTP:PROT:CLE"});
    EXPECT_EQ(h.error("PROG:EXEC:STAT RUN"), "0");
    // Status bits that are no protection leave the output alone.
    h.instrument.raiseAlarm(0x100);
    EXPECT_EQ(h.ask("STAT:QUES:COND?"), "256");
    // The RUN after the clear switched the output back on, and bit 0x100 (256) leaves it on.
    EXPECT_EQ(h.ask("OUTP?"), "1");
}

} // namespace
} // namespace ivra::sim
