/*
 * Tests the moxcmd helpers that turn sheet cells and mode settings into instrument command text.
 * Covered are step times in four units, per-step commands with ramp, AC and output columns,
 * refused cells with messages in either language, the group script line, response indexes, and run
 * setup and measurement lines. Sheet serves a StepSource from per-row column maps, so a test sets
 * only the cells it needs. allLines runs parseSteps and then stepCommands, numbering steps from 1
 * as the writer does.
 */
#include "instrument/mox/MoxCommands.h"

#include "instrument-mox/AllColumns.h"
#include "instrument-mox/MoxReplies.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace ivra::test {
namespace {

using moxcmd::stepTimeText;

TEST(MoxStepTime, EveryUnitConvertsToSeconds)
{
    struct Case {
        double value;
        int unit;
        const char* text;
    };
    // Unit 0 is milliseconds (150 → 0.1500), 1 is seconds, 2 is minutes (1.5 → 90) and 3 is hours
    // (1.23456 × 3600 → 4444.416). Units 0 and 1 keep four decimals, while 2 and 3 drop trailing
    // zeros. Unit 4 and a negative value give an empty text.
    for (const Case& c : {
             Case{150, 0, "0.1500"},
             Case{50.5, 0, "0.0505"},
             Case{0.1, 0, "0.0001"},
             Case{123456.7, 0, "123.4567"},
             Case{2.5, 1, "2.5000"},
             Case{0.0001, 1, "0.0001"},
             Case{1.5, 2, "90"},
             Case{1.0, 2, "60"},
             Case{0.01, 2, "0.6"},
             Case{0.0125, 2, "0.75"},
             Case{0.5, 3, "1800"},
             Case{0.1, 3, "360"},
             Case{0.0001, 3, "0.36"},
             Case{1.23456, 3, "4444.416"},
             Case{1.0, 4, ""},
             Case{-1.0, 1, ""},
         }) {
        SCOPED_TRACE(testing::Message() << c.value << " unit " << c.unit);
        EXPECT_EQ(stepTimeText(c.value, c.unit), QString::fromLatin1(c.text));
    }
}

// A sheet of rows given as column -> text.
struct Sheet {
    QList<std::map<int, QString>> rows;
    // The lambda captures this, so the Sheet must outlive the returned source; a column missing
    // from a row reads as an empty string.
    StepSource source() const
    {
        return {int(rows.size()), [this](int row, int column) {
                    const auto& cells = rows[row];
                    const auto it = cells.find(column);
                    return it == cells.end() ? QString() : it->second;
                }};
    }
};

// On a parse failure this returns an empty list and copies the parser's message into error when
// one is given.
QStringList allLines(const Sheet& sheet, const MoxModeSettings& settings, QString* error = nullptr)
{
    QList<moxcmd::MoxStep> steps;
    QString message;
    if (!moxcmd::parseSteps(sheet.source(), settings, steps, message)) {
        if (error) {
            *error = message;
        }
        return {};
    }
    QStringList lines;
    for (int i = 0; i < steps.size(); ++i) {
        lines << moxcmd::stepCommands(steps[i], i + 1, settings);
    }
    return lines;
}

TEST(MoxStepCommands, RampStartFallsBackToThePreviousRow)
{
    MoxModeSettings settings = allColumns();
    // Row 1's ramp start falls back to 0, and row 2's starts at row 1's 5.000. Row 2's own column
    // 8 value of 9.000 is ignored until bRamp is set. Row 3 has ramp 0, so it gets no RAMP suffix,
    // and its columns 7, 6 and 12 give STAT 0,1,1.
    settings.bRamp = 0; // ramp start column not written
    Sheet sheet{{{{1, "5.000"}, {2, "1.0000"}, {3, "1"}, {7, "1"}},
                 {{1, "-2.5"}, {2, "0.5000"}, {3, "1"}, {7, "1"}, {8, "9.000"}},
                 {{1, "1.000"}, {2, "0.5000"}, {3, "0"}, {6, "1"}, {7, "0"}, {12, "1"}}}};
    EXPECT_EQ(allLines(sheet, settings), (QStringList{"PROG:EDIT:ADD 1",
                                                      "PROG:EDIT:STEP:SEL 1",
                                                      "PROG:EDIT:STEP:VOLT 5.000,RAMP",
                                                      "PROG:EDIT:STEP:VOLT:RAMP 0",
                                                      "PROG:EDIT:STEP:TIME 1.0000",
                                                      "PROG:EDIT:STEP:STAT 1,0,0",
                                                      "PROG:EDIT:STEP:AC:STAT 0",
                                                      "PROG:EDIT:ADD 1",
                                                      "PROG:EDIT:STEP:SEL 2",
                                                      "PROG:EDIT:STEP:VOLT -2.500,RAMP",
                                                      "PROG:EDIT:STEP:VOLT:RAMP 5.000",
                                                      "PROG:EDIT:STEP:TIME 0.5000",
                                                      "PROG:EDIT:STEP:STAT 1,0,0",
                                                      "PROG:EDIT:STEP:AC:STAT 0",
                                                      "PROG:EDIT:ADD 1",
                                                      "PROG:EDIT:STEP:SEL 3",
                                                      "PROG:EDIT:STEP:VOLT 1.000",
                                                      "PROG:EDIT:STEP:TIME 0.5000",
                                                      "PROG:EDIT:STEP:STAT 0,1,1",
                                                      "PROG:EDIT:STEP:AC:STAT 0"}));

    settings.bRamp = 1;
    EXPECT_TRUE(allLines(sheet, settings).contains(QStringLiteral("PROG:EDIT:STEP:VOLT:RAMP 9.000")));
}

TEST(MoxStepCommands, AcSquareStepInCc)
{
    MoxModeSettings settings = allColumns();
    // Mode 1 sends CURR, and Unit 0 reads the time as milliseconds, so 20.0 becomes 0.0200.
    settings.Mode = 1;
    settings.Unit = 0;
    const Sheet sheet{{{{1, "0.500"},
                        {2, "20.0"},
                        {3, "0"},
                        {7, "1"},
                        {13, "1"},
                        {10, "2"},
                        {14, "0.10"},
                        {15, "0.30"},
                        {4, "50.00"},
                        {19, "60.00"},
                        {5, "1"},
                        {16, "90"},
                        {17, "25.0"}}}};
    // Column 10 value 2 is square. Columns 15 and 14 give the swept amplitude end and start, and
    // columns 19 and 4 the frequency end and start. Column 5 "1" is a log sweep, column 16 is the
    // phase and column 17 the duty.
    EXPECT_EQ(allLines(sheet, settings),
              (QStringList{
                  "PROG:EDIT:ADD 1", "PROG:EDIT:STEP:SEL 1", "PROG:EDIT:STEP:CURR 0.500", "PROG:EDIT:STEP:TIME 0.0200",
                  "PROG:EDIT:STEP:STAT 1,0,0", "PROG:EDIT:STEP:AC:STAT 1", "PROG:EDIT:STEP:FUNC SQU",
                  "PROG:EDIT:STEP:CURR:AC 0.30,SWE", "PROG:EDIT:STEP:CURR:AC:SWE 0.10", "PROG:EDIT:STEP:FREQ 60.00,SWE",
                  "PROG:EDIT:STEP:FREQ:SWE LOG,50.00", "PROG:EDIT:STEP:PHAS 90,ON", "PROG:EDIT:STEP:SQU:DCYC 25.0"}));

    // Fixed values for the columns that are not written.
    settings.bAmp = settings.bFreq = settings.bPhase = settings.bDuty = settings.bOut = 0;
    // With these columns unwritten, the amplitude is column 14's 0.10 at IMM, the frequency 50.00
    // at IMM, the phase 0,OFF and the duty 50.0.
    const QStringList fixed = allLines(sheet, settings);
    for (const char* line : {"PROG:EDIT:STEP:CURR:AC 0.10,IMM", "PROG:EDIT:STEP:FREQ 50.00,IMM",
                             "PROG:EDIT:STEP:PHAS 0,OFF", "PROG:EDIT:STEP:SQU:DCYC 50.0"}) {
        EXPECT_TRUE(fixed.contains(QString::fromLatin1(line))) << line;
    }

    // A sweep cell other than "1" is linear, as the sheet shows it.
    Sheet linear = sheet;
    linear.rows[0][5] = QStringLiteral("2");
    EXPECT_TRUE(allLines(linear, settings).contains(QStringLiteral("PROG:EDIT:STEP:FREQ:SWE LIN,50.00")));

    // Without AC columns no AC command goes, whatever column 13 holds.
    settings.bAc = 0;
    // With bAc cleared, each step is the six DC lines ending in AC:STAT 0.
    const QStringList dc = allLines(sheet, settings);
    EXPECT_EQ(dc.last(), QStringLiteral("PROG:EDIT:STEP:AC:STAT 0"));
    EXPECT_EQ(dc.size(), 6);
}

TEST(MoxStepCommands, SineStepHasNoDutyAndUserSlotsUseTheirKeyword)
{
    MoxModeSettings settings = allColumns();
    Sheet sheet{
        {{{1, "1.000"}, {2, "1.0000"}, {13, "1"}, {10, "0"}}, {{1, "1.000"}, {2, "1.0000"}, {13, "1"}, {10, "14"}}}};
    // Wave 0 is SIN and wave 14 is USER12; only square steps get a duty line.
    const QStringList lines = allLines(sheet, settings);
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("DCYC")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PROG:EDIT:STEP:FUNC SIN")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PROG:EDIT:STEP:FUNC USER12")));
}

TEST(MoxStepCommands, CellsThatAreNoCleanValuesAreRefused)
{
    MoxModeSettings settings = allColumns();
    struct Case {
        int column;
        const char* text;
        const char* message;
    };
    for (const Case& c :
         {Case{1, "1;*RST", "ステップ2の設定値が正しくありません。"},
          Case{1, "1.0\nOUTP 1", "ステップ2の設定値が正しくありません。"},
          Case{2, "abc", "ステップ2の時間が正しくありません。"}, Case{2, "-1", "ステップ2の時間が正しくありません。"},
          Case{7, "2", "ステップ2の出力が正しくありません。"}, Case{3, "0.5", "ステップ2のランプが正しくありません。"},
          Case{10, "19", "ステップ2の波形が正しくありません。"}, Case{16, "9?", "ステップ2の位相が正しくありません。"},
          Case{1, "nan", "ステップ2の設定値が正しくありません。"},
          Case{5, "log", "ステップ2の周波数スイープが正しくありません。"}}) {
        SCOPED_TRACE(c.text);
        // Each case overwrites one cell of the second row, an AC square step, so every message
        // names step 2. The cases include command separators, a newline, nan, a negative time,
        // output 2, ramp 0.5, wave 19 and a non-numeric phase or sweep.
        Sheet sheet{{{{1, "1.000"}, {2, "1.0000"}}, {{1, "1.000"}, {2, "1.0000"}, {13, "1"}, {10, "2"}}}};
        sheet.rows[1][c.column] = QString::fromUtf8(c.text);
        QString error;
        EXPECT_TRUE(allLines(sheet, settings, &error).isEmpty());
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
    // An empty cell reads as 0, as everywhere in the sheet.
    Sheet blank{{{{2, "1.0000"}}}};
    // The only row has no column 1, so its value is written as 0.000.
    EXPECT_TRUE(allLines(blank, settings).contains(QStringLiteral("PROG:EDIT:STEP:VOLT 0.000")));
}

// With the English texts the message names the column in English too.
TEST(MoxStepCommands, BadCellMessagesFollowTheLanguage)
{
    // ASSERT stops the test if the English table fails to load; useJapanese at the end then does
    // not run.
    ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
    const MoxModeSettings settings = allColumns();
    for (const auto& [column, message] :
         {std::pair{1, "Step 1: the Set value is not valid."}, std::pair{17, "Step 1: the Duty is not valid."},
          std::pair{19, "Step 1: the Frequency (end) is not valid."}}) {
        Sheet sheet{{{{1, "1.000"}, {2, "1.0000"}, {13, "1"}, {10, "2"}}}};
        sheet.rows[0][column] = QStringLiteral("x");
        QString error;
        EXPECT_TRUE(allLines(sheet, settings, &error).isEmpty());
        EXPECT_EQ(error, QString::fromUtf8(message));
    }
    // Restores the Japanese texts that the other tests in this binary expect.
    StringTable::useJapanese();
}

TEST(MoxScript, LoopAndEntries)
{
    MoxModeSettings settings = allColumns();
    settings.Repeat = 5;
    setGroups(settings, {{1, 2}, {3, 1}});
    // Repeat 5 gives L5, each group gives DO P<program>,R<repeat>, and bInf replaces the loop
    // count with 10001.
    EXPECT_EQ(moxcmd::scriptLine(settings), QStringLiteral("SCR:EDIT \"DO LOOP L5;DO P1,R2;DO P3,R1;END LOOP;\""));
    settings.bInf = 1;
    EXPECT_TRUE(moxcmd::scriptLine(settings).startsWith(QStringLiteral("SCR:EDIT \"DO LOOP L10001;")));
}

TEST(MoxResponse, IndexesOutsideTheTableMeanMax)
{
    // Arguments are voltage then current index; 1 gives 10US for voltage and 2 gives 350US for
    // current. Index 0 gives MIN, and 3 or -1 gives MAX.
    EXPECT_EQ(moxcmd::responseCommands(1, 2), (QStringList{"VOLT:RESP 10US", "CURR:RESP 350US"}));
    EXPECT_EQ(moxcmd::responseCommands(0, 0), (QStringList{"VOLT:RESP MIN", "CURR:RESP MIN"}));
    EXPECT_EQ(moxcmd::responseCommands(3, -1), (QStringList{"VOLT:RESP MAX", "CURR:RESP MAX"}));
}

TEST(MoxRunSetup, PolarityModeAndMeasurementFunction)
{
    struct Case {
        int polarity, mode;
        QStringList lines;
    };
    // Polarity 0 and 1 give BIP and UNIP, mode 0 and 1 give CV and CC, and any other value leaves
    // its line out.
    for (const Case& c : {Case{0, 0, {"FUNC:POL BIP", "FUNC:MODE CV"}}, Case{1, 1, {"FUNC:POL UNIP", "FUNC:MODE CC"}},
                          Case{-1, 1, {"FUNC:MODE CC"}}, Case{0, 2, {"FUNC:POL BIP"}}, Case{2, -1, {}}}) {
        SCOPED_TRACE(testing::Message() << c.polarity << "," << c.mode);
        EXPECT_EQ(moxcmd::outputSetup(c.polarity, c.mode), c.lines);
    }
    const QStringList functions = {"SENS:FUNC PEAK", "SENS:FUNC DC",   "SENS:FUNC AC",
                                   "SENS:FUNC DCAC", "SENS:FUNC PEAK", "SENS:FUNC PEAK"};
    for (int measMode = -1; measMode <= 4; ++measMode) {
        // measMode 0 to 2 give DC, AC and DCAC; -1, 3 and 4 give PEAK, so functions is indexed
        // with measMode + 1.
        EXPECT_EQ(moxcmd::senseFunction(measMode), functions[measMode + 1]) << measMode;
    }
    // These are the only two argument sets checked: one gives a voltage max fetch, and the other
    // gives an empty query.
    EXPECT_EQ(moxcmd::measureQuery(true, false, 3), QStringLiteral("FETC:VOLT:MAX?"));
    EXPECT_TRUE(moxcmd::measureQuery(false, true, 5).isEmpty());
}

} // namespace
} // namespace ivra::test
