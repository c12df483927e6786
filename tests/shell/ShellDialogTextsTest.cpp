/*
 * Builds the about dialog, the start-up choice dialog and three layouts of the environment dialog,
 * and has expectNamedInBothLanguages check every dialog's controls in both languages.
 */
#include "shell/dialogs/CAboutDlg.h"
#include "shell/dialogs/CEnvDlg.h"
#include "shell/dialogs/CSimDlg.h"
#include "support/DialogAccess.h"

#include <gtest/gtest.h>

using namespace ivra;
using namespace ivra::test;

namespace {

TEST(ControlDialogTexts, EveryControlIsNamedAndEnglishHasNoJapanese)
{
    NamedDialogs dialogs{
        {"about", [] { return std::make_unique<CAboutDlg>(); }},
        {"start-up choice", [] { return std::make_unique<CSimDlg>(); }},
    };
    // The environment dialog has one layout per family group.
    for (const auto& [name, kind] : {std::pair{"environment, Mox", 8}, {"environment, Narla", 3}, {"environment", 1}})
        dialogs.emplace_back(name, [kind = kind] { return CEnvDlg::create(kind, EnvDialogValues{}, -1); });
    expectNamedInBothLanguages(dialogs);
}

} // namespace
