/*
 * Installs every command group on the frame in one call, passing each group the frame and, where
 * it needs them, the application and the interface dialog memory.
 */
#include "shell/frame/FrameCommands.h"

#include "shell/frame/CMainFrame.h"
#include "shell/frame/DirectCommands.h"
#include "shell/frame/InstrumentCommands.h"
#include "shell/frame/RunCommands.h"
#include "shell/frame/SeqsCommands.h"
#include "shell/frame/SettingsCommands.h"
#include "shell/frame/TransferCommands.h"
#include "shell/frame/WaveformCommands.h"

namespace ivra {

void installFrameCommands(CIvraApp& app, CMainFrame& frame, InterfaceDlgMemory& interfaceMemory)
{
    installInstrumentCommands(frame, interfaceMemory);
    // The settings and run commands are given the Mox driver directly, whatever series is in use.
    installSettingsCommands(app, frame, frame.Mox);
    installTransferCommands(app, frame);
    installDirectCommands(frame);
    installRunCommands(frame, frame.Mox);
    installSeqsCommands(frame);
    installWaveformCommands(frame);
}

} // namespace ivra
