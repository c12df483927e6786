/*
 * Tests how CMox::ReadProgram reads one stored program into a ProgramReadBack. It names the
 * program, sends the mode queries, then the step queries, and turns each reply into the text of a
 * step-table column; moxread::ConvertReadTimes converts the times. The fixture answers from a
 * replies map before falling back to moxReply, so a test overrides one query by assigning to the
 * map. A failed read commits nothing and closes the link. commitCells then copies only the read
 * columns into a StepTable.
 */
#include "instrument-mox/MoxReplies.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/MoxReadBack.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <map>

namespace ivra::test {
namespace {

TEST(MoxReadTimes, UnitIsChosenByTheSteps)
{
    struct Case {
        std::vector<const char*> times;
        int unit;
        std::vector<const char*> cells;
    };
    // Times arrive in seconds. Unit 0 shows them times 1000 with one decimal (0.05 to 50.0), unit
    // 1 as seconds with three decimals, unit 2 divided by 60 (150000 to 2500.0) and unit 3 divided
    // by 3600 (700000 to 194.4). Unit starts at 3, so each case shows it overwritten, and no steps
    // gives 1.
    for (const Case& c :
         {Case{{"0.5000", "2.0000"}, 1, {"0.500", "2.000"}}, Case{{"0.0500"}, 0, {"50.0"}},
          Case{{"0.3500"}, 0, {"350.0"}}, Case{{"12.3500"}, 1, {"12.350"}}, Case{{"4.3000"}, 1, {"4.300"}},
          Case{{"150000.0000"}, 2, {"2500.0"}}, Case{{"700000.0000"}, 3, {"194.4"}},
          // min seen first is kept only when no later step decides
          Case{{"150000.0000", "0.0100"}, 0, {"150000000.0", "10.0"}}, Case{{}, 1, {}}}) {
        ProgramReadBack read;
        read.mode.Unit = 3;
        for (const char* t : c.times) {
            read.times << QString::fromLatin1(t);
            // Each time gets a row of 20 empty cells; the converted text lands in column 2.
            read.rows << QStringList(20);
        }
        moxread::ConvertReadTimes(read);
        SCOPED_TRACE(read.times.join(u' ').toStdString());
        EXPECT_EQ(read.mode.Unit, c.unit);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(read.rows[int(i)][2], QString::fromLatin1(c.cells[i]));
        }
    }
}

class CMoxReaderTest : public ::testing::Test {
protected:
    CMoxReaderTest() : mox(link)
    {
        // The map is looked up on every query, so a change made in a test applies to the next
        // read.
        link.responder = [this](const QString& q) {
            const auto it = replies.find(q);
            return it != replies.end() ? it->second : moxReply(q);
        };
    }

    RecordingNotifier notifier;
    ScriptedLink link;
    CMox mox;
    std::map<QString, QString> replies = {
        {"PROG:EDIT:FUNC:POL?", "UNIP"},        {"PROG:EDIT:FUNC:MODE?", "CC"},
        {"PROG:EDIT:LOOP?", "10001"},           {"PROG:EDIT:COUN?", "1"},
        {"PROG:EDIT:STEP:CURR?", "-1.25,RAMP"}, {"PROG:EDIT:STEP:CURR:RAMP?", "0.5"},
        {"PROG:EDIT:STEP:TIME?", "0.35"},       {"PROG:EDIT:STEP:STAT?", "0,1,1"},
        {"PROG:EDIT:STEP:AC:STAT?", "1"},       {"PROG:EDIT:STEP:FUNC?", "USER12"},
        {"PROG:EDIT:STEP:CURR:AC?", "0.3,SWE"}, {"PROG:EDIT:STEP:CURR:AC:SWE?", "0.1"},
        {"PROG:EDIT:STEP:FREQ?", "60,IMM"},     {"PROG:EDIT:STEP:PHAS?", "45,ON"},
        {"PROG:EDIT:STEP:SQU:DCYC?", "25"},
    };
};

TEST_F(CMoxReaderTest, ReadsEveryFieldOfAStep)
{
    MoxModeSettings current;
    ProgramReadBack read;
    ASSERT_EQ(mox.ReadProgram(4, current, read), 1);
    // After *IDN? and *CLS, the program name is sent first, then the four mode queries, and only
    // then is step 1 selected.
    EXPECT_EQ(link.sentLines().mid(2, 6), (QStringList{"PROG:NAME \"4\"", "PROG:EDIT:FUNC:POL?", "PROG:EDIT:FUNC:MODE?",
                                                       "PROG:EDIT:LOOP?", "PROG:EDIT:COUN?", "PROG:EDIT:STEP:SEL 1"}));
    EXPECT_EQ(read.mode.SeqMode2, 1);
    EXPECT_EQ(read.mode.Mode, 1);
    // LOOP 10001 gives Repeat 1 with bInf set; LOOP 5 in the next test gives Repeat 5 with bInf
    // clear.
    EXPECT_EQ(read.mode.Repeat, 1);
    EXPECT_EQ(read.mode.bInf, 1);
    EXPECT_EQ(read.mode.Unit, 0);
    // The ramp, AC, duty and phase columns are all switched on by the replies, so they sum to 4;
    // bGroup stays 0.
    EXPECT_EQ(read.mode.bRamp + read.mode.bAc + read.mode.bDuty + read.mode.bPhase, 4);
    EXPECT_EQ(read.mode.bGroup, 0);
    ASSERT_EQ(read.stepCount, 1);
    const QStringList& c = read.rows[0];
    const std::map<int, const char*> expected = {
        {1, "-1.250"}, {2, "350.0"}, {3, "1"},  {4, "60.00"}, {5, "0"},     {6, "1"},   {7, "0"},     {8, "0.500"},
        {10, "14"},    {12, "1"},    {13, "1"}, {14, "0.10"}, {15, "0.30"}, {16, "45"}, {17, "25.0"}, {19, "60.00"}};
    for (const auto& [column, text] : expected) {
        EXPECT_EQ(c[column], QString::fromLatin1(text)) << "column " << column;
    }
    EXPECT_EQ(read.times, QStringList{"0.3500"});
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CMoxReaderTest, SweptFrequencyAndUnknownWaveform)
{
    replies["PROG:EDIT:STEP:FREQ?"] = "400,SWE";
    replies["PROG:EDIT:STEP:FREQ:SWE?"] = "LOG,50";
    replies["PROG:EDIT:STEP:FUNC?"] = "NOISE";
    replies["PROG:EDIT:STEP:PHAS?"] = "90,0";
    replies["PROG:EDIT:LOOP?"] = "5";
    ProgramReadBack read;
    ASSERT_EQ(mox.ReadProgram(1, MoxModeSettings{}, read), 1);
    // A LOG sweep to 50 puts 50.00 in column 4 and 1 in column 5, while 400.00 stays in column 19.
    // The unknown NOISE waveform becomes 19, and phase state 0 zeroes the phase.
    EXPECT_EQ(read.rows[0][19], QStringLiteral("400.00"));
    EXPECT_EQ(read.rows[0][4], QStringLiteral("50.00"));
    EXPECT_EQ(read.rows[0][5], QStringLiteral("1"));
    EXPECT_EQ(read.rows[0][10], QStringLiteral("19"));
    EXPECT_EQ(read.rows[0][16], QStringLiteral("0"));
    EXPECT_EQ(read.mode.Repeat, 5);
    EXPECT_EQ(read.mode.bInf, 0);
}

TEST_F(CMoxReaderTest, PhaseStateInEitherForm)
{
    // Instruments answer a boolean as 1/0 or as ON/OFF.
    for (const auto& [reply, phase] :
         std::map<QString, QString>{{"45,ON", "45"}, {"45,1", "45"}, {"90,OFF", "0"}, {"90,0", "0"}}) {
        replies["PROG:EDIT:STEP:PHAS?"] = reply;
        ProgramReadBack read;
        ASSERT_EQ(mox.ReadProgram(1, MoxModeSettings{}, read), 1) << reply.toStdString();
        EXPECT_EQ(read.rows[0][16], phase) << reply.toStdString();
    }
}

TEST_F(CMoxReaderTest, FailedReadLeavesTheResultUntouched)
{
    struct Case {
        const char* query;
        const char* reply;
        const char* message;
    };
    // Step counts outside 0 to 1024 are refused, as is a LOOP that is not a whole number from 1 to
    // 10001. STAT needs three fields, and 7 is not accepted in one.
    for (const Case& c :
         {Case{"PROG:EDIT:COUN?", "1025", "読み込んだステップ数 1025 は範囲外です(0～1024)。"},
          Case{"PROG:EDIT:COUN?", "-1", "読み込んだステップ数 -1 は範囲外です(0～1024)。"},
          Case{"PROG:EDIT:FUNC:POL?", "XYZ", "Sequence Mode Error! (POL)"},
          Case{"PROG:EDIT:FUNC:MODE?", "XYZ", "Sequence Mode Error!"},
          Case{"PROG:EDIT:STEP:TIME?", "garbage", "機器の応答が正しくありません。(PROG:EDIT:STEP:TIME?)\ngarbage"},
          Case{"PROG:EDIT:STEP:STAT?", "1,0", "機器の応答が正しくありません。(PROG:EDIT:STEP:STAT?)\n1,0"},
          // Numbers no program can hold are garbage, not settings to take over.
          Case{"PROG:EDIT:LOOP?", "0", "機器の応答が正しくありません。(PROG:EDIT:LOOP?)\n0"},
          Case{"PROG:EDIT:LOOP?", "10002", "機器の応答が正しくありません。(PROG:EDIT:LOOP?)\n10002"},
          Case{"PROG:EDIT:LOOP?", "2.5", "機器の応答が正しくありません。(PROG:EDIT:LOOP?)\n2.5"},
          Case{"PROG:EDIT:STEP:STAT?", "0,7,1", "機器の応答が正しくありません。(PROG:EDIT:STEP:STAT?)\n0,7,1"},
          Case{"PROG:EDIT:STEP:AC:STAT?", "-1", "機器の応答が正しくありません。(PROG:EDIT:STEP:AC:STAT?)\n-1"}}) {
        SCOPED_TRACE(c.reply);
        // Each case changes one reply and restores the map afterwards, so the cases stay
        // independent.
        auto saved = replies;
        replies[QString::fromLatin1(c.query)] = QString::fromLatin1(c.reply);
        notifier.clear();
        ProgramReadBack read;
        // 77 marks the field: a failed read must leave stepCount alone and rows empty.
        read.stepCount = 77;
        EXPECT_EQ(mox.ReadProgram(1, MoxModeSettings{}, read), 0);
        EXPECT_EQ(read.stepCount, 77);
        EXPECT_TRUE(read.rows.isEmpty());
        EXPECT_EQ(notifier.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(link.isOpen());
        replies = saved;
    }
}

TEST_F(CMoxReaderTest, DroppedLinkIsReportedAndNothingCommitted)
{
    // An empty reply partway through the step is a dropped link: it is reported and the link
    // closed before anything is kept.
    replies["PROG:EDIT:STEP:PHAS?"] = QString(); // no reply
    ProgramReadBack read;
    EXPECT_EQ(mox.ReadProgram(1, MoxModeSettings{}, read), 0);
    EXPECT_EQ(link.log.mid(link.log.size() - 2), (QStringList{"report", "close"}));
    EXPECT_TRUE(read.rows.isEmpty());
}

TEST(ProgramReadBackCommit, OnlyTheReadColumnsChange)
{
    StepTable table;
    for (int column = 0; column < StepTable::ColumnCount; ++column) {
        table.setCell(0, column, QStringLiteral("old"));
        table.setCell(1, column, QStringLiteral("old"));
    }
    table.setStepCount(5);
    ProgramReadBack empty;
    // A ProgramReadBack with nothing read leaves the step count at 5.
    empty.commitCells(table);
    EXPECT_EQ(table.stepCount(), 5);

    ProgramReadBack read;
    read.columns = moxread::kColumns;
    read.stepCount = 1;
    read.rows << QStringList(20, QStringLiteral("new"));
    read.commitCells(table);
    EXPECT_EQ(table.stepCount(), 1);
    for (int column = 0; column < StepTable::ColumnCount; ++column) {
        // kColumns leaves out columns 0, 9, 11 and 18, so those keep their old text. Row 1 stays
        // old although the new step count is 1.
        const bool kept = column == 0 || column == 9 || column == 11 || column == 18;
        EXPECT_EQ(table.cell(0, column), kept ? QStringLiteral("old") : QStringLiteral("new")) << column;
        EXPECT_EQ(table.cell(1, column), QStringLiteral("old"));
    }
}

} // namespace
} // namespace ivra::test
