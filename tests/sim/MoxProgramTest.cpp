/*
 * Drives the simulated source's program and script editing commands through the in-process
 * harness, then reads each setting back with its query. Every test starts from a fresh harness and
 * picks a program or script by name with PROG:NAME or SCR:NAME before editing it. Step commands
 * act only on the step chosen by PROG:EDIT:STEP:SEL, so that command must come first. The
 * harness's error helper sends one command and returns only the numeric code it left, which lets
 * each refusal be checked on its own. One test swaps in a model with a larger step pool to show
 * that the per-program cap does not depend on the pool size.
 */
#include "SimHarness.h"

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

// Each field of one step is set once in the form a client writes it, and the query must answer in
// the reader's form: scientific notation with six decimals for values, four decimals for time, and
// plain numbers for duty cycle and phase.
TEST(MoxProgram, EveryStepFieldReadsBackInTheReaderForms)
{
    test::MoxHarness h;
    // PROG:EDIT:DEL empties the program first, so the single ADD leaves exactly the one step that
    // COUN? reports, and CV mode is why the step takes VOLT.
    h.sendAll({"PROG:NAME \"3\"",
               "PROG:EDIT:DEL",
               "PROG:EDIT:FUNC:POL UNIP",
               "PROG:EDIT:FUNC:MODE CV",
               "PROG:EDIT:TITL \"Ivra-Seq3\"",
               "PROG:EDIT:LOOP 10001",
               "PROG:EDIT:ADD 1",
               "PROG:EDIT:STEP:SEL 1",
               "PROG:EDIT:STEP:VOLT 12.345,RAMP",
               "PROG:EDIT:STEP:VOLT:RAMP 1.5",
               "PROG:EDIT:STEP:TIME 0.1500",
               "PROG:EDIT:STEP:STAT 0,1,1",
               "PROG:EDIT:STEP:AC:STAT 1",
               "PROG:EDIT:STEP:FUNC USER12",
               "PROG:EDIT:STEP:VOLT:AC 3.25,SWE",
               "PROG:EDIT:STEP:VOLT:AC:SWE 1.75",
               "PROG:EDIT:STEP:FREQ 1000.5,SWE",
               "PROG:EDIT:STEP:FREQ:SWE LOG,40.25",
               "PROG:EDIT:STEP:PHAS 90,ON",
               "PROG:EDIT:STEP:SQU:DCYC 25.5"});
    // Checking the queue before any query shows that none of the setup commands was refused, so a
    // readback mismatch points at formatting rather than at a rejected set.
    EXPECT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(h.ask("PROG:NAME?"), "\"3\"");
    EXPECT_EQ(h.ask("PROG:EDIT:FUNC:POL?"), "UNIP");
    EXPECT_EQ(h.ask("PROG:EDIT:FUNC:MODE?"), "CV");
    EXPECT_EQ(h.ask("PROG:EDIT:TITL?"), "\"Ivra-Seq3\"");
    // 10001 is accepted here, while the next test refuses 10002 with -222.
    EXPECT_EQ(h.ask("PROG:EDIT:LOOP?"), "10001");
    EXPECT_EQ(h.ask("PROG:EDIT:COUN?"), "1");
    // 12.345 comes back as 1.234500E+01, with the transition word after a comma.
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:VOLT?"), "1.234500E+01,RAMP");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:VOLT:RAMP?"), "1.500000E+00");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:TIME?"), "0.1500");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:STAT?"), "0,1,1");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:AC:STAT?"), "1");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:FUNC?"), "USER12");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:VOLT:AC?"), "3.250000E+00,SWE");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:VOLT:AC:SWE?"), "1.750000E+00");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:FREQ?"), "1.000500E+03,SWE");
    // The sweep query puts the mode word first and the number second, the reverse of the order in
    // VOLT? and FREQ?.
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:FREQ:SWE?"), "LOG,4.025000E+01");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:PHAS?"), "90,1"); // booleans answer in the numeric form
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:SQU:DCYC?"), "25.5");

    // The other forms: a plain step, immediate amplitude and frequency, phase off.
    h.sendAll({"PROG:EDIT:STEP:VOLT 2.0", "PROG:EDIT:STEP:VOLT:AC 1.0,IMM", "PROG:EDIT:STEP:FREQ 50,IMM",
               "PROG:EDIT:STEP:PHAS 0,OFF"});
    // A VOLT with no transition word reads back as STEP, so STEP is what is stored by default.
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:VOLT?"), "2.000000E+00,STEP");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:VOLT:AC?"), "1.000000E+00,IMM");
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:FREQ?"), "5.000000E+01,IMM");
    // OFF answers as 0, the numeric counterpart of the 1 that ON gave above.
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:PHAS?"), "0,0");
    // The numeric form is taken as well.
    h.sendAll({"PROG:EDIT:STEP:PHAS 30,1", "PHAS 120,1"});
    // The edit phase and the top-level PHAS keep separate values: setting PHAS 120 afterwards
    // leaves the step's 30 untouched.
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:PHAS?"), "30,1");
    EXPECT_EQ(h.ask("PHAS?"), "120,1");
}

// A CC program with two steps and no step selected at the start, so the refusals depend both on
// the state and on the values.
TEST(MoxProgram, MalformedOrMisplacedStepCommandsGoToTheErrorQueue)
{
    test::MoxHarness h;
    h.sendAll({"PROG:NAME \"1\"", "PROG:EDIT:DEL", "PROG:EDIT:FUNC:MODE CC", "PROG:EDIT:ADD 2"});
    struct Case {
        const char* command;
        const char* error;
    };
    // The cases run in order on shared state: SEL 1 is what lets the later step commands reach
    // their value checks, and STAT with two fields lacks the third that a full STAT carries (-109,
    // missing parameter). USER12 and a nine-character title pass elsewhere, while USER17 and a
    // 34-character title are refused here.
    const Case cases[] = {
        {"PROG:EDIT:STEP:TIME 1", "-221"}, // no step selected yet
        {"PROG:EDIT:STEP:SEL 3", "-222"},  // only two steps
        {"PROG:EDIT:STEP:SEL 1", "0"},
        {"PROG:EDIT:STEP:VOLT 1.0", "-221"}, // a CC program takes CURR
        {"PROG:EDIT:STEP:CURR 1.0,RAMP", "0"},
        {"PROG:EDIT:STEP:CURR 11", "-222"}, // MOX40-10: 10 A at most
        {"PROG:EDIT:STEP:CURR 1.0,SLOW", "-224"},
        {"PROG:EDIT:STEP:TIME -1", "-222"},
        {"PROG:EDIT:STEP:STAT 1,0", "-109"},
        {"PROG:EDIT:STEP:STAT 1,0,2", "-224"},
        {"PROG:EDIT:STEP:FUNC USER17", "-224"},
        {"PROG:EDIT:STEP:PHAS 45.5,ON", "-222"},
        {"PROG:EDIT:TITL Ivra", "-151"},      // not a string
        {"PROG:EDIT:TITL \"a\x01\"", "-151"}, // control character
        {"PROG:EDIT:TITL \"0123456789012345678901234567890123\"", "-223"},
        {"PROG:EDIT:LOOP 10002", "-222"},
        {"PROG:NAME \"17\"", "-224"},
        {"PROG:NAME \"1.5\"", "-224"},
        {"PROG:EDIT:FUNC:POL SIDEWAYS", "-224"},
    };
    // Streaming the command into the failure message names the case that broke.
    for (const Case& c : cases) {
        EXPECT_EQ(h.error(c.command), c.error) << c.command;
    }
    // Only CURR 1.0,RAMP succeeded, so the refused CURR 11 and CURR 1.0,SLOW must have left the
    // stored value alone.
    EXPECT_EQ(h.ask("PROG:EDIT:STEP:CURR?"), "1.000000E+00,RAMP");
}

// Step memory is one pool shared by all programs. 1000 steps in program 1 leave 24 free, a pool of
// 1024, so program 2 can add 24 but not 25. The refused ADD 25 adds nothing at all, since ADD 24
// still fits and then leaves 0 free.
TEST(MoxProgram, ProgramsShareTheFreeSteps)
{
    test::MoxHarness h;
    h.sendAll({"PROG:NAME \"1\"", "PROG:EDIT:ADD 1000", "PROG:NAME \"2\""});
    EXPECT_EQ(h.ask("PROG:EDIT:COUN:FREE?"), "24");
    EXPECT_EQ(h.error("PROG:EDIT:ADD 25"), "-225");
    EXPECT_EQ(h.error("PROG:EDIT:ADD 24"), "0");
    EXPECT_EQ(h.ask("PROG:EDIT:COUN:FREE?"), "0");
    // Deleting program 1's steps returns all 1000 of them to the pool, while program 2 keeps its
    // 24.
    h.sendAll({"PROG:NAME \"1\"", "PROG:EDIT:DEL"});
    EXPECT_EQ(h.ask("PROG:EDIT:COUN?"), "0");
    EXPECT_EQ(h.ask("PROG:EDIT:COUN:FREE?"), "1000");
}

TEST(MoxProgram, NoProgramHoldsMoreThan1024StepsWhateverTheMemory)
{
    test::MoxHarness h;
    // With 1024 steps in use, FREE? reads 3072, so this model's pool holds 4096 steps; program 1
    // still stops at 1000 + 24 = 1024.
    h.model() = MoxModel(h.instrument.timeSource(), 1.0, 40, 10, 4096);
    h.sendAll({"PROG:NAME \"1\"", "PROG:EDIT:ADD 1000"});
    EXPECT_EQ(h.error("PROG:EDIT:ADD 25"), "-225");
    EXPECT_EQ(h.error("PROG:EDIT:ADD 24"), "0");
    EXPECT_EQ(h.ask("PROG:EDIT:COUN:FREE?"), "3072");
}

// SCR:EDIT parses the script text into a loop count and (program, repeat) entries on the model. An
// empty text before the real one is accepted, and both the text and the title read back as
// written.
TEST(MoxProgram, ScriptsAreParsedAndRefusedWhenMalformed)
{
    test::MoxHarness h;
    h.sendAll({"SCR:NAME \"CV\"", "SCR:EDIT:TITL \"Ivra-Group\"", "SCR:EDIT \"\"",
               "SCR:EDIT \"DO LOOP L5;DO P1,R2;DO P3,R1;END LOOP;\""});
    EXPECT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(h.ask("SCR:EDIT?"), "\"DO LOOP L5;DO P1,R2;DO P3,R1;END LOOP;\"");
    EXPECT_EQ(h.ask("SCR:EDIT:TITL?"), "\"Ivra-Group\"");
    // editScript() exposes the parsed form, so the parse itself is checked, not only the echoed
    // text.
    const MoxScript& s = h.model().editScript();
    EXPECT_EQ(s.loop, 5);
    ASSERT_EQ(s.entries.size(), 2);
    EXPECT_EQ(s.entries[0].program, 1);
    EXPECT_EQ(s.entries[0].repeat, 2);
    EXPECT_EQ(s.entries[1].program, 3);

    // Refused forms, in order: a missing END LOOP, program 17, a loop count of 0, no opening DO
    // LOOP, a loop with no entries, and an entry with no repeat count.
    for (const char* bad : {"SCR:EDIT \"DO LOOP L5;DO P1,R2;\"", "SCR:EDIT \"DO LOOP L5;DO P17,R1;END LOOP;\"",
                            "SCR:EDIT \"DO LOOP L0;DO P1,R1;END LOOP;\"", "SCR:EDIT \"DO P1,R1;END LOOP;\"",
                            "SCR:EDIT \"DO LOOP L1;END LOOP;\"", "SCR:EDIT \"DO LOOP L1;DO P1;END LOOP;\""}) {
        EXPECT_EQ(h.error(bad), "-224") << bad;
    }
    EXPECT_EQ(h.model().editScript().loop, 5); // a refused script leaves the old one
    // Lower-case keywords, spaces around the comma and a missing final semicolon are all accepted.
    EXPECT_EQ(h.error("SCR:EDIT \"do loop l10001; do p2 , r3 ; end loop\""), "0");
    EXPECT_EQ(h.model().editScript().loop, 10001);
}

} // namespace
} // namespace ivra::sim
