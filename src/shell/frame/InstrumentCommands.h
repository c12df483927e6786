#pragma once
// Wires the interface dialog and the command console to the main frame's
// Interface and Command Control commands.

namespace ivra {

class CMainFrame;
class CommandRole;
struct InterfaceDlgMemory;

// Installs the two command handlers on the frame; both reach the driver of
// the series in use through its command role, and the connection test asks
// for the identity in that series' words ("*IDN?" or "IDN?"). The frame and
// the memory must outlive the handlers (they live as long as the frame).
// Also hands the frame's profile to the link, so COM n resolves "ComPath<n>".
void installInstrumentCommands(CMainFrame& frame, InterfaceDlgMemory& memory);

} // namespace ivra
