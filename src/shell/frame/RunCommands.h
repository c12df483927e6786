#pragma once
// Wires the run command (F9) and the monitor-settings command to the main
// frame. The run dialog is made for the series in use, anew each time the
// series changes, and run modally by F9 with what the last transfer prepared; the monitor-settings
// dialog gets the frame's monitor settings and gives them back on OK.

namespace ivra {

class CMainFrame;
class CMox;

// The frame and the driver must outlive the handlers (they live as long as
// the frame). F9 runs the Mox dialog for the Mox, the other series' dialog
// for kinds 0 to 7 (not the NAR-M and NAR-W, which run no sequences).
void installRunCommands(CMainFrame& frame, CMox& mox);

} // namespace ivra
