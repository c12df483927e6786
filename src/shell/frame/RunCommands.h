#pragma once
// Wires the run command (F9) and the monitor-settings command to the main
// frame. The run dialog is made once, for the life of the frame, and run
// modally by F9 with what the last transfer prepared; the monitor-settings
// dialog gets the frame's monitor settings and gives them back on OK.

namespace ivra {

class CMainFrame;
class CMox;

// The frame and the driver must outlive the handlers (they live as long as
// the frame). The commands act while the machine kind is Mox.
void installRunCommands(CMainFrame& frame, CMox& mox);

} // namespace ivra
