#pragma once
// Wires the interface dialog and the command console to the main frame's
// Interface and Command Control commands.

namespace ivra {

class CMainFrame;
class CMox;
struct InterfaceDlgMemory;

// Installs the two command handlers on the frame. The frame, the driver and
// the memory must outlive the handlers (they live as long as the frame).
// Also hands the frame's profile to the link, so COM n resolves "ComPath<n>".
void installInstrumentCommands(CMainFrame& frame, CMox& mox, InterfaceDlgMemory& memory);

} // namespace ivra
