// What the legacy memory series put on the wire for a sheet's cells, byte for
// byte, and what they read back, against the simulated instrument of each
// family: numbers go as the cells write them (minutes and hours as whole
// seconds of the cell's number), and read-back cells keep the instrument's
// texts. Also the reads the Part's edge cases ask for: a fast sequence held
// by a Kev, and a Duv3w header without a repeat count.
#include "instrument-legacy/LegacySimFixture.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/legacy/CKev.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/legacy/LegacyDriver.h"

namespace ivra::test {
namespace {

namespace col = StepColumn;

// One case of what a row puts on the wire: the name feeds SCOPED_TRACE; mode, unit and bCv go into
// the settings; back lists only the columns the read must match.
struct WireCase {
    const char* name;
    int mode, unit, bCv;
    Row row;
    const char* line; // the step line the instrument hears
    Row back;         // the cells read back
};

class LegacyWire : public LegacySimTest {
protected:
    // Writes the one-row sequence as program 1, checks its step line, reads the
    // program back and checks the cells.
    void expectWire(LegacyDriver& driver, const WireCase& c)
    {
        // The trace names the case, since run() loops over several cases inside one test.
        SCOPED_TRACE(c.name);
        ConfigSettings config = settingsOf(c.mode, 0, c.unit);
        config.series.bCv = c.bCv;
        // Writing and reading both use program 1, so the read finds the program just written.
        config.transfer.WriteProgNo = config.transfer.ReadProgNo = 1;
        const StepTable table = tableOf({c.row});
        ASSERT_EQ(driver.WriteProgram(stepsOf(table), config, nullptr), 1);
        // One row must give exactly one STEP line; the other lines of the write are not checked
        // here.
        const QStringList steps = received().filter(QStringLiteral("STEP "));
        ASSERT_EQ(steps.size(), 1);
        EXPECT_EQ(steps[0], QString::fromLatin1(c.line));
        ProgramReadBack read;
        ASSERT_EQ(driver.ReadProgram(config, read), 1);
        ASSERT_EQ(read.stepCount, 1);
        for (const auto& [column, text] : c.back) {
            EXPECT_EQ(read.rows[0][column], QString::fromUtf8(text)) << "column " << column;
        }
    }

    // Each case restarts the simulator; start() stops the old one and resets the counting link, so
    // every case begins with a fresh instrument and transcript.
    void run(const char* model, LegacyDriver& driver, std::initializer_list<WireCase> cases)
    {
        for (const WireCase& c : cases) {
            start(model);
            expectWire(driver, c);
        }
        // The notifier check runs once after all cases and prints the joined texts, so any message
        // shown during a write or read fails the test.
        EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
    }
};

TEST_F(LegacyWire, Sov)
{
    CSov sov(wire);
    const Row flags = {{3, "0"}, {6, "1"}, {7, "1"}};
    // Adds the fixed column 3, 6 and 7 cells to each Sov row, so a case lists only the cells it
    // varies.
    const auto row = [&flags](Row cells) {
        cells.insert(flags.begin(), flags.end());
        return cells;
    };
    // Traces: 0.25 min gives 15S and 0.5 h gives 1800S; in CC mode "2.50" moves into the A field;
    // in CVCC columns 4 and 5 give "1,2.5A".
    run("SOV20-5", sov,
        {
            {"ms", 0, 0, 0, row({{1, "10.00"}, {2, "250"}}), "STEP 1,0,10.00V, ,1A,1,1,0,250MS", {{1, "10.00"}}},
            {"s", 0, 1, 0, row({{1, "12.5"}, {2, "1.5"}}), "STEP 1,0,12.5V, ,1A,1,1,0,1.5S", {{1, "12.5"}}},
            {"min", 0, 2, 0, row({{1, "5"}, {2, "0.25"}}), "STEP 1,0,5V, ,1A,1,1,0,15S", {{1, "5"}}},
            {"h", 0, 3, 0, row({{1, "5.000"}, {2, "0.5"}}), "STEP 1,0,5.000V, ,1A,1,1,0,1800S", {{1, "5.000"}}},
            {"CC", 1, 1, 0, row({{1, "2.50"}, {2, "2"}}), "STEP 1, ,1V,0,2.50A,1,1,0,2S", {{1, "2.50"}}},
            {"CVCC",
             0,
             1,
             1,
             row({{1, "10.00"}, {2, "1"}, {4, "2.5"}, {5, "1"}}),
             "STEP 1,0,10.00V,1,2.5A,1,1,0,1S",
             {{1, "10.00"}, {4, "2.5"}, {5, "1"}}},
        });
}

TEST_F(LegacyWire, Kev)
{
    CKev kev(wire);
    // On Kev the fields after 1A are column 6 and then column 7, so the min row's 6 = 1 and 7 = 0
    // give "1,0".
    run("KEV20-10", kev,
        {
            {"ms",
             0,
             0,
             0,
             {{1, "10.00"}, {2, "250"}, {3, "1"}, {6, "0"}, {7, "1"}},
             "STEP 1,1,10.00V, ,1A,0,1,0,250MS",
             {{1, "10.00"}, {3, "1"}}},
            {"min",
             0,
             2,
             0,
             {{1, "3.3"}, {2, "0.25"}, {3, "0"}, {6, "1"}, {7, "0"}},
             "STEP 1,0,3.3V, ,1A,1,0,0,15S",
             {{1, "3.3"}, {7, "0"}}},
            {"CVCC",
             0,
             1,
             1,
             {{1, "12"}, {2, "0.5"}, {4, "1.25"}, {5, "0"}},
             "STEP 1,0,12V,0,1.25A,0,1,0,0.5S",
             {{1, "12"}, {4, "1.25"}}},
        });
}

TEST_F(LegacyWire, Tiv)
{
    CTiv tiv(wire);
    // The Tiv layout has no limit fields; 0.1 h goes out as 360S.
    run("TIV20-5", tiv,
        {
            {"ms",
             0,
             0,
             0,
             {{1, "10.00"}, {2, "250"}, {3, "0"}, {6, "1"}, {7, "1"}},
             "STEP 1,0,10.00V,1,1,0,250MS",
             {{1, "10.00"}}},
            {"CC in min",
             1,
             2,
             0,
             {{1, "2.5"}, {2, "0.25"}, {3, "1"}, {6, "0"}, {7, "1"}},
             "STEP 1,1,2.5A,0,1,0,15S",
             {{1, "2.5"}, {3, "1"}}},
            {"h",
             0,
             3,
             0,
             {{1, "1.0"}, {2, "0.1"}, {3, "0"}, {6, "0"}, {7, "1"}},
             "STEP 1,0,1.0V,0,1,0,360S",
             {{1, "1.0"}}},
        });
}

TEST_F(LegacyWire, Duv3w)
{
    CDuv duv(wire);
    // Duv3w values carry no unit letter and the time comes fourth: 0.25 min gives 15S.
    run("DUV300-3W", duv,
        {
            {"CC in ms",
             1,
             0,
             0,
             {{1, "2.50"}, {2, "250"}, {3, "0"}, {6, "1"}, {7, "1"}},
             "STEP 1,0,2.50,250MS,1,1,0,0",
             {{1, "2.50"}}},
            {"CR in min",
             3,
             2,
             0,
             {{1, "12.5"}, {2, "0.25"}, {3, "1"}, {6, "0"}, {7, "1"}},
             "STEP 1,1,12.5,15S,0,1,0,0",
             {{1, "12.5"}}},
            // Every row goes, an empty value as it is.
            {"empty value", 1, 1, 0, {{2, "1.5"}, {3, "0"}, {6, "0"}, {7, "1"}}, "STEP 1,0,,1.5S,0,1,0,0", {{1, ""}}},
        });
}

TEST_F(LegacyWire, LomSetsTheFirstStepAsWritten)
{
    struct Case {
        int mode;
        Row row;
        const char* line;
    };
    // With column 3 at 1, a 0.5 s ramp still sets ISET 2.50 as written, while 1.0 s starts at ISET
    // 0.
    for (const Case& c : {Case{0, {{1, "12.5"}, {2, "1.0"}, {3, "0"}, {6, "1"}}, "VSET 12.5"},
                          Case{1, {{1, "2.50"}, {2, "0.5"}, {3, "1"}, {6, "1"}}, "ISET 2.50"}, // a half-second ramp
                          Case{1, {{1, "2.50"}, {2, "1.0"}, {3, "1"}, {6, "1"}}, "ISET 0"}}) {
        SCOPED_TRACE(c.line);
        start("LOM20-10");
        CLom lom(wire);
        const StepTable table = tableOf({c.row});
        lom.setSteps(stepsOf(table));
        ConfigSettings config = settingsOf(c.mode, 0, 1);
        // Node 5 is the node the Run sequence uses.
        config.iface.Node = 5;
        QString current, voltage;
        ASSERT_EQ(lom.Run(current, voltage, 0, -1, 0, 0, -1, config), 1);
        const QStringList lines = received();
        ASSERT_GT(lines.size(), 6);
        EXPECT_EQ(lines[6], QString::fromLatin1(c.line)); // after the identity, node and limit
    }
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(LegacyWire, KevReadsAFastSequenceItHolds)
{
    start("KEV20-10");
    // The raw link stores a fast program on the instrument directly, bypassing the driver, which
    // would refuse to write one for Kev.
    ASSERT_TRUE(wire.Open());
    for (const char* line :
         {"EXECUTE 0", "NEWSEQ 10", "SEQUENCE 1,1,3,0,0,0.0250", "PROGRAM 1", "STEP 1,5.00V,1", "STEP 2,7.5V,0"}) {
        ASSERT_TRUE(wire.SendLine(QString::fromLatin1(line)));
    }
    wire.Close();
    clearTranscript();
    CKev kev(wire);
    ConfigSettings config = settingsOf(1, 0, 1);
    config.transfer.ReadProgNo = 1;
    ProgramReadBack read;
    ASSERT_EQ(kev.ReadProgram(config, read), 1) << notifier.texts().join(u'|').toStdString();
    // The read queries steps up to STEP?,3, yet only two steps come back.
    EXPECT_EQ(received(), (QStringList{"IDN?", "EXECUTE 0", "SEQUENCE?,1", "SEQMODE?", "PROGRAM 1", "STEP?,1",
                                       "STEP?,2", "STEP?,3"}));
    EXPECT_EQ(read.seqMode, 1);
    EXPECT_EQ(read.mode.Mode, 0);
    EXPECT_EQ(read.mode.Repeat, 3);
    // The header's 0.0250 s becomes a SeqTime of 25.0 ms, which also fills each step's interval,
    // "25.0". Its third field, 3, is the repeat count.
    EXPECT_EQ(read.series.SeqTime, 25.0);
    ASSERT_EQ(read.stepCount, 2);
    EXPECT_EQ((QStringList{read.rows[0][col::Value], read.rows[0][col::Trigger], read.rows[0][col::Interval]}),
              (QStringList{"5.00", "1", "25.0"}));
    EXPECT_EQ((QStringList{read.rows[1][col::Value], read.rows[1][col::Trigger]}), (QStringList{"7.5", "0"}));

    // Over RS-232C the interval is the one set, whatever the instrument holds.
    config.iface.Interface = 0;
    config.series.SeqTime = 40.0;
    ASSERT_EQ(kev.ReadProgram(config, read), 1);
    EXPECT_EQ(read.rows[0][col::Interval], QStringLiteral("40.0"));

    // Writing one stays refused before anything is sent.
    clearTranscript();
    config.series.SeqMode = 1;
    // A return of 0 with only the sequence-mode message and an empty transcript shows the refusal
    // happens before the link is used.
    EXPECT_EQ(kev.WriteProgram(stepsOf(tableOf({{{1, "5"}}})), config, nullptr), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"この機種では、設定されたシーケンスモードは使えません。"});
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(LegacyWire, Duv3wHeaderWithoutARepeatCountReadsAsRepeatZero)
{
    // The fault plan replaces the SEQUENCE? reply with each short header, so the read sees no
    // repeat count.
    for (const char* header : {"1,1", "1", "1,1,,0,0"}) {
        SCOPED_TRACE(header);
        sim::FaultPlan faults;
        faults.replies << sim::FaultPlan::Reply{"SEQUENCE?", header};
        start("DUV300-3W", "1.00", faults);
        CDuv duv(wire);
        ConfigSettings config = settingsOf(1, 0, 1);
        // Repeat is set to 7 before the write, so reading back 0 shows the value came from the
        // short header, not from the settings.
        config.mode.Repeat = 7;
        ASSERT_EQ(
            duv.WriteProgram(stepsOf(tableOf({{{1, "1.0"}, {2, "1"}, {3, "0"}, {6, "0"}, {7, "1"}}})), config, nullptr),
            1);
        ProgramReadBack read;
        ASSERT_EQ(duv.ReadProgram(config, read), 1);
        EXPECT_EQ(read.mode.Repeat, 0);
        EXPECT_EQ(read.stepCount, 1);
    }
    // The supplies still refuse it.
    sim::FaultPlan faults;
    faults.replies << sim::FaultPlan::Reply{"SEQUENCE?", "1,1"};
    // The same "1,1" header on Sov makes ReadProgram return 0 and stop right after SEQUENCE?,1,
    // with the repeat-count message shown.
    start("SOV20-5", "2.20", faults);
    CSov sov(wire);
    ConfigSettings config = settingsOf(0, 0, 1);
    ASSERT_EQ(sov.WriteProgram(stepsOf(tableOf({{{1, "1.0"}, {2, "1"}}})), config, nullptr), 1);
    clearTranscript();
    ProgramReadBack read;
    EXPECT_EQ(sov.ReadProgram(config, read), 0);
    EXPECT_EQ(received(), (QStringList{"IDN?", "EXECUTE 0", "SEQUENCE?,1"}));
    EXPECT_EQ(notifier.texts(), QStringList{"繰り返し回数の取得が出来ませんでした。"});
}

} // namespace
} // namespace ivra::test
