#pragma once
// Wires the waveform editor to the main frame's command "任意波形の作成・編集"
// (F10).

namespace ivra {

class CMainFrame;

// Installs the command's handler on the frame, which must outlive it. The
// handler first puts the default-shape and preview files the program brings
// into the user-waveform folder where they are missing, then runs the editor
// modally on the frame's settings and profile.
void installWaveformCommands(CMainFrame& frame);

} // namespace ivra
