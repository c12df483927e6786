// The continuous-sequence loaders: Narla files into an entry of their own.

#include "DocumentFixture.h"
#include "document/SeqTexts.h"
#include "document/StepColumn.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace ivra;
using ivra::test::DocumentFixture;

namespace {
// Waveform names handed to the runner loader: a step's name maps to its position here (Bank2 to 2,
// Bank1 to 1), and an unknown or absent name maps to 0, the sine.
const QStringList runnerNames = {"正弦波", "Bank1", "Bank2"};
}

TEST(SeqFileChain, EditorFillsTheEntryAndLeavesFrameAndDocumentAlone)
{
    DocumentFixture f;
    // Unit 3 is set beforehand so the test can see that loading for the chain editor leaves the
    // frame's unit alone even though the file says ms.
    f.settings.mode.Unit = 3;
    const ConfigSettings before = f.settings;
    const QString p =
        f.writeFile("c.ivx", {"acdc\tN\tms", "100\t250\t1\t50\t0\t0\t1\t5\t三角波", "50\t100\t0\t60\t1", ""});
    ChainSequence entry;
    ASSERT_TRUE(f.doc->file().LoadForChainEdit(p, entry));
    // The acdc header with ms gives mode 2 and unit 0, but only in the entry.
    EXPECT_EQ(entry.Mode, 2);
    EXPECT_EQ(entry.Unit, 0);
    EXPECT_EQ(entry.cells.stepCount(), 2);
    EXPECT_EQ(entry.cells.cell(0, StepColumn::Interval), "250.0");
    EXPECT_EQ(entry.cells.cell(0, StepColumn::RampStart), "5.000");
    EXPECT_EQ(entry.cells.cell(0, StepColumn::Wave), "三角波");
    // The second line has five fields, so its ramp start and waveform take the fill-ins 0.000 and
    // the sine.
    EXPECT_EQ(entry.cells.cell(1, StepColumn::RampStart), "0.000");
    EXPECT_EQ(entry.cells.cell(1, StepColumn::Wave), "正弦波");
    EXPECT_EQ(f.settings.mode.Unit, before.mode.Unit);
    EXPECT_EQ(f.settings.mode.Mode, before.mode.Mode);
    // The document itself stays empty, as does the notifier.
    EXPECT_EQ(f.doc->stepCount(), 0);
    EXPECT_TRUE(f.notifier.texts().isEmpty());
}

TEST(SeqFileChain, UnknownWaveformNames)
{
    DocumentFixture f;
    const QString p = f.writeFile("u.ivx", {"AC\tN\ts", "1\t1\t1\t50\t0\t0\t1\tGhost"});
    ChainSequence entry;

    // Without the message flag the step silently takes the sine.
    ASSERT_TRUE(f.doc->file().LoadForChainEdit(p, entry));
    EXPECT_EQ(entry.cells.cell(0, StepColumn::Wave), "正弦波");
    EXPECT_TRUE(f.notifier.texts().isEmpty());

    // With messageFlag set, the editor loader reports the unknown name, and a Cancel answer makes
    // the load fail and leaves the entry with no steps.
    f.doc->file().messageFlag = 1;
    const QString editText =
        num::format("[%s]:ステップ%dの波形は[%s]ですが、任意波形の保存フォルダに存在しないので[正弦波]で読み込みます。",
                    {p, 1, "Ghost"});
    f.notifier.script({MessageAnswer::Cancel});
    EXPECT_FALSE(f.doc->file().LoadForChainEdit(p, entry));
    EXPECT_EQ(f.notifier.texts(), QStringList{editText});
    EXPECT_EQ(entry.cells.stepCount(), 0);

    // The runner shows its text once with OK, then asks.
    f.notifier.clear();
    // Two OK answers are scripted because the runner shows the same text twice: once as a notice
    // and once as a question.
    f.notifier.script({MessageAnswer::Ok, MessageAnswer::Ok});
    ASSERT_TRUE(f.doc->file().LoadForChainRun(p, entry, runnerNames));
    const QString runText =
        num::format("[%s]:%s%d%s%s%s", {p, SeqTexts::text(601), 1, SeqTexts::text(602), "Ghost", SeqTexts::text(603)});
    EXPECT_EQ(f.notifier.texts(), QStringList({runText, runText}));
    // After the OK answers the step carries waveform index 0, the first of runnerNames.
    EXPECT_EQ(entry.cells.cell(0, StepColumn::WaveIndex), "0");
}

TEST(SeqFileChain, RunnerNumbersBanksAndSumsTimes)
{
    DocumentFixture f;
    const QString p = f.writeFile(
        "r.ivx", {"AC\tN\tms", "1\t250.4\t1\t50\t0\t0\t1\tBank2", "1\t100\t1\t50\t0\t0\t1\tBank1", "1\t1\t1\t50\t0"});
    ChainSequence entry;
    ASSERT_TRUE(f.doc->file().LoadForChainRun(p, entry, runnerNames));
    EXPECT_EQ(entry.cells.stepCount(), 3);
    // The runner keeps whole step times: 250.4 becomes 250. The total below is then 250 + 100 + 1
    // = 351, summed from the kept times.
    EXPECT_EQ(entry.cells.cell(0, StepColumn::Interval), "250");
    EXPECT_EQ(entry.cells.cell(0, StepColumn::WaveIndex), "2");
    EXPECT_EQ(entry.cells.cell(1, StepColumn::WaveIndex), "1");
    EXPECT_EQ(entry.cells.cell(2, StepColumn::WaveIndex), "0"); // no name field: the sine
    EXPECT_DOUBLE_EQ(entry.totalTime, 351.0);

    EXPECT_FALSE(f.doc->file().LoadForChainRun(f.path("missing.ivx"), entry, runnerNames));
    EXPECT_EQ(f.notifier.last(), SeqTexts::text(305));
    EXPECT_FALSE(f.doc->file().LoadForChainEdit(f.writeFile("h.ivx", {"AC\tN"}), entry));
    EXPECT_EQ(f.notifier.last(), SeqTexts::lineMessage(1, 308));
}

TEST(SeqFileChain, StandaloneFileForTheContinuousSequenceDialogs)
{
    DocumentFixture f;
    DocumentContext ctx = f.doc->context();
    // A CSeqFile built from the document's context alone can still fill chain entries.
    CSeqFile file(ctx);
    const QString p = f.writeFile("s.ivx", {"DC\tN\ts", "5\t1.5\t0\t50\t0"});
    ChainSequence entry;
    ASSERT_TRUE(file.LoadForChainEdit(p, entry));
    EXPECT_EQ(entry.Mode, 1);
    EXPECT_EQ(entry.cells.stepCount(), 1);
    EXPECT_EQ(entry.cells.cell(0, StepColumn::Interval), "1.5000");
    // Without a document there is nothing to load into or save from.
    EXPECT_FALSE(file.Load(p));
    EXPECT_FALSE(file.Save(f.path("x.ivx")));
}
