/*
 * Tests of the Mox driver (CMox) against the simulated instrument. Each test drives the fixture's
 * mox and then checks the command lines the simulator's transcript received, what reading back
 * gives, and what the notifier showed. One part runs over the raw socket link, which MoxSimTest
 * provides, and another over a pseudo-terminal serial link. The tests cover program and group
 * writes, range checks, read-back of faulty replies, the run/poll/stop cycle, alarm codes and
 * user-wave slots. A test clears the transcript (and often the notifier) before each sub-case, so
 * that every comparison sees only that case's exchange.
 */
#include "instrument-exchange/ShownOnFailure.h"
#include "instrument-mox/AllColumns.h"
#include "instrument-mox/SimFixture.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/CRs232.h"
#include "instrument/mox/MoxReadBack.h"
#include "instrument/mox/MoxUserWave.h"
#include "platform/Profile.h"
#include "support/StepRows.h"

#include <QTemporaryDir>

namespace ivra::test {
namespace {

// Builds transfer settings that write and read back the same program number, with AllDel left at
// 0.
TransferSettings program(int number)
{
    TransferSettings t;
    t.WriteProgNo = number;
    t.ReadProgNo = number;
    t.AllDel = 0;
    return t;
}

// An AC square-wave step whose every cell the instrument takes; its step
// time fits every unit.
Row squareStep()
{
    // Column 1 carries the set value and column 2 the step time. The remaining cells are the AC
    // ones exercised in AcSquareStepInCc: wave 2 (square), amplitude 0.20 to 0.40, frequency 100
    // to 200, phase 30 and duty 20.0.
    return {{1, "1.000"}, {2, "1.0"},    {7, "1"},       {13, "1"},  {10, "2"},   {14, "0.20"},
            {15, "0.40"}, {4, "100.00"}, {19, "200.00"}, {16, "30"}, {17, "20.0"}};
}

TEST_F(MoxSimTest, CvProgramWithARampStartingAtThePreviousRow)
{
    // Starts from every column enabled, then turns off the ramp and AC options in the mode. The
    // second row's ramp cell still produces a ramp line, as the expected transcript shows.
    MoxModeSettings mode = allColumns();
    mode.bRamp = 0;
    mode.bAc = 0;
    // The second row sets its ramp flag (column 3) but has no column 8 cell. Its ramp start is
    // therefore taken from the first row's set value: the expected line is "VOLT:RAMP 2.000".
    const StepTable table = tableOf({{{1, "2.000"}, {2, "1.0000"}, {3, "0"}, {6, "0"}, {7, "1"}, {12, "0"}},
                                     {{1, "-3.500"}, {2, "0.5000"}, {3, "1"}, {6, "1"}, {7, "1"}, {12, "0"}}});
    ASSERT_EQ(mox.WriteProgram(stepsOf(table), mode, program(2), nullptr), 1);
    // The write opens with identity and clear, then the program's header lines. Each step follows
    // as ADD, SEL and its cells, closed by an error query. The STAT fields follow the cells of
    // columns 7, 6 and 12: 1,0,0 for the first row and 1,1,0 for the second.
    EXPECT_EQ(received(), (QStringList{"*IDN?",
                                       "*CLS",
                                       "VOLT:RESP MIN",
                                       "CURR:RESP MIN",
                                       "PROG:NAME \"2\"",
                                       "PROG:EDIT:DEL",
                                       "PROG:EDIT:COUN:FREE?",
                                       "PROG:EDIT:FUNC:POL BIP",
                                       "PROG:EDIT:FUNC:MODE CV",
                                       "PROG:EDIT:TITL \"Ivra-Seq2\"",
                                       "PROG:EDIT:LOOP 1",
                                       "PROG:EDIT:ADD 1",
                                       "PROG:EDIT:STEP:SEL 1",
                                       "PROG:EDIT:STEP:VOLT 2.000",
                                       "PROG:EDIT:STEP:TIME 1.0000",
                                       "PROG:EDIT:STEP:STAT 1,0,0",
                                       "PROG:EDIT:STEP:AC:STAT 0",
                                       "SYST:ERR?",
                                       "PROG:EDIT:ADD 1",
                                       "PROG:EDIT:STEP:SEL 2",
                                       "PROG:EDIT:STEP:VOLT -3.500,RAMP",
                                       "PROG:EDIT:STEP:VOLT:RAMP 2.000",
                                       "PROG:EDIT:STEP:TIME 0.5000",
                                       "PROG:EDIT:STEP:STAT 1,1,0",
                                       "PROG:EDIT:STEP:AC:STAT 0",
                                       "SYST:ERR?"}));
    // After a successful write the link is left closed.
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(MoxSimTest, AcSquareStepInCc)
{
    MoxModeSettings mode = allColumns();
    // Mode 1 selects current mode; the header then says "FUNC:MODE CC" and the amplitude lines use
    // CURR rather than VOLT.
    mode.Mode = 1;
    const StepTable table = tableOf({{{1, "0.500"},
                                      {2, "2.0000"},
                                      {3, "0"},
                                      {6, "0"},
                                      {7, "1"},
                                      {12, "0"},
                                      {13, "1"},
                                      {10, "2"},
                                      {14, "0.20"},
                                      {15, "0.40"},
                                      {4, "100.00"},
                                      {19, "200.00"},
                                      {5, "0"},
                                      {16, "30"},
                                      {17, "20.0"}}});
    ASSERT_EQ(mox.WriteProgram(stepsOf(table), mode, program(1), nullptr), 1);
    const QStringList lines = received();
    // Only the lines after the AC enable are compared, so the header and the DC part of the step
    // do not affect this check.
    const int ac = int(lines.indexOf(QStringLiteral("PROG:EDIT:STEP:AC:STAT 1")));
    ASSERT_GT(ac, 0);
    // The trace maps cells to lines. Column 15 (0.40) goes into the amplitude with SWE, and column
    // 14 (0.20) into its sweep start. Column 19 (200.00) is the frequency, and column 4 (100.00)
    // its sweep start. Column 5 "0" gives LIN. Column 16 (30) is the phase and column 17 (20.0)
    // the duty cycle.
    EXPECT_EQ(lines.mid(ac + 1), (QStringList{"PROG:EDIT:STEP:FUNC SQU", "PROG:EDIT:STEP:CURR:AC 0.40,SWE",
                                              "PROG:EDIT:STEP:CURR:AC:SWE 0.20", "PROG:EDIT:STEP:FREQ 200.00,SWE",
                                              "PROG:EDIT:STEP:FREQ:SWE LIN,100.00", "PROG:EDIT:STEP:PHAS 30,ON",
                                              "PROG:EDIT:STEP:SQU:DCYC 20.0", "SYST:ERR?"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("PROG:EDIT:FUNC:MODE CC")));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(MoxSimTest, EveryTimeUnitReachesTheInstrumentInSeconds)
{
    struct Case {
        int unit;
        const char* cell;
        const char* sent;
        const char* readBack; // the reader's seconds
    };
    // Each case gives the unit, the cell text, the seconds sent, and the seconds the reader
    // returns. Unit 0 divides by 1000 (150.0 becomes 0.1500). Unit 1 passes the value through.
    // Unit 2 multiplies by 60 (1.5 becomes 90), and unit 3 multiplies by 3600 (0.1234 becomes
    // 444.24).
    for (const Case& c :
         {Case{0, "150.0", "0.1500", "0.1500"}, Case{0, "50.5", "0.0505", "0.0505"},
          Case{1, "2.5000", "2.5000", "2.5000"}, Case{2, "1.5", "90", "90.0000"}, Case{2, "0.1", "6", "6.0000"},
          Case{3, "0.5", "1800", "1800.0000"}, Case{3, "0.1234", "444.24", "444.2400"}}) {
        SCOPED_TRACE(c.cell);
        // Each case writes program 1 again. Clearing the transcript keeps the contains() check
        // from matching a line left over from an earlier case.
        clearTranscript();
        MoxModeSettings mode = allColumns();
        mode.Unit = c.unit;
        const StepTable table = tableOf({{{1, "1.000"}, {2, c.cell}, {7, "1"}}});
        ASSERT_EQ(mox.WriteProgram(stepsOf(table), mode, program(1), nullptr), 1);
        EXPECT_TRUE(received().contains(QStringLiteral("PROG:EDIT:STEP:TIME ") + QString::fromLatin1(c.sent)));
        ProgramReadBack read;
        ASSERT_EQ(mox.ReadProgram(1, mode, read), 1);
        // The reader gives back seconds with four decimals, whatever unit the mode has.
        EXPECT_EQ(read.times, QStringList{QString::fromLatin1(c.readBack)});
    }
}

// A step time in seconds goes out as the cell writes it once it is a plain
// number; another number form is formatted.
TEST_F(MoxSimTest, StepTimeInSecondsGoesAsTheCellWritesIt)
{
    // Plain decimal text is sent unchanged, whatever its number of decimals. The exponent form
    // "1e1" is reformatted as 10.0000.
    for (const auto& [cell, sent] : {std::pair{"2.500", "2.500"}, std::pair{"2.5", "2.5"},
                                     std::pair{"99999.9999", "99999.9999"}, std::pair{"1e1", "10.0000"}}) {
        SCOPED_TRACE(cell);
        clearTranscript();
        const StepTable table = tableOf({{{1, "1.000"}, {2, cell}, {7, "1"}}});
        ASSERT_EQ(mox.WriteProgram(stepsOf(table), allColumns(), program(1), nullptr), 1);
        EXPECT_TRUE(received().contains(QStringLiteral("PROG:EDIT:STEP:TIME ") + QString::fromLatin1(sent)))
            << received().join(u'|').toStdString();
    }
}

// Every cell that goes into a line is checked against the sheet editor's
// bounds before the first command: one out of range is refused by name and
// nothing reaches the instrument.
TEST_F(MoxSimTest, CellsOutsideTheirRangeSendNothing)
{
    struct Case {
        int unit;
        int column;
        const char* text;
        const char* name;
    };
    // Each case names the unit, the column, the text, and the column name the refusal message must
    // carry. The time limit depends on the unit, which is why each unit has its own out-of-range
    // time.
    const Case cases[] = {
        {1, 1, "1e308", "設定値"},
        {1, 1, "99999999999999999999", "設定値"},
        {1, 1, "300000.001", "設定値"},
        {1, 1, "-1000.5", "設定値"},
        {1, 2, "99999999999999999999", "時間"},
        {1, 2, "100000", "時間"},
        {1, 2, "0", "時間"},
        {0, 2, "10000000", "時間"},
        {2, 2, "10000", "時間"},
        {3, 2, "1000", "時間"},
        {1, 8, "1e308", "ランプ開始値"},
        {1, 14, "300001", "振幅(開始)"},
        {1, 15, "-2000", "振幅(終了)"},
        {1, 4, "1e300", "周波数"},
        {1, 19, "400000", "周波数(終了)"},
        {1, 16, "360", "位相"},
        {1, 17, "0", "デューティ"},
        {1, 17, "100", "デューティ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clearTranscript();
        notifier.clear();
        // A ramp square-wave step with every cell in range, then the case's cell.
        Row step = squareStep();
        // Setting the ramp flag and a ramp start makes column 8 part of the step, so a bad column
        // 8 value is checked.
        step[3] = "1";
        step[8] = "2.000";
        StepTable table = tableOf({step});
        MoxModeSettings mode = allColumns();
        mode.Unit = c.unit;
        // The unmodified step must be written successfully first. This shows the later refusal
        // comes from the single changed cell.
        ASSERT_EQ(mox.WriteProgram(stepsOf(table), mode, program(1), nullptr), 1)
            << notifier.texts().join(u'|').toStdString();
        // Clearing here lets the final check prove that the refused write sent no line at all, not
        // even the identity query.
        clearTranscript();
        table.setCell(0, c.column, QString::fromLatin1(c.text));
        EXPECT_EQ(mox.WriteProgram(stepsOf(table), mode, program(1), nullptr), 0);
        // The message is built from the step number (1 here) and the column name taken from the
        // case.
        EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("ステップ1の") + QString::fromUtf8(c.name) +
                                                QStringLiteral("が正しくありません。")});
        EXPECT_TRUE(received().isEmpty()) << received().join(u'|').toStdString();
    }
}

TEST_F(MoxSimTest, GroupWriteWithItsScript)
{
    MoxModeSettings mode = allColumns();
    mode.bAc = 0;
    // Repeat 3 becomes the script's outer "LOOP L3". Each group run and its repeat become one "DO
    // Pn,Rm" entry, in order.
    mode.Repeat = 3;
    mode.nGrpCount = 2;
    mode.nGrpRun[0] = 4;
    mode.nGrpRepeat[0] = 2;
    mode.nGrpRun[1] = 9;
    mode.nGrpRepeat[1] = 1;
    const StepTable table = tableOf({{{1, "1.000"}, {2, "1.0000"}, {7, "1"}},
                                     {{1, "2.000"}, {2, "1.0000"}, {7, "1"}},
                                     {{1, "3.000"}, {2, "1.0000"}, {3, "1"}, {7, "1"}, {8, "2.500"}}});
    // The split gives each target program and how many of the table's rows it takes. Rows 0 and 1
    // go to program 4, and row 2 goes to program 9.
    ProgramSplitTable split;
    split.count = 2;
    split.entries[0] = {4, 2};
    split.entries[1] = {9, 1};
    ASSERT_EQ(mox.WriteGroup(stepsOf(table), mode, program(1), split, nullptr), 1);
    // Only the last four lines are compared: the script's name, its title, an empty edit, and then
    // the script body.
    EXPECT_EQ(received().mid(received().size() - 4),
              (QStringList{"SCR:NAME \"CV\"", "SCR:EDIT:TITL \"Ivra-Group\"", "SCR:EDIT \"\"",
                           "SCR:EDIT \"DO LOOP L3;DO P4,R2;DO P9,R1;END LOOP;\""}));
    ProgramReadBack read;
    // Program 9 holds only the third row. Its set value and ramp start prove the split sent that
    // row there.
    ASSERT_EQ(mox.ReadProgram(9, mode, read), 1);
    ASSERT_EQ(read.stepCount, 1);
    EXPECT_EQ(read.rows[0][1], QStringLiteral("3.000"));
    EXPECT_EQ(read.rows[0][8], QStringLiteral("2.500"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(MoxSimTest, GroupWriteThatCannotFitDeletesNothing)
{
    sim::SimulatorOptions options;
    // The simulator's memory holds four steps, so five rows cannot fit. TearDown and startSim
    // restart the simulator with this option.
    options.mox.memorySteps = 4;
    TearDown();
    startSim(options);
    // Program 7 holds 2 steps: the group write below needs 5 of 4.
    const StepTable two = tableOf({{{1, "1.000"}, {2, "1.0000"}, {7, "1"}}, {{1, "1.000"}, {2, "1.0000"}, {7, "1"}}});
    // Program 7 is written first, so the test can show that it survives the refused group write.
    ASSERT_EQ(mox.WriteProgram(stepsOf(two), allColumns(), program(7), nullptr), 1);
    clearTranscript();

    MoxModeSettings mode = allColumns();
    mode.nGrpCount = 1;
    mode.nGrpRun[0] = 1;
    StepTable five = tableOf({});
    for (int r = 0; r < 5; ++r) {
        five.setCell(r, 1, QStringLiteral("1.000"));
        five.setCell(r, 2, QStringLiteral("1.0000"));
    }
    five.setStepCount(5);
    ProgramSplitTable split;
    split.count = 1;
    // One entry that puts all five rows into program 1.
    split.entries[0] = {1, 5};
    TransferSettings transfer = program(1);
    // AllDel 1 asks the group write to delete first. The check on PROG:EDIT:DEL shows the refusal
    // comes before any deletion.
    transfer.AllDel = 1;
    EXPECT_EQ(mox.WriteGroup(stepsOf(five), mode, transfer, split, nullptr), 0);
    // The message carries the instrument's step limit, 4.
    EXPECT_EQ(notifier.texts(), QStringList{"書き込み可能な最大ステップ数は、4 です。"});
    EXPECT_FALSE(received().contains(QStringLiteral("PROG:EDIT:DEL")));
    EXPECT_FALSE(link.isOpen());
    ProgramReadBack read;
    // Program 7 still reads back with its two steps.
    ASSERT_EQ(mox.ReadProgram(7, allColumns(), read), 1);
    EXPECT_EQ(read.stepCount, 2);
}

// A reply value that is not a finite number ends the read with a message of
// its own, wherever the reader meets it; nothing is taken over.
TEST_F(MoxSimTest, ReadBackRefusesValuesThatAreNotFinite)
{
    const StepTable table = tableOf({squareStep()});
    // Program 5 holds the square step, so the reader queries every AC line, including the duty
    // cycle.
    ASSERT_EQ(mox.WriteProgram(stepsOf(table), allColumns(), program(5), nullptr), 1)
        << notifier.texts().join(u'|').toStdString();
    const struct {
        const char* query;
        const char* reply;
    } cases[] = {
        {"PROG:EDIT:STEP:VOLT?", "nan,RAMP"}, {"PROG:EDIT:STEP:TIME?", "inf"},
        {"PROG:EDIT:STEP:STAT?", "1,-nan,0"}, {"PROG:EDIT:STEP:SQU:DCYC?", "-INF"},
        {"PROG:EDIT:COUN?", "1e999"},         {"PROG:EDIT:STEP:VOLT:RAMP?", "Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // A new plan replaces the previous one, so only this case's query is faulty.
        sim::FaultPlan plan;
        plan.replies << sim::FaultPlan::Reply{c.query, c.reply};
        simulator().instrument().setFaults(plan);
        notifier.clear();
        ProgramReadBack read;
        // The step count is preset to 77 to show that a failed read leaves the output untouched.
        read.stepCount = 77;
        EXPECT_EQ(mox.ReadProgram(5, allColumns(), read), 0);
        EXPECT_EQ(read.stepCount, 77);
        EXPECT_TRUE(read.rows.isEmpty());
        EXPECT_EQ(notifier.texts(),
                  QStringList{QStringLiteral("機器の応答が有限の数値ではありません。(") + QString::fromLatin1(c.query) +
                              QStringLiteral(")\n") + QString::fromLatin1(c.reply)});
        // A failed read closes the link.
        EXPECT_FALSE(link.isOpen());
    }
    // A reply that is no number at all keeps the message of a wrong reply.
    sim::FaultPlan plan;
    plan.replies << sim::FaultPlan::Reply{"PROG:EDIT:STEP:TIME?", "fast"};
    simulator().instrument().setFaults(plan);
    notifier.clear();
    ProgramReadBack read;
    EXPECT_EQ(mox.ReadProgram(5, allColumns(), read), 0);
    // A word that is not a number gets the general wrong-reply message, not the non-finite one.
    EXPECT_EQ(notifier.texts(), QStringList{"機器の応答が正しくありません。(PROG:EDIT:STEP:TIME?)\nfast"});
}

class MoxSimRunTest : public MoxSimTest {
protected:
    void SetUp() override
    {
        sim::SimulatorOptions options;
        // The simulator runs at 20 times its clock and runs on runClock. Advancing that clock by
        // 20 ms therefore moves the program on by 0.4 s.
        options.speed = 20.0;
        options.clock = &runClock;
        startSim(options);
        MoxModeSettings mode = allColumns();
        mode.bAc = 0;
        // 0.5 s, then a step that waits to be continued, then 20 s.
        const StepTable table = tableOf({{{1, "1.000"}, {2, "0.5000"}, {7, "1"}},
                                         {{1, "2.000"}, {2, "0.5000"}, {7, "1"}, {12, "1"}},
                                         {{1, "3.000"}, {2, "20.0000"}, {7, "1"}}});
        ASSERT_EQ(mox.WriteProgram(stepsOf(table), mode, program(3), nullptr), 1);
        QString reply;
        // The title is replaced after the write, so PollStatus is seen returning whatever title
        // the instrument holds.
        ASSERT_EQ(mox.SendCommand(QStringLiteral("PROG:EDIT:TITL \"Ramp, hold, end\""), reply, 0, 0), 1);
        // Run starts program 3. File 0 keeps monitoring off unless a test sets it.
        config.run.RunProgNo = 3;
        config.monitor.File = 0;
        // Each run test then sees only the lines that Run and later calls send.
        clearTranscript();
    }

    // Polls until the state is the wanted one, moving the instrument's time
    // on by 20 ms (0.4 s of the program) after each other answer, for at most
    // 40 s of the program.
    int pollUntil(int wanted, QString* title = nullptr)
    {
        int state = -1;
        for (int poll = 0; poll < 100; ++poll) {
            QString f1, f2, t;
            int q = 0;
            // PollStatus fills f1, f2, t and q. Only the returned state and the title t are used
            // here.
            state = mox.PollStatus(f1, f2, t, q, config.run);
            if (title) {
                *title = t;
            }
            // A failed state also ends the loop, so a broken run returns at once instead of
            // polling 100 times.
            if (state == wanted || state == CMox::RunStateFailed) {
                break;
            }
            runClock.advanceMs(20);
        }
        return state;
    }

    // runClock is the simulator's clock, and config is the settings that Run, PollStatus and Stop
    // read.
    FakeClock runClock;
    ConfigSettings config;
};

TEST_F(MoxSimRunTest, StartWithoutTimedMeasurementAndPollEveryState)
{
    QString current, voltage;
    // With monitoring off, Run sends no INIT:SEQ3 or aperture lines after SENS:FUNC DC.
    ASSERT_EQ(mox.Run(current, voltage, 0, 0, 0, 0, 0, config), 1);
    // The first received line is skipped; the rest is the whole start sequence, ending in RUN and
    // an error query.
    EXPECT_EQ(received().mid(1),
              (QStringList{"OUTP:PROT:CLE", "PROG:EXEC:STAT STOP", "VOLT:RESP MIN", "CURR:RESP MIN", "OUTP?",
                           "FUNC:POL BIP", "FUNC:MODE CV", "SENS:FUNC DC", "ABOR;:SENS:APER 0.1",
                           "TRIG:OUTP:SST:FALL 0.0", "PROG:NAME \"3\"", "PROG:EXEC:STAT RUN", "SYST:ERR?"}));
    // The link stays open after Run, so the polls that follow share it.
    ASSERT_TRUE(link.isOpen());
    QString title;
    EXPECT_EQ(pollUntil(CMox::RunStateRunning, &title), CMox::RunStateRunning);
    EXPECT_EQ(title, QStringLiteral("Ramp, hold, end"));
    // The step with the pause flag holds the program (WAIT) until continued.
    EXPECT_EQ(pollUntil(CMox::RunStatePaused), CMox::RunStatePaused);
    ASSERT_EQ(mox.Continue(), 1);
    EXPECT_EQ(pollUntil(CMox::RunStateRunning), CMox::RunStateRunning);
    QString reply;
    // A pause sent by hand is reported as Paused, just as the program's own pause flag is.
    ASSERT_EQ(mox.SendCommand(QStringLiteral("PROG:EXEC:STAT PAUS"), reply, 1, 0), 1);
    EXPECT_EQ(pollUntil(CMox::RunStatePaused), CMox::RunStatePaused);
    ASSERT_EQ(mox.Continue(), 1);

    int questionable = -1;
    // OutOff 1 makes Stop end with "OUTP 0". OutputOnFlag then reads 0.
    config.run.OutOff = 1;
    ASSERT_EQ(mox.Stop(questionable, config.run), 1);
    // Stop sets questionable from the STAT:QUES:COND? reply; here it is 0.
    EXPECT_EQ(questionable, 0);
    EXPECT_EQ(received().mid(received().size() - 4),
              (QStringList{"*CLS", "PROG:EXEC:STAT STOP", "STAT:QUES:COND?", "OUTP 0"}));
    EXPECT_EQ(mox.OutputOnFlag(), 0);
    EXPECT_EQ(pollUntil(CMox::RunStateIdle), CMox::RunStateIdle);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(MoxSimRunTest, StartWithTimedMeasurementAndStopKeepingTheOutput)
{
    // A measurement time of 0.2 s turns into the aperture line "SENS:APER 0.2000". File 1 and
    // MonStart 1 enable monitoring, which brings INIT:SEQ3 into the start sequence.
    config.monitor.bMeasTime = 1;
    config.monitor.dMeasTime = 0.2;
    config.monitor.File = 1;
    config.monitor.MonStart = 1;
    QString current, voltage;
    ASSERT_EQ(mox.Run(current, voltage, 0, 0, 0, 0, 0, config), 1);
    const QStringList lines = received();
    const int sense = int(lines.indexOf(QStringLiteral("SENS:FUNC DC")));
    ASSERT_GT(sense, 0);
    // Before setting its own aperture, the driver first aborts with a 0.1 aperture, starts
    // sequence 3 and checks the operation condition.
    EXPECT_EQ(lines.mid(sense + 1, 3), (QStringList{"ABOR;:SENS:APER 0.1", "INIT:SEQ3", "STAT:OPER:COND?"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("SENS:APER 0.2000")));
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"INIT:SEQ3", "PROG:NAME \"3\"", "PROG:EXEC:STAT RUN", "SYST:ERR?"}));
    EXPECT_EQ(pollUntil(CMox::RunStateRunning), CMox::RunStateRunning);

    // With OutOff 0, Stop leaves the output alone. It only reads it back with OUTP?, and the link
    // stays open.
    config.run.OutOff = 0;
    int questionable = -1;
    ASSERT_EQ(mox.Stop(questionable, config.run), 1);
    EXPECT_EQ(received().last(), QStringLiteral("OUTP?"));
    EXPECT_TRUE(link.isOpen());
}

TEST_F(MoxSimTest, AlarmBitsOfTheInstrument)
{
    // With no alarm raised, ReadStatus returns 0.
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(mox.ReadStatus(), 0);
    // Each entry maps one alarm bit raised in the simulator to the code ReadStatus must return for
    // it.
    const std::map<int, int> cases = {{0x01, 1}, {0x02, 2}, {0x20, 3}, {0x10, 4}, {0x400, 9}};
    for (const auto& [bits, code] : cases) {
        // The link is closed so that SendCommand opens its own exchange. The protection clear then
        // removes the previous case's alarm before the next bit is raised.
        link.Close();
        QString reply;
        ASSERT_EQ(mox.SendCommand(QStringLiteral("OUTP:PROT:CLE"), reply, 0, 0), 1);
        simulator().instrument().raiseAlarm(bits);
        ASSERT_TRUE(link.Open());
        EXPECT_EQ(mox.ReadStatus(), code) << bits;
    }
}

// A waveform over the whole range; with lineFeeds false no sample holds the
// byte 0x0A.
QList<std::int16_t> testWave(bool lineFeeds = false)
{
    QList<std::int16_t> samples;
    for (int i = 0; i < 1024; ++i) {
        // Stepping by 97 modulo 65536 spreads the samples over the whole 16-bit range.
        auto v = static_cast<std::uint16_t>((i * 97) % 65536);
        // Without lineFeeds, the loop raises a value until neither its low nor its high byte is
        // 0x0A.
        while (!lineFeeds && ((v & 0xFF) == 0x0A || (v >> 8) == 0x0A)) {
            ++v;
        }
        samples << static_cast<std::int16_t>(v);
    }
    // -1 is 0xFFFF and 256 is 0x0100. Sent low byte first, they make the block's first four data
    // bytes FF FF 00 01.
    samples[0] = -1;
    samples[1] = 256;
    return samples;
}

TEST_F(MoxSimTest, SlotInBlockForm)
{
    ASSERT_EQ(mox.WriteUserWave(12, testWave(), QStringLiteral("Noise (1)"), true, true, nullptr), 1);
    QByteArray block;
    // The last received entry marked as a block is taken as the waveform transfer.
    for (const sim::TranscriptEntry& e : simulator().transcript().entries()) {
        if (e.direction == sim::TranscriptEntry::Direction::Received && e.block) {
            block = e.bytes;
        }
    }
    // "#42048" means a 4-digit length of 2048 bytes, which is 1024 samples of two bytes each.
    ASSERT_TRUE(block.startsWith("USER12:DATA #42048\xFF\xFF\x00\x01"));
    // On the raw socket the block's message ends at the LF after its data.
    EXPECT_EQ(block, moxwave::writeBlock(12, testWave()) + '\n');

    QList<std::int16_t> samples;
    QString title;
    ASSERT_EQ(mox.ReadUserWave(12, samples, title, true, nullptr), 1);
    ASSERT_EQ(samples.size(), 1024);
    for (int i = 0; i < 1024; ++i) {
        // The comparison stops at the first differing sample and reports its index.
        ASSERT_EQ(samples[i], testWave()[i]) << i;
    }
    EXPECT_EQ(title, QStringLiteral("Noise (1)"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

// The raw socket ends a read at every LF byte: the block is read by its length.
TEST_F(MoxSimTest, SlotInBlockFormWithLineFeedBytes)
{
    // The true argument keeps 0x0A bytes in the samples. A read that stopped at every LF would
    // then end early.
    ASSERT_EQ(mox.WriteUserWave(1, testWave(true), QStringLiteral("LF"), true, true, nullptr), 1);
    QList<std::int16_t> samples;
    QString title;
    ASSERT_EQ(mox.ReadUserWave(1, samples, title, true, nullptr), 1) << notifier.texts().join(u'|').toStdString();
    EXPECT_EQ(samples, testWave(true));
    EXPECT_EQ(title, QStringLiteral("LF"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

// The per-value write on the wire: the editor sets the byte order first, the
// mismatch dialog does not; the values go on one link without error queries,
// and only the title command asks for the instrument's errors.
TEST_F(MoxSimTest, SlotInPerValueFormOnTheWire)
{
    QStringList values;
    for (int i = 0; i < 1024; ++i) {
        // One value line per sample, holding the index and the signed value, as the instrument
        // receives them.
        values << num::format("USER5:DATA:VAL %d,%d", {i, int(testWave()[i])});
    }
    const QStringList title = {"USER5:TITL \"Per value\"", "SYST:ERR?"};
    struct Row {
        bool byteOrderFirst;
        QStringList expected;
    };
    // The first exchange with the instrument asks for its identity once.
    const Row rows[] = {
        {false, values + QStringList{"*IDN?", "*CLS"} + title},
        {true, QStringList{"*CLS", "USER5:DATA:FORM:BORD SWAP", "SYST:ERR?"} + values + QStringList{"*CLS"} + title},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.byteOrderFirst);
        clearTranscript();
        ASSERT_EQ(mox.WriteUserWave(5, testWave(), QStringLiteral("Per value"), false, r.byteOrderFirst, nullptr), 1)
            << notifier.texts().join(u'|').toStdString();
        EXPECT_EQ(received(), r.expected);
    }
    QList<std::int16_t> samples;
    QString title5;
    // The per-value read must return exactly what was written, title included.
    ASSERT_EQ(mox.ReadUserWave(5, samples, title5, false, nullptr), 1);
    EXPECT_EQ(samples, testWave());
    EXPECT_EQ(title5, QStringLiteral("Per value"));
    QStringList titles;
    // The titles list is indexed from 0, so slot 5 is at index 4.
    ASSERT_EQ(mox.ReadUserWaveTitles(titles), 1);
    EXPECT_EQ(titles[4], QStringLiteral("Per value"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

// A 1024-step sequence that uses every column, and what the reader makes of it.
struct RoundTrip {
    // table is what is written, and expected holds, for each row, the column texts the reader must
    // return.
    StepTable table;
    QList<QStringList> expected;
};

RoundTrip roundTripSequence()
{
    RoundTrip rt;
    StepTable& t = rt.table;
    for (int r = 0; r < 1024; ++r) {
        // At most 40 × 0.25 = 10.0. Row 4, for example, has value 1.000, a ramp (4 % 3 == 1)
        // starting at 2.000, time 0.5, and AC off (4 % 9 == 4).
        const double value = (r % 41) * 0.25; // unipolar: no negative values
        const bool ramp = r % 3 == 1;
        const double rampStart = (r % 7) * 0.5;
        const double time = 0.1 * (1 + r % 50);
        const int wave = r % 19;
        const bool ac = r % 9 != 4;
        const double ampStart = (r % 11) * 0.1, ampEnd = (r % 13) * 0.1;
        const double freqStart = 40 + r % 30, freqEnd = 100 + r % 200;
        const bool logSweep = r % 2 == 0;
        const int phase = (r * 15) % 360;
        const double duty = 10 + r % 80;
        const auto set = [&](int column, const QString& text) { t.setCell(r, column, text); };
        set(1, num::fixed(value, 3));
        set(2, num::fixed(time, 4));
        set(3, ramp ? QStringLiteral("1") : QStringLiteral("0"));
        set(4, num::fixed(freqStart, 2));
        set(5, logSweep ? QStringLiteral("1") : QStringLiteral("0"));
        set(6, num::format("%d", {r % 2}));
        set(7, num::format("%d", {r % 5 == 0 ? 0 : 1}));
        set(8, num::fixed(rampStart, 3));
        set(10, num::format("%d", {wave}));
        set(12, num::format("%d", {r % 17 == 0 ? 1 : 0}));
        set(13, ac ? QStringLiteral("1") : QStringLiteral("0"));
        set(14, num::fixed(ampStart, 2));
        set(15, num::fixed(ampEnd, 2));
        set(16, num::format("%d", {phase}));
        set(17, num::fixed(duty, 1));
        set(18, QStringLiteral("1"));
        set(19, num::fixed(freqEnd, 2));

        // The list is sized 20 so that every column index up to 19 can be assigned directly.
        QStringList e(20);
        e[1] = num::fixed(value, 3);
        // The time is written with four decimals; the reader's text is expected with three.
        e[2] = num::fixed(time, 3);
        e[3] = ramp ? QStringLiteral("1") : QStringLiteral("0");
        e[6] = t.cell(r, 6);
        e[7] = t.cell(r, 7);
        // Without a ramp, the ramp start reads back as 0.000, not the cell's value.
        e[8] = ramp ? num::fixed(rampStart, 3) : QStringLiteral("0.000");
        e[12] = t.cell(r, 12);
        e[13] = t.cell(r, 13);
        // With AC off the reader returns defaults: wave 0, amplitudes 0.00, frequencies 50.00,
        // phase 0 and linear sweep. For row 4 that gives 50.00 in columns 4 and 19.
        e[10] = ac ? num::format("%d", {wave}) : QStringLiteral("0");
        e[14] = ac ? num::fixed(ampStart, 2) : QStringLiteral("0.00");
        e[15] = ac ? num::fixed(ampEnd, 2) : QStringLiteral("0.00");
        e[4] = ac ? num::fixed(freqStart, 2) : QStringLiteral("50.00");
        e[19] = ac ? num::fixed(freqEnd, 2) : QStringLiteral("50.00");
        e[5] = ac && logSweep ? QStringLiteral("1") : QStringLiteral("0");
        e[16] = ac ? num::format("%d", {phase}) : QStringLiteral("0");
        // Duty is only kept for wave 2; every other row reads 50.0.
        e[17] = ac && wave == 2 ? num::fixed(duty, 1) : QStringLiteral("50.0");
        rt.expected << e;
    }
    // The step count must be set explicitly so that all 1024 rows are written.
    t.setStepCount(1024);
    return rt;
}

TEST_F(MoxSimTest, RoundTripOf1024StepsUsingEveryColumn)
{
    const RoundTrip rt = roundTripSequence();
    MoxModeSettings mode = allColumns();
    mode.Repeat = 12;
    mode.SeqMode2 = 1;
    ASSERT_EQ(mox.WriteProgram(stepsOf(rt.table), mode, program(16), nullptr), 1)
        << received().mid(received().size() - 14).join(u'\n').toStdString();
    MoxModeSettings before;
    ProgramReadBack read;
    // A default mode is passed. The repeat, sequence mode and unit checked next must therefore
    // come from the instrument.
    ASSERT_EQ(mox.ReadProgram(16, before, read), 1);
    EXPECT_EQ(read.mode.Repeat, 12);
    EXPECT_EQ(read.mode.SeqMode2, 1);
    EXPECT_EQ(read.mode.Unit, 1);
    ASSERT_EQ(read.stepCount, 1024);
    int mismatches = 0;
    // Reporting stops after ten mismatches, so a systematic error does not flood the output.
    for (int r = 0; r < 1024 && mismatches < 10; ++r) {
        for (const int column : moxread::kColumns) {
            if (read.rows[r][column] != rt.expected[r][column]) {
                ++mismatches;
                ADD_FAILURE() << "row " << r << " column " << column << ": " << read.rows[r][column].toStdString()
                              << " instead of " << rt.expected[r][column].toStdString();
            }
        }
    }
    StepTable document = rt.table;
    read.commitCells(document);
    // commitCells only overwrites columns it read. Column 18 keeps the table's "1".
    EXPECT_EQ(document.cell(1023, 18), QStringLiteral("1")); // not read, kept
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(MoxSimTest, WriteThatFailsMidTransfer)
{
    const RoundTrip rt = roundTripSequence();
    sim::FaultPlan drop;
    // Each plan strikes at the selection of step 500: one drops the link, one makes the instrument
    // report error -222, and one answers the following error query with garbage.
    drop.dropOn = {true, "PROG:EDIT:STEP:SEL 500"};
    sim::FaultPlan error;
    error.errors << sim::FaultPlan::CommandError{"PROG:EDIT:STEP:SEL 500", -222};
    sim::FaultPlan garbage;
    garbage.garbage = {true, "SYST:ERR?"};
    struct Case {
        const char* name;
        sim::FaultPlan plan;
        QString message;
    };
    const QList<Case> cases = {
        {"dropped link", drop, QString()},
        {"instrument error", error, QStringLiteral("エラーが発生しました。-222")},
        {"garbage", garbage, QStringLiteral("機器の応答が正しくありません。(SYST:ERR?)")},
    };
    QStringList messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's faults are cleared before the next one is armed.
        simulator().instrument().setFaults({});
        notifier.clear();
        // FaultAtStep applies the case's plan to the simulator when the transfer reaches step 500.
        FaultAtStep fault(simulator(), 500, c.plan);
        EXPECT_EQ(mox.WriteProgram(stepsOf(rt.table), allColumns(), program(1), &fault), 0);
        ASSERT_EQ(notifier.texts().size(), 1);
        // A dropped link has no fixed message to match. It is only required to differ from the
        // other two.
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(notifier.last().startsWith(c.message)) << notifier.last().toStdString();
        }
        messages << notifier.last();
        EXPECT_FALSE(link.isOpen());
    }
    // Each fault has its own message.
    EXPECT_EQ(QSet<QString>(messages.begin(), messages.end()).size(), 3);
}

} // namespace
} // namespace ivra::test

namespace ivra::test {
namespace {

// The Mox on RS-232C as the program reaches it: the simulator on a
// pseudo-terminal, the link's own serial transport. The driver's pauses run
// on the fake clock; only the instrument's replies take real time, and the
// read time-out is one that no load reaches: the test is about the lines, not
// about time.
class MoxSimSerial : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sim::SimulatorOptions options;
        // The pseudo-terminal lives in the temporary directory, so each run gets its own path.
        options.ptyPath = dir.filePath(QStringLiteral("ttyMox"));
        options.clock = &simClock;
        simulator = std::make_unique<sim::Simulator>(options);
        QString error;
        ASSERT_TRUE(simulator->start(&error)) << error.toStdString();
        // The path is written to the profile under ComPath2, and the link reads its serial port
        // from there.
        profile.writeString(QStringLiteral("Config"), QStringLiteral("ComPath2"), options.ptyPath);
        link.setProfile(&profile);
        // Both read time-outs are set to 30 s.
        link.rs232().setReadTimeouts(kPatientMs, kPatientMs);
        CInterface::Settings s;
        s.linkKind = 0;
        s.address = 2;
        s.machineKind = 8;
        // The settings pick the serial link kind 0 and address 2; machineKind 8 is passed as it
        // stands.
        link.setSettings(s);
    }
    void TearDown() override
    {
        link.Close();
        if (simulator) {
            simulator->stop();
        }
    }

    static constexpr int kPatientMs = 30000;
    FakeClock clock;
    // The driver's sleeps go to the fake clock while this member is alive.
    ScopedClock scoped{&clock};
    RecordingNotifier notifier;
    ShownOnFailure shown{notifier};
    // dir must be declared before profile, whose file path it gives, and link before mox, which
    // takes it. Members are built in this order.
    QTemporaryDir dir;
    // The simulator alone runs on real time.
    SystemClock simClock;
    std::unique_ptr<sim::Simulator> simulator;
    Profile profile{dir.filePath(QStringLiteral("Mox2.ini"))};
    CInterface link;
    CMox mox{link};
};

TEST_F(MoxSimSerial, ProgramWriteAndReadOverTheSerialLink)
{
    QString reply;
    ASSERT_EQ(mox.SendCommand(QStringLiteral("OUTP?"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("0"));
    const StepTable table = tableOf(
        {{{1, "1.500"}, {2, "0.2500"}, {7, "1"}}, {{1, "2.500"}, {2, "1.0000"}, {3, "1"}, {7, "1"}, {8, "0.500"}}});
    ASSERT_EQ(mox.WriteProgram(stepsOf(table), allColumns(), program(6), nullptr), 1);
    ProgramReadBack read;
    ASSERT_EQ(mox.ReadProgram(6, allColumns(), read), 1);
    ASSERT_EQ(read.stepCount, 2);
    EXPECT_EQ(read.rows[1][1], QStringLiteral("2.500"));
    EXPECT_EQ(read.rows[1][8], QStringLiteral("0.500"));
    // The first row's 0.2500 comes back as 250.0.
    EXPECT_EQ(read.rows[0][2], QStringLiteral("250.0")); // milliseconds
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());
    // Each query had its one reply.
    const QList<sim::TranscriptEntry> entries = simulator->transcript().entries();
    int queries = 0;
    int replies = 0;
    for (const sim::TranscriptEntry& e : entries) {
        // Every received line containing '?' counts as a query, and every line the simulator sent
        // counts as a reply.
        if (e.direction == sim::TranscriptEntry::Direction::Received && e.bytes.contains('?')) {
            ++queries;
        } else if (e.direction == sim::TranscriptEntry::Direction::Sent) {
            ++replies;
        }
    }
    EXPECT_GT(queries, 0);
    EXPECT_EQ(replies, queries);
}

} // namespace
} // namespace ivra::test
