#pragma once
// Wires the Mox sequence mode (F7), the transfer (F8) and the protection
// settings (command 32890) to the main frame. Each handler copies the frame's
// settings into its dialog and takes them back on OK; the transfer and the
// protection commands store what they did with the instrument at once.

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
// live as long as the frame). These are the Mox series' rows of the commands.
void installSettingsCommands(CIvraApp& app, CMainFrame& frame, CMox& mox);

} // namespace ivra
