/*
 * Drives the real environment dialog from CEnvDlg::create through its controls, OK button and
 * keys. Each test checks what the dialog takes over into values() and what the recording notifier
 * received. moxValues supplies a known starting set of values. Each test builds a dialog for a
 * machine kind number, changes controls, and reads back visibility, result and values. script sets
 * the answers the notifier returns to the dialog's questions.
 */
#include "shell/dialogs/CEnvDlg.h"
#include "support/RecordingNotifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

EnvDialogValues moxValues(const QString& folder)
{
    // The flags mix 0 and 1, so a field swapped or reset on the way through would show up.
    // resetGraphColours is left at its default.
    EnvDialogValues v;
    v.sequenceSeparator = 0;
    v.monitorSeparator = 1;
    v.monitorExtension = QStringLiteral("csv");
    v.waveFolder = folder;
    v.runSounds = 1;
    v.confirmSequenceWrite = 0;
    v.confirmWaveformWrite = 1;
    v.classicMenu = 1;
    return v;
}

class EnvDlg : public ::testing::Test {
protected:
    // folder is the starting wave folder. otherFolder is an existing one to switch to.
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    test::RecordingNotifier notifier;
};

TEST_F(EnvDlg, ValuesRoundTripThroughTheControls)
{
    const EnvDialogValues in = moxValues(folder.path());
    // Kind 8 builds the Mox layout.
    auto dlg = CEnvDlg::create(8, in, -1);
    ASSERT_EQ(dlg->kind(), EnvDialogKind::Mox);
    // isVisibleTo is checked before show, relative to the dialog itself, so it reflects only the
    // layout's choice to hide the group.
    EXPECT_FALSE(dlg->menuStyleGroup()->isVisibleTo(dlg.get()));
    dlg->show();
    // The folder exists and is unchanged and the extension is not blank, so OK passes the check
    // and the dialog closes accepted.
    dlg->okButton()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const EnvDialogValues& out = dlg->values();
    EXPECT_EQ(out.sequenceSeparator, 0);
    EXPECT_EQ(out.monitorSeparator, 1);
    EXPECT_EQ(out.monitorExtension, QStringLiteral("csv"));
    EXPECT_EQ(out.waveFolder, folder.path());
    EXPECT_EQ(out.runSounds, 1);
    EXPECT_EQ(out.confirmSequenceWrite, 0);
    EXPECT_EQ(out.confirmWaveformWrite, 1);
    EXPECT_EQ(out.resetGraphColours, 0);
    EXPECT_EQ(out.classicMenu, 1); // hidden in this dialog, kept as passed in
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(EnvDlg, BlankExtensionKeepsTheDialogOpen)
{
    // Kind 0 builds the plain layout.
    auto dlg = CEnvDlg::create(0, moxValues(folder.path()), -1);
    EXPECT_EQ(dlg->folderEdit(), nullptr); // the plain dialog has no folder
    dlg->show();
    // An extension that is blank after trimming is refused. The dialog stays open, and values keep
    // what was passed in.
    dlg->extensionCombo()->setEditText(QStringLiteral("   "));
    dlg->okButton()->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("拡張子を入力してください。")});
    EXPECT_EQ(dlg->values().monitorExtension, QStringLiteral("csv")); // nothing taken over
}

TEST_F(EnvDlg, EnterInTheFolderEditAsksAndStaysOpen)
{
    auto dlg = CEnvDlg::create(8, moxValues(folder.path()), -1);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->activateWindow();
    dlg->folderEdit()->setFocus();
    dlg->folderEdit()->setText(otherFolder.path());
    notifier.script({MessageAnswer::Yes});
    // Enter while the folder edit has focus runs the check with OK unfocused. It asks about the
    // changed folder and stays open even though the answer is Yes.
    QTest::keyClick(dlg->folderEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(notifier.texts(),
              QStringList{QStringLiteral("任意波形データは、このフォルダのみ検索します。よろしいですか？")});

    // Enter on the focused OK button closes.
    notifier.clear();
    notifier.script({MessageAnswer::Yes});
    dlg->okButton()->setFocus();
    // With focus on OK, the same Yes closes the dialog and the new folder is taken over.
    QTest::keyClick(dlg->okButton(), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->values().waveFolder, otherFolder.path());
}

TEST_F(EnvDlg, EnterInTheExtensionOnlyChecks)
{
    auto dlg = CEnvDlg::create(8, moxValues(folder.path()), -1);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->activateWindow();
    dlg->extensionCombo()->setFocus();
    dlg->extensionCombo()->setEditText(QStringLiteral(" log "));
    // Enter in the extension only runs the check: it trims the text in place and neither asks nor
    // closes.
    QTest::keyClick(dlg->extensionCombo(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->extensionCombo()->currentText(), QStringLiteral("log")); // trimmed by the check
    EXPECT_TRUE(notifier.texts().isEmpty());

    // Escape rejects the dialog, so the trimmed extension is never taken over and values still
    // hold "csv".
    QTest::keyClick(dlg->extensionCombo(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(dlg->values().monitorExtension, QStringLiteral("csv"));
}

TEST_F(EnvDlg, EveryInputHasAName)
{
    // This covers the Mox, Narla and plain layouts in turn.
    for (int kind : {8, 3, 0}) {
        auto dlg = CEnvDlg::create(kind, moxValues(folder.path()), 0);
        QList<QWidget*> buddies;
        // A label's buddy counts as the name of the field it points to.
        for (QLabel* label : dlg->findChildren<QLabel*>()) {
            buddies.append(label->buddy());
        }
        for (QWidget* w : dlg->findChildren<QWidget*>()) {
            // A combo box's inner line edit is skipped. The combo itself is checked below.
            if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) {
                continue; // the combo box's own edit field
            }
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                // A button passes if it has visible text or an accessible name.
                EXPECT_FALSE(b->text().trimmed().isEmpty() && b->accessibleName().isEmpty()) << kind;
            } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
                // Line edits and combo boxes need an accessible name or a label whose buddy they
                // are.
                EXPECT_TRUE(!w->accessibleName().isEmpty() || buddies.contains(w)) << kind;
            }
        }
    }
}

} // namespace
