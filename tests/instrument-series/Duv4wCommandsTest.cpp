// The Duv4w driver's command lines and reply readers.
#include "instrument/duv4w/Duv4wCommands.h"

#include "instrument-exchange/SheetRows.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using namespace duv4wcmd;

// Bundles the three settings groups that checkProgram takes, so each refusal case below can carry
// its whole input as one value.
struct Write {
    MoxModeSettings mode;
    TransferSettings transfer;
    ConfigSettings frame;
};

// Every program written here repeats 3 times (PROG:LOOP 3) into program 4 without deleting others;
// fast selects the fast sequence, whose SeqTime of 2.5 is sent as PROG:FSP:TIME 0.002500.
Write write(int mode, int unit, bool fast = false)
{
    Write s;
    s.mode.Mode = mode;
    s.mode.Unit = unit;
    s.mode.Repeat = 3;
    s.transfer.WriteProgNo = 4;
    s.transfer.AllDel = 0;
    s.frame.series.SeqMode = fast ? 1 : 0;
    s.frame.series.SeqTime = 2.5;
    return s;
}

// The program and its step lines, or the message of the refusal.
QStringList lines(const Write& s, const StepTable& table, QString* error = nullptr)
{
    Program p;
    QStringList out;
    QString message;
    // checkProgram fills p before stepLines reads it, and the short circuit builds no step lines
    // once the settings are refused; either refusal leaves its text in message.
    if (!checkProgram(s.mode, s.transfer, s.frame, p, message) || !stepLines(stepsOf(table), p, out, message)) {
        if (error) {
            *error = message;
        }
        // An empty list marks any refusal, which is what the refusal tests check for.
        return {};
    }
    // The head is given the number of step lines, as in PROG:FSP:END 2 for a two-step fast
    // program, and it comes before them.
    return programHead(p, int(out.size())) + out;
}

TEST(Duv4wProgramLines, NormalCrProgramWithItsHead)
{
    Write s = write(3, 0);
    // With AllDel set, a normal write first names each of programs 1 to 10 and deletes its steps,
    // then names program 4 and deletes its steps as well.
    s.transfer.AllDel = 1;
    s.frame.series.CurrRange = 2;
    s.frame.series.nVoltRange = 1;
    s.frame.run.OutOff = 0;
    s.frame.series.OffCurr = 8.0;
    // Column 1 is the value, column 2 the time, and columns 7, 3 and 6 become the three flags
    // after the time in PROG:NSP:INS, followed by a fixed 0. In CR mode (3) the value is sent as
    // its reciprocal, so 2.5 ohm becomes 0.40000000. The end value OffCurr of 8.0 becomes LVAL
    // 0.12500000 in the same way. Unit 0 is milliseconds, so 1500.5 is sent as 1.500.
    const StepTable table = tableOf({{{1, "4.00000"}, {2, "1500"}, {3, "0"}, {6, "1"}, {7, "1"}},
                                     {{1, "2.5"}, {2, "1500.5"}, {3, "1"}, {6, "0"}, {7, "0"}}});
    QStringList expected;
    for (int n = 1; n <= 10; ++n) {
        expected << QStringLiteral("PROG:NAME %1").arg(n) << QStringLiteral("PROG:NSP:DEL:ALL");
    }
    expected << "PROG:NAME 4"
             << "PROG:NSP:DEL:ALL"
             << "PROG:CHA 0"
             << "PROG:MODE NCR"
             << "PROG:LOOP 3"
             << "PROG:CRAN MED"
             << "PROG:VRAN LOW"
             << "PROG:LINP ON"
             << "PROG:LVAL 0.12500000"
             // 4 ohm is 0.25 S; the whole milliseconds in three decimals.
             << "PROG:NSP:INS 1,0.25000000,1.500,1,0,1,0"
             << "PROG:NSP:INS 2,0.40000000,1.500,0,1,0,0";
    EXPECT_EQ(lines(s, table), expected);
}

TEST(Duv4wProgramLines, FastProgramIsNumberElevenAndNeverDeletes)
{
    // Mode 1 with fast set is sent as FCC. The program number becomes 11 instead of 4, and AllDel
    // adds no deletes. Each fast step carries only its value and its column-6 flag.
    Write s = write(1, 1, true);
    s.transfer.AllDel = 1;
    const StepTable table = tableOf({{{1, "1.250"}, {6, "1"}}, {{1, "2.5E-1"}, {6, "0"}}});
    EXPECT_EQ(lines(s, table),
              (QStringList{"PROG:NAME 11", "PROG:FSP:END 2", "PROG:FSP:TIME 0.002500", "PROG:MODE FCC", "PROG:LOOP 3",
                           "PROG:CRAN HIGH", "PROG:VRAN HIGH", "PROG:LINP OFF", "PROG:LVAL 0.0000",
                           "PROG:FSP:EDIT 1,1.250,1", "PROG:FSP:EDIT 2,0.25000,0"}));
}

TEST(Duv4wProgramLines, StepTimesInEveryUnit)
{
    struct Case {
        int unit;
        const char* cell;
        const char* sent;
    };
    for (const Case& c : {Case{0, "1500", "1.500"}, Case{0, "50", "0.050"}, Case{0, "250.5", "0.250"},
                          Case{1, "2.5000", "2.5000"}, Case{1, "2.5", "2.5"}, Case{2, "2", "120"},
                          Case{2, "2.5", "150"}, Case{2, "0.25", "15"}, Case{3, "0.75", "2700"}}) {
        SCOPED_TRACE(c.cell);
        const QStringList out = lines(write(1, c.unit), tableOf({{{1, "1.0"}, {2, c.cell}}}));
        ASSERT_FALSE(out.isEmpty());
        // A row without columns 3, 6 and 7 sends all four trailing flags as 0.
        EXPECT_EQ(out.last(), QStringLiteral("PROG:NSP:INS 1,1.0,%1,0,0,0,0").arg(QLatin1String(c.sent)));
    }
}

TEST(Duv4wProgramLines, RefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        Write s;
        StepTable table;
        const char* message;
    };
    // Program 11 is kept for fast programs, so a normal write to it fails in checkProgram, as does
    // a Repeat of 0.
    Write badProgram = write(1, 1);
    badProgram.transfer.WriteProgNo = 11;
    Write badRepeat = write(1, 1);
    badRepeat.mode.Repeat = 0;
    // Step numbers in the messages count from 1, so the second row is reported as step 2. In CR
    // mode a 0 is refused because it has no reciprocal. Any flag cell other than 0 or 1 is
    // refused, and so is a missing, negative or too-short time. Normal programs stop at 256 steps,
    // and a fast program is refused in CV mode (0).
    const Case cases[] = {
        {"a cell that would add a command", write(1, 1), tableOf({{{1, "1;OUTP ON"}, {2, "1"}}}),
         "ステップ1の電流が正しくありません。"},
        {"no resistance in CR", write(3, 1), tableOf({{{1, "2"}, {2, "1"}}, {{1, "0"}, {2, "1"}}}),
         "ステップ2の抵抗が正しくありません。"},
        {"a flag that is no flag", write(0, 1), tableOf({{{1, "1"}, {2, "1"}, {7, "2"}}}),
         "ステップ1の出力が正しくありません。"},
        {"a negative time", write(2, 1), tableOf({{{1, "1"}, {2, "-1"}}}), "ステップ1の時間が正しくありません。"},
        {"a time below the shortest step", write(1, 2), tableOf({{{1, "1"}, {2, "0.01"}}}),
         "ステップ1の時間が正しくありません。"},
        {"no time", write(1, 1), tableOf({{{1, "1"}}}), "ステップ1の時間が正しくありません。"},
        {"a value beyond the sheet's", write(1, 1), tableOf({{{1, "300000.5"}, {2, "1"}}}),
         "ステップ1の電流が正しくありません。"},
        {"257 normal steps", write(1, 1), repeated({{1, "1"}, {2, "1"}}, 257),
         "ノーマルモードは256ステップまで有効です。"},
        {"a fast CV program", write(0, 1, true), tableOf({{{1, "1"}}}),
         "ファーストモードのプログラムはCCモードとCRモードでのみ書き込めます。"},
        {"program 11 as a normal one", badProgram, tableOf({{{1, "1"}, {2, "1"}}}), "転送の設定が正しくありません。"},
        {"no repetition", badRepeat, tableOf({{{1, "1"}, {2, "1"}}}), "転送の設定が正しくありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_TRUE(lines(c.s, c.table, &error).isEmpty());
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
    // The fast step limit belongs to stepLines alone, so it is checked directly on a program that
    // checkProgram accepted. 1025 steps are refused and 1024 are accepted.
    Program fast;
    QString error;
    const Write w = write(1, 1, true);
    ASSERT_TRUE(checkProgram(w.mode, w.transfer, w.frame, fast, error));
    QStringList out;
    EXPECT_FALSE(stepLines(uniformSteps(1025, "1"), fast, out, error));
    EXPECT_EQ(error, QStringLiteral("ファーストモードは1024ステップまで有効です。"));
    EXPECT_TRUE(stepLines(uniformSteps(1024, "1"), fast, out, error));
}

TEST(Duv4wReadBack, StepRepliesBecomeCells)
{
    QStringList cells(20);
    QString time;
    // Reply fields 3 to 5 fill columns 7, 3 and 6 in that order. In mode 3 the conductance is
    // turned back into a resistance with five decimals. The time comes back separately and
    // unchanged.
    ASSERT_TRUE(readNormalStep(QStringLiteral("0.25,1.5000,1,0,1"), 3, cells, time));
    EXPECT_EQ(cells[1], QStringLiteral("4.00000")); // the resistance of 0.25 S
    EXPECT_EQ(time, QStringLiteral("1.5000"));
    EXPECT_EQ((QStringList{cells[7], cells[3], cells[6]}), (QStringList{"1", "0", "1"}));
    ASSERT_TRUE(readNormalStep(QStringLiteral("1.234567,2,0,1,0"), 1, cells, time));
    EXPECT_EQ(cells[1], QStringLiteral("1.234567")); // as the load wrote it
    // A fast reply has only a value and one flag. It sets column 6 from that flag and writes 0 to
    // column 3 and 1 to column 7, replacing what the normal read left there.
    ASSERT_TRUE(readFastStep(QStringLiteral("0.500000,1"), 1, cells));
    EXPECT_EQ((QStringList{cells[1], cells[6], cells[3], cells[7]}), (QStringList{"0.500000", "1", "0", "1"}));

    // The normal reader refuses four or six fields, a value that is not a number, a flag of 2, a
    // negative time and an empty reply.
    for (const char* bad : {"1,2,1,0", "x,1,1,0,1", "1,1,2,0,1", "1,-1,1,0,1", "1,1,1,0,1,9", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(readNormalStep(QString::fromLatin1(bad), 1, cells, time));
    }
    EXPECT_FALSE(readNormalStep(QStringLiteral("0,1,1,0,1"), 3, cells, time)); // no resistance
    EXPECT_FALSE(readFastStep(QStringLiteral("1,1,1"), 1, cells));
}

TEST(Duv4wReadBack, SettingRepliesAreReadOrRefused)
{
    int v = -1;
    struct Case {
        bool (*read)(const QString&, int&);
        const char* reply;
        int value; // -1: refused
    };
    // The current range maps LOW, MED and HIGH to 1, 2 and 3 and also accepts "medium". The
    // voltage range has only LOW (1) and HIGH (2). Input-off-at-end is inverted: ON or 1 gives 0,
    // OFF or 0 gives 1. An error reply is refused.
    for (const Case& c :
         {Case{readCurrRange, "LOW", 1}, Case{readCurrRange, "MED", 2}, Case{readCurrRange, "medium", 2},
          Case{readCurrRange, "HIGH", 3}, Case{readCurrRange, "MID", -1}, Case{readVoltRange, "LOW", 1},
          Case{readVoltRange, "HIGH", 2}, Case{readVoltRange, "MED", -1}, Case{readInputOffAtEnd, "ON", 0},
          Case{readInputOffAtEnd, "1", 0}, Case{readInputOffAtEnd, "OFF", 1}, Case{readInputOffAtEnd, "0", 1},
          Case{readInputOffAtEnd, "-113,\"Undefined header\"", -1}, Case{readTrip, "TRIP", 1}, Case{readTrip, "LIM", 0},
          Case{readTrip, "", -1}, Case{readOnOff, "ON", 1}, Case{readOnOff, "2", -1}}) {
        SCOPED_TRACE(c.reply);
        // v is reset for each case, so a value left by an earlier read cannot pass for a new one.
        v = -1;
        EXPECT_EQ(c.read(QString::fromLatin1(c.reply), v), c.value >= 0);
        if (c.value >= 0) {
            EXPECT_EQ(v, c.value);
        }
    }
    bool fast = false;
    int mode = -1;
    // A leading F marks a fast program and CR maps to mode 3. FCV is refused, matching the write
    // side, where fast CV programs are refused.
    ASSERT_TRUE(readModeWord(QStringLiteral("FCR"), fast, mode));
    EXPECT_TRUE(fast);
    EXPECT_EQ(mode, 3);
    EXPECT_FALSE(readModeWord(QStringLiteral("FCV"), fast, mode));
    double value = 0;
    // In mode 3 the end value is a reciprocal, 0.25 giving 4.0, but 0 stays 0 rather than dividing
    // by zero.
    ASSERT_TRUE(readEndValue(QStringLiteral("0.25"), 3, value));
    EXPECT_EQ(value, 4.0);
    ASSERT_TRUE(readEndValue(QStringLiteral("0"), 3, value)); // no end value, not 1/0
    EXPECT_EQ(value, 0.0);
}

TEST(Duv4wStatus, AlarmCodeOfTheQuestionableWord)
{
    // The bits are ranked: 0x800 outranks 0x10 (0x811 gives 6), 0x10 outranks 0x01 (0x11 gives 4),
    // 0x01 outranks 0x02 (0x03 gives 1), and 0x02 outranks 0x08 (0x0A gives 2). 0x400 alone maps
    // to no alarm.
    const std::map<int, int> cases = {{0, 0},    {0x811, 6}, {0x11, 4},  {0x01, 1}, {0x03, 1},
                                      {0x0A, 2}, {0x08, 3},  {0x200, 5}, {0x400, 0}};
    for (const auto& [word, code] : cases) {
        EXPECT_EQ(alarmCode(word), code) << word;
    }
}

TEST(Duv4wCommands, InitialValuesAndProtection)
{
    InitialValueSettings i;
    i.bInitCurr = i.bInitRes = 1;
    i.InitCurr = 1.5;
    i.InitRes = 4.0;
    // Current is sent with five decimals, and a 4 ohm resistance is sent as conductance 0.25 with
    // eight.
    EXPECT_EQ(initialValues(i), (QStringList{"CURR 1.50000", "COND 0.25000000"}));
    // The fourth and fifth arguments choose TRIP (1) or LIM (0) for current and power. The last
    // argument switches undervoltage protection, and its level is only sent when it is on. mid(4)
    // skips the four current and power lines.
    EXPECT_EQ(protectionCommands(10, 100, 2.5, 1, 0, 0),
              (QStringList{"CURR:PROT 10.0000", "CURR:PROT:ACT TRIP", "POW:PROT 100.0000", "POW:PROT:ACT LIM",
                           "VOLT:PROT:STAT OFF"}));
    EXPECT_EQ(protectionCommands(10, 100, 2.5, 0, 1, 1).mid(4),
              (QStringList{"VOLT:PROT:STAT ON", "VOLT:PROT:UND 2.5000"}));
}

} // namespace
} // namespace ivra::test
