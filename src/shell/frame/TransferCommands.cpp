/*
 * Registers the transfer, chain transfer, option, node, initial-value and waveform-option commands
 * of the series that write sequences. A transfer handler wraps the series' driver role in a
 * transfer object and hands it to a modal dialog, together with callbacks for the active document,
 * the document host and the message pump. Each transfer handler except the chain transfer
 * refreshes command states afterwards. The settings dialogs copy from frame.Config and write back
 * on OK.
 */
#include "shell/frame/TransferCommands.h"

#include "config/CommandIds.h"
#include "document/CMainDoc.h"
#include "document/ViewHooks.h"
#include "settings/ChainTransfer.h"
#include "settings/NarlaWaveBanks.h"
#include "settings/SeriesOptions.h"
#include "settings/SeriesTransfer.h"
#include "settings/gui/CInitDlg.h"
#include "settings/gui/CNodeDlg.h"
#include "settings/gui/CSeqChainDlg.h"
#include "settings/gui/CSeqOptionDlg.h"
#include "settings/gui/CSeqOptionDlg2.h"
#include "settings/gui/CSeqOptionDlg3.h"
#include "settings/gui/CSeqTransmitDlg.h"
#include "settings/gui/CSeqTransmitDlg2.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/SettingsCommands.h"
#include "views/WaveViewLink.h"

namespace ivra {
namespace {

// The program role of a series with a transfer dialog, or null.
ProgramRole* programsOf(CMainFrame& frame)
{
    switch (frame.SeriesInUse) {
    case Series::Sov:
        return &frame.Sov;
    case Series::Tiv:
        return &frame.Tiv;
    case Series::Duv3w:
        return &frame.Duv;
    case Series::Narla:
        return &frame.Narla;
    case Series::Kev:
        return &frame.Kev;
    case Series::Duv4w:
        return &frame.Duv4w;
    case Series::Zok:
        return &frame.Zok;
    default:
        // The Lom, NAR-M, NAR-W and Mox get null, and OnTransfer then does nothing.
        return nullptr;
    }
}

int stepCountOf(const CMainFrame& frame)
{
    const CMainDoc* doc = frame.GetActiveSeqDoc();
    return doc ? doc->stepCount() : 0;
}

// The waveform view while it is open, as the transfer writes its banks.
views::WaveViewWriteInfo* waveViewOf(const CMainFrame& frame)
{
    const auto& link = frame.waveViewHooks().link;
    // Null when no link hook is set, or when the linked view is not a WaveViewWriteInfo.
    return link ? dynamic_cast<views::WaveViewWriteInfo*>(link()) : nullptr;
}

void OnTransfer(CIvraApp& app, CMainFrame& frame)
{
    ProgramRole* programs = programsOf(frame);
    if (!programs) {
        return;
    }
    SeriesTransfer transfer(frame.MachineKind, frame.Config, *programs, frame.Prepared);
    // The Narla writes the waveforms its steps name into its banks first.
    const CSeqTransmitDlg* shown = nullptr;
    NarlaWaveBanks::Context banksContext;
    banksContext.config = &frame.Config;
    banksContext.driver = &frame.Narla;
    banksContext.waves = &frame.StepWaves;
    // The bank writes read the dialog's add-waveforms choice live once shown is set; before that
    // they get 1.
    banksContext.addWaves = [&shown] { return shown ? shown->addWaves() : 1; };
    banksContext.view = [&frame] { return waveViewOf(frame); };
    NarlaWaveBanks banks(banksContext);
    // The bank hooks are attached only for the Narla; for the other kinds banks is built but not
    // used.
    if (frame.MachineKind == MachineKind::Narla) {
        transfer.setHooks(banks.hooks());
    }
    CSeqTransmitDlg::Context context;
    context.transfer = &transfer;
    context.activeDocument = [&frame] { return frame.GetActiveSeqDoc(); };
    context.host = documentHost(app);
    context.pump = [&frame] { frame.DispatchPendingMessage(); };
    context.machineKind = frame.MachineKind;
    context.waveView = [&frame] { return waveViewOf(frame); };
    CSeqTransmitDlg dlg(frame.StepWaves.AddStepWaves, context, &frame);
    // Set before exec, so transfers started from the dialog read its current choice.
    shown = &dlg;
    dlg.exec();
    // The add-waveforms choice comes back however the dialog ended.
    frame.StepWaves.AddStepWaves = dlg.addWaves();
    frame.updateCommandUi();
}

void OnDuv4wTransfer(CIvraApp& app, CMainFrame& frame)
{
    // The Duv4w driver serves both as the program role and as the dialog's command target.
    SeriesTransfer transfer(frame.MachineKind, frame.Config, frame.Duv4w, frame.Prepared);
    CSeqTransmitDlg2::Context context;
    context.transfer = &transfer;
    context.commands = &frame.Duv4w;
    context.activeDocument = [&frame] { return frame.GetActiveSeqDoc(); };
    context.host = documentHost(app);
    context.pump = [&frame] { frame.DispatchPendingMessage(); };
    CSeqTransmitDlg2 dlg(CSeqTransmitDlg2::Values::of(frame.Config), context, &frame);
    if (dlg.exec() == QDialog::Accepted) {
        dlg.values().storeIn(frame.Config);
    }
    frame.updateCommandUi();
}

void OnChainTransfer(CMainFrame& frame)
{
    ChainTransfer::WriteChain write;
    // Only the Sov and the Tiv get a write, matching the series this command is registered for.
    if (frame.SeriesInUse == Series::Sov) {
        write = [&frame](const QList<StepSource>& sequences, const ConfigSettings& config, TransferProgress* progress) {
            return frame.Sov.WriteChain(sequences, config, progress);
        };
    } else if (frame.SeriesInUse == Series::Tiv) {
        write = [&frame](const QList<StepSource>& sequences, const ConfigSettings& config, TransferProgress* progress) {
            return frame.Tiv.WriteChain(sequences, config, progress);
        };
    }
    ChainTransfer transfer(frame.Config, write, frame.Prepared);
    CSeqChainDlg::Context context;
    context.transfer = &transfer;
    context.activeDocument = [&frame] { return frame.GetActiveSeqDoc(); };
    context.pump = [&frame] { frame.DispatchPendingMessage(); };
    // Nothing comes back: the write stores what it used.
    CSeqChainDlg dlg(frame.Config.series.Repeat[0], frame.Config.series.ChainLoop, context, &frame);
    dlg.exec();
}

void OnOptions(CMainFrame& frame)
{
    CSeqOptionDlg dlg(frame.MachineKind, ProgramOptions::of(frame.Config, frame.MachineKind), &frame);
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    // The program the run would show is no longer the one to run.
    frame.Prepared = PreparedRun::emptied(frame.Config.mode, frame.Prepared.serial);
    // Options are stored per kind, so the same dialog result can land in different fields.
    dlg.options().storeIn(frame.Config, frame.MachineKind);
}

void OnDecimalPlaces(CMainFrame& frame)
{
    CSeqOptionDlg2 dlg(
        DecimalPlaces::of(frame.Config), [&frame] { return stepCountOf(frame); }, &frame);
    if (dlg.exec() == QDialog::Accepted) {
        // Only OK stores the places; the step-count callback lets the dialog see the active
        // document's size.
        dlg.places().storeIn(frame.Config);
    }
}

void OnNode(CMainFrame& frame)
{
    CNodeDlg dlg(nodeOf(frame.Config), &frame);
    if (dlg.exec() == QDialog::Accepted) {
        frame.Config.iface.Node = dlg.node();
        // Command states are updated so the node pane shows the new node.
        frame.updateCommandUi(); // the node pane
    }
}

void OnWaveOptions(CMainFrame& frame)
{
    CSeqOptionDlg3 dlg(waveTypesOf(frame.Config), &frame);
    if (dlg.exec() == QDialog::Accepted) {
        const std::array<int, 5> types = dlg.waveTypes();
        // Copies the five types into the first five entries of WaveType.
        std::copy(types.begin(), types.end(), frame.Config.series.WaveType.begin());
    }
}

template <typename Dialog> void OnInitialValues(CMainFrame& frame)
{
    // Used with CInitDlg for the Duv4w and CInitOrgDlg for the others; both take the kind, the
    // initial settings and the frame.
    Dialog dlg(frame.MachineKind, frame.Config.initial, &frame);
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    frame.Config.initial = dlg.settings();
    // The graph starts from the initial value now in force, and so does the
    // run dialog's setting graph (the graph's layout hands it on).
    if (CMainDoc* doc = frame.GetActiveSeqDoc()) {
        if (GraphViewHooks* graph = doc->GetGraphView()) {
            // The axis texts are updated before the chart is rebuilt.
            graph->UpdateAxisTexts(0);
            graph->RebuildChart(0, false);
        }
    }
    // Schedules a repaint of the frame with the new initial values.
    frame.update();
}

} // namespace

void installTransferCommands(CIvraApp& app, CMainFrame& frame)
{
    using S = Series;
    // F8. The Lom's opens its protection dialog; NAR-M and NAR-W write no
    // sequences.
    frame.addSeriesCommand(cmd::Transfer, {S::Sov, S::Tiv, S::Duv3w, S::Narla, S::Kev, S::Zok},
                           [&app, &frame] { OnTransfer(app, frame); });
    // The Duv4w has its own transfer dialog, whose values are stored only on OK.
    frame.addSeriesCommand(cmd::Transfer, {S::Duv4w}, [&app, &frame] { OnDuv4wTransfer(app, frame); });
    frame.addSeriesCommand(cmd::ChainTransfer, {S::Sov, S::Tiv}, [&frame] { OnChainTransfer(frame); });
    frame.addSeriesCommand(cmd::Options, {S::Sov, S::Tiv, S::Duv3w, S::Kev, S::Zok}, [&frame] { OnOptions(frame); });
    // For the Duv4w, the Options command opens the decimal-places dialog.
    frame.addSeriesCommand(cmd::Options, {S::Duv4w}, [&frame] { OnDecimalPlaces(frame); });
    frame.addSeriesCommand(cmd::Node, {S::Lom}, [&frame] { OnNode(frame); });
    frame.addSeriesCommand(cmd::InitialValues, {S::Duv4w}, [&frame] { OnInitialValues<CInitDlg>(frame); });
    frame.addSeriesCommand(cmd::InitialValues, {S::Sov, S::Tiv, S::Duv3w, S::Kev, S::Lom},
                           [&frame] { OnInitialValues<CInitOrgDlg>(frame); });
    frame.addSeriesCommand(cmd::WaveOptions, {S::Narla}, [&frame] { OnWaveOptions(frame); });
}

} // namespace ivra
