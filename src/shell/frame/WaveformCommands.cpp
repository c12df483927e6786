#include "shell/frame/WaveformCommands.h"

#include "config/CommandIds.h"
#include "platform/Folders.h"
#include "shell/frame/CMainFrame.h"
#include "waveforms/DefaultShapes.h"
#include "waveforms/gui/CArbitrayDlg1.h"

namespace ivra {

void installWaveformCommands(CMainFrame& frame)
{
    frame.setCommandHandler(cmd::ArbitraryWave, [&frame] {
        DefaultShapes::installMissing(Folders::shapeFolder(), frame.UserWaveFolder);
        ArbEditorContext context;
        context.profile = &frame.profile();
        context.ivx = frame.Config.environment.Ivx;
        context.waveFolder = frame.Config.environment.WaveFolder;
        context.userWaveFolder = frame.UserWaveFolder;
        context.bPos = frame.bPos;
        CArbitrayDlg1 dlg(context);
        dlg.exec();
    });
}

} // namespace ivra
