/*
 * Switches the string table to the English library and checks a numeric-entry message, a shared
 * control text and a new environment dialog, then switches back to Japanese and checks a message
 * and a dialog again. Each dialog is built after the switch it is checked against.
 */
#include "controls/ControlTexts.h"
#include "controls/NumericEntry.h"
#include "platform/StringTable.h"
#include "shell/dialogs/CEnvDlg.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// The English library replaces the messages, the framework's prompts and the
// dialogs' own texts; without it everything is Japanese.
TEST(Language, EnglishLibrarySwitchesMessagesAndDialogTexts)
{
    ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
    EXPECT_EQ(NumericEntry::readInt(u"0", 1, 100).message,
              QStringLiteral("Please enter an integer between 1 and 100."));
    EXPECT_EQ(ControlTexts::text(ControlTexts::EnterExtension), QStringLiteral("Enter an extension."));
    {
        // Scoped so this English dialog is gone before the switch back to Japanese; a fresh dialog
        // is built afterwards to read the Japanese title.
        auto dlg = CEnvDlg::create(8, EnvDialogValues{}, -1);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Environment"));
        EXPECT_EQ(dlg->resetColoursBox()->text(), QStringLiteral("Reset to &initial colours"));
    }
    StringTable::useJapanese();
    // Called without bounds, "x" yields the message that names no range, unlike the ranged English
    // one above.
    EXPECT_EQ(NumericEntry::readInt(u"x").message, QStringLiteral("整数を入力してください。"));
    auto dlg = CEnvDlg::create(8, EnvDialogValues{}, -1);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("環境設定"));
}

} // namespace
