#pragma once
// Values shared by the link, its transports and the drivers above it.

#include "config/MachineKind.h"

#include <QString>

namespace ivra {

// Which transport the link uses.
enum class LinkKind : int {
    Rs232 = 0,
    VisaGpib = 1,      // GPIB through VISA; NI-488.2 in the alternate open
    InterfaceGpib = 2, // Interface Corporation board library
    ContecGpib = 3,    // Contec board library
    RatocGpib = 4,     // Ratoc card library
    RatocUsbGpib = 5,  // Ratoc USB adapter library
    VisaUsbLan = 6,    // USB or LAN through VISA (LAN when the address is LanAddress)
    SiclGpib = 7,      // SICL; Contec network GPIB in the alternate open
};

// What the user chose in the interface dialog (setting "Interface").
enum class LinkChoice : int { Rs232 = 0, Gpib = 1, Usb = 2, Lan = 3 };

// The link address that makes the link open a LAN resource.
inline constexpr int LanAddress = 99;

// Whether the command lines of a machine kind end in LF (else CR on RS-232C)
// after the ordinary open, and after the alternate open (Duv4w and Zok only).
inline bool linesEndInLf(int machineKind, bool alternate = false)
{
    if (alternate) {
        return machineKind == MachineKind::Duv4w || machineKind == MachineKind::Zok;
    }
    return machineKind == MachineKind::Duv4w || machineKind == MachineKind::Zok || machineKind == MachineKind::Mox;
}

// What went wrong in a transport, so that each failure shows its own text.
enum class LinkErrorKind {
    None,
    OpenFailed,      // the port, device or resource could not be opened
    Refused,         // the peer refused the connection or a setting
    TimeOut,         // nothing arrived in time
    Dropped,         // the connection was lost
    BadReply,        // the reply is not a usable line (garbage, overlong)
    InstrumentError, // the instrument reported an error
    NotSupported,    // the library, backend or resource is not available
    Io,              // any other read or write failure
};

struct LinkError {
    LinkErrorKind kind = LinkErrorKind::None;
    int code = 0;    // the transport's own error code
    QString message; // the text ReportError shows; empty shows nothing
    QString detail;  // what the backend said, shown below the message
};

} // namespace ivra
