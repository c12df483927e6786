#pragma once
// Every command the program's frame offers beyond its own: the instrument,
// settings, transfer, direct-control, run, continuous-sequence and waveform
// commands of every series, installed as the program starts.

namespace ivra {

class CIvraApp;
class CMainFrame;
struct InterfaceDlgMemory;

// The application, the frame and the memory must outlive the handlers (they
// live as long as the frame).
void installFrameCommands(CIvraApp& app, CMainFrame& frame, InterfaceDlgMemory& interfaceMemory);

} // namespace ivra
