#include "shell/frame/SettingsCommands.h"

#include "config/CommandIds.h"
#include "document/CMainDoc.h"
#include "document/ViewHooks.h"
#include "instrument/mox/CMox.h"
#include "settings/MoxProtection.h"
#include "settings/MoxTransfer.h"
#include "settings/SoftLimits.h"
#include "settings/gui/CProtectDlg5.h"
#include "settings/gui/CSeqModeDlg8.h"
#include "settings/gui/CSeqTransmitDlg3.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"

namespace ivra {
namespace {

void OnMode(CMainFrame& frame)
{
    CSeqModeDlg8 dlg(
        frame.Config.mode,
        [&frame] {
            const CMainDoc* doc = frame.GetActiveSeqDoc();
            return doc ? doc->stepCount() : 0;
        },
        &frame);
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
    MoxTransfer transfer(frame.Config, mox, mox, frame.Prepared);
    CSeqTransmitDlg3::Context context;
    context.transfer = &transfer;
    context.activeDocument = [&frame] { return frame.GetActiveSeqDoc(); };
    context.host = documentHost(app);
    context.pump = [&frame] { frame.DispatchPendingMessage(); };
    context.group = frame.Config.mode.bGroup;
    CSeqTransmitDlg3 dlg(frame.Config.transfer, context, &frame);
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
        StoreSoftLimits(dlg.softSettings(), frame.Config.protection);
    }
}

} // namespace

DocumentHost documentHost(CIvraApp& app)
{
    DocumentHost host;
    host.closeDocuments = [&app] { return app.closeDocument(); };
    host.createDocument = [&app] { return app.CreateSeqDocument() ? app.document() : nullptr; };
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
    const SeriesSet mox{Series::Mox};
    frame.addSeriesCommand(cmd::Mode, mox, [&frame] { OnMode(frame); });
    frame.addSeriesCommand(cmd::Transfer, mox, [&app, &frame, &mox = moxDriver] { OnTransfer(app, frame, mox); });
    frame.addSeriesCommand(cmd::SeqsEditOrProtect, mox, [&frame, &mox = moxDriver] { OnProtect(frame, mox); });
}

} // namespace ivra
