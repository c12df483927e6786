#pragma once
// Wires the waveform tools to the main frame: the editor of the command
// "任意波形の作成・編集" (F10) with its slot transfer, the mismatch dialog of
// command 32958 (built once, shown modally), and the waveform view that
// opens and closes with the image view.

namespace ivra {

class CMainFrame;
class UserWaveSlots;

// Installs the handlers and the waveform view's hooks on the frame, which
// must outlive them. The default-shape and preview files the program brings
// are put into the user-waveform folder where they are missing before a tool
// reads them.
void installWaveformCommands(CMainFrame& frame);

// The slot writer on the frame's driver, settings and tables, as each tool
// uses it at the moment of its transfer.
UserWaveSlots frameSlots(CMainFrame& frame);

} // namespace ivra
