// The HovM1 load driven step by step: its command lines, and a run against
// the simulated load.
#include "instrument-narla/NarlaRows.h"
#include "instrument-narla/NarlaSimFixture.h"
#include "instrument-sim/HovDialect.h"
#include "instrument/hov/CHov.h"
#include "instrument/hov/HovCommands.h"

namespace ivra::test {
namespace {

// One load step given as cells of the Value, Interval, Transition and Trigger columns, in that
// order.
Row loadStep(const char* value, const char* time, const char* ramp, const char* load)
{
    return {{col::Value, value}, {col::Interval, time}, {col::Transition, ramp}, {col::Trigger, load}};
}

TEST(HovCommands, LimitsAndStepLines)
{
    // The expectations show the fields in use: 600 goes out as PSET, 12.5 as ISET with two
    // decimals, and 2 as CRRANGE. Mode 0 sends only the power limit, mode 1 sends range, power and
    // current, and mode 2 sends only the current.
    const hovcmd::Limits limits{600.0, 12.5, 2};
    EXPECT_EQ(hovcmd::limitCommands(0, limits), QStringList{"PSET 600"});
    EXPECT_EQ(hovcmd::limitCommands(1, limits), (QStringList{"CRRANGE 2", "PSET 600", "ISET 12.50"}));
    EXPECT_EQ(hovcmd::limitCommands(2, limits), QStringList{"ISET 12.50"});

    StepTable sheet;
    sheet = tableOf(
        {loadStep("5.000", "1.0", "0", "1"), loadStep("7.500", "2.0", "1", "1"), loadStep("7.500", "0.5", "1", "0")});
    struct Case {
        int row, mode, unit;
        const char* value;
        const char* load;
    };
    // Mode 0, 1 and 2 pick ISET, RSET and PSET. The value line carries the sheet's text, except in
    // the cases that expect 0: row 1 under unit 1, and row 2 under unit 2.
    for (const Case& c : {Case{0, 0, 1, "ISET 5.000", "LOAD 1"}, Case{0, 1, 1, "RSET 5.000", "LOAD 1"},
                          Case{0, 2, 1, "PSET 5.000", "LOAD 1"}, Case{1, 0, 1, "ISET 0", "LOAD 1"},
                          Case{2, 0, 1, "ISET 7.500", "LOAD 0"}, Case{2, 0, 2, "ISET 0", "LOAD 0"}}) {
        hovcmd::StepLines lines;
        QString error;
        ASSERT_TRUE(hovcmd::stepLines(stepsOf(sheet), c.row, c.mode, c.unit, lines, error));
        EXPECT_EQ(lines.value, QString::fromLatin1(c.value)) << c.row << " " << c.mode << " " << c.unit;
        EXPECT_EQ(lines.load, QString::fromLatin1(c.load));
    }
    // A negative value in row 1 makes stepLines fail. The message counts from one, so it names
    // step 2.
    sheet.setCell(1, col::Value, QStringLiteral("-1"));
    hovcmd::StepLines lines;
    QString error;
    EXPECT_FALSE(hovcmd::stepLines(stepsOf(sheet), 1, 0, 1, lines, error));
    EXPECT_EQ(error, QStringLiteral("ステップ2の定電流が正しくありません。"));

    struct Fault {
        int bits, state;
    };
    // Each pair is status bits and the state faultState gives them. No bits and 0x03 both give 2,
    // 0x1C gives 3, 0x0C gives 4 and 0x04 gives 5.
    for (const Fault& f : {Fault{0, 2}, Fault{0x03, 2}, Fault{0x1C, 3}, Fault{0x0C, 4}, Fault{0x04, 5}}) {
        EXPECT_EQ(hovcmd::faultState(f.bits), f.state) << f.bits;
    }
}

class CHovSimTest : public NarlaSimTest {
protected:
    void SetUp() override
    {
        sim::SimulatorOptions o;
        // This maker passes the driver's identity check; AnotherInstrumentIsNamed replaces it to
        // make the check fail.
        o.identity.maker = QStringLiteral("TORVANE");
        startSim("hov", "HOVM1-600", o);
        hov.setFrameSettings(&config);
        config.mode.Mode = 0; // CC
        config.mode.Unit = 1;
        config.monitor.Power = 1;
        sheet = tableOf({loadStep("5.000", "1.0", "0", "1"), loadStep("10.000", "2.0", "1", "1"),
                         loadStep("2.500", "1.0", "0", "0")});
    }
    // Runs f on the simulated load's own state, so a test can read what the load took or preset
    // its condition.
    template <typename F> void state(F&& f)
    {
        inDialect<sim::HovDialect>([&f](sim::HovDialect& d) { f(d.state()); });
    }

    ConfigSettings config;
    StepTable sheet;
    // Built on wire, the counting link, so received() waits for every line the driver sent.
    CHov hov{wire};
};

TEST_F(CHovSimTest, ARunIsSetStepByStepFromTheComputer)
{
    // Run asks the identity, errors and load state first, then sends CCRP 1, the PSET limit and
    // the first step's ISET and LOAD, each set followed by ERR?.
    ASSERT_EQ(hov.Run(stepsOf(sheet), {600.0, 20.0, 1}), 1);
    QString current, voltage, power;
    // The transcript shows only CURR? and VOLT? for this measurement, with no power query, yet
    // power is expected as "120.000".
    ASSERT_EQ(hov.Measure(current, voltage, power), 1);
    EXPECT_EQ(current, QStringLiteral("5.000"));
    EXPECT_EQ(power, QStringLiteral("120.000"));
    // Before each later step the poll must report 2, the no-fault state. Row 1 goes out as ISET 0
    // under unit 1, as the case table above expects.
    for (int row = 1; row < 3; ++row) {
        EXPECT_EQ(hov.PollStatus(), 2);
        ASSERT_EQ(hov.SetStep(stepsOf(sheet), row), 1);
    }
    // With OutOff set, Stop sends its own LOAD 0 after the last step's LOAD 0, so LOAD 0 appears
    // twice in both lists.
    config.run.OutOff = 1;
    ASSERT_EQ(hov.Stop(), 1);
    EXPECT_EQ(received(),
              (QStringList{"IDN?",   "ERR?",  "LOAD?",      "CCRP 1", "PSET 600", "ERR?",   "ISET 5.000", "ERR?",
                           "LOAD 1", "CURR?", "VOLT?",      "FAU?",   "ERR?",     "ISET 0", "ERR?",       "LOAD 1",
                           "FAU?",   "ERR?",  "ISET 2.500", "ERR?",   "LOAD 0",   "LOAD 0"}));
    state([](sim::HovDialect::State& s) {
        // The history holds only the settings the load accepted, with numbers as it parsed them
        // ("ISET 5" for "ISET 5.000"), and no queries.
        EXPECT_EQ(s.history, (QList<QByteArray>{"PSET 600", "ISET 5", "LOAD 1", "ISET 0", "LOAD 1", "ISET 2.5",
                                                "LOAD 0", "LOAD 0"}));
        EXPECT_FALSE(s.load);
    });
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CHovSimTest, RefusalsOfTheLoad)
{
    // With the load on the mode cannot change.
    state([](sim::HovDialect::State& s) {
        // A load that is on and in another mode makes Run's mode change fail with the message
        // below.
        s.load = true;
        s.mode = 2;
    });
    EXPECT_EQ(hov.Run(stepsOf(sheet), {600.0, 20.0, 1}), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("ロードオンではモードを切り換えることはできません。"));
    // Limits the load does not take.
    state([](sim::HovDialect::State& s) { s.load = false; });
    // A power limit of 6000 is beyond what this HOVM1-600 accepts.
    EXPECT_EQ(hov.Run(stepsOf(sheet), {6000.0, 20.0, 1}), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("モード設定の制限値が範囲外です。"));
    // A fault ends the run: the poll reports it, and an error switches the
    // load off.
    ASSERT_EQ(hov.Run(stepsOf(sheet), {600.0, 20.0, 1}), 1);
    received(); // the load is on before the fault comes
    // With alarm bit 0x08 raised, the next poll must report state 4.
    simulator().instrument().raiseAlarm(0x08);
    EXPECT_EQ(hov.PollStatus(), 4);
    QString reply;
    EXPECT_EQ(hov.SendCommand(QStringLiteral("ISET 100"), reply, 1, 1), 1); // no error query: left in the queue
    // The error left in the queue ends the run at the next poll, with state 6 and a LOAD 0 sent.
    EXPECT_EQ(hov.PollStatus(), 6);
    EXPECT_EQ(received().last(), QStringLiteral("LOAD 0"));
}

// The first step's value goes as the sheet writes it; one beyond the sheet's
// is refused before anything is sent.
TEST_F(CHovSimTest, TheStepValueGoesAsWritten)
{
    // "7.5" and "12.50" must reach the load as typed, not reformatted to three decimals.
    sheet = tableOf({loadStep("7.5", "1.0", "0", "1"), loadStep("12.50", "1.0", "0", "1")});
    ASSERT_EQ(hov.Run(stepsOf(sheet), {600.0, 20.0, 1}), 1);
    ASSERT_EQ(hov.SetStep(stepsOf(sheet), 1), 1);
    EXPECT_EQ(received().filter(QStringLiteral("ISET ")), (QStringList{"ISET 7.5", "ISET 12.50"}));
    EXPECT_TRUE(notifier.texts().isEmpty());

    // Cleared first, so an empty transcript afterwards shows that the refusal sent nothing.
    clearTranscript();
    sheet.setCell(1, col::Value, QStringLiteral("300000.5"));
    EXPECT_EQ(hov.SetStep(stepsOf(sheet), 1), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("ステップ2の定電流が正しくありません。"));
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(CHovSimTest, AnotherInstrumentIsNamed)
{
    // The old session is closed before restarting, so the driver reaches the simulator under its
    // new identity.
    link.Close();
    simulator().stop();
    sim::SimulatorOptions o;
    o.identity.maker = QStringLiteral("TORVANE ELECTRONICS"); // the series is no longer at character 10
    startSim("hov", "HOVM1-600", o);
    EXPECT_EQ(hov.Run(stepsOf(sheet), {600.0, 20.0, 1}), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("トルベーン電子工業HovM1では、ありません。"));
    // Only IDN? goes out: an identity mismatch ends Run before any setting is sent.
    EXPECT_EQ(received(), QStringList{"IDN?"});
}

} // namespace
} // namespace ivra::test
