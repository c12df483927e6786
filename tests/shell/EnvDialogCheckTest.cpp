/*
 * Exercises EnvDialogCheck::run, the check behind the environment dialog's OK, without building a
 * dialog. Each test sets up EnvDialogValues, scripts the answers the RecordingNotifier gives to
 * questions, then compares the Outcome and the exact texts shown. Stay means the dialog remains
 * open and Close means it may close. The last test checks how envDialogKindFor maps machine kind
 * numbers to dialog kinds.
 */
#include "shell/dialogs/EnvDialogValues.h"
#include "support/RecordingNotifier.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;
using test::RecordingNotifier;
using Outcome = EnvDialogCheck::Outcome;

namespace {

// These are the exact message texts the check must send, each compared whole.
const QString kEnterExtension = QStringLiteral("拡張子を入力してください。");
const QString kFolderNotFound = QStringLiteral("フォルダ名が見つかりません。");
const QString kFolderOnly = QStringLiteral("任意波形データは、このフォルダのみ検索します。よろしいですか？");
const QString kResetColours = QStringLiteral("すべてのグラフ色が、初期状態に戻ります。よろしいですか？");
const QString kWithoutData = QStringLiteral("データがない状態で変更してください。");

class EnvCheck : public ::testing::Test {
protected:
    // dir is passed to run as the folder to compare against, so any other wave folder counts as a
    // change. otherDir is a second folder that exists.
    QTemporaryDir dir;
    QTemporaryDir otherDir;
    RecordingNotifier notifier;
    EnvDialogValues values;

    // Each test starts with the wave folder equal to dir, which makes it an existing, unchanged
    // folder.
    void SetUp() override { values.waveFolder = dir.path(); }
    Outcome run(EnvDialogKind kind, bool okHasFocus = true, int steps = -1)
    {
        // Tests change only values, focus and steps. The comparison folder is always dir.
        return EnvDialogCheck::run(kind, values, dir.path(), okHasFocus, steps, notifier);
    }
};

TEST_F(EnvCheck, BlankExtensionIsRefused)
{
    values.monitorExtension = QStringLiteral("   ");
    EXPECT_EQ(run(EnvDialogKind::Other), Outcome::Stay);
    EXPECT_EQ(notifier.texts(), QStringList{kEnterExtension});

    notifier.clear();
    // An extension with spaces around it passes and is trimmed in values, so " csv " becomes
    // "csv".
    values.monitorExtension = QStringLiteral(" csv ");
    EXPECT_EQ(run(EnvDialogKind::Other), Outcome::Close);
    EXPECT_EQ(values.monitorExtension, QStringLiteral("csv"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(EnvCheck, UnchangedExistingFolderClosesWithoutQuestion)
{
    EXPECT_EQ(run(EnvDialogKind::Mox), Outcome::Close);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(EnvCheck, MissingFolderIsRefused)
{
    // A missing subfolder and an empty name are both refused with the same message.
    for (const QString& folder : {dir.filePath(QStringLiteral("gone")), QString()}) {
        notifier.clear();
        values.waveFolder = folder;
        EXPECT_EQ(run(EnvDialogKind::Mox), Outcome::Stay);
        EXPECT_EQ(notifier.texts(), QStringList{kFolderNotFound});
    }
}

TEST_F(EnvCheck, ChangedFolderAsksAndEnterElsewhereStaysOpen)
{
    values.waveFolder = otherDir.path();
    // Answering No to the folder question keeps the dialog open.
    notifier.script({MessageAnswer::No});
    EXPECT_EQ(run(EnvDialogKind::Mox), Outcome::Stay);
    EXPECT_EQ(notifier.texts(), QStringList{kFolderOnly});

    notifier.clear();
    notifier.script({MessageAnswer::Yes});
    // With Yes but focus away from OK, as when Enter is pressed in another control, the check
    // still asks and then stays open.
    EXPECT_EQ(run(EnvDialogKind::Mox, /*okHasFocus=*/false), Outcome::Stay);
    EXPECT_EQ(notifier.texts(), QStringList{kFolderOnly});

    notifier.clear();
    notifier.script({MessageAnswer::Yes});
    EXPECT_EQ(run(EnvDialogKind::Mox), Outcome::Close);
}

TEST_F(EnvCheck, ColourResetAsksWithCancelAsDefault)
{
    // Setting the reset flag makes the check ask before it closes.
    values.resetGraphColours = 1;
    EXPECT_EQ(run(EnvDialogKind::Mox), Outcome::Stay); // the default answer is Cancel
    EXPECT_EQ(notifier.texts(), QStringList{kResetColours});
    EXPECT_EQ(notifier.icons().value(0), MessageIcon::Warning);

    notifier.clear();
    notifier.script({MessageAnswer::Ok});
    EXPECT_EQ(run(EnvDialogKind::Mox), Outcome::Close);

    // Only the Mox dialog has the reset box.
    notifier.clear();
    EXPECT_EQ(run(EnvDialogKind::Narla), Outcome::Close);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(EnvCheck, NarlaRefusesFolderChangeWhileTheSequenceHasSteps)
{
    values.waveFolder = otherDir.path();
    notifier.script({MessageAnswer::Yes});
    // Yes to the folder question, then 3 steps in the sequence: the change is refused and the
    // second message follows the first.
    EXPECT_EQ(run(EnvDialogKind::Narla, true, 3), Outcome::Stay);
    EXPECT_EQ(notifier.texts(), QStringList({kFolderOnly, kWithoutData}));

    // Both 0 steps and -1 let the folder change through.
    for (int steps : {0, -1}) {
        notifier.clear();
        notifier.script({MessageAnswer::Yes});
        EXPECT_EQ(run(EnvDialogKind::Narla, true, steps), Outcome::Close) << steps;
    }
}

TEST(EnvDialogKind, ByMachineKind)
{
    // 8 gives Mox and 3 gives Narla, while 0 and 5 both fall to Other.
    EXPECT_EQ(envDialogKindFor(8), EnvDialogKind::Mox);
    EXPECT_EQ(envDialogKindFor(3), EnvDialogKind::Narla);
    EXPECT_EQ(envDialogKindFor(0), EnvDialogKind::Other);
    EXPECT_EQ(envDialogKindFor(5), EnvDialogKind::Other);
}

} // namespace
