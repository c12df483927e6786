// The lines and reply readers of the legacy command set, by series.
#include "instrument/legacy/LegacyCommands.h"

#include "document/StepColumn.h"
#include "instrument-legacy/LegacyRows.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/legacy/CKev.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/legacy/LomCommands.h"
#include "instrument/roles/ReadTimes.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using S = LegacySequence;

// A function-local static builds the Sov series once, on first call, and the returned reference
// stays valid for the whole run; the cases below keep pointers to it, which a returned temporary
// could not back.
const LegacySeries& sov()
{
    static const LegacySeries s = CSov::Series();
    return s;
}
// Same once-built static, here for the Kev series.
const LegacySeries& kev()
{
    static const LegacySeries s = CKev::Series();
    return s;
}
const LegacySeries& tiv()
{
    static const LegacySeries s = CTiv::Series();
    return s;
}
const LegacySeries& duv()
{
    static const LegacySeries s = CDuv::Series();
    return s;
}

// sequenceOf picks the sequence type from mode, speed (seqMode) and the two limit flags, and each
// series allows only some of them; None means the series refuses the combination.
TEST(LegacySequenceType, EachSeriesKeepsItsOwnTypes)
{
    struct Case {
        const LegacySeries* series;
        int mode, seqMode, bCv, bCc;
        S expected;
    };
    for (const Case& c : {
             // Traces: on Sov in mode 0, bCv alone turns Cv into Cvcc; in mode 1, bCc gives Cccv,
             // while bCv=1 with bCc=0 stays plain Cc; seqMode 1 selects the fast types, and
             // seqMode 2 is None.
             Case{&sov(), 0, 0, 0, 0, S::Cv}, Case{&sov(), 0, 0, 1, 0, S::Cvcc}, Case{&sov(), 1, 0, 0, 1, S::Cccv},
             Case{&sov(), 1, 0, 1, 0, S::Cc}, Case{&sov(), 0, 1, 1, 1, S::FastCv},
             Case{&sov(), 2, 0, 0, 0, S::None},                                    // no CP supply
             Case{&sov(), 0, 2, 0, 0, S::None}, Case{&kev(), 0, 1, 0, 0, S::None}, // Kev has no fast sequences
             Case{&kev(), 1, 0, 0, 1, S::Cccv}, Case{&tiv(), 0, 0, 1, 1, S::Cv},   // no per-step limits
             Case{&tiv(), 1, 1, 0, 0, S::FastCc}, Case{&duv(), 2, 0, 0, 0, S::Cp}, Case{&duv(), 3, 1, 0, 0, S::FastCr},
             Case{&duv(), 0, 1, 0, 0, S::None}, // no fast CV load
         }) {
        // The time unit is fixed at 1 because it plays no part in choosing the type.
        ConfigSettings config = settingsOf(c.mode, c.seqMode, 1);
        config.series.bCv = c.bCv;
        config.series.bCc = c.bCc;
        // The streamed series word, mode and speed name the failing case, since the loop gives no
        // other trace.
        EXPECT_EQ(legacycmd::sequenceOf(config, *c.series), c.expected)
            << c.series->dialect.seriesWord.toStdString() << " mode " << c.mode << " speed " << c.seqMode;
    }
}

// The second NEWSEQ number is the time unit plus one for units 0 to 3, and an out-of-range unit
// falls back to 2 (seconds). Fast heads carry only the type number, and with the third argument
// true they keep a trailing comma.
TEST(LegacyLines, SequenceHeadLines)
{
    EXPECT_EQ(legacycmd::newSeqLine(S::Cv, 0, false), QStringLiteral("NEWSEQ 1,1"));
    EXPECT_EQ(legacycmd::newSeqLine(S::Cccv, 1, false), QStringLiteral("NEWSEQ 3,2"));
    EXPECT_EQ(legacycmd::newSeqLine(S::Cc, 2, false), QStringLiteral("NEWSEQ 2,3"));
    EXPECT_EQ(legacycmd::newSeqLine(S::Cp, 3, true), QStringLiteral("NEWSEQ 5,4"));
    EXPECT_EQ(legacycmd::newSeqLine(S::Cv, 7, false), QStringLiteral("NEWSEQ 1,2")); // another unit: seconds
    EXPECT_EQ(legacycmd::newSeqLine(S::FastCv, 0, false), QStringLiteral("NEWSEQ 10"));
    EXPECT_EQ(legacycmd::newSeqLine(S::FastCr, 0, true), QStringLiteral("NEWSEQ 12,"));
    // Only a fast sequence appends the interval: 10.0 ms is written as seconds with four decimals,
    // 0.0100. The first argument appears twice, followed by the second and third and a 0, so
    // (2,5,3) gives "2,2,5,3,0".
    EXPECT_EQ(legacycmd::sequenceLine(1, 1, 0, S::FastCv, 10.0), QStringLiteral("SEQUENCE 1,1,1,0,0,0.0100"));
    EXPECT_EQ(legacycmd::sequenceLine(2, 5, 3, S::Cv, 10.0), QStringLiteral("SEQUENCE 2,2,5,3,0"));
    // The header query differs by series: Duv puts a space before the comma, while the Sov form is
    // "SEQUENCE?,1".
    EXPECT_EQ(legacycmd::headerQuery(duv(), 4), QStringLiteral("SEQUENCE? ,4"));
    EXPECT_EQ(legacycmd::stepQuery(sov(), 12), QStringLiteral("STEP?,12"));
}

// Each case parses one sheet row and builds its STEP line. Worked times: 0.25 min gives 15S and
// 1.5 min gives 90S; 1.5 h gives 5400S and 0.125 h gives 450S; seconds and milliseconds keep the
// cell's text. One exception to "as written": "1e1" goes out as 10.000V.
TEST(LegacyLines, StepLinesOfEachLayout)
{
    struct Case {
        const LegacySeries* series;
        int mode, seqMode, bCv, bCc, unit;
        Row row;
        const char* line;
    };
    // On Sov this CV row shows the layout: step, the column 3 cell, the value with V, a blank, 1A,
    // then columns 6 and 7. In CC mode the value moves into the A field and the V field becomes
    // "1V".
    const Row cv = {{1, "5.000"}, {2, "100.0"}, {3, "0"}, {6, "1"}, {7, "1"}};
    // Every number goes as the cell writes it; minutes and hours as whole
    // seconds of the cell's number.
    for (const Case& c : {
             Case{&sov(), 0, 0, 0, 0, 0, cv, "STEP 1,0,5.000V, ,1A,1,1,0,100.0MS"},
             Case{&sov(), 1, 0, 0, 0, 0, cv, "STEP 1, ,1V,0,5.000A,1,1,0,100.0MS"},
             Case{&sov(), 0, 0, 0, 0, 1, {{1, "5"}, {2, "1.5"}, {3, "1"}}, "STEP 1,1,5V, ,1A,0,1,0,1.5S"},
             Case{&sov(), 0, 0, 0, 0, 0, {{1, "10.00"}, {2, "250"}}, "STEP 1,0,10.00V, ,1A,0,1,0,250MS"},
             Case{&sov(), 0, 0, 0, 0, 1, {{1, "1e1"}, {2, "2.50"}}, "STEP 1,0,10.000V, ,1A,0,1,0,2.50S"},
             Case{&sov(), 0, 0, 0, 0, 2, {{1, "5.000"}, {2, "1.5"}}, "STEP 1,0,5.000V, ,1A,0,1,0,90S"},
             Case{&sov(), 0, 0, 0, 0, 2, {{1, "5.000"}, {2, "0.25"}}, "STEP 1,0,5.000V, ,1A,0,1,0,15S"},
             Case{&kev(), 0, 0, 0, 0, 3, {{1, "5.000"}, {2, "1.5"}}, "STEP 1,0,5.000V, ,1A,0,1,0,5400S"},
             Case{&kev(), 0, 0, 0, 0, 3, {{1, "5.000"}, {2, "0.125"}}, "STEP 1,0,5.000V, ,1A,0,1,0,450S"},
             Case{&sov(),
                  0,
                  0,
                  1,
                  0,
                  1,
                  {{1, "5.000"}, {2, "1"}, {3, "1"}, {4, "1.2"}, {5, "0"}},
                  "STEP 1,1,5.000V,0,1.2A,0,1,0,1S"},
             Case{&kev(),
                  1,
                  0,
                  0,
                  1,
                  1,
                  {{1, "2.5"}, {2, "1"}, {3, "0"}, {4, "30"}, {5, "1"}},
                  "STEP 1,1,30V,0,2.5A,0,1,0,1S"},
             Case{&sov(), 0, 1, 0, 0, 0, {{1, "5.000"}, {6, "1"}}, "STEP 1,5.000V,1"},
             Case{&tiv(), 0, 0, 0, 0, 0, {{1, "5.000"}, {2, "250"}, {6, "1"}}, "STEP 1,0,5.000V,1,1,0,250MS"},
             Case{&tiv(), 1, 0, 0, 0, 1, {{1, "2.5"}, {2, "1.5"}, {3, "1"}, {7, "0"}}, "STEP 1,1,2.5A,0,0,0,1.5S"},
             Case{&tiv(), 1, 1, 0, 0, 1, {{1, "2.5"}}, "STEP 1,2.5A,0"},
             Case{&duv(), 2, 0, 0, 0, 1, {{1, "150"}, {2, "1.5"}, {7, "1"}}, "STEP 1,0,150,1.5S,0,1,0,0"},
             Case{&duv(), 1, 0, 0, 0, 1, {{2, "1.5"}}, "STEP 1,0,,1.5S,0,1,0,0"}, // an empty value stays empty
             Case{&duv(), 3, 1, 0, 0, 1, {{1, "12.5"}, {6, "1"}}, "STEP 1,12.5,1"},
         }) {
        // settingsOf fills mode, speed and unit; the two limit flags are then set per case,
        // because they select the Cvcc and Cccv layouts.
        ConfigSettings config = settingsOf(c.mode, c.seqMode, c.unit);
        config.series.bCv = c.bCv;
        config.series.bCc = c.bCc;
        const StepTable table = tableOf({c.row});
        const S s = legacycmd::sequenceOf(config, *c.series);
        QList<legacycmd::LegacyStep> steps;
        QString error;
        // stepLine needs a parsed step, so a parse failure stops the case here and prints the
        // parser's message.
        ASSERT_TRUE(legacycmd::parseSteps(stepsOf(table), config, *c.series, s, steps, error)) << error.toStdString();
        // The step is numbered 1, and the field order comes from the series' layout, not from the
        // sequence type alone.
        EXPECT_EQ(legacycmd::stepLine(steps[0], 1, s, c.series->layout), QString::fromLatin1(c.line));
    }
}

// Each bad cell makes parseSteps fail, with a message naming the step and the refused field: a
// value followed by other text, a column 3 of 2, a negative, overflowing, too short or missing
// interval, a value of 300001, and an output of "on".
TEST(LegacyLines, CellsThatAreNoValueRefuseTheWrite)
{
    // Unit 1 is seconds, so "0.00001" is a 10 µs step, below the shortest one the case list
    // accepts.
    const ConfigSettings config = settingsOf(0, 0, 1);
    struct Case {
        Row row;
        const char* message;
    };
    for (const Case& c : {
             Case{{{1, "5.0;RUN 1"}, {2, "1"}}, "ステップ3の電圧が正しくありません。"},
             Case{{{1, "5"}, {2, "1"}, {3, "2"}}, "ステップ3の遷移が正しくありません。"},
             Case{{{1, "5"}, {2, "-1"}}, "ステップ3の間隔が正しくありません。"},
             Case{{{1, "5"}, {2, "1e999"}}, "ステップ3の間隔が正しくありません。"},
             Case{{{1, "5"}, {2, "0.00001"}}, "ステップ3の間隔が正しくありません。"}, // below the shortest step
             Case{{{1, "5"}}, "ステップ3の間隔が正しくありません。"},                 // no step time
             Case{{{1, "300001"}, {2, "1"}}, "ステップ3の電圧が正しくありません。"},  // beyond the sheet's values
             Case{{{1, "5"}, {2, "1"}, {7, "on"}}, "ステップ3の出力が正しくありません。"},
         }) {
        // The valid first row and the empty second one put the case's row at step 3, the number
        // every expected message names.
        const StepTable table = tableOf({{{1, "1"}, {2, "1"}}, {}, c.row});
        QList<legacycmd::LegacyStep> steps;
        QString error;
        // The second row's empty value skips it (Sov); the third is refused.
        EXPECT_FALSE(legacycmd::parseSteps(stepsOf(table), config, sov(), S::Cv, steps, error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
    // A load writes every row: an empty value goes as it is.
    const StepTable table = tableOf({{{2, "1"}}});
    QList<legacycmd::LegacyStep> steps;
    QString error;
    // For Duv the same settings accept a row whose only cell is the interval: it is not marked
    // skip, and its value stays an empty string.
    ASSERT_TRUE(legacycmd::parseSteps(stepsOf(table), config, duv(), S::Cv, steps, error));
    EXPECT_FALSE(steps[0].skip);
    EXPECT_EQ(steps[0].value, QString());
}

// readStep turns one STEP? reply into sheet cells and a time text. It refuses a reply for another
// step number, a reply a field short, a non-numeric value, a transition of 2, or a negative time.
TEST(LegacyReplies, StepRepliesBecomeCells)
{
    namespace col = StepColumn;
    struct Case {
        const LegacySeries* series;
        S type;
        int mode;
        const char* reply;
        Row cells; // the expected cells; empty: refused
        const char* time;
    };
    for (const Case& c : {
             Case{&sov(),
                  S::Cv,
                  0,
                  "1,0,5.000V, ,1A,1,1,0,0.1000",
                  {{1, "5.000"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "1"}, {7, "1"}},
                  "0.1000"},
             Case{&sov(),
                  S::Cc,
                  1,
                  "1, ,1V,1,2.5A,0,1,0,2",
                  {{1, "2.5"}, {3, "1"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "1"}},
                  "2"},
             Case{&sov(),
                  S::Cvcc,
                  0,
                  "1,1,5.000V,0,1.2A,0,1,0,1.5",
                  {{1, "5.000"}, {3, "1"}, {4, "1.2"}, {5, "0"}, {6, "0"}, {7, "1"}},
                  "1.5"},
             Case{&sov(),
                  S::FastCv,
                  0,
                  "1,5.000V,1",
                  {{1, "5.000"}, {2, "10.0"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "1"}, {7, "1"}},
                  ""},
             Case{&tiv(), S::Cc, 1, " 1 ,1, 2.5A ,0,1,0, 0.25 ", {{1, "2.5"}, {3, "1"}, {6, "0"}, {7, "1"}}, "0.25"},
             Case{&duv(), S::Cr, 3, "1,0,12.5,3.0000,1,0,0,0", {{1, "12.5"}, {3, "0"}, {6, "1"}, {7, "0"}}, "3.0000"},
             Case{&sov(), S::Cv, 0, "1,0,10.00V, ,1A,1,1,0,0.1", {{1, "10.00"}}, "0.1"}, // as the instrument wrote it
             Case{&duv(), S::Cv, 0, "1,0,,1.0,1,1,0,0", {{1, ""}}, "1.0"},               // an empty value held
             Case{&sov(), S::Cv, 0, "2,0,5.000V, ,1A,1,1,0,0.1", {}, ""},                // another step
             Case{&sov(), S::Cv, 0, "1,0,5.000V, ,1A,1,1,0", {}, ""},                    // a field short
             Case{&sov(), S::Cv, 0, "1,0,five V, ,1A,1,1,0,0.1", {}, ""},                // no value
             Case{&tiv(), S::Cv, 0, "1,2,5.000V,1,1,0,0.1", {}, ""},                     // no transition
             Case{&duv(), S::Cv, 0, "1,0,5.000,-1,1,1,0,0", {}, ""},                     // no step time
         }) {
        SCOPED_TRACE(c.reply);
        // The cells are sized to every column before the call, so readStep can index any column it
        // fills.
        QStringList cells(StepColumn::Count);
        QString time;
        // The "10.0" argument is the interval given to fast sequences: the FastCv reply has no
        // time field, so column 2 gets "10.0" and the time stays empty.
        const bool ok = legacycmd::readStep(QString::fromLatin1(c.reply), 1, c.type, *c.series, QStringLiteral("10.0"),
                                            cells, time);
        // A case with no expected cells must be refused; any other case must be accepted.
        ASSERT_EQ(ok, !c.cells.empty());
        for (const auto& [column, text] : c.cells) {
            EXPECT_EQ(cells[column], QString::fromLatin1(text)) << "column " << column;
        }
        // The time text is checked only on acceptance, since a refused reply leaves it unspecified
        // here.
        if (ok) {
            EXPECT_EQ(time, QString::fromLatin1(c.time));
        }
    }
}

TEST(LegacyReplies, ReadTimesChooseTheUnit)
{
    struct Case {
        QStringList times;
        int unit;
        QStringList cells;
    };
    for (const Case& c : {
             Case{{"0.5", "2.0"}, 1, {"0.500", "2.000"}},
             Case{{"0.05"}, 0, {"50"}},
             Case{{"1.25"}, 0, {"1250"}},
             Case{{"4.3"}, 1, {"4.300"}}, // not 4299.999 ms
             Case{{"1200"}, 2, {"20.0"}},
             Case{{"60000"}, 3, {"16.7"}},
             Case{{"0.5", "2", "1000"}, 2, {"0.0", "0.0", "16.7"}},
             Case{{"0.25", "12"}, 0, {"250", "12000"}},
         }) {
        ProgramReadBack read;
        read.times = c.times;
        // There is one row per time, each as wide as every column, because the conversion writes
        // into the Interval cell of the row with the same index.
        read.rows = QList<QStringList>(c.times.size(), QStringList(StepColumn::Count));
        ConvertReadTimes(read, {999.9, 59994, true, 0});
        EXPECT_EQ(read.mode.Unit, c.unit) << c.times.join(u' ').toStdString();
        for (int i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(read.rows[i][StepColumn::Interval], c.cells[i]);
        }
    }
}

TEST(LegacyReplies, RunningStateAndStatusWords)
{
    legacycmd::RunningReply r;
    // Fields: state, step, an ignored third field, then first and second.
    ASSERT_TRUE(legacycmd::parseRunning(QStringLiteral("2,3,x,15,7"), false, r));
    EXPECT_EQ(r.state, 2);
    EXPECT_EQ(r.step, QStringLiteral("3"));
    EXPECT_EQ(r.first, QStringLiteral("15"));
    EXPECT_EQ(r.second, QStringLiteral("7"));
    // With the flag true the fourth field becomes second and every field after it is joined into
    // first.
    ASSERT_TRUE(legacycmd::parseRunning(QStringLiteral("2,4,x,7,15,9"), true, r)); // Duv3w: the rest is first
    EXPECT_EQ(r.first, QStringLiteral("15,9"));
    EXPECT_EQ(r.second, QStringLiteral("7"));
    // A state field of "000" reads as state 1.
    ASSERT_TRUE(legacycmd::parseRunning(QStringLiteral("000,0,0,0,0"), false, r));
    EXPECT_EQ(r.state, 1);
    // No state: a failed poll, never "finished".
    EXPECT_FALSE(legacycmd::parseRunning(QStringLiteral("\x7f\x01garbage"), false, r));
    EXPECT_FALSE(legacycmd::parseRunning(QStringLiteral("X,1,2,3,4"), false, r));
    // Fewer than five fields fails, as do unreadable bytes and a non-numeric state.
    EXPECT_FALSE(legacycmd::parseRunning(QStringLiteral("2,3"), false, r));

    struct Word {
        const LegacyStatusWord* table;
        int word, result, lamp;
    };
    for (const Word& w : {Word{&CSov::kStatusWord, 5, 4, 0}, Word{&CSov::kStatusWord, 18, 3, 1},
                          Word{&CSov::kStatusWord, 32, 2, 2}, Word{&CTiv::kStatusWord, 0x42, 2, 0},
                          Word{&lomcmd::kStatusWord, 24, 3, 0}, Word{&lomcmd::kStatusWord, 12, 4, 0},
                          Word{&lomcmd::kStatusWord, 5, 5, 1}, Word{&lomcmd::kStatusWord, 2, 2, 2}}) {
        // The lamp starts at -1, so each case also proves that statusResult wrote it.
        int lamp = -1;
        EXPECT_EQ(legacycmd::statusResult(*w.table, w.word, lamp), w.result) << w.word;
        EXPECT_EQ(lamp, w.lamp) << w.word;
    }
}

TEST(LegacyLines, InitialValuesBySeries)
{
    ConfigSettings c = settingsOf(1, 0, 1);
    // Every initial value is enabled, so the series' Initial kind alone decides which lines go
    // out.
    c.initial.bInitCurr = c.initial.bInitVolt = c.initial.bInitPower = c.initial.bInitRes = 1;
    c.initial.InitCurr = 1.5;
    c.initial.InitVolt = 12;
    c.initial.InitPower = 150;
    c.initial.InitRes = 2.5;
    // Current and voltage are printed with three decimals: 1.5 becomes 1.500 and 12 becomes
    // 12.000.
    EXPECT_EQ(legacycmd::initialLines(c, LegacySeries::Initial::Both), (QStringList{"ISET 1.500", "VSET 12.000"}));
    // ByMode sends only the line for the current mode, here mode 1 and its ISET.
    EXPECT_EQ(legacycmd::initialLines(c, LegacySeries::Initial::ByMode), QStringList{"ISET 1.500"});
    c.mode.Mode = 3;
    // A load in mode 3 gets CCCR 2 first, then all four set lines; power has two decimals and
    // resistance four.
    EXPECT_EQ(legacycmd::initialLines(c, LegacySeries::Initial::Load),
              (QStringList{"CCCR 2", "ISET 1.500", "VSET 12.000", "PSET 150.00", "RSET 2.5000"}));
}

TEST(LomLines, FirstStepAndLimits)
{
    struct Case {
        int mode, unit;
        Row row;
        const char* value;
        const char* output;
    };
    for (const Case& c : {
             // With column 3 at 1, a 0.5 s interval sets the value at once, while 1.0 s, or 0.5 in
             // unit 2 (minutes), starts from VSET 0.
             Case{0, 1, {{1, "5"}, {2, "0.5"}, {3, "1"}}, "VSET 5", "OUT 1"},       // a ramp of half a second jumps
             Case{0, 1, {{1, "12.5"}, {2, "1.0"}, {3, "0"}}, "VSET 12.5", "OUT 1"}, // the value as written
             Case{0, 1, {{1, "5"}, {2, "1.0"}, {3, "1"}}, "VSET 0", "OUT 1"},
             Case{0, 2, {{1, "5"}, {2, "0.5"}, {3, "1"}}, "VSET 0", "OUT 1"},
             Case{1, 1, {{1, "2.50"}, {2, "9"}, {3, "0"}, {6, "0"}}, "ISET 2.50", "OUT 0"},
         }) {
        ConfigSettings config = settingsOf(c.mode, 0, c.unit);
        const StepTable table = tableOf({c.row});
        lomcmd::FirstStep step;
        QString error;
        ASSERT_TRUE(lomcmd::firstStep(stepsOf(table), config, step, error)) << error.toStdString();
        EXPECT_EQ(step.valueLine, QString::fromLatin1(c.value));
        EXPECT_EQ(step.outputLine, QString::fromLatin1(c.output));
    }
    // A first argument of 1 gives VSET with the third number; 0 gives ISET with the second. Both
    // use two decimals.
    EXPECT_EQ(lomcmd::limitLine(1, 1.0, 10.0), QStringLiteral("VSET 10.00"));
    EXPECT_EQ(lomcmd::limitLine(0, 1.25, 10.0), QStringLiteral("ISET 1.25"));
    EXPECT_EQ(lomcmd::nodeCheck(7), QStringLiteral("LON? 1,7,\"040002\""));
    lomcmd::FirstStep step;
    QString error;
    // An empty step source fails, and firstStep reports its no-data message.
    EXPECT_FALSE(lomcmd::firstStep(StepSource{}, settingsOf(0, 0, 1), step, error));
    EXPECT_EQ(error, QStringLiteral("データがありません。"));
}

} // namespace
} // namespace ivra::test
