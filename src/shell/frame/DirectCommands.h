#pragma once
// Wires the direct-control dialog to the main frame's Direct Control command
// (F11, always enabled).

namespace ivra {

class CMainFrame;

// Installs the command's handler: the direct-control dialog of the machine
// kind on the frame's driver, link, profile and settings; when it closes the
// frame keeps the dialog's monitor folder. The frame must outlive the handler.
void installDirectCommands(CMainFrame& frame);

} // namespace ivra
