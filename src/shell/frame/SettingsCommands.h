#pragma once
// Wires the sequence mode (F7) of every series, the Mox transfer (F8) and
// the protection settings of every series that has a dialog for them (the
// Mox's 32890; 32926, 32842, the Lom's F8 and the Zok's initial settings
// 32839) to the main frame. Each handler copies the frame's settings into
// its dialog and takes them back on OK; the transfer and the protection
// commands store what they did with the instrument at once.

#include "settings/TransferFlow.h"

namespace ivra {

class CIvraApp;
class CMainFrame;
class CMox;

// The application's side of a read into a new document (every series'
// transfer): the save question and the close, the new document, and its
// sheet and graph shown and placed.
DocumentHost documentHost(CIvraApp& app);

// The application, the frame and the driver must outlive the handlers (they
// live as long as the frame).
void installSettingsCommands(CIvraApp& app, CMainFrame& frame, CMox& mox);

} // namespace ivra
