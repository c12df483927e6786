#pragma once
// Wires the continuous sequences of the Narla AC sources to the main frame:
// the list editor (command 32890, which the Mox series uses for its
// protection dialog) and the runner (32891).

namespace ivra {

class CMainFrame;

// The frame must outlive the handlers.
void installSeqsCommands(CMainFrame& frame);

} // namespace ivra
