/*
 * Installs the Direct Control command for each family of series. Each handler builds a context
 * from the frame: the driver link, the profile and an environment copied from Config and the run
 * sound files. It then adds the drivers its series needs, runs the matching dialog modally and
 * copies the dialog's monitor folder back into Config. The handlers capture the frame by
 * reference, and addSeriesCommand keeps each one for its listed series only, so the running series
 * decides which handler and which dialog run.
 */
#include "shell/frame/DirectCommands.h"

#include "config/CommandIds.h"
#include "direct/gui/CDirectDlg.h"
#include "direct/gui/CDirectDuvDlg.h"
#include "direct/gui/CDirectMoxDlg.h"
#include "direct/gui/CDirectNarDialog.h"
#include "shell/frame/CMainFrame.h"

#include <algorithm>

namespace ivra {

namespace {

// What every direct-control dialog takes of the frame's settings.
DirectControl::Environment environmentOf(const CMainFrame& frame)
{
    // The environment is a snapshot taken when the command runs, so changes to Config made while
    // the dialog is open do not reach it; only the monitor folder flows back, in runDirect.
    DirectControl::Environment environment;
    environment.sound = frame.Config.monitor.bSound;
    // Copies all six run sound file names in order, so environment.soundFiles must hold at least
    // six entries.
    std::copy(frame.RunSoundFiles.begin(), frame.RunSoundFiles.end(), environment.soundFiles.begin());
    environment.monitorFolder = frame.Config.environment.FolderMon;
    environment.commaSeparator = frame.Config.monitor.Txt;
    environment.extension = frame.Config.monitor.Ext;
    return environment;
}

// What every direct-control dialog takes of the frame; the series adds its
// driver.
template <typename Context> Context contextOf(CMainFrame& frame)
{
    // Fills only the members that every context type shares; each caller then sets its own driver
    // pointers before running the dialog.
    Context context;
    context.link = &frame.DriverLinkAdapter;
    context.profile = &frame.profile();
    context.environment = environmentOf(frame);
    return context;
}

// Runs the dialog; the frame keeps its monitor folder.
template <typename Dialog, typename Context> void runDirect(CMainFrame& frame, const Context& context)
{
    Dialog dlg(context, &frame);
    // The result of exec is ignored: the monitor folder below is written back whether the dialog
    // closes by OK or by Cancel.
    dlg.exec();
    frame.Config.environment.FolderMon = dlg.monitorFolder();
}

} // namespace

void installDirectCommands(CMainFrame& frame)
{
    frame.addSeriesCommand(cmd::DirectControl, {Series::Mox}, [&frame] {
        auto context = contextOf<DirectMoxContext>(frame);
        // The Mox driver serves both as the command sender and as the direct-control interface of
        // the Mox dialog.
        context.commands = &frame.Mox;
        context.direct = &frame.Mox;
        // The sixteen user waveform names are copied in so the dialog can list them.
        context.userWaveNames = frame.UserWaveNames;
        runDirect<CDirectMoxDlg>(frame, context);
    });

    frame.addSeriesCommand(cmd::DirectControl, {Series::Duv4w}, [&frame] {
        auto context = contextOf<DirectDuvContext>(frame);
        context.duv = &frame.Duv4w;
        runDirect<CDirectDuvDlg>(frame, context);
    });

    // The AC sources: the Narla through its driver, the Narm and Narw
    // through theirs.
    frame.addSeriesCommand(cmd::DirectControl, {Series::Narla, Series::Narm, Series::Narw}, [&frame] {
        auto context = contextOf<DirectNarContext>(frame);
        // Both AC drivers are set whatever the series. The switch picks only the dialog, and Narla
        // falls to the default branch.
        context.narla = &frame.Narla;
        context.narm = &frame.Narm;
        switch (frame.SeriesInUse) {
        case Series::Narm:
            runDirect<CDirectNarmDlg>(frame, context);
            break;
        case Series::Narw:
            runDirect<CDirectNarwDlg>(frame, context);
            break;
        default:
            runDirect<CDirectNarDlg>(frame, context);
            break;
        }
    });

    // The legacy series: each with its driver, Sov and Tiv with their status
    // and measurement.
    frame.addSeriesCommand(cmd::DirectControl,
                           {Series::Sov, Series::Tiv, Series::Duv3w, Series::Kev, Series::Lom, Series::Zok}, [&frame] {
                               auto context = contextOf<DirectLegacyContext>(frame);
                               // The legacy dialog also receives the machine kind, since one
                               // dialog class serves six series.
                               context.kind = frame.MachineKind;
                               switch (frame.SeriesInUse) {
                               case Series::Sov:
                                   context.commands = &frame.Sov;
                                   // Only Sov and Tiv get a monitoring object; the other legacy
                                   // series leave context.monitoring as it was constructed.
                                   context.monitoring = LegacyDirectControl::monitoringOf(frame.Sov);
                                   break;
                               case Series::Tiv:
                                   context.commands = &frame.Tiv;
                                   context.monitoring = LegacyDirectControl::monitoringOf(frame.Tiv);
                                   break;
                               case Series::Duv3w:
                                   context.commands = &frame.Duv;
                                   break;
                               case Series::Kev:
                                   context.commands = &frame.Kev;
                                   break;
                               case Series::Lom:
                                   context.commands = &frame.Lom;
                                   break;
                               default:
                                   // Zok is the only listed series that reaches the default
                                   // branch.
                                   context.commands = &frame.Zok;
                                   break;
                               }
                               runDirect<CDirectDlg>(frame, context);
                           });
}

} // namespace ivra
