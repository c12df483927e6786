/*
 * Tests CMox's program and group writes against a scripted link, checking the exact lines sent,
 * the link log, progress reports and notifier texts. The fixture's responder answers the free-step
 * query from `free` and every program step-count query with 2, and can put an instrument error on
 * a chosen error query. Tests build sheet rows as a StepSource, call WriteProgram or WriteGroup,
 * and expect 1 on success and 0 on refusal. The refusal cases also check that nothing past the
 * refusal is sent and that the link ends closed.
 */
#include "instrument-mox/AllColumns.h"
#include "instrument-mox/MoxReplies.h"
#include "instrument/mox/CMox.h"
#include "platform/NumberText.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

// Records every position given to setPosition and counts pump calls, so a two-row write can be
// checked for positions {1, 2} and two pumps.
class CountingProgress final : public TransferProgress {
public:
    void setPosition(int position) override { positions << position; }
    void pump() override { ++pumps; }
    QList<int> positions;
    int pumps = 0;
};

// Stores each entry at the current count and then increments it, so entries keep their order and
// count ends equal to the list length.
ProgramSplitTable splitOf(std::initializer_list<ProgramSplitTable::Entry> entries)
{
    ProgramSplitTable table;
    for (const ProgramSplitTable::Entry& entry : entries) {
        table.entries[size_t(table.count++)] = entry;
    }
    return table;
}

// Rows of (value, time) in CV, steps without ramps or AC.
StepSource plainRows(int count, const QString& badValue = QString(), int badRow = -1)
{
    // Rows are 0-based, so the default badRow of -1 never matches, and plainRows(3, x, 2) puts x
    // in the third row, which the messages call step 3.
    return {count, [=](int row, int column) {
                if (column == 1) {
                    return row == badRow ? badValue : QStringLiteral("1.000");
                }
                if (column == 2) {
                    return QStringLiteral("0.5000");
                }
                if (column == 7) {
                    return QStringLiteral("1");
                }
                return QStringLiteral("0");
            }};
}

class CMoxWriterTest : public ::testing::Test {
protected:
    // mox is built over link; this works because link is declared above mox and is therefore
    // initialized first.
    CMoxWriterTest() : mox(link)
    {
        link.responder = [this](const QString& q) {
            if (q == QStringLiteral("PROG:EDIT:COUN:FREE?")) {
                return free;
            }
            if (q == QStringLiteral("PROG:EDIT:COUN?")) {
                return QStringLiteral("2");
            }
            // The && evaluates ++errorQueries only for SYST:ERR?, so only error queries are
            // counted; with errorAt at -1 the count never matches and moxReply's empty error queue
            // is used.
            if (q == QStringLiteral("SYST:ERR?") && ++errorQueries == errorAt) {
                return QStringLiteral("-222,\"Data out of range\"");
            }
            return moxReply(q);
        };
    }

    RecordingNotifier notifier;
    ScriptedLink link;
    CMox mox;
    CountingProgress progress;
    // AllDel is cleared so that a write deletes only its target program unless a test sets it.
    TransferSettings transfer = [] {
        TransferSettings t;
        t.AllDel = 0;
        return t;
    }();
    // Default free count, well above any row count used here; the refusal tests lower it.
    QString free = QStringLiteral("1024");
    int errorQueries = 0;
    int errorAt = -1;
};

TEST_F(CMoxWriterTest, ProgramWriteSendsTheWholeProgram)
{
    MoxModeSettings settings = allColumns();
    transfer.WriteProgNo = 3;
    settings.Repeat = 7;
    settings.m_nVoltResponce = 2;
    settings.m_nCurrResponce = 1;
    ASSERT_EQ(mox.WriteProgram(plainRows(2), settings, transfer, &progress), 1);
    // Response indexes 2 and 1 become 35US and 100US, WriteProgNo 3 names the program and its
    // title, and Repeat 7 sets the loop. Every step is ADD, SEL, value, time, state and AC state,
    // followed by one error query.
    EXPECT_EQ(link.sentLines(), (QStringList{"*IDN?",
                                             "*CLS",
                                             "VOLT:RESP 35US",
                                             "CURR:RESP 100US",
                                             "PROG:NAME \"3\"",
                                             "PROG:EDIT:DEL",
                                             "PROG:EDIT:COUN:FREE?",
                                             "PROG:EDIT:FUNC:POL BIP",
                                             "PROG:EDIT:FUNC:MODE CV",
                                             "PROG:EDIT:TITL \"Ivra-Seq3\"",
                                             "PROG:EDIT:LOOP 7",
                                             "PROG:EDIT:ADD 1",
                                             "PROG:EDIT:STEP:SEL 1",
                                             "PROG:EDIT:STEP:VOLT 1.000",
                                             "PROG:EDIT:STEP:TIME 0.5000",
                                             "PROG:EDIT:STEP:STAT 1,0,0",
                                             "PROG:EDIT:STEP:AC:STAT 0",
                                             "SYST:ERR?",
                                             "PROG:EDIT:ADD 1",
                                             "PROG:EDIT:STEP:SEL 2",
                                             "PROG:EDIT:STEP:VOLT 1.000",
                                             "PROG:EDIT:STEP:TIME 0.5000",
                                             "PROG:EDIT:STEP:STAT 1,0,0",
                                             "PROG:EDIT:STEP:AC:STAT 0",
                                             "SYST:ERR?"}));
    // The last log entry is the close, so the link does not stay open after a successful write.
    EXPECT_EQ(link.log.last(), QStringLiteral("close"));
    EXPECT_EQ(progress.positions, (QList<int>{1, 2}));
    EXPECT_EQ(progress.pumps, 2);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CMoxWriterTest, DeleteAllAndEndlessLoop)
{
    MoxModeSettings settings = allColumns();
    transfer.AllDel = 1;
    settings.bInf = 1;
    settings.SeqMode2 = 1;
    settings.Mode = 1;
    // A null progress is accepted. bInf gives loop 10001, SeqMode2 1 gives UNIP, and Mode 1 gives
    // CC, so the value goes out as CURR instead of VOLT.
    ASSERT_EQ(mox.WriteProgram(plainRows(1), settings, transfer, nullptr), 1);
    const QStringList lines = link.sentLines();
    // AllDel sends one more delete than empty titles, 17 against 16; a plain write sends a single
    // delete without an empty title.
    EXPECT_EQ(lines.count(QStringLiteral("PROG:EDIT:DEL")), 17);
    EXPECT_EQ(lines.count(QStringLiteral("PROG:EDIT:TITL \"\"")), 16);
    for (const char* line :
         {"PROG:EDIT:LOOP 10001", "PROG:EDIT:FUNC:POL UNIP", "PROG:EDIT:FUNC:MODE CC", "PROG:EDIT:STEP:CURR 1.000"}) {
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
    }
}

TEST_F(CMoxWriterTest, BadCellSendsNothing)
{
    MoxModeSettings settings = allColumns();
    EXPECT_EQ(mox.WriteProgram(plainRows(3, QStringLiteral("1\";*RST"), 2), settings, transfer, &progress), 0);
    // The bad cell is caught while the rows are parsed, before the link is touched, so the log
    // stays fully empty.
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(notifier.texts(), QStringList{"ステップ3の設定値が正しくありません。"});
}

TEST_F(CMoxWriterTest, TooFewFreeStepsWritesNoStep)
{
    // With 1 free step and 2 rows the write is refused, the message shows the limit 1, and no step
    // is added.
    free = QStringLiteral("1");
    MoxModeSettings settings = allColumns();
    EXPECT_EQ(mox.WriteProgram(plainRows(2), settings, transfer, &progress), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"書き込み可能な最大ステップ数は、1 です。"});
    EXPECT_FALSE(link.sentLines().contains(QStringLiteral("PROG:EDIT:ADD 1")));
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CMoxWriterTest, GarbageFreeCountIsRefused)
{
    // A non-numeric reply, one that overflows a step count, and NaN are all refused, each with a
    // message that names the query.
    for (const char* reply : {"#$%garbage", "1e300", "nan"}) {
        SCOPED_TRACE(reply);
        free = QString::fromLatin1(reply);
        // The notifier is cleared in every pass, so the single-message check holds for each reply
        // alone.
        notifier.clear();
        EXPECT_EQ(mox.WriteProgram(plainRows(2), allColumns(), transfer, &progress), 0);
        EXPECT_EQ(notifier.texts().size(), 1);
        EXPECT_TRUE(notifier.last().contains(QStringLiteral("PROG:EDIT:COUN:FREE?")));
        EXPECT_FALSE(link.sentLines().contains(QStringLiteral("PROG:EDIT:ADD 1")));
        EXPECT_FALSE(link.isOpen());
    }
}

TEST_F(CMoxWriterTest, InstrumentErrorStopsAtThatStep)
{
    errorAt = 2; // the error query after step 2
    EXPECT_EQ(mox.WriteProgram(plainRows(5), allColumns(), transfer, &progress), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"エラーが発生しました。-222,\"Data out of range\""});
    // The error on the second error query stops the write, so only two steps are added out of
    // five.
    EXPECT_EQ(link.sentLines().count(QStringLiteral("PROG:EDIT:ADD 1")), 2);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CMoxWriterTest, DroppedLinkIsReported)
{
    link.failSendAt = 20; // inside the steps
    EXPECT_EQ(mox.WriteProgram(plainRows(5), allColumns(), transfer, &progress), 0);
    // A failed send partway through the steps ends the log with a report and then a close.
    EXPECT_EQ(link.log.mid(link.log.size() - 2), (QStringList{"report", "close"}));
}

TEST_F(CMoxWriterTest, GroupWriteWithItsScript)
{
    MoxModeSettings settings = allColumns();
    settings.Repeat = 5;
    // Group entries are (program, repeat), while split entries are (program, row count): program 1
    // takes rows 1–2 and program 3 takes row 3.
    setGroups(settings, {{1, 2}, {3, 1}});
    settings.bRamp = 0;
    // Values are 1.000, 2.000 and 3.000, and every row ramps; bRamp 0 leaves the ramp-start column
    // unwritten, so each start comes from the previous row.
    StepSource rows = {3, [](int row, int column) {
                           switch (column) {
                           case 1:
                               return num::fixed(row + 1, 3);
                           case 2:
                               return QStringLiteral("1.0000");
                           case 3:
                               return QStringLiteral("1");
                           default:
                               return QStringLiteral("0");
                           }
                       }};
    ASSERT_EQ(mox.WriteGroup(rows, settings, transfer, splitOf({{1, 2}, {3, 1}}), &progress), 1);
    const QStringList lines = link.sentLines();
    const int firstDelete = int(lines.indexOf(QStringLiteral("PROG:EDIT:DEL")));
    // Free count and program sizes are asked before anything is deleted.
    EXPECT_EQ(lines.mid(2, firstDelete - 2 + 1),
              (QStringList{"PROG:EDIT:COUN:FREE?", "PROG:NAME \"1\"", "PROG:EDIT:COUN?", "PROG:NAME \"3\"",
                           "PROG:EDIT:COUN?", "PROG:NAME \"1\"", "PROG:EDIT:DEL"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("PROG:EDIT:TITL \"Ivra-Grp2\"")));
    // Program 3's only step is step 1 of its program; its ramp starts at row 2's value.
    const int grp2 = int(lines.indexOf(QStringLiteral("PROG:EDIT:TITL \"Ivra-Grp2\"")));
    // Row 3 is step 1 of program 3, yet its ramp start is row 2's 2.000 instead of 0, so the
    // fallback follows sheet rows and not program boundaries.
    EXPECT_EQ(lines.mid(grp2 + 2, 4),
              (QStringList{"PROG:EDIT:ADD 1", "PROG:EDIT:STEP:SEL 1", "PROG:EDIT:STEP:VOLT 3.000,RAMP",
                           "PROG:EDIT:STEP:VOLT:RAMP 2.000"}));
    // After the steps, the script named CV is titled, cleared with an empty edit, and then given
    // the loop of 5 with P1 repeated 2 times and P3 once.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"SCR:NAME \"CV\"", "SCR:EDIT:TITL \"Ivra-Group\"", "SCR:EDIT \"\"",
                           "SCR:EDIT \"DO LOOP L5;DO P1,R2;DO P3,R1;END LOOP;\""}));
    EXPECT_EQ(progress.positions, (QList<int>{1, 2, 3}));
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CMoxWriterTest, RefusedGroupWriteDeletesNothing)
{
    // Capacity is free plus the current size of each target program, 0 + 2 + 2 = 4, which is below
    // the 5 rows; the message shows 4 and no delete is sent.
    free = QStringLiteral("0"); // 0 free + 2 in each of the two programs < 5 steps
    MoxModeSettings settings = allColumns();
    setGroups(settings, {{1, 1}, {2, 1}});
    EXPECT_EQ(mox.WriteGroup(plainRows(5), settings, transfer, splitOf({{1, 3}, {2, 2}}), &progress), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"書き込み可能な最大ステップ数は、4 です。"});
    EXPECT_FALSE(link.sentLines().contains(QStringLiteral("PROG:EDIT:DEL")));
    EXPECT_FALSE(link.isOpen());
}

} // namespace
} // namespace ivra::test
