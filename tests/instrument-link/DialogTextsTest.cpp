/*
 * Builds named factories for the command console and for both forms of the interface dialog, with
 * the interface form built once for each choice from 0 to 4. The list then goes to
 * expectNamedInBothLanguages, which runs the check named by the test on every dialog.
 */
#include "config/ProductList.h"
#include "instrument/dialogs/CCommandDlg.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "instrument/dialogs/CInterfaceDlg1.h"
#include "platform/Profile.h"
#include "support/DialogAccess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;
using namespace ivra::test;

namespace {

TEST(InstrumentDialogTexts, EveryControlIsNamedAndEnglishHasNoJapanese)
{
    QTemporaryDir dir;
    Profile profile(dir.filePath(QStringLiteral("p.ini")));
    ProductList products;
    InterfaceDlgMemory memory;
    // The console gets machine kind 8 and no send callback, because only its controls matter here.
    NamedDialogs dialogs{{"command console", [&] { return std::make_unique<CCommandDlg>(profile, 8, nullptr); }}};
    // Each interface choice shows its own controls.
    for (int choice = 0; choice <= 4; ++choice) {
        // choice is captured by value, so each factory keeps its own interface number. The
        // profile, product list and memory are captured by reference, so they must outlive the
        // dialogs list.
        dialogs.emplace_back("interface", [&, choice] {
            InterfaceSettings settings;
            settings.Interface = choice;
            InterfaceDlgContext context;
            context.machineKind = 8;
            context.products = &products;
            context.profile = &profile;
            context.memory = &memory;
            return std::make_unique<CInterfaceDlg>(settings, context);
        });
        // The older form gets machine kind 5 and only a product list: no profile and no memory.
        dialogs.emplace_back("older interface", [&, choice] {
            InterfaceSettings settings;
            settings.Interface = choice;
            InterfaceDlgContext context;
            context.machineKind = 5;
            context.products = &products;
            return std::make_unique<CInterfaceDlg1>(settings, context);
        });
    }
    expectNamedInBothLanguages(dialogs);
}

} // namespace
