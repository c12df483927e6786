#include "shell/frame/DirectCommands.h"

#include "config/CommandIds.h"
#include "direct/gui/CDirectMoxDlg.h"
#include "shell/frame/CMainFrame.h"

#include <algorithm>

namespace ivra {

void installDirectCommands(CMainFrame& frame)
{
    frame.addSeriesCommand(cmd::DirectControl, {Series::Mox}, [&frame] {
        DirectMoxContext context;
        context.commands = &frame.Mox;
        context.direct = &frame.Mox;
        context.link = &frame.DriverLinkAdapter;
        context.profile = &frame.profile();
        context.environment.sound = frame.Config.monitor.bSound;
        std::copy(frame.RunSoundFiles.begin(), frame.RunSoundFiles.end(), context.environment.soundFiles.begin());
        context.environment.monitorFolder = frame.Config.environment.FolderMon;
        context.environment.commaSeparator = frame.Config.monitor.Txt;
        context.environment.extension = frame.Config.monitor.Ext;
        context.userWaveNames = frame.UserWaveNames;
        CDirectMoxDlg dlg(context, &frame);
        dlg.exec();
        frame.Config.environment.FolderMon = dlg.monitorFolder();
    });
}

} // namespace ivra
