/*
 * Registers the mode, transfer and protection commands with the main frame, keyed by series, so
 * one command id can have a different handler per series. Each handler builds a modal dialog from
 * frame.Config, shows it, and writes the values back only on OK. A mode change also refreshes the
 * active document's views, marks the document modified and updates command states. Protection
 * dialogs receive ProtectionRows, which pair read and write callbacks on the series' driver
 * object. documentHost gives transfer dialogs the application's document operations.
 */
#include "shell/frame/SettingsCommands.h"

#include "config/CommandIds.h"
#include "config/MachineKind.h"
#include "document/CMainDoc.h"
#include "document/ViewHooks.h"
#include "instrument/mox/CMox.h"
#include "platform/NumberText.h"
#include "settings/MoxProtection.h"
#include "settings/MoxTransfer.h"
#include "settings/SeriesModeRules.h"
#include "settings/SeriesProtection.h"
#include "settings/SoftLimits.h"
#include "settings/gui/CProtectDlg.h"
#include "settings/gui/CProtectDlg2.h"
#include "settings/gui/CProtectDlg5.h"
#include "settings/gui/CSeqModeDlg.h"
#include "settings/gui/CSeqModeDlg2.h"
#include "settings/gui/CSeqModeDlg3.h"
#include "settings/gui/CSeqModeDlg8.h"
#include "settings/gui/CSeqTransmitDlg3.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"

#include <memory>

namespace ivra {
namespace {

void OnMode(CMainFrame& frame)
{
    // The step-count callback is read when the dialog needs it, and returns 0 when no sequence
    // document is active.
    CSeqModeDlg8 dlg(
        frame.Config.mode,
        [&frame] {
            const CMainDoc* doc = frame.GetActiveSeqDoc();
            return doc ? doc->stepCount() : 0;
        },
        &frame);
    // Cancel leaves Config.mode and the document untouched.
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    frame.Config.mode = dlg.settings();
    // The sheet's headers and columns and the graph follow the new mode.
    if (CMainDoc* doc = frame.GetActiveSeqDoc()) {
        doc->RefreshViews();
        doc->setModified();
    }
    frame.updateCommandUi();
}

void OnTransfer(CIvraApp& app, CMainFrame& frame, CMox& mox)
{
    // The transfer object lives only for this call; the dialog reaches it through
    // context.transfer.
    MoxTransfer transfer(frame.Config, mox, mox, frame.Prepared);
    CSeqTransmitDlg3::Context context;
    context.transfer = &transfer;
    context.activeDocument = [&frame] { return frame.GetActiveSeqDoc(); };
    context.host = documentHost(app);
    context.pump = [&frame] { frame.DispatchPendingMessage(); };
    context.group = frame.Config.mode.bGroup;
    CSeqTransmitDlg3 dlg(frame.Config.transfer, context, &frame);
    // Settings come back only on OK, but command states are refreshed on either outcome.
    if (dlg.exec() == QDialog::Accepted) {
        frame.Config.transfer = dlg.settings();
    }
    frame.updateCommandUi();
}

void OnProtect(CMainFrame& frame, CMox& mox)
{
    // The identity check of the firmware query leaves the link open; the
    // protection commands open their own.
    MoxProtection protection(mox, [&mox](int& newFirmware) {
        const int result = mox.IsNewFirmware(newFirmware);
        mox.link().Close();
        return result;
    });
    CProtectDlg5 dlg(frame.Config.protection, protection, &frame);
    if (dlg.exec() == QDialog::Accepted) {
        // Only the PC-side soft limits are stored from this dialog.
        StoreSoftLimits(dlg.softSettings(), frame.Config.protection);
    }
}

// ---- The other series.

using P = ProtectionSettings;

int stepCountOf(const CMainFrame& frame)
{
    const CMainDoc* doc = frame.GetActiveSeqDoc();
    // Gives 0 when no sequence document is active.
    return doc ? doc->stepCount() : 0;
}

// The sheet's headers and columns and the graph follow a new mode.
void afterModeChange(CMainFrame& frame)
{
    if (CMainDoc* doc = frame.GetActiveSeqDoc()) {
        doc->RefreshViews();
        doc->setModified();
    }
    frame.updateCommandUi();
}

// The mode of the series with the speed choice (Sov, Tiv, Duv3w, Narla and
// its variants, Kev, Duv4w): the kind's layout.
void OnSeriesMode(CMainFrame& frame)
{
    // kind is captured by value, so setAllIntervals formats with the kind in force when the dialog
    // opened.
    const int kind = frame.MachineKind;
    CSeqModeDlg::Context context;
    context.stepCount = [&frame] { return stepCountOf(frame); };
    context.firstInterval = [&frame] {
        const CMainDoc* doc = frame.GetActiveSeqDoc();
        // Offers the text of cell (0, 2) as the first interval; empty when there is no document or
        // no step.
        return doc && doc->stepCount() > 0 ? doc->cells().cell(0, 2) : QString();
    };
    context.setAllIntervals = [&frame, kind](double interval) {
        CMainDoc* doc = frame.GetActiveSeqDoc();
        GridViewHooks* grid = doc ? doc->GetGridView() : nullptr;
        // With no active document or no grid view, nothing changes.
        if (!grid) {
            return;
        }
        // The interval is formatted with the kind's format and written to every step. Then the
        // sheet is refilled, the chart rebuilt and the document marked modified, in that order.
        grid->SetAllIntervals(num::format(seriesmode::intervalFormat(kind), {interval}), 0);
        grid->FillSheet(0);
        if (GraphViewHooks* graph = doc->GetGraphView()) {
            graph->RebuildChart(0, true);
        }
        doc->setModified();
    };
    const seriesmode::ModeValues values = seriesmode::ModeValues::from(frame.Config);
    std::unique_ptr<CSeqModeDlg> dlg;
    // The Duv4w has its own dialog class, the Sov and Tiv share one that takes the kind, and the
    // other kinds use the base dialog on the kind's layout.
    if (kind == MachineKind::Duv4w) {
        dlg = std::make_unique<CSeqModeDlg1>(values, context, &frame);
    } else if (kind == MachineKind::Sov || kind == MachineKind::Tiv) {
        dlg = std::make_unique<CSeqModeDlg6>(kind, values, context, &frame);
    } else {
        dlg = std::make_unique<CSeqModeDlg>(kind, values, context, &frame);
    }
    if (dlg->exec() != QDialog::Accepted) {
        return;
    }
    dlg->values().storeInto(frame.Config);
    afterModeChange(frame);
}

void OnLomMode(CMainFrame& frame)
{
    // The Lom and the Zok start from limit values rather than the speed-choice mode values.
    CSeqModeDlg2 dlg(
        seriesmode::LimitValues::from(frame.Config), [&frame] { return stepCountOf(frame); }, &frame);
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    // Written back through the Lom's own store, then the views follow the change.
    dlg.values().storeLom(frame.Config);
    afterModeChange(frame);
}

void OnZokMode(CMainFrame& frame)
{
    CSeqModeDlg3 dlg(
        seriesmode::LimitValues::from(frame.Config), [&frame] { return stepCountOf(frame); }, &frame);
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    // Written back through the Zok's own store, then the views follow the change.
    dlg.values().storeZok(frame.Config);
    afterModeChange(frame);
}

// A protection dialog with the PC-side limits on a block of the instrument's:
// OK hands back the limits and the block as its fields show it; Cancel keeps
// nothing, not even what was read or written meanwhile.
template <typename Dialog, typename... Args> void runProtection(CMainFrame& frame, Args&&... args)
{
    // The frame is always the last constructor argument, after the forwarded ones.
    Dialog dlg(std::forward<Args>(args)..., &frame);
    if (dlg.exec() == QDialog::Accepted) {
        dlg.StoreOnOk(frame.Config.protection);
    }
}

void OnLomProtection(CMainFrame& frame)
{
    CLom& lom = frame.Lom;
    // The driver gets the configured node before the row's callbacks reach it.
    lom.setNode(frame.Config.iface.Node);
    // Read fills Ovp and Ocp of the settings it is given; write sends them; both return the
    // driver's result.
    const ProtectionRow row = protectionrows::lom([&lom](P& v) { return lom.ReadProtection(v.Ovp, v.Ocp); },
                                                  [&lom](const P& v) { return lom.WriteProtection(v.Ovp, v.Ocp); });
    runProtection<CProtectDlg>(frame, MachineKind::Lom, frame.Config.protection, row);
}

void OnDuv4wProtection(CMainFrame& frame)
{
    CDuv4w& duv = frame.Duv4w;
    const ProtectionRow row = protectionrows::duv4w(
        [&duv](P& v) {
            // Reads three hard limits and three switches into the settings it is given.
            return duv.ReadProtection(v.m_dOcpHard, v.m_dOppHard, v.m_dUvpHard, v.m_bOcpLoad, v.m_bOppLoad, v.m_bUvpOn);
        },
        [&duv](const P& v) {
            return duv.WriteProtection(v.m_dOcpHard, v.m_dOppHard, v.m_dUvpHard, v.m_bOcpLoad, v.m_bOppLoad,
                                       v.m_bUvpOn);
        });
    CProtectDlg1 dlg(frame.Config.protection, row, &frame);
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    P& settings = frame.Config.protection;
    dlg.StoreOnOk(settings);
    // Besides what StoreOnOk writes, the Duv4w dialog's cutoff switch, hours and minutes are
    // copied one field at a time.
    settings.m_bCutoff = dlg.cutoff().on;
    settings.m_nCutoffHour = dlg.cutoff().hours;
    settings.m_nCutoffMin = dlg.cutoff().minutes;
}

void OnZokInitialSettings(CMainFrame& frame)
{
    CZok& zok = frame.Zok;
    const ProtectionRow protection =
        protectionrows::zokProtection([&zok](P& v) { return zok.ReadProtection(v.Ovp, v.Ocp, v.Opp); },
                                      [&zok](const P& v) { return zok.WriteProtection(v.Ovp, v.Ocp, v.Opp); });
    const ProtectionRow foldback =
        protectionrows::zokFoldback([&zok](P& v) { return zok.ReadFoldback(v.Protect, v.DelayTime); },
                                    [&zok](const P& v) { return zok.WriteFoldback(v.Protect, v.DelayTime); });
    // The protection and foldback rows act on the instrument through their callbacks; OK keeps
    // only ProtectStop.
    CProtectDlg2 dlg(frame.Config.protection, protection, foldback, &frame);
    if (dlg.exec() == QDialog::Accepted) {
        frame.Config.protection.ProtectStop = dlg.protectStop();
    }
}

} // namespace

DocumentHost documentHost(CIvraApp& app)
{
    DocumentHost host;
    // Passes on the application's result, so a declined save question can stop the read.
    host.closeDocuments = [&app] { return app.closeDocument(); };
    // Null when the document cannot be created; otherwise the application's current document.
    host.createDocument = [&app] { return app.CreateSeqDocument() ? app.document() : nullptr; };
    // The views are refreshed first, then the document frames are arranged, then the graph is
    // auto-scaled if the document has one.
    host.showDocument = [&app](CMainDoc& doc) {
        doc.RefreshViews();
        app.ArrangeDocFrames();
        if (GraphViewHooks* graph = doc.GetGraphView()) {
            graph->OnAutoScaleRefresh();
        }
    };
    return host;
}

void installSettingsCommands(CIvraApp& app, CMainFrame& frame, CMox& moxDriver)
{
    // cmd::Mode and cmd::Transfer get other series' handlers below; this set restricts the
    // handlers registered here to the Mox.
    const SeriesSet mox{Series::Mox};
    frame.addSeriesCommand(cmd::Mode, mox, [&frame] { OnMode(frame); });
    // "&mox = moxDriver" names the driver mox inside the lambda, because the local mox is the
    // series set.
    frame.addSeriesCommand(cmd::Transfer, mox, [&app, &frame, &mox = moxDriver] { OnTransfer(app, frame, mox); });
    frame.addSeriesCommand(cmd::SeqsEditOrProtect, mox, [&frame, &mox = moxDriver] { OnProtect(frame, mox); });

    // F7 of the other series: the one body on the kind's layout, the Lom's
    // and the Zok's own. The NAR-M and NAR-W keep the NAR-L's documents.
    frame.addSeriesCommand(cmd::Mode,
                           {Series::Sov, Series::Tiv, Series::Duv3w, Series::Narla, Series::Kev, Series::Duv4w,
                            Series::Narm, Series::Narw},
                           [&frame] { OnSeriesMode(frame); });
    // The Lom and the Zok get their own mode handlers instead of OnSeriesMode.
    frame.addSeriesCommand(cmd::Mode, {Series::Lom}, [&frame] { OnLomMode(frame); });
    frame.addSeriesCommand(cmd::Mode, {Series::Zok}, [&frame] { OnZokMode(frame); });

    // The protection: each series reaches its dialog through one command,
    // each item with the command's own text. The Lom's is its F8 (a Lom keeps
    // no program); the Zok's is its initial settings. The Tiv has two: its
    // four limits (32926) and its OVP alone (32842).
    frame.addSeriesCommand(cmd::Protection, {Series::Sov}, [&frame] {
        // The row is built on the frame's Sov driver and passed to the shared dialog with the
        // kind.
        const ProtectionRow row = protectionrows::sov(frame.Sov);
        runProtection<CProtectDlg>(frame, MachineKind::Sov, frame.Config.protection, row);
    });
    frame.addSeriesCommand(cmd::Protection, {Series::Tiv}, [&frame] {
        // The Tiv's four-limit dialog takes no kind argument.
        const ProtectionRow row = protectionrows::tivLimits(frame.Tiv);
        runProtection<CProtectDlg3>(frame, frame.Config.protection, row);
    });
    frame.addSeriesCommand(cmd::ProtectLegacy, {Series::Tiv}, [&frame] {
        // The same Tiv driver also drives the single-OVP row on the shared dialog.
        const ProtectionRow row = protectionrows::tivOvp(frame.Tiv);
        runProtection<CProtectDlg>(frame, MachineKind::Tiv, frame.Config.protection, row);
    });
    // The Lom's protection is registered on the Transfer command.
    frame.addSeriesCommand(cmd::Transfer, {Series::Lom}, [&frame] { OnLomProtection(frame); });
    frame.addSeriesCommand(cmd::Protection, {Series::Duv4w}, [&frame] { OnDuv4wProtection(frame); });
    frame.addSeriesCommand(cmd::InitialValues, {Series::Zok}, [&frame] { OnZokInitialSettings(frame); });
    frame.addSeriesCommand(cmd::Protection, {Series::Narm}, [&frame] {
        const ProtectionRow row = protectionrows::narm(frame.Narm);
        runProtection<CProtectDlgNarm>(frame, frame.Config.protection, row);
    });
    frame.addSeriesCommand(cmd::Protection, {Series::Narw}, [&frame] {
        const ProtectionRow row = protectionrows::narw(frame.Narm);
        runProtection<CProtectDlgNarw>(frame, frame.Config.protection, row);
    });
}

} // namespace ivra
