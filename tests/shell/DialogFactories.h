/*
 * Builds a table of named factories, each turning a live main frame into a fresh dialog that is
 * not yet shown, so that tests can construct dialogs that no main-window command opens. Each call
 * to dialogFactories returns a new vector whose entries pair a label with a FrameDialogFactory.
 * The caller owns each returned widget through unique_ptr. Several factories pass pointers into
 * the frame's configuration, links, products or profile, so the frame should stay alive while
 * those dialogs are used. A few factories call OnInitDialog before returning, so the dialog's
 * start-up filling runs even though the dialog is never shown.
 */
#pragma once
// The dialogs that no main-window command of the Mox program reaches, each
// built directly from the frame: the other families' dialogs and those that
// open from a dialog or a graph control. The window-text walk and the walk
// over every dialog's check boxes and radios take them from here; a new such
// dialog joins both with one row.

#include "charts/gui/CGridScale.h"
#include "direct/gui/CDirectFolderDlg.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "platform/gui/QtNotifier.h"
#include "run/gui/CArbitrayTransDlg.h"
#include "run/gui/CMonitorScaleDlg.h"
#include "run/gui/CSeqsData.h"
#include "run/gui/CSeqsRun.h"
#include "settings/gui/CDuvSeriesDlg.h"
#include "settings/gui/CGroupRepeatDlg.h"
#include "settings/gui/CInitDlg.h"
#include "settings/gui/CNodeDlg.h"
#include "settings/gui/CSeqChainDlg.h"
#include "settings/gui/CSeqOptionDlg.h"
#include "settings/gui/CSeqOptionDlg2.h"
#include "settings/gui/CSeqOptionDlg3.h"
#include "settings/gui/CSeqTransmitDlg.h"
#include "settings/gui/CSeqTransmitDlg2.h"
#include "shell/dialogs/CEnvDlg.h"
#include "shell/dialogs/CSimDlg.h"
#include "shell/frame/CMainFrame.h"
#include "views/CMagDlg.h"

#include <QColorDialog>
#include <QMessageBox>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ivra::test {

using FrameDialogFactory = std::function<std::unique_ptr<QWidget>(CMainFrame&)>;

// The labels become the place names in the walk's failure reports. They need not be unique: the
// three interface entries share one label and differ only in the link choice they set.
inline std::vector<std::pair<const char*, FrameDialogFactory>> dialogFactories()
{
    // Entries run in this order. A factory ignores its frame argument unless the dialog needs
    // frame state.
    std::vector<std::pair<const char*, FrameDialogFactory>> factories{
        {"start-up choice", [](CMainFrame&) { return std::make_unique<CSimDlg>(); }},
        {"environment, Narla", [](CMainFrame&) { return CEnvDlg::create(3, EnvDialogValues{}, -1); }},
        {"environment, other families", [](CMainFrame&) { return CEnvDlg::create(1, EnvDialogValues{}, -1); }},
        {"Duv4w ranges",
         [](CMainFrame&) {
             auto dialog = std::make_unique<CDuvSeriesDlg>();
             // OnInitDialog is called directly because the dialog is never executed, and nothing
             // else would run its start-up filling.
             dialog->OnInitDialog();
             return dialog;
         }},
        {"tick count", [](CMainFrame&) { return std::make_unique<CGridScale>(); }},
        {"monitor graph scale",
         [](CMainFrame&) { return std::make_unique<CMonitorScaleDlg>(MonitorScaleRequest{}, true, true); }},
        {"monitor graph points", [](CMainFrame&) { return std::make_unique<CMonGraphCountDlg>(1000, false); }},
        {"monitor file settings",
         [](CMainFrame& f) {
             DirectFolderChoice choice;
             // The dialog starts from the frame's current monitor folder, which is the same field
             // the F11 dialog writes back when it closes.
             choice.folder = f.Config.environment.FolderMon;
             return std::make_unique<CDirectFolderDlg>(choice);
         }},
        {"magnification", [](CMainFrame&) { return std::make_unique<views::CMagDlg>(5); }},
        {"continuous list editor",
         [](CMainFrame& f) {
             auto dialog = std::make_unique<CSeqsData>(CSeqsData::Context{&f.Config, nullptr, 0, f.WaveNameList});
             // The dialog is filled here, as it would be on opening, so the walk sees the list
             // controls with the frame's wave names.
             dialog->OnInitDialog();
             return dialog;
         }},
        {"continuous runner",
         [](CMainFrame& f) {
             CSeqsRun::Context c;
             // The runner is given the addresses of the frame's configuration, driver link adapter
             // and Narla object, so it works on the frame's own objects. Fields left unset keep
             // their defaults.
             c.config = &f.Config;
             c.link = &f.DriverLinkAdapter;
             c.frameNarla = &f.Narla;
             auto dialog = std::make_unique<CSeqsRun>(c);
             dialog->OnInitDialog();
             return dialog;
         }},
        {"waveform-bank transfer",
         [](CMainFrame& f) {
             return std::make_unique<CArbitrayTransDlg>(CArbitrayTransDlg::Context{&f.Narla, {}, {}, {}});
         }},
        {"message box",
         [](CMainFrame&) {
             // The notifier's box builder is used directly, so the walk gets a QMessageBox with
             // the question icon, the Yes, No and Cancel buttons and Yes as the default. The box
             // is built but never run.
             return QtNotifier::makeBox(QStringLiteral("1"), MessageIcon::Question, MessageButtons::YesNoCancel,
                                        MessageAnswer::Yes);
         }},
        {"colour dialog",
         [](CMainFrame&) {
             auto dialog = std::make_unique<QColorDialog>();
             // Qt's own colour widget is used instead of the platform picker, since a native
             // dialog has no Qt child widgets for the walk to reach.
             dialog->setOption(QColorDialog::DontUseNativeDialog);
             return dialog;
         }},
        {"transfer, Narla",
         [](CMainFrame&) {
             CSeqTransmitDlg::Context context;
             // Only the machine kind is set. The rest of the context keeps its defaults.
             context.machineKind = MachineKind::Narla;
             return std::make_unique<CSeqTransmitDlg>(1, context);
         }},
        {"transfer, Duv4w",
         [](CMainFrame&) {
             return std::make_unique<CSeqTransmitDlg2>(CSeqTransmitDlg2::Values{}, CSeqTransmitDlg2::Context{});
         }},
        {"chain transfer", [](CMainFrame&) { return std::make_unique<CSeqChainDlg>(1, 0, CSeqChainDlg::Context{}); }},
        {"options", [](CMainFrame&) { return std::make_unique<CSeqOptionDlg>(MachineKind::Sov, ProgramOptions{}); }},
        {"decimal places",
         [](CMainFrame&) { return std::make_unique<CSeqOptionDlg2>(DecimalPlaces{}, std::function<int()>{}); }},
        {"wave types",
         [](CMainFrame&) {
             return std::make_unique<CSeqOptionDlg3>(std::array<int, 5>{1, 1, 1, 1, 1});
         }},
        {"initial values, Duv4w",
         [](CMainFrame&) { return std::make_unique<CInitDlg>(MachineKind::Duv4w, InitialValueSettings{}); }},
        {"initial values, Duv3w",
         [](CMainFrame&) { return std::make_unique<CInitOrgDlg>(MachineKind::Duv3w, InitialValueSettings{}); }},
        {"node", [](CMainFrame&) { return std::make_unique<CNodeDlg>(5); }},
        {"group repeats", [](CMainFrame&) { return std::make_unique<CGroupRepeatDlg>(); }},
    };
    // Each link choice of the interface dialog shows its own controls.
    for (int choice = 1; choice <= 3; ++choice) {
        // choice is captured by value. A reference capture would leave all three lambdas reading
        // the loop variable after the loop has ended.
        factories.emplace_back("interface, other link", [choice](CMainFrame& f) {
            // This is a copy of the frame's interface settings, so changing Interface affects only
            // this dialog and leaves f.Config.iface as it was.
            InterfaceSettings settings = f.Config.iface;
            settings.Interface = choice;
            InterfaceDlgContext context;
            context.products = &f.Products;
            context.profile = &f.profile();
            return std::make_unique<CInterfaceDlg>(settings, context);
        });
    }
    // Each call builds a new vector, so every caller constructs its own dialogs.
    return factories;
}

} // namespace ivra::test
