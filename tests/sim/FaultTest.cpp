/*
 * Exercises FaultPlan, the set of injected faults that the simulated MOX instrument applies after
 * setFaults. FaultPlan::matches decides which commands a pattern hits. The harness then checks
 * forced errors, silenced and garbage replies, dropped connections, forced replies and timed
 * alarms, each against the instrument's own queries. setFaults replaces the whole plan, and the
 * dropAfterLines count starts from that call.
 */
#include "SimHarness.h"
#include "instrument-sim/FaultPlan.h"

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

TEST(FaultPlan, PatternsMatchWholeWords)
{
    struct Case {
        const char* pattern;
        const char* command;
        bool match;
    };
    // A pattern is compared word by word and ignores case. A header extended by a colon still
    // matches, but a longer word (OUTPUT) or a longer number (500, 1.5) does not. Runs of spaces
    // count as one, and an empty pattern matches anything.
    const Case cases[] = {
        {"OUTP", "OUTP 0", true},
        {"OUTP", "outp?", true},
        {"OUTP", "OUTP:PROT:CLE", true},
        {"OUTP", "OUTPUT 1", false},
        {"PROG:EDIT:STEP:SEL 50", "PROG:EDIT:STEP:SEL 50", true},
        {"PROG:EDIT:STEP:SEL 50", "PROG:EDIT:STEP:SEL 500", false},
        {"PROG:EDIT:STEP:SEL 50", "PROG:EDIT:STEP:SEL   50", true},
        {"VOLT 1", "VOLT 1.5", false},
        {"", "ANYTHING", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultPlan::matches(c.pattern, c.command), c.match) << c.pattern << " / " << c.command;
    }
}

TEST(Faults, InstrumentErrorForOneCommandOnly)
{
    test::MoxHarness h;
    FaultPlan f;
    // Only the exact parameter 2 is refused with -200, so selecting step 1 still succeeds.
    f.errors.append({"PROG:EDIT:STEP:SEL 2", -200});
    h.instrument.setFaults(f);
    h.sendAll({"PROG:NAME \"1\"", "PROG:EDIT:ADD 3"});
    EXPECT_EQ(h.error("PROG:EDIT:STEP:SEL 1"), "0");
    EXPECT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");
    h.instrument.handle("PROG:EDIT:STEP:SEL 2\n");
    EXPECT_EQ(h.ask("SYST:ERR?"), "-200,\"Execution error\"");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:SEL?"), "1"); // the refused command did nothing
}

TEST(Faults, SilenceGarbageAndDrops)
{
    test::MoxHarness h;
    FaultPlan f;
    f.noReply = {true, "*IDN"};
    f.garbage = {true, "OUTP?"};
    h.instrument.setFaults(f);
    EXPECT_EQ(h.ask("*IDN?"), "<none>");
    EXPECT_EQ(h.ask("OUTP?"), FaultPlan::garbageReply());
    // A command matching neither pattern is answered normally.
    EXPECT_EQ(h.ask("FUNC:MODE?"), "CV");

    FaultPlan drop;
    drop.dropAfterLines = 3;
    h.instrument.setFaults(drop); // counted from now
    EXPECT_FALSE(h.instrument.handle("*CLS\n").drop);
    EXPECT_FALSE(h.instrument.handle("*CLS\n").drop);
    // With three lines allowed, the third sets drop yet still carries its reply, and the next line
    // does not drop again.
    const auto third = h.instrument.handle("*IDN?\n");
    EXPECT_TRUE(third.drop);
    EXPECT_TRUE(third.hasReply);                      // the third message is still answered
    EXPECT_FALSE(h.instrument.handle("*CLS\n").drop); // only once

    FaultPlan on;
    on.dropOn = {true, "PROG:EDIT:STEP:SEL 2"};
    h.instrument.setFaults(on);
    h.sendAll({"PROG:NAME \"1\"", "PROG:EDIT:ADD 2"});
    const auto r = h.instrument.handle("PROG:EDIT:STEP:SEL 2\n");
    EXPECT_TRUE(r.drop);
    // dropOn drops before the command runs, so the selection stays at 0.
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:SEL?"), "0"); // not executed
}

TEST(Faults, ForcedRepliesReplaceOnlyTheirQuery)
{
    test::MoxHarness h;
    FaultPlan f;
    f.replies.append(FaultPlan::Reply{"USER1:DATA?", "#42048\x01\x02"}); // a short block
    f.replies.append(FaultPlan::Reply{"PROG:EDIT:COUN?", "2000"});
    h.instrument.setFaults(f);
    EXPECT_EQ(h.ask("USER1:DATA?"), QByteArray("#42048\x01\x02"));
    EXPECT_EQ(h.ask("PROG:EDIT:COUN?"), "2000");
    // A forced reply covers only its own query: the longer COUN:FREE? header is answered normally,
    // and USER2:DATA? returns its real block, "#42048" (6 bytes) plus 2048 data bytes.
    EXPECT_EQ(h.ask("PROG:EDIT:COUN:FREE?"), "1024");
    EXPECT_EQ(h.ask("USER2:DATA?").size(), 6 + 2048);
}

TEST(Faults, AlarmAtAGivenTimeTripsTheOutput)
{
    test::MoxHarness h;
    FaultPlan f;
    f.alarms.append({2000, 0x01, false});
    h.instrument.setFaults(f);
    h.sendAll({"OUTP 1"});
    // At 1999 ms nothing has tripped; the alarm fires once the clock reaches exactly 2000 ms.
    h.clock.advanceMs(1999);
    EXPECT_EQ(h.ask("STAT:QUES:COND?"), "0");
    h.clock.advanceMs(1);
    EXPECT_EQ(h.ask("STAT:QUES:COND?"), "1");
    EXPECT_EQ(h.ask("OUTP?"), "0");
    EXPECT_EQ(h.error("OUTP 1"), "-221"); // refused while tripped
    // Clearing the protection lets the output switch on again and empties the condition register.
    h.sendAll({"OUTP:PROT:CLE", "OUTP 1"});
    EXPECT_EQ(h.ask("STAT:QUES:COND?"), "0");
    EXPECT_EQ(h.ask("OUTP?"), "1");
}

} // namespace
} // namespace ivra::sim
