// Every input control of the three dialogs has a name, in Japanese and in
// English, and the English dialogs show no Japanese.

#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "instrument/mox/CMox.h"
#include "settings/MoxTransfer.h"
#include "settings/gui/CProtectDlg5.h"
#include "settings/gui/CSeqModeDlg8.h"
#include "settings/gui/CSeqTransmitDlg3.h"
#include "support/DialogAccess.h"

namespace ivra::test {
namespace {

TEST(SettingsDialogs, EveryControlIsNamedInBothLanguages)
{
    CVisaUsb visa;
    TransportDriverLink link(visa);
    CMox mox(link);
    ConfigSettings config;
    PreparedRun prepared;
    MoxTransfer transfer(config, mox, mox, prepared);
    MoxProtection protection(mox, [](int&) { return 0; });
    expectNamedInBothLanguages({
        {"mode", [] { return std::make_unique<CSeqModeDlg8>(MoxModeSettings(), [] { return 0; }); }},
        {"transfer",
         [&] {
             CSeqTransmitDlg3::Context context;
             context.transfer = &transfer;
             return std::make_unique<CSeqTransmitDlg3>(config.transfer, context);
         }},
        {"protection", [&] { return std::make_unique<CProtectDlg5>(config.protection, protection); }},
    });
}

} // namespace
} // namespace ivra::test
