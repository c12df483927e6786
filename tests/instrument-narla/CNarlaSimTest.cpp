// The Narla and Narl drivers against the simulated instrument: a sequence
// written and read back, a run polled to its end, two waveform banks in the
// special mode and a link that drops in the middle of one.
#include "instrument-narla/NarlaRows.h"
#include "instrument-narla/NarlaSimFixture.h"
#include "instrument-sim/NarlaDialect.h"
#include "instrument/narla/CNar.h"
#include "instrument/narla/CNarla.h"
#include "platform/StringTable.h"

namespace ivra::test {
namespace {

class CNarlaSimTest : public NarlaSimTest {
protected:
    void SetUp() override
    {
        // The driver reads these settings through the pointer set next, so the monitor's file flag
        // is set to 0 before it is handed over.
        config.monitor.File = 0;
        narla.setFrameSettings(&config);
        // "Saw" is registered as step wave type 1, so the second step's wave name is one the
        // driver knows; the third step's name is not registered.
        narla.setStepWaves(&waves);
        waves.StepWaveNames << "Saw";
        waves.StepWaveTypes << 1;
        // The three steps differ in wave name and extra cells, and row 2 gets a trigger cell of 1,
        // which shows up as the second field of its line ("SEDIT 2,1,...").
        sheet = tableOf({acStep("100.000", "0.500", "50.000"), acStep("80.000", "1.500", "60.000", "Saw", "1"),
                         acStep("120.000", "2.000", "55.500", "正弦波", "0", "1")});
        sheet.setCell(2, col::Trigger, QStringLiteral("1"));
        // Mode 0 is AC ("ACDC 0" on the wire), unit 1 sends the interval cells as seconds
        // unchanged ("0.500" goes out as 0,0,0.500), and repeat 2 becomes "SEQLOOP 2".
        mode.Mode = 0;
        mode.Unit = 1;
        mode.Repeat = 2;
    }
    // The fixture's settings with another sequence mode.
    ConfigSettings with(const MoxModeSettings& m) const
    {
        // A copy, so a test can vary the sequence mode without changing the fixture's config that
        // other calls in the same test use.
        ConfigSettings c = config;
        c.mode = m;
        return c;
    }
    template <typename F> void model(F&& f)
    {
        // Runs f on the simulator's own Narla model, so assertions check what the instrument holds
        // rather than what the driver believes.
        inDialect<sim::NarlaDialect>([&f](sim::NarlaDialect& d) { f(d.model()); });
    }

    ConfigSettings config;
    StepWaveTables waves;
    StepTable sheet;
    MoxModeSettings mode;
    // Built on the counting wire, so received() sees every line the driver sends.
    CNarla narla{wire};
};

TEST_F(CNarlaSimTest, AnAcSequenceIsWrittenAsSeditLinesAndReadsBackCellByCell)
{
    startSim("narla");
    // The expected transcript: the identity check (IDN?, *CLS, OPT?), the output query, the mode,
    // one SEDIT per step, then first step, last step, loop count and the closing error query.
    ASSERT_EQ(narla.WriteProgram(stepsOf(sheet), with(mode), nullptr), 1);
    EXPECT_EQ(received(),
              (QStringList{"IDN?", "*CLS", "OPT?", "OUT?", "ACDC 0", "SEDIT 0,0,50.000,0,100.000,0,0,0.500,0,0,0,0,0,1",
                           "SEDIT 1,0,60.000,1,80.000,0,0,1.500,1,0,0,0,0,1",
                           "SEDIT 2,1,55.500,0,120.000,0,0,2.000,0,0,0,0,1,1", "SEQSTART 0", "SEQEND 2", "SEQLOOP 2",
                           "ERR?"}));
    model([](sim::NarlaModel& m) {
        EXPECT_EQ(m.seqEnd, 2);
        EXPECT_EQ(m.acdc(), 0);
    });

    ProgramReadBack read;
    ASSERT_EQ(narla.ReadProgram(config, read), 1);
    EXPECT_EQ(read.mode.Mode, 0);
    EXPECT_EQ(read.mode.Unit, 1);
    EXPECT_EQ(read.mode.Repeat, 2);
    ASSERT_EQ(read.stepCount, 3);
    for (int row = 0; row < 3; ++row) {
        for (const int column : read.columns) {
            if (column == col::Wave) {
                continue; // the instrument keeps the bank, not the name: every step reads back as a sine
            }
            EXPECT_EQ(read.rows[row][column], sheet.cell(row, column)) << "step " << row + 1 << " column " << column;
        }
        // Whatever name was written, the wave column of every step reads back as the sine's name.
        EXPECT_EQ(read.rows[row][col::Wave], "正弦波");
    }
    // A write and read that succeed show no message at all.
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CNarlaSimTest, ARunIsPolledToItsEnd)
{
    startSim("narla");
    ASSERT_EQ(narla.WriteProgram(stepsOf(sheet), with(mode), nullptr), 1); // 4 s, twice
    int outputOn = -1;
    // The driver stores the output state here; -1 marks it as never written, and the run's end
    // must leave it 0.
    narla.setOutputOnFlag(&outputOn);
    config.monitor.Power = 1;
    QString current, voltage, power;
    ASSERT_EQ(narla.Run(current, voltage, power, 0, config), 1);
    EXPECT_EQ(narla.ModeWord(), 0);
    clearTranscript();
    QList<int> states;
    // At most ten polls; the loop stops at the first state that is not 2 (running).
    for (int i = 0; i < 10; ++i) {
        SeriesPoll poll;
        const int state = narla.PollStatus(poll, config.run);
        states << state;
        if (state != 2) {
            break;
        }
        ASSERT_EQ(narla.Measure(current, voltage, power, config.monitor), 1);
        // The fake clock moves 2000 ms per poll, so the 0.5 + 1.5 + 2.0 = 4 s sequence looped
        // twice (8 s) ends on the fifth poll.
        clock.advanceMs(2000);
    }
    // 2 s per poll (plus the pauses): running for the 8 s of two passes.
    EXPECT_EQ(states, (QList<int>{2, 2, 2, 2, 1}));
    EXPECT_EQ(voltage, QStringLiteral("120.00"));
    EXPECT_EQ(current, QStringLiteral("12.00"));
    EXPECT_EQ(outputOn, 0);
    const QStringList lines = received();
    // The polling that sees the end sends OUT OFF and then the self-test query, and these are the
    // last three lines.
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"RUNNING?", "OUT OFF", "SELFTEST?"}));
    model([](sim::NarlaModel& m) {
        EXPECT_FALSE(m.running());
        EXPECT_FALSE(m.output());
    });
}

TEST_F(CNarlaSimTest, TwoBanksAreWrittenInTheSpecialModeAndItIsLeft)
{
    sim::SimulatorOptions o;
    o.narla.options = 2; // three phases: both access codes
    // The three-phase model and option make the driver send both access codes on entry.
    startSim("narla", "NARLA500-3P", o);
    QStringList first, second;
    for (int i = 0; i < 1024; ++i) {
        // Bank 1 steps by 4 through the twelve-bit codes (#H000, #H004, ...), wrapping at 0xFFF;
        // bank 2 mirrors it down from 4095.
        first << num::sprintf("#H%03X", (i * 4) & 0xFFF);
        second << num::sprintf("#H%03X", 4095 - ((i * 4) & 0xFFF));
    }
    ASSERT_EQ(narla.EnterSpecialMode(), 1);
    received();
    model([](sim::NarlaModel& m) { EXPECT_EQ(m.specialMode(), 2); });
    ASSERT_EQ(narla.WriteWaveBank(nullptr, first, 1), 1);
    ASSERT_EQ(narla.WriteWaveBank(nullptr, second, 2), 1);
    ASSERT_EQ(narla.LeaveSpecialMode(), 1);
    const QStringList lines = received();
    // After the three identity lines come the two access codes, in order.
    EXPECT_EQ(lines.mid(3, 2), (QStringList{"SPEC 52170", "SPEC 52171"}));
    EXPECT_EQ(lines.last(), QStringLiteral("SPEC 0"));
    EXPECT_EQ(lines.filter(QStringLiteral("WAVEWRITE")), (QStringList{"WAVEWRITE 1", "WAVEWRITE 2"}));
    model([](sim::NarlaModel& m) {
        EXPECT_EQ(m.specialMode(), 0);
        ASSERT_EQ(m.bank(1).size(), 1024);
        // The model keeps each code minus 2048: sample 1 of bank 1 is #H004, so 4 - 2048 = -2044;
        // sample 0 of bank 2 is 4095, so 2047.
        EXPECT_EQ(m.bank(1)[1], 4 - 2048);
        EXPECT_EQ(m.bank(2)[0], 4095 - 2048);
    });
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CNarlaSimTest, ALinkDroppedInABankLeavesTheSpecialModeWithAMessage)
{
    startSim("narla");
    QStringList samples;
    for (int i = 0; i < 1024; ++i) {
        samples << QStringLiteral("#H800");
    }
    ASSERT_EQ(narla.EnterSpecialMode(), 1);
    ASSERT_EQ(narla.WriteWaveBank(nullptr, samples, 1), 1);
    sim::FaultPlan drop;
    drop.dropAfterLines = 300; // inside the second bank
    simulator().instrument().setFaults(drop);
    // The bank that the drop interrupts fails with 0 and a message naming bank 2.
    EXPECT_EQ(narla.WriteWaveBank(nullptr, samples, 2), 0);
    ASSERT_FALSE(notifier.texts().isEmpty());
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("任意波形2の書き込みに失敗しました。\n")))
        << notifier.last().toStdString();
    // The driver's own special-mode flag is cleared even though its link broke.
    EXPECT_FALSE(narla.InSpecialMode());
    // A second connection told the instrument to leave the mode.
    EXPECT_TRUE(eventually([this] {
        // The transcript is checked again until the leaving command arrives, since it comes over a
        // connection opened after the drop.
        const QList<QByteArray> lines = simulator().transcript().received();
        return !lines.isEmpty() && lines.last() == "SPEC 0";
    }));
    model([](sim::NarlaModel& m) {
        EXPECT_EQ(m.specialMode(), 0);
        EXPECT_EQ(m.bank(1).size(), 1024); // the bank written before stays
        // The model still has bank 2 marked as in progress: the drop left it unfinished.
        EXPECT_EQ(m.bankBeingWritten(), 2);
    });
}

TEST_F(CNarlaSimTest, BanksAreTakenOnlyInTheSpecialModeAndAnErrorIsNoSuccess)
{
    startSim("narla");
    QString reply;
    // Outside the special mode the simulator refuses WAVEWRITE; SendCommand reports that as -1
    // with the error code 200 in the reply text.
    EXPECT_EQ(narla.SendCommand(QStringLiteral("WAVEWRITE 1"), reply, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。200"));
    // An access code the instrument does not take is an error too, and leaves the special mode at
    // 0.
    EXPECT_EQ(narla.SendCommand(QStringLiteral("SPEC 12345"), reply, 0), -1);
    model([](sim::NarlaModel& m) { EXPECT_EQ(m.specialMode(), 0); });
}

TEST_F(CNarlaSimTest, AnotherInstrumentIsNamed)
{
    startSim("narla", "MOX40-10");
    // Another model's identity fails entry with 0 after sending only IDN?.
    EXPECT_EQ(narla.EnterSpecialMode(), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("トルベーン電子工業NAR-LAシリーズでは、ありません。"));
    EXPECT_EQ(received(), (QStringList{"IDN?"}));
}

TEST_F(CNarlaSimTest, TheNarlWritesItsOwnFormAndReadsItBack)
{
    startSim("narla", "NARL150");
    model([](sim::NarlaModel& m) { ASSERT_EQ(m.family(), sim::NarlaModel::Family::Narl); });
    // The Narl driver on the same counting wire, so received() covers it as well.
    CNar narl(wire);
    StepTable steps;
    steps = tableOf({acStep("100.000", "90.0", "50.000", "正弦波"), acStep("80.000", "2.5", "60.000", "正弦波")});
    mode.Unit = 2;
    ASSERT_EQ(narl.WriteProgram(stepsOf(steps), with(mode), nullptr), 1);
    // Unlike the Narla, no *CLS, OPT? or OUT? follows IDN?. With unit 2 the time goes as hours,
    // minutes, seconds: 90.0 min becomes 1,30,0 and 2.5 min becomes 0,2,30.
    EXPECT_EQ(received(), (QStringList{"IDN?", "ACDC 0", "SEDIT 0,0,50.000,0,100.000,1,30,0,0,0,0,0,0,1",
                                       "SEDIT 1,0,60.000,0,80.000,0,2,30,0,0,0,0,0,1", "SEQSTART 0", "SEQEND 1",
                                       "SEQLOOP 2", "ERR?"}));
    config.series.SeqMode = 0;
    ProgramReadBack read;
    ASSERT_EQ(narl.ReadProgram(with(mode), read), 1);
    ASSERT_EQ(read.stepCount, 2);
    EXPECT_EQ(read.mode.Unit, 2);
    // The interval comes back as the cell was written ("90.0"), not reformatted.
    EXPECT_EQ(read.rows[0][col::Interval], QStringLiteral("90.0"));
    EXPECT_EQ(read.rows[1][col::Value], QStringLiteral("80.000"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

// The numbers of a sheet go as the cells write them (an empty one empty, a
// number beyond the sheet's refused before anything is sent), and come back
// as the instrument writes them.
TEST_F(CNarlaSimTest, CellsGoOnTheWireAsWritten)
{
    // One cell-formatting case: the sequence mode and unit, the single step, the SEDIT line
    // expected and the start of any message.
    struct Case {
        const char* name;
        int mode, unit;
        Row row;
        const char* line;    // the step line the instrument hears; empty: nothing sent
        const char* message; // how the message begins; empty: none
    };
    for (const Case& c : {
             // Unit 0 sends milliseconds as seconds (250 becomes 0.250), unit 2 splits 2.3 min
             // into 0,2,18, and DC mode puts the value in the DC field with the AC value 0.
             Case{"s", 0, 1, acStep("100.5", "0.5", "50.00"), "SEDIT 0,0,50.00,0,100.5,0,0,0.5,0,0,0,0,0,1", ""},
             Case{"ms", 0, 0, acStep("99", "250", "60"), "SEDIT 0,0,60,0,99,0,0,0.250,0,0,0,0,0,1", ""},
             Case{"min", 0, 2, acStep("100.5", "2.3", "50.00"), "SEDIT 0,0,50.00,0,100.5,0,2,18,0,0,0,0,0,1", ""},
             Case{"DC", 1, 1, acStep("12.50", "1.5", "50.00"), "SEDIT 0,0,50.00,0,0,0,0,1.5,0,0,12.50,0,0,1", ""},
             // An empty value goes empty; the instrument refuses it and says so.
             Case{"empty value", 0, 1, acStep("", "1", "50"), "SEDIT 0,0,50,0,,0,0,1,0,0,0,0,0,1",
                  "エラーが発生しました。"},
             Case{"frequency beyond the sheet's", 0, 1, acStep("100", "1", "1000"), "",
                  "ステップ1の周波数が正しくありません。"},
         }) {
        SCOPED_TRACE(c.name);
        // A fresh simulator for each case, so no transcript or program from the one before carries
        // over.
        startSim("narla");
        notifier.clear();
        MoxModeSettings m = mode;
        m.Mode = c.mode;
        m.Unit = c.unit;
        const StepTable steps = tableOf({c.row});
        // A case counts as refused exactly when its message prefix is non-empty.
        const bool refused = *c.message != 0;
        ASSERT_EQ(narla.WriteProgram(stepsOf(steps), with(m), nullptr), refused ? 0 : 1);
        const QStringList lines = received().filter(QStringLiteral("SEDIT "));
        // Only SEDIT lines are compared; a case refused before sending expects none.
        EXPECT_EQ(lines, *c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList{});
        if (refused) {
            ASSERT_EQ(notifier.texts().size(), 1);
            EXPECT_TRUE(notifier.last().startsWith(QString::fromUtf8(c.message))) << notifier.last().toStdString();
            continue;
        }
        EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
        ProgramReadBack read;
        ASSERT_EQ(narla.ReadProgram(with(m), read), 1);
        ASSERT_EQ(read.stepCount, 1);
        // The value reads back as the exact text written, "100.5" and not a padded form.
        EXPECT_EQ(read.rows[0][col::Value], steps.cell(0, col::Value));
        // The frequency is compared only for AC steps.
        if (c.mode == 0) {
            EXPECT_EQ(read.rows[0][col::Frequency], steps.cell(0, col::Frequency));
        }
    }
}

TEST_F(CNarlaSimTest, TheNarlSendsItsCellsAsWritten)
{
    startSim("narla", "NARL150");
    CNar narl(wire);
    mode.Unit = 0;
    const StepTable steps = tableOf({acStep("100.5", "250", "50.00")});
    ASSERT_EQ(narl.WriteProgram(stepsOf(steps), with(mode), nullptr), 1);
    EXPECT_EQ(received().filter(QStringLiteral("SEDIT ")),
              QStringList{"SEDIT 0,0,50.00,0,100.5,0,0,0.250,0,0,0,0,0,1"});
    ProgramReadBack read;
    ASSERT_EQ(narl.ReadProgram(with(mode), read), 1);
    EXPECT_EQ((QStringList{read.rows[0][col::Value], read.rows[0][col::Frequency]}), (QStringList{"100.5", "50.00"}));

    // Refused before anything is sent.
    clearTranscript();
    // A value of 300000.5 is refused before any line goes out, and the message ends with the
    // not-valid phrase.
    EXPECT_EQ(narl.WriteProgram(stepsOf(tableOf({acStep("300000.5", "250", "50")})), with(mode), nullptr), 0);
    EXPECT_TRUE(received().isEmpty());
    EXPECT_TRUE(notifier.last().endsWith(QStringLiteral("が正しくありません。"))) << notifier.last().toStdString();
}

TEST_F(CNarlaSimTest, AStateTheNarlHasNoneOfEndsTheRun)
{
    // Run states that the Narl does not define, each put in the RUNNING? reply by the simulator's
    // fault plan.
    for (const char* state : {"-1", "-4", "7"}) {
        SCOPED_TRACE(state);
        sim::SimulatorOptions options;
        options.faults.replies << sim::FaultPlan::Reply{"RUNNING?", state};
        startSim("narla", "NARL150", options);
        CNar narl(wire);
        ASSERT_TRUE(link.Open());
        config.run.OutOff = 1;
        SeriesPoll poll;
        // Each is taken as the run having ended: idle, with OUT OFF sent because OutOff is 1.
        EXPECT_EQ(narl.PollStatus(poll, config.run), SeriesRunRole::PollIdle);
        EXPECT_EQ(received(), (QStringList{"RUNNING?", "OUT OFF"}));
        // Closed before the next case starts a new simulator.
        link.Close();
    }
}

} // namespace
} // namespace ivra::test
