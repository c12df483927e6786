// What the Duv4w, Zok and Rin drivers put on the wire for a sheet's cells,
// byte for byte, and what the Duv4w and Zok read back, against the simulated
// instrument of each: numbers go as the cells write them, a time in ms, min
// or h as the line's own seconds, and read-back cells keep the instrument's
// texts.
#include "instrument-exchange/SheetRows.h"
#include "instrument-series/SeriesSim.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/rin/CRin.h"
#include "instrument/zok/CZok.h"

namespace ivra::test {
namespace {

namespace col = StepColumn;

// One case for expectWire: mode and unit go into the fixture's mode settings before the write, row
// holds the sheet's cells by column, line is compared whole with the one step line sent, and back
// lists only the columns checked in the read-back row; other columns are not looked at.
struct WireCase {
    const char* name;
    int mode, unit;
    Row row;
    const char* line; // the step line the instrument hears
    Row back;         // the cells read back
};

// Writes each one-row sequence, checks its step line (the one beginning with
// `step`) and reads the program back.
template <typename Fixture> void expectWire(Fixture& t, int program, const char* step, const WireCase& c)
{
    // The cases run in a loop, so the trace names the case that failed.
    SCOPED_TRACE(c.name);
    // The simulator is started again for each case, so the filter below finds this case's step
    // line alone and the size check can demand exactly one.
    t.startSim(t.options());
    t.mode.Mode = c.mode;
    t.mode.Unit = c.unit;
    const StepTable table = tableOf({c.row});
    // WriteProgram answers 1 when the program went through; on any other answer the notifier's
    // last text is printed with the failure.
    ASSERT_EQ(t.driver.WriteProgram(stepsOf(table), t.writing(), nullptr), 1) << t.notifier.last().toStdString();
    // Other lines go to the instrument too, so only those containing the step prefix are kept.
    const QStringList lines = t.received().filter(QString::fromLatin1(step));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QString::fromLatin1(c.line));
    ProgramReadBack read;
    // The program number read back must be the one the fixture writes to: 2 for the Duv4w, 4 for
    // the Zok.
    ASSERT_EQ(t.driver.ReadProgram(t.reading(program, t.mode), read), 1);
    ASSERT_EQ(read.stepCount, 1);
    for (const auto& [column, text] : c.back) {
        EXPECT_EQ(read.rows[0][column], QString::fromUtf8(text)) << "column " << column;
    }
}

// The using-declarations make the base's members public, so the free template expectWire can reach
// them through the fixture.
class Duv4wWire : public SeriesSimTest<CDuv4w> {
public:
    Duv4wWire() : SeriesSimTest("duv4w") { transfer.WriteProgNo = 2; }
    using SeriesSimTest::driver;
    using SeriesSimTest::mode;
    using SeriesSimTest::notifier;
    using SeriesSimTest::options;
    using SeriesSimTest::reading;
    using SeriesSimTest::received;
    using SeriesSimTest::startSim;
    using SeriesSimTest::writing;
};

TEST_F(Duv4wWire, CellsAsWrittenAndReadAsTheLoadWritesThem)
{
    // Columns 3, 6 and 7 are the same in every case, so only the value in column 1 and the time in
    // column 2 differ between cases.
    const Row flags = {{3, "0"}, {6, "1"}, {7, "1"}};
    const auto row = [&flags](Row cells) {
        cells.insert(flags.begin(), flags.end());
        return cells;
    };
    for (const WireCase& c : {
             // Worked times: unit 0 sends 250.5 ms as 0.250 s, unit 2 sends 0.25 min as 15 s, unit
             // 3 sends 0.5 h as 1800 s, and unit 1 sends the seconds text as written; column 1
             // goes as written ("2.50") and comes back in the load's own six-decimal form
             // ("2.500000").
             WireCase{"s", 1, 1, row({{1, "2.50"}, {2, "1.5"}}), "PROG:NSP:INS 1,2.50,1.5,1,0,1,0", {{1, "2.500000"}}},
             WireCase{
                 "ms", 1, 0, row({{1, "1.0"}, {2, "250.5"}}), "PROG:NSP:INS 1,1.0,0.250,1,0,1,0", {{1, "1.000000"}}},
             WireCase{"min", 0, 2, row({{1, "12"}, {2, "0.25"}}), "PROG:NSP:INS 1,12,15,1,0,1,0", {{1, "12.000000"}}},
             WireCase{
                 "h", 2, 3, row({{1, "100.5"}, {2, "0.5"}}), "PROG:NSP:INS 1,100.5,1800,1,0,1,0", {{1, "100.500000"}}},
             // A resistance goes as its conductance and comes back as one.
             WireCase{"CR", 3, 1, row({{1, "4"}, {2, "2"}}), "PROG:NSP:INS 1,0.25000000,2,1,0,1,0", {{1, "4.00000"}}},
         }) {
        expectWire(*this, 2, "PROG:NSP:INS", c);
    }
    // Checked once after the loop: no case may have raised a message.
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(Duv4wWire, AnEmptyValueGoesEmptyAndTheLoadsRefusalIsShown)
{
    mode.Mode = 1;
    mode.Unit = 1;
    // The row has no column 1, so the step line carries an empty field where the value goes.
    const StepTable table = tableOf({{{2, "1"}, {3, "0"}, {6, "0"}, {7, "1"}}});
    // The load refuses the empty value, so WriteProgram answers 0 although the line was sent.
    EXPECT_EQ(driver.WriteProgram(stepsOf(table), writing(), nullptr), 0);
    EXPECT_TRUE(received().contains(QStringLiteral("PROG:NSP:INS 1,,1,1,0,0,0")));
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("エラーが発生しました。"))) << notifier.last().toStdString();
    // After the refusal the link to the instrument is no longer open.
    EXPECT_FALSE(linkOpen());
}

class ZokWire : public SeriesSimTest<CZok> {
public:
    ZokWire() : SeriesSimTest("zok") { transfer.WriteProgNo = 4; }
    using SeriesSimTest::driver;
    using SeriesSimTest::mode;
    using SeriesSimTest::notifier;
    using SeriesSimTest::options;
    using SeriesSimTest::reading;
    using SeriesSimTest::received;
    using SeriesSimTest::startSim;
    using SeriesSimTest::writing;
};

TEST_F(ZokWire, CellsAsWrittenAndReadAsTheSupplyWritesThem)
{
    for (const WireCase& c : {
             // Field order on the Zok line: in mode 0 column 1 then column 8, in mode 1 column 8
             // then column 1; then 6180.0, column 6 and the time in seconds (0.25 min gives 15,
             // 0.1 h gives 360); read-back keeps the supply's three-decimal texts and puts the
             // third field in column 4.
             WireCase{"s",
                      0,
                      1,
                      {{1, "12.50"}, {2, "1.5"}, {6, "13.2"}, {8, "2"}},
                      "PROG:STEP1:INS 12.50,2,6180.0,13.2,1.5",
                      {{1, "12.500"}, {8, "2.000"}, {6, "13.200"}, {4, "6180.0"}}},
             WireCase{"min",
                      1,
                      2,
                      {{1, "1.25"}, {2, "0.25"}, {6, "25"}, {8, "20.0"}},
                      "PROG:STEP1:INS 20.0,1.25,6180.0,25,15",
                      {{1, "1.250"}, {8, "20.000"}}},
             WireCase{"h",
                      0,
                      3,
                      {{1, "5"}, {2, "0.1"}, {6, "6"}, {8, "1"}},
                      "PROG:STEP1:INS 5,1,6180.0,6,360",
                      {{1, "5.000"}}},
         }) {
        expectWire(*this, 4, "PROG:STEP1:INS", c);
    }
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(ZokWire, MillisecondsEmptyCellsAndCellsBeyondTheSheets)
{
    struct Case {
        const char* name;
        int unit;
        Row row;
        const char* line;    // the step line; empty: nothing sent
        const char* message; // how the message begins; empty: none
    };
    for (const Case& c : {
             Case{"whole milliseconds",
                  0,
                  {{1, "5"}, {2, "250.5"}, {6, "6"}, {8, "1"}},
                  "PROG:STEP1:INS 5,1,6180.0,6,0.250",
                  ""},
             Case{"an empty limit goes empty",
                  1,
                  {{1, "5"}, {2, "1"}, {6, "6"}},
                  "PROG:STEP1:INS 5,,6180.0,6,1",
                  "エラーが発生しました。"},
             Case{"a step longer than the sheet takes",
                  1,
                  {{1, "5"}, {2, "1000"}, {6, "6"}, {8, "1"}},
                  "",
                  "ステップ1の時間が正しくありません。"},
             Case{"a step shorter than the sheet takes",
                  2,
                  {{1, "5"}, {2, "0.0001"}, {6, "6"}, {8, "1"}},
                  "",
                  "ステップ1の時間が正しくありません。"},
         }) {
        SCOPED_TRACE(c.name);
        startSim(options());
        // Cleared for each case, so the count of one below is this case's message only.
        notifier.clear();
        mode.Mode = 0;
        mode.Unit = c.unit;
        // A case with a message expects the write to be refused and WriteProgram to answer 0.
        const bool refused = *c.message != 0;
        ASSERT_EQ(driver.WriteProgram(stepsOf(tableOf({c.row})), writing(), nullptr), refused ? 0 : 1);
        const QStringList lines = received().filter(QStringLiteral("PROG:STEP1:INS"));
        // A time beyond the sheet's range is refused before anything is sent, so no step line at
        // all; an empty limit is still sent and then refused by the supply.
        EXPECT_EQ(lines, *c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList{});
        if (refused) {
            ASSERT_EQ(notifier.texts().size(), 1);
            EXPECT_TRUE(notifier.last().startsWith(QString::fromUtf8(c.message))) << notifier.last().toStdString();
        } else {
            EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
        }
    }
}

class RinWire : public SeriesSimTest<CRin> {
protected:
    // The fixture sets a current limit in its protection settings; it needs no using-declarations,
    // since the tests reach its protected members from inside the derived class.
    RinWire() : SeriesSimTest("rin") { config.protection.LimitCurr = 0.8; }
};

TEST_F(RinWire, FirstStepAsWritten)
{
    struct Case {
        Row row;
        const char* line;
    };
    for (const Case& c : {Case{{{1, "5.5"}, {2, "2"}, {3, "0"}, {6, "1"}}, "VOLT 5.5"},
                          Case{{{1, "6.00"}, {2, "0.5"}, {3, "1"}, {6, "1"}}, "VOLT 6.00"}}) {
        SCOPED_TRACE(c.line);
        startSim(options());
        config.mode.Mode = 0;
        config.mode.Unit = 1;
        const StepTable table = tableOf({c.row});
        QString current, voltage;
        ASSERT_EQ(driver.Run(current, voltage, stepsOf(table), 0, config), 1);
        const QStringList lines = received();
        ASSERT_GT(lines.size(), 2);
        EXPECT_EQ(lines[2], QString::fromLatin1(c.line)); // after the identity
    }
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();

    // An empty value goes empty, and the supply's refusal is shown; a value
    // beyond the sheet's is refused before anything is sent.
    startSim(options());
    QString current, voltage;
    // Without column 1 the VOLT line goes out with nothing after the space, the supply refuses it
    // and Run answers 0 with one message.
    EXPECT_EQ(driver.Run(current, voltage, stepsOf(tableOf({{{2, "2"}, {3, "0"}, {6, "1"}}})), 0, config), 0);
    // mid(2, 1) picks just the line after the two that come first, so it is compared alone.
    EXPECT_EQ(received().mid(2, 1), QStringList{"VOLT "});
    ASSERT_EQ(notifier.texts().size(), 1);
    startSim(options());
    // A value of -1000.5 lies outside the sheet's range, so Run stops before the first line:
    // nothing is received and the message names the voltage of step 1.
    EXPECT_EQ(
        driver.Run(current, voltage, stepsOf(tableOf({{{1, "-1000.5"}, {2, "2"}, {3, "0"}, {6, "1"}}})), 0, config), 0);
    EXPECT_TRUE(received().isEmpty());
    EXPECT_EQ(notifier.last(), QStringLiteral("ステップ1の電圧が正しくありません。"));
}

} // namespace
} // namespace ivra::test
