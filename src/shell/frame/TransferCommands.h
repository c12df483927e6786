#pragma once
// Wires the transfer (F8), chain transfer, options, initial values, node and
// waveform options of the series other than Mox to the main frame: one row
// per command and set of series, each opening its dialog on the frame's
// settings and taking them back as the dialog says (most on OK; the
// transfers store what they did with the instrument at once).

namespace ivra {

class CIvraApp;
class CMainFrame;

// The application and the frame must outlive the handlers (they live as
// long as the frame).
void installTransferCommands(CIvraApp& app, CMainFrame& frame);

} // namespace ivra
